/*
 * Tests TXFRecord, which turns a TVvFormat into a 20-byte BIFF8 XF body and reads such a body
 * back. The fixture registers one font and two styles, Normal at index 0 and Mine at index 1. Body
 * writes a body through SaveToBiff8 with the identity style map, and ReadBack parses it as record
 * 0xE0 and rebuilds a format with VvFormat. The tests cover bit-level field placement,
 * byte-for-byte rewriting of loaded bodies, equality and hashing, linked-style flags and merging
 * with a parent, adding built-in parent styles, font index mapping, wrap queries and malformed
 * input.
 */
#include "Source/XlsAdapter/Records/XFRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <typeinfo>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Reads a little-endian 16-bit value, low byte first: bytes 0x28, 0x00 give 0x0028.
std::uint32_t XfWord(const TBytes& b, std::size_t at) { return b[at] | std::uint32_t(b[at + 1]) << 8; }
// Joins two words with the lower offset as the low half, so Dword(b, 14) covers bytes 14 to 17.
std::uint32_t Dword(const TBytes& b, std::size_t at) { return XfWord(b, at) | XfWord(b, at + 2) << 16; }

class XFRecordTest : public ::testing::Test {
 protected:
  // The order matters: Normal must become style 0 and Mine style 1, because later tests expect
  // Mine at BIFF8 index 1 and a newly added style at index 2.
  void SetUp() override {
    globals.AddFonts(1, TVvFont::Create());
    TVvFormat normal = TVvFormat::CreateStandard2007();
    normal.IsStyle = true;
    globals.AddStyleFormat(normal, u"Normal");
    globals.StyleList.SetStyle(u"Normal", 0);
    globals.AddStyleFormat(normal, u"Mine");
    globals.StyleList.SetStyle(u"Mine", 1);
  }

  // The body of a cell format with BIFF8 style indexes 0 and 1.
  TBytes Body(const TVvFormat& format) {
    // Passing false as the last argument keeps a parent that is not listed from being added (see
    // AMissingBuiltInParentIsAdded).
    TXFRecord xf(format, false, globals, false);
    // styleMap maps style indexes to BIFF8 indexes; {0, 1} leaves both unchanged, so the parent
    // field holds the fixture's own style numbers.
    return xf.SaveToBiff8(&globals.Workbook, globals, &styleMap);
  }
  // 0xE0 is the XF record id, the same id that leads the record written by SaveDefaultOutline.
  TVvFormat ReadBack(const TBytes& body) { return TXFRecord(0xE0, body, globals, nullptr).VvFormat(globals); }

  vvtest::TOwnedGlobals globals;
  std::vector<std::int32_t> styleMap = {0, 1};
};

// Each field is drawn from a range the body can hold: font sizes of 6 to 30 points in twentieths,
// indent 0 to 15, palette colours 1 to 56, and patterns 1 to 19, so a fill is never None.
TVvFormat RandomFormat(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto color = [&] { return TExcelColor::FromIndex(pick(1, 56)); };
  auto line = [&] { return TVvOneBorder::Create(TVvBorderStyle(pick(0, 13)), color()); };
  TVvFormat f = TVvFormat::Create();
  f.Font = TVvFont::Create();
  f.Font.Size20 = 20 * pick(6, 30);
  // An empty format or "0.0" followed by 0 to 3 more zeros; for example, a draw of 2 gives
  // "0.000".
  f.Format = pick(0, 1) ? u"" : u"0.0" + std::u16string(std::size_t(pick(0, 3)), u'0');
  f.HAlignment = THVvAlignment(pick(0, 7));
  f.VAlignment = TVVvAlignment(pick(0, 4));
  f.WrapText = pick(0, 1);
  f.ShrinkToFit = pick(0, 1);
  // The first draw decides: in one case out of five the rotation is 255, and otherwise a fresh
  // draw gives 0 to 180.
  f.Rotation = std::uint8_t(pick(0, 4) == 0 ? 255 : pick(0, 180));
  f.Indent = std::uint8_t(pick(0, 15));
  f.ReadingOrder = TVvReadingOrder(pick(0, 2));
  f.Locked = pick(0, 1);
  f.Hidden = pick(0, 1);
  f.QuotePrefix = pick(0, 1);
  f.Parent = pick(0, 1) ? u"Mine" : u"";
  f.Borders = TVvBorders::Create();
  f.Borders.Left = line();
  f.Borders.Right = line();
  f.Borders.Top = line();
  f.Borders.Bottom = line();
  f.Borders.Diagonal = line();
  f.Borders.DiagonalStyle = TVvDiagonalBorder(pick(0, 3));
  f.FillPattern.Pattern = TVvPatternStyle(pick(1, 19));
  f.FillPattern.FgColor = color();
  f.FillPattern.BgColor = color();
  f.LinkedStyle = {false, bool(pick(0, 1)), bool(pick(0, 1)), bool(pick(0, 1)), bool(pick(0, 1)), bool(pick(0, 1)),
                   bool(pick(0, 1))};
  return f;
}

