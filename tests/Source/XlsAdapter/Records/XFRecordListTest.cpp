/*
 * Tests the XF table. Style and cell XFs are written together as BIFF8, with default outline XFs
 * filling empty outline slots between them, followed by an XFCRC checksum and XFEXT extensions.
 * The cell-XF list finds equal formats through a cache that must follow inserts, deletes and
 * in-place changes. SaveXfList saves the table and checks its length against SizeWithXFExt. It
 * returns the style positions and the number of outline XFs added. Other tests cover error codes,
 * the 4000-XF and 16-bit limits, the map used while loading, and palette use.
 */
#include "Source/XlsAdapter/Records/XFRecordList.h"

#include <gtest/gtest.h>

#include <random>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::SplitRecords;

// What one save of the XF table yields: the bytes, the BIFF8 position of each style XF, and the
// number of default outline XFs inserted.
struct TSaved {
  TBytes Bytes;
  std::vector<std::int32_t> StyleMap;
  std::int32_t OutlineXFOffset;
};

// The size check runs inside every save, so each test that calls this also checks that
// SizeWithXFExt predicts the written length.
TSaved SaveXfList(vvtest::TOwnedGlobals& globals) {
  TSaveData saveData;
  saveData.ExcelFile = &globals.Workbook;
  TMemoryDataStream out;
  globals.StyleXF.SaveAllToStream(out, saveData, globals, globals.CellXF);
  EXPECT_EQ(globals.StyleXF.SizeWithXFExt(globals, globals.CellXF), std::int64_t(out.Bytes().size()));
  return {out.Bytes(), saveData.StyleXFPositions, saveData.OutlineXFOffset};
}

// The cell XF a format gives, as the workbook's AddFormat makes it.
std::int32_t AddFormat(vvtest::TOwnedGlobals& globals, const TVvFormat& format) {
  // AddCellFormat returns the index of the record it keeps. For a format equal to one already
  // there, that is the existing index.
  return globals.CellXF.AddCellFormat(std::make_unique<TXFRecord>(format, false, globals, true));
}

TVvFormat StyleFormat(std::int32_t id) {
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.IsStyle = true;
  // id % 16 keeps style formats unequal for ids up to 15, so none of them are merged.
  f.Indent = std::uint8_t(id % 16);  // styles that differ
  return f;
}

// Globals with the named styles at style XFs 0, 1, ... and cell XFs of the given formats.
void Fill(vvtest::TOwnedGlobals& globals, const std::vector<std::u16string>& styles, std::int32_t cells) {
  globals.AddFonts(1, TVvFont::Create());
  for (std::size_t i = 0; i < styles.size(); ++i) {
    globals.StyleXF.Add(new TXFRecord(StyleFormat(std::int32_t(i)), false, globals, false));
    globals.StyleList.SetStyle(styles[i], std::int32_t(i));
  }
  for (std::int32_t i = 0; i < cells; ++i) {
    TVvFormat f = TVvFormat::CreateStandard2007();
    // Rotation i makes each cell format distinct and lets a test find cell XF i in the output by
    // body byte 7.
    f.Rotation = std::uint8_t(i);
    AddFormat(globals, f);
  }
}

std::vector<TBytes> XFBodies(const TBytes& bytes) {
  std::vector<TBytes> bodies;
  for (const auto& r : SplitRecords(bytes))
    if (r.Id == TXFRecord::RecordId) bodies.push_back(r.Body);
  return bodies;
}

// Recognises a default outline XF by fixed bytes of its body; Rotation reads body byte 7.
bool IsDefaultOutline(const TBytes& body) { return body[4] == 0xF5 && body[9] == 0xF4 && body[6] == 0x20; }
std::int32_t Rotation(const TBytes& body) { return body[7]; }

