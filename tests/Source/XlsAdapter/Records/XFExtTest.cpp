// XF extensions and the XF checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// UpdateCRC folds bytes into the value passed by reference, so the start value 0 is set here and
// the result is returned.
std::uint32_t XfExtCrc(const TBytes& bytes) {
  std::uint32_t crc = 0;
  TXFCRCRecord::UpdateCRC(bytes, crc);
  return crc;
}

// Expected values come from tests/data/formats/xf_fixtures.py, which follows the published
// CRC description on its own.
TEST(XFCRC, ChecksumOfKnownBytes) {
  // Both empty input and a single zero byte give 0. The other values fix the result for text, for
  // every byte value in order, and for a run of 0xFF.
  TBytes all(256);
  for (int i = 0; i < 256; ++i) all[std::size_t(i)] = std::uint8_t(i);
  const struct {
    TBytes Bytes;
    std::uint32_t Crc;
  } cases[] = {{{}, 0},
               {{0}, 0},
               {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0xBD0BE338},
               {all, 0x3FF2756B},
               {{0xFF, 0xFF, 0xFF, 0xFF}, 0x00003C56}};
  for (const auto& c : cases) EXPECT_EQ(XfExtCrc(c.Bytes), c.Crc) << c.Bytes.size();

  // Folding in pieces is folding the whole.
  std::uint32_t crc = 0;
  TXFCRCRecord::UpdateCRC(TBytes(all.begin(), all.begin() + 100), crc);
  TXFCRCRecord::UpdateCRC(TBytes(all.begin() + 100, all.end()), crc);
  EXPECT_EQ(crc, 0x3FF2756Bu);
}

// Save writes one record whose id 0x087C also opens its body. Loading reads the count and the CRC
// back, and a 19-byte body throws. A copy throws a core exception from TotalSize, SaveToStream and
// DoCopyTo.
TEST(XFCRC, RecordReadAndWritten) {
  TMemoryDataStream out;
  TXFCRCRecord::Save(out, 17, 0xE077837B);
  const auto records = vvtest::SplitRecords(out.Bytes());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Id, 0x087C);
  EXPECT_EQ(records[0].Body[0] | records[0].Body[1] << 8, 0x087C);
  const TXFCRCRecord loaded(0x087C, records[0].Body);
  EXPECT_EQ(loaded.Count(), 17);
  EXPECT_EQ(loaded.Crc(), 0xE077837Bu);
  EXPECT_THROW(TXFCRCRecord(0x087C, TBytes(19)), EVereVadXlsAdapterException);
  TXFCRCRecord copy = loaded;
  EXPECT_THROW(copy.TotalSize(), EVereVadCoreException);
  EXPECT_THROW(copy.SaveToStream(out, nullptr, 0), EVereVadCoreException);
  EXPECT_THROW(delete copy.DoCopyTo(nullptr), EVereVadCoreException);
}

// Tint16 scales a tint in -1..1 to ±32767 and clamps beyond it. 0.5 × 32767 = 16383.5 rounds to
// 16384, and 0.25 × 32767 = 8191.75 rounds to 8192.
TEST(XFExt, Tints) {
  const std::pair<double, std::int16_t> cases[] = {{0.5, 16384}, {-1, -32767}, {1, 32767},     {0.25, 8192},
                                                   {2, 32767},   {-3, -32767}, {0, 0},         {-0.5, -16384}};
  for (const auto& [tint, expected] : cases) EXPECT_EQ(TXFExtWriter::Tint16(tint), expected) << tint;
}