TEST_F(XFRecordTest, EveryFieldOfTheBodyReadsBack) {
  // A fixed seed makes the 300 formats the same on every run, so a failure can be replayed with
  // the index that SCOPED_TRACE reports.
  std::mt19937 random(14);
  for (int n = 0; n < 300; ++n) {
    const TVvFormat f = RandomFormat(random);
    const TVvFormat back = ReadBack(Body(f));
    SCOPED_TRACE(n);
    EXPECT_EQ(back.Font, f.Font);
    EXPECT_EQ(back.Format, f.Format);
    EXPECT_EQ(back.HAlignment, f.HAlignment);
    EXPECT_EQ(back.VAlignment, f.VAlignment);
    EXPECT_EQ(back.WrapText, f.WrapText);
    EXPECT_EQ(back.ShrinkToFit, f.ShrinkToFit);
    EXPECT_EQ(back.Rotation, f.Rotation);
    EXPECT_EQ(back.Indent, f.Indent);
    EXPECT_EQ(back.ReadingOrder, f.ReadingOrder);
    EXPECT_EQ(back.Locked, f.Locked);
    EXPECT_EQ(back.Hidden, f.Hidden);
    EXPECT_EQ(back.QuotePrefix, f.QuotePrefix);
    // An empty parent is written as style index 0, which SetUp made Normal, so it reads back as
    // "Normal" and not as empty.
    EXPECT_EQ(back.Parent, f.Parent.empty() ? u"Normal" : f.Parent);
    EXPECT_TRUE(back.LinkedStyle.SameData(f.LinkedStyle));
    EXPECT_TRUE(back.Borders == f.Borders);
    // The diagonal colour is compared on its own. It must survive even when DiagonalStyle draws no
    // diagonal line.
    EXPECT_EQ(back.Borders.Diagonal.Color, f.Borders.Diagonal.Color) << "colours travel even without a line";
    EXPECT_EQ(back.FillPattern.Pattern, f.FillPattern.Pattern);
    EXPECT_TRUE(back.FillPattern == f.FillPattern) << "colours of patterned fills";
  }
}