TEST(XFRecordList, TemplateComesOutByteForByte) {
  vvtest::TOwnedGlobals globals;
  vvtest::LoadTemplate(globals);
  EXPECT_EQ(globals.StyleXF.Get_Count(), 20);
  EXPECT_EQ(globals.CellXF.Get_Count(), 1);
  const TSaved saved = SaveXfList(globals);
  EXPECT_EQ(saved.Bytes, vvtest::ReadFixture("xf_template.bin"));
  EXPECT_EQ(saved.OutlineXFOffset, 0);
  for (std::int32_t i = 0; i < 20; ++i) EXPECT_EQ(saved.StyleMap[std::size_t(i)], i < 15 ? i : i + 1);

  // The checksum of the template's bodies, computed independently by xf_fixtures.py.
  std::uint32_t crc = 0;
  for (const TBytes& body : XFBodies(saved.Bytes)) TXFCRCRecord::UpdateCRC(body, crc);
  EXPECT_EQ(crc, 0xE077837Bu);

  // The cell XF's parent resolves to the Normal style, and style XF 15 carries number format 43 of
  // the format list.
  const TVvFormat cell = globals.CellXF.Get_Item(0)->VvFormat(globals);
  EXPECT_EQ(cell.Parent, u"Normal");
  EXPECT_EQ(cell.VAlignment, TVVvAlignment::Bottom);
  EXPECT_EQ(globals.StyleXF.Get_Item(15)->VvFormat(globals).Format, globals.FormatList.Format(43));
}

// With only Normal, the 14 outline slots are filled with defaults at positions 1..14. This moves
// the two cell XFs to 15 and 16, so the offset is 14.
TEST(XFRecordList, NormalAloneWithTwoCells) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal"}, 2);
  const TSaved saved = SaveXfList(globals);
  const std::vector<TBytes> bodies = XFBodies(saved.Bytes);
  ASSERT_EQ(bodies.size(), 17u);
  for (std::size_t i = 1; i <= 14; ++i) EXPECT_TRUE(IsDefaultOutline(bodies[i])) << i;
  EXPECT_EQ(Rotation(bodies[15]), 0);
  EXPECT_EQ(Rotation(bodies[16]), 1);
  EXPECT_EQ(saved.OutlineXFOffset, 14);
  // The standard font's theme colour and scheme need extensions: the checksum counts 17.
  const auto records = SplitRecords(saved.Bytes);
  // 17 XF records, then the checksum, then 3 extensions. Record 17 is the checksum, and it counts
  // all 17 bodies.
  ASSERT_EQ(records.size(), 17u + 1 + 3);
  EXPECT_EQ(TXFCRCRecord(records[17].Id, records[17].Body).Count(), 17);
}

// RowLevel_1 fills one outline slot itself, so 13 defaults are added. Comma is not an outline
// style and goes after cell XF 0, at position 16.
TEST(XFRecordList, OutlineAndOtherStylesTakeTheirSlots) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal", u"RowLevel_1", u"Comma"}, 3);
  const TSaved saved = SaveXfList(globals);
  const std::vector<TBytes> bodies = XFBodies(saved.Bytes);
  ASSERT_EQ(bodies.size(), 3u + 13 + 3);
  EXPECT_EQ(saved.StyleMap, (std::vector<std::int32_t>{0, 1, 16}));
  EXPECT_EQ(bodies[1][8], 1) << "the row-level-1 style's indent";
  for (std::size_t i = 2; i <= 14; ++i) EXPECT_TRUE(IsDefaultOutline(bodies[i])) << i;
  EXPECT_EQ(bodies[16][8], 2) << "Comma after cell XF 0";
  EXPECT_EQ(Rotation(bodies[17]), 1);
  EXPECT_EQ(Rotation(bodies[18]), 2);
  // The save context finds cell XF k where the table put it.
  TSaveData saveData;
  saveData.ExcelFile = &globals.Workbook;
  saveData.OutlineXFOffset = saved.OutlineXFOffset;
  // GetBiff8FromCellXF needs the style count and the outline offset set in the save context. Cell
  // XF 0 then maps to 15, and cells 1 and 2 map to 17 and 18, past Comma at 16.
  globals.Workbook.StyleXFCount = 3;
  for (std::int32_t k = 0; k < 3; ++k)
    EXPECT_EQ(Rotation(bodies[std::size_t(saveData.GetBiff8FromCellXF(k))]), k);
}