// Fixture with one font and Normal registered at style XF 0, enough to build a TXFRecord from a
// format.
class XFExtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    globals.AddFonts(1, TVvFont::Create());
    globals.StyleList.SetStyle(u"Normal", 0);
  }
  // The XFEXT of a cell format at BIFF8 index 21.
  TBytes Extension(const TVvFormat& format, std::int32_t* length = nullptr) {
    TXFRecord xf(format, false, globals, false);
    // XFExtLen is read before saving, so the predicted length can be compared with what SaveXFExt
    // writes.
    if (length != nullptr) *length = xf.XFExtLen(globals);
    TMemoryDataStream out;
    xf.SaveXFExt(21, out, globals);
    return out.Bytes();
  }
  vvtest::TOwnedGlobals globals;
};

TEST_F(XFExtTest, PropertiesAndSizes) {
  // Gives each format its own font and fill before the one change, so each case differs from the
  // defaults in a single property.
  auto format = [](const std::function<void(TVvFormat&)>& change) {
    TVvFormat f = TVvFormat::Create();
    f.Font = TVvFont::Create();
    f.FillPattern = TVvFillPattern::Create();
    change(f);
    return f;
  };
  // Each case expects one property: its type, its size including the 4-byte type and size prefix
  // (16 data bytes give 20), and its data.
  const struct {
    const char* What;
    TVvFormat Format;
    std::int32_t Type, PropertySize;
    TBytes Data;
  } cases[] = {
      {"RGB font colour", format([](TVvFormat& f) { f.Font.Color = TExcelColor::FromArgb(0xFF123456); }), 13, 20,
       {2, 0, 0, 0, 0x12, 0x34, 0x56, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"theme border with tint", format([](TVvFormat& f) { f.Borders.Top = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::FromTheme(4, 0.5)); }), 7,
       20, {3, 0, 0x00, 0x40, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"indent 20", format([](TVvFormat& f) { f.Indent = 20; }), 15, 6, {20, 0}},
      {"indent 255", format([](TVvFormat& f) { f.Indent = 255; }), 15, 6, {250, 0}},
      {"major scheme", format([](TVvFormat& f) { f.Font.Scheme = TFontScheme::Major; }), 14, 5, {1}},
      {"minor scheme", format([](TVvFormat& f) { f.Font.Scheme = TFontScheme::Minor; }), 14, 5, {2}},
      {"gradient without stops",
       format([](TVvFormat& f) { f.FillPattern.SetGradient(std::make_shared<TExcelLinearGradient>()); }), 6, 52,
       TBytes(48, 0)},
  };
  // Indent 255 is stored as 250. A gradient without stops still writes its 48-byte fixed part of
  // zeros.
  for (const auto& c : cases) {
    std::int32_t length;
    const TBytes bytes = Extension(c.Format, &length);
    SCOPED_TRACE(c.What);
    // The record is 4 header bytes + 20 fixed bytes + the property. The XF index sits at body
    // offset 14 and the property count at 18, and the first property's data begins at byte 28.
    ASSERT_EQ(bytes.size(), std::size_t(4 + 20 + c.PropertySize));
    EXPECT_EQ(length, 20 + c.PropertySize);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0x087D);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, length);
    EXPECT_EQ(bytes[4 + 14], 21) << "BIFF8 index";
    EXPECT_EQ(bytes[4 + 18], 1) << "one property";
    EXPECT_EQ(bytes[4 + 20], c.Type);
    EXPECT_EQ(bytes[4 + 22], c.PropertySize);
    EXPECT_EQ(TBytes(bytes.begin() + 28, bytes.end()), c.Data);
  }
  std::int32_t length = -1;
  // Palette colours and an indent of 15 need no extension, so nothing is written and XFExtLen
  // reports 0.
  EXPECT_TRUE(Extension(format([](TVvFormat& f) {
                f.Indent = 15;
                f.Font.Color = TExcelColor::FromIndex(20);
                f.FillPattern.Pattern = TVvPatternStyle::Solid;
                f.FillPattern.FgColor = TExcelColor::FromIndex(3);
              }),
                        &length)
                  .empty());
  EXPECT_EQ(length, 0);

  // A gradient of the base type is neither linear nor rectangular, so writing it throws adapter
  // error 0.
  const TVvFormat unknownGradient =
      format([](TVvFormat& f) { f.FillPattern.SetGradient(std::make_shared<TExcelGradient>()); });
  try {
    Extension(unknownGradient);
    ADD_FAILURE() << "a gradient of no known kind was written";
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
  }
}