// Each case changes a plain cell format, writes it and masks Bits bits starting at Shift from the
// word at Offset. For example, 0x0028 at offset 6 is the wrap bit 0x08 plus bottom alignment 2 <<
// 4, with general alignment giving 0 in the low bits.
TEST_F(XFRecordTest, BodyFields) {
  auto cell = [] {
    TVvFormat f = TVvFormat::CreateStandard2007();
    f.Font = TVvFont::Create();
    return f;
  };
  // Colour words pack 7-bit codes: an absent fill writes 64 | 65 << 7 = 0x20C0, a solid fill swaps
  // this to 65 | 64 << 7, and line colour code 0 is written as 64.
  const struct {
    const char* What;
    std::function<void(TVvFormat&)> Change;
    std::size_t Offset;
    int Bits;
    std::uint32_t Shift, Expected;
  } cases[] = {
      {"wrap, general, bottom", [](TVvFormat& f) { f.WrapText = true; }, 6, 16, 0, 0x0028},
      {"no fill: pattern", [](TVvFormat&) {}, 14, 6, 26, 0},
      {"no fill: colours 64 and 65", [](TVvFormat&) {}, 18, 14, 0, 0x20C0},
      {"all-zero fill writes none",
       [](TVvFormat& f) { f.FillPattern = TVvFillPattern(); }, 14, 6, 26, 0},
      {"solid: pattern", [](TVvFormat& f) { f.FillPattern.Pattern = TVvPatternStyle::Solid; }, 14, 6, 26, 1},
      {"solid: foreground 65, background 64",
       [](TVvFormat& f) { f.FillPattern.Pattern = TVvPatternStyle::Solid; }, 18, 14, 0, 65 | 64 << 7},
      {"gray 6.25%: pattern", [](TVvFormat& f) { f.FillPattern.Pattern = TVvPatternStyle::Gray0625; }, 14, 6, 26, 18},
      {"thin automatic left border",
       [](TVvFormat& f) { f.Borders.Left = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::Automatic()); },
       12, 7, 0, 64},
      {"line colour code 0 becomes 64",
       [](TVvFormat& f) { f.Borders.Bottom = TVvOneBorder::Create(TVvBorderStyle::Dashed, TExcelColor::FromBiff8ColorIndex(0)); },
       14, 7, 7, 64},
      {"diagonal line style",
       [](TVvFormat& f) { f.Borders.Diagonal = TVvOneBorder::Create(TVvBorderStyle::SlantDashDot, TExcelColor::FromIndex(3)); },
       14, 4, 21, 13},
      {"indent 20 cut to 15", [](TVvFormat& f) { f.Indent = 20; }, 8, 4, 0, 15},
      {"parent Mine at BIFF8 index 1", [](TVvFormat& f) { f.Parent = u"Mine"; }, 4, 12, 4, 1},
      {"RGB font colour: extension bit",
       [](TVvFormat& f) { f.Font.Color = TExcelColor::FromArgb(0xFF123456); }, 14, 1, 25, 1},
      {"palette colours only: no extension bit",
       [](TVvFormat& f) { f.Font.Color = TExcelColor::FromIndex(12); }, 14, 1, 25, 0},
      {"style XF: parent 0xFFF", [](TVvFormat& f) { f.IsStyle = true; }, 4, 12, 4, 0xFFF},
      {"style XF: no extension bit",
       [](TVvFormat& f) {
         // A style XF stores 0xFFF as its parent, and it leaves the extension bit clear even when
         // its font colour is RGB.
         f.IsStyle = true;
         f.Font.Color = TExcelColor::FromArgb(0xFF123456);
       },
       14, 1, 25, 0},
  };
  for (const auto& c : cases) {
    TVvFormat f = cell();
    c.Change(f);
    const TBytes body = Body(f);
    // Every body is exactly 20 bytes, so reading a word or dword at offsets up to 18 stays in
    // bounds.
    ASSERT_EQ(body.size(), 20u);
    // Only offset 14 needs 32 bits, because its fields, such as the pattern at shift 26, lie above
    // bit 15.
    const std::uint32_t value = c.Offset == 14 ? Dword(body, 14) : XfWord(body, c.Offset);
    // For the pattern cases, (value >> 26) & 0x3F isolates the 6-bit field.
    EXPECT_EQ((value >> c.Shift) & ((1u << c.Bits) - 1), c.Expected) << c.What;
  }
}