// The checksum record follows the XF bodies and holds their count and the CRC folded over them in
// order; the extensions come after it.
TEST(XFRecordList, ExtensionsFollowAChecksumOfTheTable) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal", u"Comma"}, 2);
  TVvFormat rgb = TVvFormat::CreateStandard2007();
  rgb.Font.Color = TExcelColor::FromArgb(0xFF112233);
  AddFormat(globals, rgb);
  TVvFormat style = StyleFormat(5);
  style.Indent = 30;
  // A style with indent 30 is added, which needs an extension, as does the cell format with an RGB
  // font colour.
  globals.StyleXF.Add(new TXFRecord(style, false, globals, false));

  const TSaved saved = SaveXfList(globals);
  const auto records = SplitRecords(saved.Bytes);
  std::uint32_t crc = 0;
  std::vector<std::int32_t> extended;
  std::size_t i = 0;
  for (; records[i].Id == TXFRecord::RecordId; ++i) TXFCRCRecord::UpdateCRC(records[i].Body, crc);
  // 3 styles + 14 default outlines + 3 cell XFs = 20 bodies before the checksum.
  EXPECT_EQ(i, 3u + 14 + 3);
  const TXFCRCRecord checksum(records[i].Id, records[i].Body);
  EXPECT_EQ(checksum.Count(), 20);
  EXPECT_EQ(checksum.Crc(), crc);
  for (++i; i < records.size(); ++i) extended.push_back(TXFExtRecord(records[i].Body).Get_XF());
  // The style at position 2 and cell XF 2, which sits at 2 + 3 styles + 13 default outlines;
  // the font of every standard cell format is Calibri of the minor scheme, extended too.
  EXPECT_EQ(saved.StyleMap[2], 17);
  EXPECT_NE(std::find(extended.begin(), extended.end(), 17), extended.end());
  EXPECT_NE(std::find(extended.begin(), extended.end(), 15 + 3 + 1), extended.end());
}

// Random style sets and cell formats, from a fixed seed so that a failure repeats. Each save
// compares its size, and the XF count must equal styles + cells + the outline XFs added.
TEST(XFRecordList, SizeIsWhatIsWrittenForRandomFormatSets) {
  std::mt19937 random(172);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::u16string names[] = {u"RowLevel_1", u"ColLevel_3", u"Comma", u"Mine", u"RowLevel_7", u"Good"};
  for (int n = 0; n < 40; ++n) {
    vvtest::TOwnedGlobals globals;
    std::vector<std::u16string> styles = {u"Normal"};
    for (const auto& name : names)
      if (pick(0, 1)) styles.push_back(name);
    Fill(globals, styles, pick(1, 6));
    for (int k = pick(0, 4); k > 0; --k) {
      TVvFormat f = TVvFormat::Create();
      f.Font = TVvFont::Create();
      f.Indent = std::uint8_t(pick(0, 40));
      f.Borders.Top = TVvOneBorder::Create(TVvBorderStyle(pick(0, 2)), pick(0, 1) ? TExcelColor::FromIndex(pick(1, 56))
                                                                                  : TExcelColor::FromTheme(pick(0, 11)));
      f.FillPattern.Pattern = TVvPatternStyle(pick(0, 3));
      f.FillPattern.FgColor = TExcelColor::FromArgb(0xFF000000u | std::uint32_t(pick(0, 0xFFFFFF)));
      AddFormat(globals, f);
    }
    SCOPED_TRACE(n);
    const TSaved saved = SaveXfList(globals);  // compares the size
    std::int32_t written = 0;
    for (const auto& r : SplitRecords(saved.Bytes)) written += r.Id == TXFRecord::RecordId;
    EXPECT_EQ(written, globals.StyleXF.Get_Count() + globals.CellXF.Get_Count() + saved.OutlineXFOffset);
  }
}