// An extension written for a format and applied to the plain XF read from that format's body
// gives the format back.
TEST_F(XFExtTest, WrittenExtensionsApplyBack) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.Indent = 40;
  f.FillPattern.Pattern = TVvPatternStyle::Solid;
  f.FillPattern.FgColor = TExcelColor::FromArgb(0xFF10A0F0);
  f.Borders.Left = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::FromTheme(5, -1));  // 16-bit tints keep -1, 0 and 1 exactly
  f.Borders.Diagonal = TVvOneBorder::Create(TVvBorderStyle::Thick, TExcelColor::FromArgb(0xFF010203));
  auto gradient = std::make_shared<TExcelRectangularGradient>();
  gradient->Left = 0.25;
  gradient->Bottom = 0.75;
  gradient->Stops.emplace(std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromIndex(5), 0),
                                                     TGradientStop::Create(TExcelColor::FromTheme(7, 0.5), 0.5),
                                                     TGradientStop::Create(TExcelColor::Automatic(), 1)});
  TVvFormat graded = f;
  graded.FillPattern.SetGradient(gradient);

  // Both the plain format and the graded one make the same round trip: body, extension at index
  // 15, reload, apply.
  for (const TVvFormat& format : {f, graded}) {
    TXFRecord xf(format, false, globals, false);
    const TBytes body = xf.SaveToBiff8(&globals.Workbook, globals, nullptr);
    TMemoryDataStream out;
    xf.SaveXFExt(15, out, globals);
    const auto records = vvtest::SplitRecords(out.Bytes());
    ASSERT_EQ(records.size(), 1u);
    const TXFExtRecord extension(records[0].Body);
    EXPECT_EQ(extension.Get_XF(), 15);

    TXFRecord loaded(0xE0, body, globals, nullptr);
    const TVvFormat plain = loaded.VvFormat(globals);
    // The body alone keeps only a palette colour for the theme border, so the border reads as
    // indexed until AddExt applies the extension.
    EXPECT_EQ(plain.Borders.Left.Color.ColorType(), TColorType::Indexed);
    loaded.AddExt(extension, globals);
    const TVvFormat back = loaded.VvFormat(globals);
    EXPECT_EQ(back.Indent, 40);
    EXPECT_TRUE(back.FillPattern == format.FillPattern);
    EXPECT_TRUE(back.Borders == format.Borders);
    EXPECT_EQ(back.Font, format.Font);
    // The palette codes of the loaded body are written again.
    EXPECT_EQ(loaded.SaveToBiff8(&globals.Workbook, globals, nullptr), body);
  }
}

// The font's own FONT record keeps the palette code it was loaded with when an extension
// gives the font a colour that code only approximates.
TEST_F(XFExtTest, AnExtendedFontColourKeepsTheLoadedPaletteCode) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.Font = TVvFont::Create();
  f.Font.Color = TExcelColor::FromIndex(10);
  TXFRecord loaded(f, false, globals, false);
  // The format's font becomes font 1, after the fixture's font 0.
  const std::int32_t font = loaded.GetActualFontIndex(globals.FontCount());
  ASSERT_EQ(font, 1);
  TVvFormat rgb = f;
  rgb.Font.Color = TExcelColor::FromArgb(0xFF123456);
  const auto records = vvtest::SplitRecords(Extension(rgb));
  ASSERT_EQ(records.size(), 1u);
  loaded.AddExt(TXFExtRecord(records[0].Body), globals);
  EXPECT_EQ(globals.GetFont(font).Color, rgb.Font.Color);
  const TBytes body = globals.Fonts.Get_Item(font)->SaveToBiff8(&globals.Workbook);
  // The saved word at body offset 4 stays 17 after the RGB colour is applied. The extension
  // changes the font's colour but not that stored code.
  EXPECT_EQ(body[4] | body[5] << 8, 10 + 7);
  // Another colour of its own gets the nearest palette code again.
  globals.Fonts.Get_Item(font)->SetColor(globals.Fonts, TExcelColor::FromArgb(0xFFFF0000));
  EXPECT_EQ(globals.Fonts.Get_Item(font)->SaveToBiff8(&globals.Workbook)[4], 10);
}