// Bits that no TVvFormat carries (JustLast, PivotButton, the diagonal direction, the linked
// flags of a style) survive only through the record itself.
TEST_F(XFRecordTest, ALoadedBodyIsWrittenBackByteForByte) {
  // Builds a body from ten little-endian words. Font index 3 and format index 0x0A come first, and
  // d14 is split into its low and high words at offsets 14 and 16.
  auto body = [](std::uint32_t w4, std::uint32_t w6, std::uint32_t w8, std::uint32_t w10, std::uint32_t w12,
                 std::uint32_t d14, std::uint32_t w18) {
    TBytes b(20, 0);
    // d14 is split because the body lays its 32-bit field out as two consecutive 16-bit words.
    const std::uint32_t words[] = {3, 0x0A, w4, w6, w8, w10, w12, d14 & 0xFFFF, d14 >> 16, w18};
    for (std::size_t i = 0; i < std::size(words); ++i) {
      b[2 * i] = std::uint8_t(words[i]);
      b[2 * i + 1] = std::uint8_t(words[i] >> 8);
    }
    return b;
  };
  // Colours of absent lines, as written.
  const std::uint32_t noLines12 = 64 | 64 << 7, noLines14 = 64 | 64 << 7 | 64 << 14;
  const struct {
    const char* What;
    TBytes Body;
  } cases[] = {
      {"distributed, justify last line, 90 degrees", body(0x0011, 0x5AA7, 0, 0, noLines12, noLines14, 0x20C0)},
      {"pivot button on a solid fill",
       body(0x0011, 0x0020, 0, 0, noLines12, noLines14 | 1u << 26, 10 | 20 << 7 | 0x4000)},
      {"four lines, diagonal up and down",
       body(0x0011, 0x0020, 0, 1 | 2 << 4 | 5 << 8 | 6 << 12, 8 | 9 << 7 | 3u << 14,
            10 | 11 << 7 | 12 << 14 | 7u << 21 | 3u << 26, 13 | 14 << 7)},
      {"hidden, quote prefix, shrink, right to left, indent 15, nothing linked",
       body(0x001A, 0x0020, 0xFC9F, 0, noLines12, noLines14, 0x20C0)},
      {"style XF", body(0xFFF5, 0x0020, 0xF400, 0, noLines12, noLines14, 0x20C0)},
  };
  // Loading and saving again must reproduce every byte, including bits that no TVvFormat field
  // holds.
  for (const auto& c : cases) {
    TXFRecord xf(0xE0, c.Body, globals, nullptr);
    EXPECT_EQ(xf.SaveToBiff8(&globals.Workbook, globals, &styleMap), c.Body) << c.What;
  }
  // JustLast and PivotButton take part in Equals: clearing either flag on a copy makes it unequal
  // to the loaded record.
  TXFRecord justLast(0xE0, cases[0].Body, globals, nullptr), pivot(0xE0, cases[1].Body, globals, nullptr);
  TXFRecord plain = justLast, noPivot = pivot;
  plain.JustLast = false;
  noPivot.PivotButton = false;
  EXPECT_FALSE(justLast.Equals(&plain));
  EXPECT_FALSE(pivot.Equals(&noPivot));
}

// Two bytes are read for each index, so 0x23, 0x01 give font 0x123 = 291 rather than 0x23.
TEST_F(XFRecordTest, FontAndFormatIndexesAbove255ReadWhole) {
  TBytes body = Body(TVvFormat::CreateStandard2007());
  body[0] = 0x23, body[1] = 0x01;  // font 0x123
  body[2] = 0xA5, body[3] = 0x01;  // format 0x1A5
  const TXFRecord xf(0xE0, body, globals, nullptr);
  EXPECT_EQ(xf.FontIndex, 0x123);
  EXPECT_EQ(xf.FormatIndex, 0x1A5);
}

// A default TVvFillPattern writes pattern 0, which BodyFields checks, and that value reads back as
// None.
TEST_F(XFRecordTest, APatternOfZeroReadsBackAsNone) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.FillPattern = TVvFillPattern();
  EXPECT_EQ(ReadBack(Body(f)).FillPattern.Pattern, TVvPatternStyle::None);
}

// The first stop, palette index 5, comes out as foreground code 12 with background 64 under the
// solid pattern 1. The second stop does not appear in the body.
TEST_F(XFRecordTest, AGradientIsWrittenAsASolidFillOfItsFirstStop) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  auto gradient = std::make_shared<TExcelLinearGradient>();
  gradient->Stops.emplace(std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromIndex(5), 0),
                                                     TGradientStop::Create(TExcelColor::FromIndex(9), 1)});
  f.FillPattern.SetGradient(gradient);
  const TBytes body = Body(f);
  EXPECT_EQ(Dword(body, 14) >> 26, 1u);
  EXPECT_EQ(XfWord(body, 18), 12u | 64u << 7);
}

// The output is a four-byte header (id 0xE0, length 20) and then a style body: parent word 0xFFF5,
// alignment 0x0020, 0xF400 at offset 8, zero line words and colours 0x20C0. SaveDefaultOutline
// also updates the running crc, so it must not stay 0.
TEST_F(XFRecordTest, DefaultOutlineBody) {
  TMemoryDataStream out;
  std::uint32_t crc = 0;
  TXFRecord::SaveDefaultOutline(out, crc);
  EXPECT_EQ(out.Bytes(), (TBytes{0xE0, 0, 20, 0, 0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0x00, 0x00, 0xF4,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20}));
  EXPECT_NE(crc, 0u);
}