// Adding the same format twice returns the same index, and the list grows only when a changed
// format gives a new record at 2.
TEST(XFRecordList, EqualFormatsShareOneRecord) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal"}, 1);
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.Format = u"0.00%";
  const std::int32_t first = AddFormat(globals, f);
  EXPECT_EQ(AddFormat(globals, f), first);
  EXPECT_EQ(globals.CellXF.Get_Count(), 2);
  f.WrapText = true;
  EXPECT_EQ(AddFormat(globals, f), 2);

  // A changed record is found by its new value only.
  globals.CellXF.InvalidateCache(2, [&] { globals.CellXF.Get_Item(2)->WrapText = false; });
  f.WrapText = true;
  std::int32_t index;
  auto probe = std::make_unique<TXFRecord>(f, false, globals, true);
  EXPECT_FALSE(globals.CellXF.FindFormat(probe.get(), index));
  EXPECT_EQ(index, -1);
  probe->WrapText = false;
  probe->InvalidateCachedHashCode();
  EXPECT_TRUE(globals.CellXF.FindFormat(probe.get(), index));
  // Both records 1 and 2 now hold an equal format, so either index is a valid answer.
  EXPECT_TRUE(index == 1 || index == 2);
}

// Cache positions must follow Insert and Delete. Of equal records, the cache keeps the one added
// last and falls back to the other when that one is deleted.
TEST(XFRecordList, CacheFollowsInsertsAndDeletes) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal"}, 3);  // rotations 0, 1, 2
  TXFRecordList& cells = globals.CellXF;
  cells.Add(static_cast<TXFRecord*>(cells.Get_Item(1)->MemberwiseClone()));  // equal to 1, at 3
  std::int32_t index;
  auto probe = std::unique_ptr<TXFRecord>(static_cast<TXFRecord*>(cells.Get_Item(1)->MemberwiseClone()));
  ASSERT_TRUE(cells.FindFormat(probe.get(), index));
  EXPECT_EQ(index, 3) << "the last added of equal records is cached";

  cells.Delete(3);
  ASSERT_TRUE(cells.FindFormat(probe.get(), index));
  EXPECT_EQ(index, 1) << "the other one becomes findable";

  // Inserting at 0 moves every record up one: the rotation-1 record goes to 2 and the original
  // rotation-2 record to 3.
  cells.Insert(0, static_cast<TXFRecord*>(cells.Get_Item(2)->MemberwiseClone()));  // equal to rotation 2
  auto two = std::unique_ptr<TXFRecord>(static_cast<TXFRecord*>(cells.Get_Item(3)->MemberwiseClone()));
  ASSERT_TRUE(cells.FindFormat(probe.get(), index));
  EXPECT_EQ(index, 2) << "positions after an insertion move up";
  // Deleting 0 moves them back, so the rotation-2 record is at 2 and rotation 1 is at 1 again.
  cells.Delete(0);
  ASSERT_TRUE(cells.FindFormat(two.get(), index));
  EXPECT_EQ(index, 2) << "the remaining equal record, at its position after the deletion";
  ASSERT_TRUE(cells.FindFormat(probe.get(), index));
  EXPECT_EQ(index, 1);
  cells.Clear();
  // After Clear nothing is found, not even a format that was present.
  EXPECT_FALSE(cells.FindFormat(probe.get(), index));
}