TEST(XFExtRecord, BadBodiesRaiseTheReadError) {
  // Builds an XFEXT body: 20 fixed bytes with the property count at offset 18, followed by the
  // given property bytes.
  auto body = [](std::uint16_t count, TBytes properties) {
    TBytes b(20 + properties.size(), 0);  // sized at once: GCC 12 misreads an insert after 20
    b[18] = std::uint8_t(count);
    std::copy(properties.begin(), properties.end(), b.begin() + 20);
    return b;
  };
  // A gradient's fixed part is 48 bytes with the stop count at offset 44, and each stop is 22
  // bytes. The position double is at stop offset 6 and the tint double at offset 14.
  TBytes gradient(48, 0);
  gradient[44] = 2;  // two stops, none present
  TBytes badStop(48 + 22, 0);
  badStop[44] = 1;
  badStop[48 + 6 + 7] = 0x7F;  // position NaN
  badStop[48 + 6 + 6] = 0xF8;
  // Each case is rejected: too short for the fixed part, one property declared but none there, a
  // size 3 below the 4-byte prefix, a size 30 past the body, and two declared with only one
  // present.
  const TBytes cases[] = {TBytes(19, 0), body(1, {}), body(1, {13, 0, 3, 0}), body(1, {13, 0, 30, 0, 1, 2}),
                          body(2, {15, 0, 6, 0, 1, 0})};
  for (const TBytes& c : cases) EXPECT_THROW(TXFExtRecord r(c), EVereVadXlsAdapterException) << c.size();
  // The same indent property with a count of one is accepted.
  EXPECT_EQ(TXFExtRecord(body(1, {15, 0, 6, 0, 1, 0})).Properties().size(), 1u);
  EXPECT_THROW(TXFExtRecord::ReadGradient(TBytes(47, 0)), EVereVadXlsAdapterException);
  // The gradient reader rejects 47 bytes, two declared stops with none present, and a NaN
  // position, while a NaN tint below is accepted.
  EXPECT_THROW(TXFExtRecord::ReadGradient(gradient), EVereVadXlsAdapterException);
  EXPECT_THROW(TXFExtRecord::ReadGradient(badStop), EVereVadXlsAdapterException);

  TBytes nanTint(48 + 22, 0);
  nanTint[44] = 1;
  nanTint[48] = 2;                                    // an RGB stop
  nanTint[48 + 14 + 6] = 0xF8, nanTint[48 + 14 + 7] = 0x7F;  // tint NaN
  EXPECT_EQ(TXFExtRecord::ReadGradient(nanTint)->Stops->front().Color.Tint(), 0) << "a NaN tint reads as none";

  // A plain XF from a 20-byte zero body is given properties whose frame is valid but whose size
  // does not fit their type, such as indent in 5 bytes or scheme in 4. AddExt throws for each.
  vvtest::TOwnedGlobals globals;
  globals.AddFonts(1, TVvFont::Create());
  TXFRecord xf(0xE0, TBytes(20, 0), globals, nullptr);
  for (const TBytes& property : {TBytes{4, 0, 8, 0, 2, 0, 0, 0}, TBytes{15, 0, 5, 0, 1}, TBytes{14, 0, 4, 0}})
    EXPECT_THROW(xf.AddExt(TXFExtRecord(body(1, property)), globals), EVereVadXlsAdapterException);
}

}  // namespace
}  // namespace vv