// Two records built from the same format must be equal and hash alike. A different parent must
// change both results, or lookups keyed on the hash would merge distinct XFs.
TEST_F(XFRecordTest, EqualityFollowsTheFormat) {
  const TVvFormat f = TVvFormat::CreateStandard2007();
  TVvFormat child = f;
  child.Parent = u"Mine";
  const TXFRecord a(f, false, globals, false), b(f, false, globals, false), c(child, false, globals, false);
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a.Equals(&c));
  EXPECT_NE(a.GetHashCode(), c.GetHashCode());
}

// A format differing in any one part gives an XF of its own, one equal to it none; only the
// cell-format list's lookup and its equality agree on that.
TEST_F(XFRecordTest, EachPartOfTheFormatTellsXFsApart) {
  using F = TVvFormat&;
  const struct {
    const char* What;
    std::function<void(TVvFormat&)> Change;
  } cases[] = {
      {"font", [](F f) { f.Font.Size20 = 240; }},
      {"number format", [](F f) { f.Format = u"0.0"; }},
      {"horizontal", [](F f) { f.HAlignment = THVvAlignment::Center; }},
      {"vertical", [](F f) { f.VAlignment = TVVvAlignment::Top; }},
      {"locked", [](F f) { f.Locked = false; }},
      {"hidden", [](F f) { f.Hidden = true; }},
      {"wrap", [](F f) { f.WrapText = true; }},
      {"shrink", [](F f) { f.ShrinkToFit = true; }},
      {"quote prefix", [](F f) { f.QuotePrefix = true; }},
      {"rotation", [](F f) { f.Rotation = 90; }},
      {"reading order", [](F f) { f.ReadingOrder = TVvReadingOrder::LeftToRight; }},
      {"indent", [](F f) { f.Indent = 1; }},
      {"border", [](F f) { f.Borders.Bottom = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::Automatic()); }},
      {"fill", [](F f) { f.FillPattern.Pattern = TVvPatternStyle::Gray125; }},
      {"parent", [](F f) { f.Parent = u"Mine"; }},
      {"linked flags", [](F f) { f.LinkedStyle.LinkedFill = false; }},
  };
  TVvFormat base = TVvFormat::CreateStandard2007();
  base.Font = TVvFont::Create();
  base.LinkedStyle.AutomaticLink = false;  // else every change also changes the linked flags
  // plain is the reference; each changed record must differ from it in both directions and must
  // equal a second record built from the same change.
  const TXFRecord plain(base, false, globals, true);
  // AddCellFormat returns the index of the XF. An equal record already in the list must give back
  // its existing index, and a new one must get a new index.
  auto add = [&](const TVvFormat& f) { return globals.CellXF.AddCellFormat(std::make_unique<TXFRecord>(f, false, globals, true)); };
  const std::int32_t plainXF = add(base);
  std::set<std::int32_t> seen = {plainXF};
  for (const auto& c : cases) {
    TVvFormat changed = base;
    c.Change(changed);
    const TXFRecord xf(changed, false, globals, true), again(changed, false, globals, true);
    EXPECT_FALSE(xf.Equals(&plain)) << c.What;
    EXPECT_FALSE(plain.Equals(&xf)) << c.What;
    EXPECT_TRUE(xf.Equals(&again)) << c.What;
    const std::int32_t XF = add(changed);
    // If insertion fails, this change was mapped to an XF that an earlier, different format
    // already owns.
    EXPECT_TRUE(seen.insert(XF).second) << c.What;
    // Adding the same format a second time must find the XF just added instead of appending a
    // duplicate.
    EXPECT_EQ(add(changed), XF) << c.What;
  }
  // After 16 different formats have been added, the base format must still resolve to its first
  // XF.
  EXPECT_EQ(add(base), plainXF);
}

TEST_F(XFRecordTest, ACloneIsAnEqualXFOfItsOwn) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  // With AutomaticLink off, the cleared LinkedFill stays as given, so the clone must copy the flag
  // itself for Equals to hold.
  f.LinkedStyle.AutomaticLink = false;
  f.LinkedStyle.LinkedFill = false;
  const TXFRecord xf(f, false, globals, false);
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&xf, nullptr));
  const TBaseRecord& record = *copy;
  // Clone must keep the derived type; a TBaseRecord copy would lose every XF field.
  ASSERT_EQ(typeid(record), typeid(TXFRecord));
  EXPECT_TRUE(xf.Equals(copy.get())) << "linked flags kept";
}