TEST(XFRecordList, Errors) {
  // Turns an outcome into a number: 1000 plus the code for adapter exceptions, the bare code for
  // core ones, and -1 when nothing is thrown.
  auto code = [](const std::function<void()>& action) {
    try {
      action();
    } catch (const EVereVadXlsAdapterException& e) {
      return 1000 + e.ErrorCode();
    } catch (const EVereVadCoreException& e) {
      return e.ErrorCode();
    }
    return -1;
  };
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal", u"RowLevel_1"}, 1);
  // Two outline styles on one style XF, and an outline style on Normal's XF, both raise adapter
  // error 4 when saving.
  globals.StyleList.SetStyle(u"ColLevel_2", 1);
  EXPECT_EQ(code([&] { SaveXfList(globals); }), 1004) << "two outline slots on one style XF";
  globals.StyleList.SetStyle(u"ColLevel_2", 0);
  EXPECT_EQ(code([&] { SaveXfList(globals); }), 1004) << "an outline slot on Normal";
  TMemoryDataStream out;
  // Saving the cell list on its own, or a table without any cell XF, raises adapter error 0.
  // Get_TotalSize on the cell list raises core error 0.
  EXPECT_EQ(code([&] { globals.CellXF.SaveToStream(out, nullptr, 0); }), 1000);
  vvtest::TOwnedGlobals empty;
  Fill(empty, {u"Normal"}, 0);
  TSaveData saveData;
  EXPECT_EQ(code([&] { empty.StyleXF.SaveAllToStream(out, saveData, empty, empty.CellXF); }), 1000)
      << "no default cell format";
  EXPECT_EQ(code([&] { globals.CellXF.Get_TotalSize(); }), 0);
}

// One style XF and 3999 cell XFs are 4000 and save. One more cell XF makes 4001, and the save
// raises error 72.
TEST(XFRecordList, AtMost4000XFs) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal"}, 1);
  TXFRecordList& cells = globals.CellXF;
  while (cells.Get_Count() < 3999) cells.Add(static_cast<TXFRecord*>(cells.Get_Item(0)->MemberwiseClone()));
  EXPECT_NO_THROW(SaveXfList(globals));
  cells.Add(static_cast<TXFRecord*>(cells.Get_Item(0)->MemberwiseClone()));
  try {
    SaveXfList(globals);
    ADD_FAILURE() << "4001 XFs saved";
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 72);
  }
}

// Cell XF indices must fit 16 bits. 0xFFFF is the last index a new format can take, and an equal
// format is still found there. Another new format raises error 72, leaving 0x10000 records.
TEST(XFRecordList, CellFormatsEndWhereA16BitIndexDoes) {
  vvtest::TOwnedGlobals globals;
  Fill(globals, {u"Normal"}, 1);
  TXFRecordList& cells = globals.CellXF;
  while (cells.Get_Count() < 0xFFFF) cells.Add(static_cast<TXFRecord*>(cells.Get_Item(0)->MemberwiseClone()));
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.WrapText = true;
  EXPECT_EQ(AddFormat(globals, f), 0xFFFF);
  EXPECT_EQ(AddFormat(globals, f), 0xFFFF) << "an equal format is still found";

  // Index 0x10000 would be kept by its cell as 0.
  f.Rotation = 45;
  try {
    AddFormat(globals, f);
    ADD_FAILURE() << "cell format 65536 added";
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 72);
  }
  EXPECT_EQ(cells.Get_Count(), 0x10000);
}

