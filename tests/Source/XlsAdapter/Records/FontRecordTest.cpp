/*
 * Tests TFontRecord, which converts between a TVvFont and a FONT record body, and TFontRecordList,
 * which holds a workbook's font records and maps fonts to indices. A record is loaded from a body
 * or built from a TVvFont. SaveToBiff8 returns the body, and SaveToStream writes it with its
 * header, mapping RGB colours through the palette of the workbook in TSaveData. The list shares
 * equal reusable fonts through a lookup that SetFont, SetColor and Delete keep current. Font
 * indices skip 4, so from the fifth record on, a record's index is its position plus one.
 */
#include "Source/XlsAdapter/Records/FontRecord.h"

#include <gtest/gtest.h>

#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordTestHelpers.h"
#include "Source/XlsAdapter/SaveData.h"

using vv::TBytes;
using vv::TExcelColor;
using vv::TFontRecord;
using vv::TFontRecordList;
using vv::TVvFont;
using vv::TVvFontStyles;

namespace {

// The template's FONT body: Arial, 10 points, automatic colour, weight 400.
const TBytes kArialBody = {0xC8, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x90, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                           0x00, 0x05, 0x01, 'A',  0,    'r',  0,    'i',  0,    'a',  0,    'l',  0};

// Checks that the bytes written match TotalSize before returning them, so every caller also tests
// the size prediction.
TBytes SaveFont(TFontRecord& record, vv::IFormatWorkbook* wb) {
  vv::TSaveData save;
  save.ExcelFile = wb;
  vv::TMemoryDataStream out;
  record.SaveToStream(out, &save, 0);
  EXPECT_EQ(std::int64_t(out.Bytes().size()), record.TotalSize());
  return out.Bytes();
}

// A list holding the template's four fonts.
void LoadTemplateFonts(TFontRecordList& list) {
  for (int i = 0; i < 4; ++i) list.Add(new TFontRecord(TFontRecord::Id, kArialBody));
}

TEST(FontRecordTest, TemplateFontsRoundTripByteForByte) {
  vvtest::TTestWorkbook wb;
  TFontRecordList list;
  LoadTemplateFonts(list);
  EXPECT_EQ(list.GetFont(0), TVvFont::Create());
  vv::TSaveData save;
  save.ExcelFile = &wb;
  vv::TMemoryDataStream out;
  list.SaveToStream(out, &save, 0);
  // Each record is 30 bytes: a 4-byte header and the 26-byte body, with id 0x31 in the first byte
  // and length 26 in the third.
  ASSERT_EQ(out.Bytes().size(), 4u * 30);
  EXPECT_EQ(list.Get_TotalSize(), 120);
  for (int i = 0; i < 4; ++i) {
    const TBytes record(out.Bytes().begin() + 30 * i, out.Bytes().begin() + 30 * (i + 1));
    EXPECT_EQ(record[0], 0x31);
    EXPECT_EQ(record[2], 26);
    EXPECT_EQ(TBytes(record.begin() + 4, record.end()), kArialBody) << i;
  }
}

TEST(FontRecordTest, FieldsRoundTrip) {
  vvtest::TTestWorkbook wb;
  struct Case {
    TVvFontStyles style;
    vv::TVvUnderline underline;
    std::uint16_t flags, weight, superSub;
    std::uint8_t underlineByte;
  };
  const Case cases[] = {
      {TVvFontStyles::Bold, vv::TVvUnderline::None, 0x00, 700, 0, 0},
      {TVvFontStyles::Italic | TVvFontStyles::StrikeOut, vv::TVvUnderline::Single, 0x0E, 400, 0, 1},
      {TVvFontStyles::Outline | TVvFontStyles::Shadow | TVvFontStyles::Condense | TVvFontStyles::Extend,
       vv::TVvUnderline::DoubleAccounting, 0xF0, 400, 0, 0x22},
      {TVvFontStyles::Superscript, vv::TVvUnderline::Double, 0x00, 400, 1, 2},
      {TVvFontStyles::Subscript, vv::TVvUnderline::SingleAccounting, 0x00, 400, 2, 0x21},
  };
  for (const Case& c : cases) {
    TVvFont font = TVvFont::Create();
    font.Name = u"Calibri";
    // Sizes are 220, 320, 420, 520 and 620 twentieths of a point, that is 11 to 31 points.
    font.Size20 = static_cast<std::int32_t>(220 + 100 * (&c - cases));  // 11 to 31 points, most past a byte
    font.Style = c.style;
    font.Underline = c.underline;
    font.Family = 2;
    font.CharSet = 161;
    font.Color = TExcelColor::FromIndex(3);
    TFontRecord record(font);
    const TBytes body = record.SaveToBiff8(&wb);
    ASSERT_EQ(body.size(), 30u);
    // In the second case, 0x0E is the italic and strikeout bits together with the bit set for a
    // single underline. In the third, the four outline-to-extend styles fill the high nibble as
    // 0xF0.
    EXPECT_EQ(body[2] | body[3] << 8, c.flags);
    EXPECT_EQ(body[4] | body[5] << 8, 10);
    EXPECT_EQ(body[6] | body[7] << 8, c.weight);
    EXPECT_EQ(body[8] | body[9] << 8, c.superSub);
    EXPECT_EQ(body[10], c.underlineByte);
    const TFontRecord loaded(TFontRecord::Id, body);
    // Loading the written body gives back the same font, so every field tested here round-trips.
    EXPECT_EQ(loaded.VvFont(), font) << int(c.style);
    // A palette colour needs no workbook to be written.
    EXPECT_EQ(TFontRecord(font).SaveToBiff8(nullptr), body);
  }
}

TEST(FontRecordTest, ReadingQuirks) {
  vvtest::TTestWorkbook wb;
  TBytes body = kArialBody;
  // Bytes 6 and 7 hold the weight, here 600. Weight 600 does not count as bold, and the record
  // writes it back as 400, so the exact weight is lost.
  body[6] = 0x58;  // weight 600
  body[7] = 0x02;
  // The flags include the underline bit, but the underline byte stays 0. Underline is read from
  // that byte, so it comes out None, and on writing only the reserved bit 0x01 survives.
  body[2] = 0x05;  // reserved bit 0 and the single-underline bit
  body[13] = 0x7A;
  TFontRecord semibold(TFontRecord::Id, body);
  EXPECT_FALSE(vv::HasStyle(semibold.Style, TVvFontStyles::Bold));
  EXPECT_EQ(semibold.Underline, vv::TVvUnderline::None);
  const TBytes written = semibold.SaveToBiff8(&wb);
  EXPECT_EQ(written[6] | written[7] << 8, 400);
  EXPECT_EQ(written[2], 0x01);
  // Byte 13 is written back as it was read.
  EXPECT_EQ(written[13], 0x7A);

  TVvFont both = TVvFont::Create();
  both.Style = TVvFontStyles::Superscript | TVvFontStyles::Subscript;
  TFontRecord record(both);
  // When both styles are set, the record writes 2, the subscript value.
  EXPECT_EQ(record.SaveToBiff8(&wb)[8], 2);

  // An 8-bit name is read too.
  const TBytes narrow = {0xC8, 0, 0, 0, 0xFF, 0x7F, 0x90, 0x01, 0, 0, 0, 0, 0, 0, 3, 0, 'A', 'b', 'c'};
  EXPECT_EQ(TFontRecord(TFontRecord::Id, narrow).Name, u"Abc");
}

TEST(FontRecordTest, ShortOrLongNamesAreRefused) {
  // Bodies of 0, 13, 15 and 20 bytes stop before the fixed fields or before the end of the
  // 5-character name, and each raises error 14.
  for (std::size_t size : {0u, 13u, 15u, 20u}) {
    TBytes body(kArialBody.begin(), kArialBody.begin() + std::ptrdiff_t(size));
    vvtest::AdapterMessageOf([&] { TFontRecord(TFontRecord::Id, body); }, 14);
  }
  TVvFont font = TVvFont::Create();
  font.Name = std::u16string(256, u'x');
  TFontRecord record(font);
  // A 256-character name raises error 15 both when sizing and when writing.
  vvtest::AdapterMessageOf([&] { record.TotalSize(); }, 15);
  vvtest::AdapterMessageOf([&] { record.SaveToBiff8(nullptr); }, 15);
  font.Name = std::u16string(255, u'x');
  // 255 characters fit: 4 header bytes, 16 fixed bytes and 2 bytes per UTF-16 character give 20 +
  // 510.
  EXPECT_EQ(TFontRecord(font).TotalSize(), 20 + 510);
}

TEST(FontRecordTest, HeightsBeyondTheFieldAreRefused) {
  TVvFont font = TVvFont::Create();
  for (std::int32_t size20 : {0, 8180, 0xFFFF}) {
    font.Size20 = size20;
    const TBytes body = TFontRecord(font).SaveToBiff8(nullptr);
    // Heights from 0 to 0xFFFF are written unchanged in the first two bytes.
    EXPECT_EQ(body[0] | body[1] << 8, size20);
  }
  // 70000 would be written as 4464: a font of 223.2 points instead of 3500.
  for (std::int32_t size20 : {-1, 0x10000, 70000}) {
    font.Size20 = size20;
    const std::string message = vvtest::AdapterMessageOf([&] { TFontRecord(font).SaveToBiff8(nullptr); }, 31);
    EXPECT_NE(message.find("\"Size20\" is not in the range 0-65535"), std::string::npos) << message;
  }
}

TEST(FontRecordListTest, AddFontSharesEqualFontsAndSkipsIndexFour) {
  TFontRecordList list;
  LoadTemplateFonts(list);
  // The template fonts equal the default font, so the default is shared at 0 and nothing is added.
  EXPECT_EQ(list.AddFont(TVvFont::Create()), 0);
  EXPECT_EQ(list.Get_Count(), 4);
  TVvFont bold = TVvFont::Create();
  bold.Style = TVvFontStyles::Bold;
  // The first font added goes to index 5, because 4 is skipped.
  EXPECT_EQ(list.AddFont(bold), 5);
  EXPECT_EQ(list.AddFont(bold), 5);
  TVvFont lower = TVvFont::Create();
  lower.Name = u"arial";
  // Names are compared by case, so "arial" becomes a new font.
  EXPECT_EQ(list.AddFont(lower), 6);
  EXPECT_EQ(list.Get_Count(), 6);
  // Index 4 and indices past the end both read as font 0, and an empty list reads every index as
  // the default font.
  EXPECT_EQ(list.GetFont(4), list.GetFont(0));
  EXPECT_EQ(list.GetFont(5), bold);
  EXPECT_EQ(list.GetFont(99), list.GetFont(0));
  EXPECT_EQ(list.GetFontRecord(6)->Name, u"arial");
  EXPECT_EQ(TFontRecordList().GetFont(3), TVvFont::Create());
}

TEST(FontRecordListTest, XlsHoldsAsManyFontsAsA16BitIndexReaches) {
  vvtest::TTestWorkbook wb;
  vv::TSaveData save;
  save.ExcelFile = &wb;
  TFontRecordList list;
  LoadTemplateFonts(list);
  TVvFont font = TVvFont::Create();
  for (std::int32_t i = list.Get_Count(); i < TFontRecordList::MaxBiff8Fonts; ++i) {
    font.Name = u"F" + platform::U(std::to_string(i));
    list.Add(new TFontRecord(font));
  }
  // The last position allowed has index 0xFFFF, and the whole list still saves with its predicted
  // size.
  EXPECT_EQ(TFontRecordList::IndexOfPosition(list.Get_Count() - 1), 0xFFFF);
  vv::TMemoryDataStream out;
  list.SaveToStream(out, &save, 0);
  EXPECT_EQ(std::int64_t(out.Bytes().size()), list.Get_TotalSize());

  // One more gets index 0x10000, which the 16-bit field of a cell format holds as 0: cells
  // formatted with it would show the first font.
  font.Name = u"One more";
  EXPECT_EQ(list.AddFont(font), 0x10000);
  const std::string message = vvtest::AdapterMessageOf([&] {
    vv::TMemoryDataStream more;
    list.SaveToStream(more, &save, 0);
  }, 1);
  EXPECT_NE(message.find("65536 out of a maximum of 65535"), std::string::npos) << message;
}

TEST(FontRecordListTest, LookupFollowsChanges) {
  TFontRecordList list;
  LoadTemplateFonts(list);
  TVvFont bold = TVvFont::Create();
  bold.Style = TVvFontStyles::Bold;
  // A font no one may share.
  EXPECT_EQ(list.AddNotReusableFont(new TFontRecord(bold, false)), 5);
  EXPECT_EQ(list.AddFont(bold), 6);
  // Changing a record's colour in place: its old font is no longer found there.
  list.Get_Item(0)->SetColor(list, TExcelColor::FromIndex(3));
  // After font 0 changes colour, the plain default font is next found at 1.
  EXPECT_EQ(list.AddFont(TVvFont::Create()), 1);
  // Replacing the record at index 1 with bold: Arial is next found at 2, bold now at 1.
  list.SetFont(1, bold);
  EXPECT_EQ(list.AddFont(TVvFont::Create()), 2);
  EXPECT_EQ(list.AddFont(bold), 1);
  list.SetFont(4, TVvFont::Null());
  // Setting index 4 or an index past the end changes nothing and adds no record.
  list.SetFont(42, TVvFont::Null());
  EXPECT_EQ(list.Get_Count(), 6);
  // Deleting moves later fonts down a position.
  list.Delete(1);
  // After deleting index 1, the bold font at 6 moves down to 5.
  EXPECT_EQ(list.AddFont(bold), 5);
  // A copied record is reusable again.
  ASSERT_FALSE(list.Get_Item(3)->Reusable);
  std::unique_ptr<vv::TBaseRecord> copy(list.Get_Item(3)->DoCopyTo(nullptr));
  EXPECT_TRUE(static_cast<TFontRecord*>(copy.get())->Reusable);
  // A font set in place of one that is not shared is not shared either.
  TVvFont italic = TVvFont::Create();
  italic.Style = TVvFontStyles::Italic;
  list.SetFont(3, italic);
  EXPECT_FALSE(list.GetFontRecord(3)->Reusable);
  // Italic set in that slot is not looked up, so adding italic appends at 6.
  EXPECT_EQ(list.AddFont(italic), 6);
}

TEST(FontRecordListTest, MergeTakesOverTheOtherFonts) {
  TFontRecordList list, other;
  LoadTemplateFonts(list);
  TVvFont a = TVvFont::Create(), b = TVvFont::Create();
  a.Name = u"A";
  b.Name = u"B";
  other.AddFont(a);
  other.AddFont(b);
  // The merge leaves five records, with a at 0 and b at 5. The other list's slots are emptied, so
  // the records now belong to this list, and b is found by later lookups.
  list.MergeFromPxlFont(other);
  EXPECT_EQ(list.Get_Count(), 5);
  EXPECT_EQ(list.GetFont(0), a);
  EXPECT_EQ(list.GetFont(5), b);
  EXPECT_EQ(other.Get_Item(0), nullptr);
  EXPECT_EQ(other.GetFont(1), TVvFont::Create());
  EXPECT_EQ(list.AddFont(b), 5);
}

TEST(FontRecordTest, RgbColoursUseTheWorkbookPalette) {
  vvtest::TTestWorkbook wb;
  TVvFont font = TVvFont::Create();
  font.Color = TExcelColor::FromArgb(0xFF00FF00);
  TFontRecord record(font);
  // The RGB colour is written as 11 with the default palette. Once palette entry 30 holds it and
  // entry 3 no longer does, it is written as 38. The index written is the palette position plus 8.
  EXPECT_EQ(SaveFont(record, &wb)[8], 11);
  wb.Palette[3] = vv::TUIColor::Create(0xFF000000);
  wb.PaletteVersion = 1;
  wb.Palette[30] = vv::TUIColor::Create(0xFF00FF00);
  EXPECT_EQ(SaveFont(record, &wb)[8], 38);
}

}  // namespace