// Differs from Normal only in number format and wrapping, and wrapping belongs to the alignment
// group, so exactly those two groups come out unlinked.
TEST_F(XFRecordTest, AutomaticLinksAgainstTheParentStyle) {
  TVvFormat f = TVvFormat::CreateStandard2007();  // Normal's own format
  f.Format = u"0.00%";
  f.WrapText = true;
  const TXFRecord xf(f, false, globals, false);
  EXPECT_FALSE(xf.LinkedStyle.AutomaticLink);
  EXPECT_FALSE(xf.LinkedStyle.LinkedNumberFormat);
  EXPECT_FALSE(xf.LinkedStyle.LinkedAlignment);
  EXPECT_TRUE(xf.LinkedStyle.LinkedFont);
  EXPECT_TRUE(xf.LinkedStyle.LinkedBorder);
  EXPECT_TRUE(xf.LinkedStyle.LinkedFill);
  EXPECT_TRUE(xf.LinkedStyle.LinkedProtection);
}

// A cell format that differs from Normal in one part is unlinked from it in that part only;
// without AutomaticLink its own flags stand.
TEST_F(XFRecordTest, EachDifferenceFromTheParentUnlinksItsGroup) {
  using F = TVvFormat&;
  const struct {
    const char* What;
    std::function<void(TVvFormat&)> Change;
    bool TLinkedStyle::*Unlinked;
  } cases[] = {
      {"same as Normal", [](F) {}, nullptr},
      {"number format", [](F f) { f.Format = u"0.0"; }, &TLinkedStyle::LinkedNumberFormat},
      {"bold", [](F f) { f.Font.Style = TVvFontStyles::Bold; }, &TLinkedStyle::LinkedFont},
      {"font size", [](F f) { f.Font.Size20 = 240; }, &TLinkedStyle::LinkedFont},
      {"centred", [](F f) { f.HAlignment = THVvAlignment::Center; }, &TLinkedStyle::LinkedAlignment},
      {"top", [](F f) { f.VAlignment = TVVvAlignment::Top; }, &TLinkedStyle::LinkedAlignment},
      {"rotated", [](F f) { f.Rotation = 45; }, &TLinkedStyle::LinkedAlignment},
      {"indented", [](F f) { f.Indent = 2; }, &TLinkedStyle::LinkedAlignment},
      {"shrunk", [](F f) { f.ShrinkToFit = true; }, &TLinkedStyle::LinkedAlignment},
      {"right to left", [](F f) { f.ReadingOrder = TVvReadingOrder::RightToLeft; }, &TLinkedStyle::LinkedAlignment},
      {"left line",
       [](F f) { f.Borders.Left = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::Automatic()); },
       &TLinkedStyle::LinkedBorder},
      {"solid fill", [](F f) { f.FillPattern.Pattern = TVvPatternStyle::Solid; }, &TLinkedStyle::LinkedFill},
      {"unlocked", [](F f) { f.Locked = false; }, &TLinkedStyle::LinkedProtection},
      {"hidden", [](F f) { f.Hidden = true; }, &TLinkedStyle::LinkedProtection},
      {"bold, flags as given",
       [](F f) {
         f.Font.Style = TVvFontStyles::Bold;
         f.LinkedStyle.AutomaticLink = false;
       },
       nullptr},
  };
  // AutomaticLink is left out: only the six group flags are compared.
  bool TLinkedStyle::*const groups[] = {&TLinkedStyle::LinkedNumberFormat, &TLinkedStyle::LinkedFont,
                                        &TLinkedStyle::LinkedAlignment,    &TLinkedStyle::LinkedBorder,
                                        &TLinkedStyle::LinkedFill,         &TLinkedStyle::LinkedProtection};
  for (const auto& c : cases) {
    TVvFormat f = TVvFormat::CreateStandard2007();
    c.Change(f);
    const TXFRecord xf(f, false, globals, false);
    // Every group is expected to stay linked except the one the case changes. A nullptr case
    // matches no group, so all six must stay linked.
    for (std::size_t g = 0; g < std::size(groups); ++g)
      EXPECT_EQ(xf.LinkedStyle.*groups[g], groups[g] != c.Unlinked) << c.What << ", group " << g;
  }
}