TEST(XFRecordList, MapOfALoadedTable) {
  vvtest::TOwnedGlobals globals;
  globals.AddFonts(4, TVvFont::Create());
  TBiff8XFMap map(globals.StyleXF, globals.CellXF);
  for (const auto& r : SplitRecords(vvtest::ReadFixture("xf_template.bin")))
    map.Add(new TXFRecord(r.Id, r.Body, globals, &map));
  EXPECT_EQ(map.Get_Count(), 21);
  const std::int32_t cases[][3] = {{0, 0, 0}, {15, 0, 0}, {16, 0, 15}, {20, 0, 19}, {21, 0, 0}, {-1, 0, 0}, {3, 0, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(map.GetCellXF2007(c[0]), c[1]) << c[0];
    EXPECT_EQ(map.GetStyleXF2007(c[0]), c[2]) << c[0];
  }
  bool isStyle = true;
  // GetXF2007 reports through isStyle that index 15 is a cell XF.
  EXPECT_EQ(map.GetXF2007(15, isStyle), 0);
  EXPECT_FALSE(isStyle);

  // Extensions go to the record their index names; others are skipped.
  auto extension = [](std::int32_t xf, std::uint8_t indent) {
    TBytes body(20, 0);
    body[14] = std::uint8_t(xf);
    body[18] = 1;
    const TBytes property = {15, 0, 6, 0, indent, 0};
    body.insert(body.end(), property.begin(), property.end());
    return std::make_unique<TXFExtRecord>(body);
  };
  std::vector<std::unique_ptr<TXFExtRecord>> extensions;
  extensions.push_back(extension(15, 33));
  extensions.push_back(extension(17, 44));
  extensions.push_back(extension(99, 55));
  // Index 15 reaches cell XF 0 and 17 reaches style XF 16, while 99 names no record.
  map.AddExt(extensions, globals);
  EXPECT_EQ(globals.CellXF.Get_Item(0)->Indent, 33);
  EXPECT_EQ(globals.StyleXF.Get_Item(16)->Indent, 44);
  std::int32_t index;
  // Cell XF 0 is still found after its extension changed it, so AddExt keeps the find cache in
  // step.
  EXPECT_TRUE(globals.CellXF.FindFormat(globals.CellXF.Get_Item(0), index));
}

TEST(XFRecordList, MinimumsAndUsedColours) {
  vvtest::TOwnedGlobals globals;
  // EnsureMinimumStyles registers Normal at style XF 0, and EnsureMinimumCellXFs adds one default
  // cell XF only once. Font 0 is Calibri.
  TXFRecordList::EnsureMinimumStyles(globals);
  EXPECT_EQ(globals.StyleList.GetStyle(u"Normal"), 0);
  globals.StyleXF.Add(new TXFRecord(StyleFormat(0), false, globals, false));
  globals.CellXF.EnsureMinimumCellXFs(globals);
  globals.CellXF.EnsureMinimumCellXFs(globals);
  ASSERT_EQ(globals.CellXF.Get_Count(), 1);
  EXPECT_EQ(globals.Fonts.Get_Item(0)->VvFont().Name, u"Calibri");

  TVvFormat f = TVvFormat::CreateStandard2007();
  f.Font.Color = TExcelColor::FromIndex(3);
  f.Borders.Left = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::FromIndex(4));
  f.Borders.Right = TVvOneBorder::Create(TVvBorderStyle::None, TExcelColor::FromIndex(5));
  f.FillPattern.Pattern = TVvPatternStyle::Solid;
  f.FillPattern.FgColor = TExcelColor::FromIndex(6);
  f.FillPattern.BgColor = TExcelColor::FromIndex(7);
  AddFormat(globals, f);
  // Only colours that are drawn count as used: the font's, the thin left border's and the solid
  // fill's foreground. The right border of style None and the fill's background are not marked.
  std::vector<bool> used;
  globals.CellXF.GetUsedColors(56, globals, used);
  std::vector<bool> expected(56, false);
  expected[3] = expected[4] = expected[6] = true;
  EXPECT_EQ(used, expected);

  TVvFormat shown = TVvFormat::CreateStandard2007();
  shown.FillPattern.Pattern = TVvPatternStyle::Solid;
  shown.FillPattern.FgColor = TExcelColor::FromTheme(4);
  shown.Font.Color = TExcelColor::FromArgb(0xFF123456);
  AddFormat(globals, shown);
  const std::vector<TUIColor> before = globals.Workbook.Palette;
  globals.CellXF.OptimizeColorPalette(56, globals);
  // Free entries from position 3 (palette index 4 up) take the shown colours in order: the
  // standard font's theme colour, the accent fill, the RGB font colour.
  const std::uint32_t font = TExcelColor::FromTheme(1).ToColor(&globals.Workbook).ToArgb();
  const std::uint32_t accent = TExcelColor::FromTheme(4).ToColor(&globals.Workbook).ToArgb();
  ASSERT_TRUE(globals.Palette) << "the globals' PALETTE takes the colours";
  for (std::int32_t p = 0; p < 56; ++p) {
    const std::uint32_t expectedArgb =
        p == 4 ? font : p == 6 ? accent : p == 7 ? 0xFF123456u : before[static_cast<std::size_t>(p)].ToArgb();
    EXPECT_EQ(globals.Palette->GetRgbColor(p).ToArgb(), expectedArgb) << p;
  }
}

}  // namespace
}  // namespace vv