// Each linked group takes that group's fields from the parent and leaves every other field.
TEST_F(XFRecordTest, MergingTakesOnlyTheLinkedGroupFromTheParent) {
  // The parent's values differ from the child's values below, so each check shows which record a
  // field came from.
  TXFRecord parent(TVvFormat::CreateStandard2007(), false, globals, false);
  parent.FormatIndex = 10;
  parent.FontIndex = 5;
  parent.HAlignment = THVvAlignment::Right;
  parent.Indent = 3;
  parent.BorderIndex = 7;
  parent.PatternIndex = 8;
  parent.Locked = false;
  parent.Hidden = true;
  const struct {
    const char* name;
    bool TLinkedStyle::*flag;
  } cases[] = {{"none", &TLinkedStyle::AutomaticLink},   {"number format", &TLinkedStyle::LinkedNumberFormat},
               {"font", &TLinkedStyle::LinkedFont},       {"alignment", &TLinkedStyle::LinkedAlignment},
               {"border", &TLinkedStyle::LinkedBorder},   {"fill", &TLinkedStyle::LinkedFill},
               {"protection", &TLinkedStyle::LinkedProtection}};
  for (const auto& c : cases) {
    TXFRecord xf(TVvFormat::CreateStandard2007(), false, globals, false);
    xf.FormatIndex = 1;
    xf.FontIndex = 0;
    xf.HAlignment = THVvAlignment::Left;
    xf.Indent = 0;
    xf.BorderIndex = 0;
    xf.PatternIndex = 0;
    xf.Locked = true;
    xf.Hidden = false;
    // All flags are cleared and then exactly one is set. The "none" case sets only AutomaticLink,
    // and no field may come from the parent.
    xf.LinkedStyle = {false, false, false, false, false, false, false};
    xf.LinkedStyle.*c.flag = true;
    xf.MergeWithParentStyle(parent);
    auto from = [&](bool TLinkedStyle::*group) { return c.flag == group; };
    EXPECT_EQ(xf.FormatIndex, from(&TLinkedStyle::LinkedNumberFormat) ? 10 : 1) << c.name;
    EXPECT_EQ(xf.FontIndex, from(&TLinkedStyle::LinkedFont) ? 5 : 0) << c.name;
    EXPECT_EQ(xf.HAlignment, from(&TLinkedStyle::LinkedAlignment) ? THVvAlignment::Right : THVvAlignment::Left)
        << c.name;
    EXPECT_EQ(xf.Indent, from(&TLinkedStyle::LinkedAlignment) ? 3 : 0) << c.name;
    EXPECT_EQ(xf.BorderIndex, from(&TLinkedStyle::LinkedBorder) ? 7 : 0) << c.name;
    EXPECT_EQ(xf.PatternIndex, from(&TLinkedStyle::LinkedFill) ? 8 : 0) << c.name;
    // Locked and Hidden move together under the protection group: when it is linked, the parent's
    // unlocked and hidden state replace the child's.
    EXPECT_EQ(xf.Locked, !from(&TLinkedStyle::LinkedProtection)) << c.name;
    EXPECT_EQ(xf.Hidden, from(&TLinkedStyle::LinkedProtection)) << c.name;
  }
}

// Good is not among the fixture's styles. With the last constructor argument false, the parent
// falls back to 0. With true, the style is appended at index 2 and carries its built-in fill
// colour.
TEST_F(XFRecordTest, AMissingBuiltInParentIsAdded) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.Parent = u"Good";
  const TXFRecord missing(f, false, globals, false);
  EXPECT_EQ(missing.Parent, 0);
  const TXFRecord added(f, false, globals, true);
  EXPECT_EQ(added.Parent, 2);
  EXPECT_EQ(globals.StyleList.GetStyle(u"Good"), 2);
  EXPECT_EQ(globals.StyleXF.Get_Item(2)->VvFormat(globals).FillPattern.FgColor, TExcelColor::FromArgb(0xFFC6EFCE));
  // The same style named with blanks around it is found, not added again.
  f.Parent = u" good\t";
  EXPECT_EQ(TXFRecord(f, false, globals, true).Parent, 2);
  // The lookup ignoring case and surrounding blanks left both lists at three entries.
  EXPECT_EQ(globals.StyleXF.Get_Count(), 3);
  EXPECT_EQ(globals.StyleList.Count(), 3);
  EXPECT_TRUE(globals.StyleList.HasStyle(f.Parent));  // so a sheet copy does not set it again
  // A name that is neither listed nor built in falls back to Normal at index 0, even when adding
  // is allowed.
  f.Parent = u"Not a style";
  EXPECT_EQ(TXFRecord(f, false, globals, true).Parent, 0);
}

// AddStyleFormat must turn a cell format into a style, marked IsStyle with StyleParent as parent,
// both when it replaces Mine and when it appends New, and it must do so without changing the
// caller's format.
TEST_F(XFRecordTest, AStyleMadeFromACellFormatIsAStyle) {
  TVvFormat cell = TVvFormat::CreateStandard2007();
  cell.Parent = u"Mine";
  ASSERT_FALSE(cell.IsStyle);
  // Both the replacing and the appending path.
  for (const std::u16string name : {u"Mine", u"New"}) {
    const std::int32_t index = globals.AddStyleFormat(cell, name);
    const TXFRecord* xf = globals.StyleXF.Get_Item(index);
    EXPECT_TRUE(xf->IsStyle) << index;
    EXPECT_EQ(xf->Parent, TXFRecord::StyleParent) << index;
  }
  EXPECT_FALSE(cell.IsStyle);
}

TEST_F(XFRecordTest, FontIndexes) {
  TXFRecord xf(TVvFormat::CreateStandard2007(), false, globals, false);
  // Rows are {FontIndex, argument, expected}. Indexes 0 to 3 are kept, while 4 and above drop by
  // one. A result not below the argument becomes 0: 7 gives 6, which is not below 6, so the result
  // is 0, and 2 with argument 2 also gives 0.
  const std::int32_t cases[][3] = {{0, 6, 0}, {3, 6, 3}, {4, 6, 3}, {5, 6, 4}, {6, 6, 5}, {7, 6, 0}, {2, 2, 0}};
  for (const auto& c : cases) {
    xf.FontIndex = c[0];
    EXPECT_EQ(xf.GetActualFontIndex(c[1]), c[2]) << c[0];
  }
}

// For the default format, Wraps is true for General alignment only. A rotation of 255 makes Left
// wrap as well. Get_WillWrap changes only when the vertical alignment becomes Distributed.
TEST_F(XFRecordTest, WrapTests) {
  TXFRecord xf(TVvFormat::CreateStandard2007(), false, globals, false);
  EXPECT_FALSE(xf.Get_WillWrap());
  EXPECT_TRUE(xf.Wraps(THVvAlignment::General));
  EXPECT_FALSE(xf.Wraps(THVvAlignment::Left));
  xf.Rotation = 255;
  EXPECT_TRUE(xf.Wraps(THVvAlignment::Left));
  EXPECT_FALSE(xf.Get_WillWrap());
  xf.VAlignment = TVVvAlignment::Distributed;
  EXPECT_TRUE(xf.Get_WillWrap());
}

TEST_F(XFRecordTest, BadInput) {
  // Sizes 0, 4 and 19 all fall short of 20 bytes. Each must throw the adapter exception with code
  // 14, and a constructor that returns fails the test.
  for (std::size_t size : {0, 4, 19}) {
    try {
      TXFRecord xf(0xE0, TBytes(size, 0xFF), globals, nullptr);
      ADD_FAILURE() << size;
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 14);
    }
  }
  TBytes gradientField(20, 0);
  // 39 << 2 sets bits 26 to 31 of the dword at 14, so the pattern field holds 39. The message says
  // this value stands for a gradient only with its extension, and without one it must read as
  // Solid.
  gradientField[17] = 39 << 2;
  EXPECT_EQ(ReadBack(gradientField).FillPattern.Pattern, TVvPatternStyle::Solid)
      << "the field a gradient would have is no gradient without its extension";
  // Every bit set must still parse; the 12-bit parent field reads as 0xFFF.
  TXFRecord xf(0xE0, TBytes(20, 0xFF), globals, nullptr);  // every bit set reads without harm
  EXPECT_EQ(xf.Parent, 0xFFF);
  TMemoryDataStream out;
  // The same all-ones record must throw a core exception when SaveToStream writes it.
  EXPECT_THROW(xf.SaveToStream(out, nullptr, 0), EVereVadCoreException);
}

}  // namespace
}  // namespace vv
