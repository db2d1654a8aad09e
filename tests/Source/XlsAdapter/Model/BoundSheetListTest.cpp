/*
 * Checks the workbook's sheet list. It covers the rules that turn any text into a valid sheet
 * name, and renaming and lookup in the name index. It also covers the bound-sheet list, which
 * keeps BOUNDSHEET records and that index in step through loads, inserts and deletes. The TABID
 * record holds one id per sheet; it is read from a file and written back only when every sheet has
 * a usable id. The last tests cover the bytes of one BOUNDSHEET record, its visibility bits, and
 * refusal of damaged input with error codes 4 and 34.
 */
#include "Source/XlsAdapter/Model/BoundSheetList.h"

#include <gtest/gtest.h>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"

namespace {

using namespace vv;
using vvtest::ExpectAdapterError;

// Builds the record as if read from a file, with option flags 0 and offset 0, and hands it to
// AddFromFile as a raw pointer.
TBoundSheetRecord* Loaded(const std::u16string& name) { return new TBoundSheetRecord(0, 0, name); }

// Lists the names in position order. It also checks that each name maps back through SheetNames to
// its own position and that both lists have the same length, so every caller checks the index too.
std::vector<std::u16string> Names(const TBoundSheetList& list) {
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < list.BoundSheets.Get_Count(); ++i) {
    names.push_back(list.BoundSheets.GetSheetName(i));
    EXPECT_EQ(list.SheetNames.Get_Item(names.back()), i) << "name index out of step at " << i;
  }
  EXPECT_EQ(list.SheetNames.Count(), list.BoundSheets.Get_Count());
  return names;
}

TEST(SheetNameList, MakeValidSheetName) {
  const std::u16string forty(40, u'x');
  const std::u16string apostropheAt31 = std::u16string(30, u'x') + u"'abc";
  const struct {
    std::u16string text, expected;
  } cases[] = {
      {u"a/b\\c?d[e]f*g:h", u"a_b_c_d_e_f_g.h"},
      {u"", u" "},
      {u"Data'", u"Data_"},
      {u"'Data", u"'Data"},
      {forty, std::u16string(31, u'x')},
      {apostropheAt31, std::u16string(30, u'x') + u"_"},
      {std::u16string(30, u'x') + u"\U0001F600tail", std::u16string(30, u'x')},
      {std::u16string(29, u'x') + u"\U0001F600tail", std::u16string(29, u'x') + u"\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(TSheetNameList::MakeValidSheetName(c.text), c.expected);
}

// Renaming to the same text is accepted. A new name that differs only in case is refused with 35,
// because lookup ignores case and finds the existing sheet. After a real rename, Get_Item gives -1
// for the old name while GetSheet throws.
TEST(SheetNameList, RenameComparesExactlyButLooksUpWithoutCase) {
  TSheetNameList names;
  names.Add(nullptr, 0, u"Sheet1", 0);
  names.Rename(u"Sheet1", u"Sheet1");
  ExpectAdapterError([&] { names.Rename(u"Sheet1", u"sheet1"); }, 35);
  EXPECT_EQ(names.GetSheet(u"SHEET1"), 0);
  names.Rename(u"Sheet1", u"Data");
  EXPECT_EQ(names.Get_Item(u"Sheet1"), -1);
  EXPECT_EQ(names.Get_Item(u"data"), 0);
  EXPECT_THROW(names.GetSheet(u"Sheet1"), EVereVadCoreException);
}

TEST(BoundSheetList, ADuplicateNameOnLoadIsRefusedAndLeavesTheList) {
  TBoundSheetList list;
  list.AddFromFile(Loaded(u"Data"));
  // The duplicate that differs only in case is refused with 35, and the list keeps only the first
  // record.
  ExpectAdapterError([&] { list.AddFromFile(Loaded(u"DATA")); }, 35);
  EXPECT_EQ(Names(list), std::vector<std::u16string>{u"Data"});
}

TEST(BoundSheetList, InsertAndDeleteKeepNamesAndPositionsInStep) {
  TBoundSheetList list;
  list.AddFromFile(Loaded(u"Sheet1"));
  list.AddFromFile(Loaded(u"Sheet2"));
  // The new name is the base followed by one more than the highest number in use. Sheet1 and
  // Sheet2 give Sheet3, and in the gap case Sheet1 and Sheet3 give Sheet4 rather than Sheet2.
  list.InsertSheet(0, 0, u"Sheet");
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Sheet3", u"Sheet1", u"Sheet2"}));
  list.DeleteSheet(0);
  // After the first delete the list is Sheet1, Sheet2, so position 1 removes Sheet2.
  list.DeleteSheet(1);
  EXPECT_EQ(Names(list), std::vector<std::u16string>{u"Sheet1"});

  TBoundSheetList gap;
  gap.AddFromFile(Loaded(u"Sheet1"));
  gap.AddFromFile(Loaded(u"Sheet3"));
  gap.InsertSheet(2, 0, u"Sheet");
  EXPECT_EQ(Names(gap).back(), u"Sheet4");
}

TEST(BoundSheetList, TabIdsAreWrittenOnlyWithOneValidIdPerSheet) {
  // An id 0 stops the reading, and sheets left without an id get the next numbers, as do sheets
  // beyond the ids given. An odd trailing byte is ignored. The record is written only in the cases
  // where the file gave a nonzero id for every sheet.
  const struct {
    const char* name;
    std::int32_t sheets;
    TBytes tabIdBody;
    std::vector<std::uint32_t> expectedIds;
  } cases[] = {
      {"template", 1, {1, 0}, {1}},
      {"an id 0 ends the reading", 3, {1, 0, 0, 0, 3, 0}, {1, 2, 3}},
      {"fewer ids than sheets", 2, {1, 0}, {1, 2}},
      {"odd trailing byte", 1, {7, 0, 9}, {7}},
  };
  for (const auto& c : cases) {
    TBoundSheetList list;
    for (std::int32_t i = 0; i < c.sheets; ++i) list.AddFromFile(Loaded(u"S" + std::u16string(1, u'a' + i)));
    list.AddTabIdFromFile(TxBaseRecord(TBoundSheetList::TabIdId, c.tabIdBody));
    std::vector<std::uint32_t> ids;
    for (std::int32_t i = 0; i < c.sheets; ++i) ids.push_back(list.GetTabId(i));
    EXPECT_EQ(ids, c.expectedIds) << c.name;
    const bool written = c.expectedIds == std::vector<std::uint32_t>{1} || c.expectedIds == std::vector<std::uint32_t>{7};
    TMemoryDataStream out;
    list.SaveTabIds(out);
    // The size computed beforehand matches the bytes written: 6 is the 4-byte header plus one
    // 2-byte id.
    EXPECT_EQ(out.Position(), list.TabIdsTotalSize()) << c.name;
    EXPECT_EQ(out.Position(), written ? 6 : 0) << c.name;
  }

  TBoundSheetList list;
  list.AddFromFile(Loaded(u"Sheet1"));
  list.AddTabIdFromFile(TxBaseRecord(TBoundSheetList::TabIdId, {1, 0}));
  // The inserted sheet gets the next id, 2, and record 0x013D is written with both ids because the
  // loaded one was valid.
  list.InsertSheet(1, 0, u"Sheet");
  TMemoryDataStream out;
  list.SaveTabIds(out);
  EXPECT_EQ(out.Bytes(), (TBytes{0x3D, 0x01, 4, 0, 1, 0, 2, 0}));

  // A deleted sheet takes its id along; the others are still written.
  TBoundSheetList three;
  for (const char16_t* name : {u"A", u"B", u"C"}) three.AddFromFile(Loaded(name));
  three.AddTabIdFromFile(TxBaseRecord(TBoundSheetList::TabIdId, {1, 0, 2, 0, 3, 0}));
  three.DeleteSheet(1);
  TMemoryDataStream left;
  three.SaveTabIds(left);
  EXPECT_EQ(left.Bytes(), (TBytes{0x3D, 0x01, 4, 0, 1, 0, 3, 0}));

  // Ids stop at 0xFFFE and at as many as one record holds; past either none is written.
  TBoundSheetList high;
  high.AddFromFile(Loaded(u"A"));
  high.AddTabIdFromFile(TxBaseRecord(TBoundSheetList::TabIdId, {0xFD, 0xFF}));
  high.InsertSheet(1, 0, u"Sheet");
  // Starting from 0xFFFD, the inserted sheet gets 0xFFFE. The next insert has no id left, so
  // TabIdsTotalSize drops to 0.
  EXPECT_EQ(high.GetTabId(1), 0xFFFEu);
  high.InsertSheet(2, 0, u"Sheet");
  EXPECT_EQ(high.TabIdsTotalSize(), 0);

  TBoundSheetList full;
  TBytes ids;
  // Loads MaxTabIds - 1 sheets with ids 1 upwards, so one insert fills the record exactly and a
  // second one overflows it.
  for (std::int32_t i = 1; i < TBoundSheetList::MaxTabIds; ++i) {
    const std::string digits = std::to_string(i);
    full.AddFromFile(Loaded(u"S" + std::u16string(digits.begin(), digits.end())));
    ids.insert(ids.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
  }
  full.AddTabIdFromFile(TxBaseRecord(TBoundSheetList::TabIdId, ids));
  full.InsertSheet(0, 0, u"Sheet");
  EXPECT_EQ(full.TabIdsTotalSize(), 4 + 2 * TBoundSheetList::MaxTabIds);
  full.InsertSheet(0, 0, u"Sheet");
  EXPECT_EQ(full.TabIdsTotalSize(), 0);
}

// A writer that marks which bytes it would encode.
class TEncodingMarks : public TMemoryDataStream {
 public:
  // Write marks its bytes as encoded, while WriteRaw and WriteHeader mark theirs as not; all of
  // them still reach the memory stream.
  void Write(const TBytes& data, std::int32_t offset, std::int32_t count) override {
    TMemoryDataStream::Write(data, offset, count);
    encoded.insert(encoded.end(), static_cast<std::size_t>(count), true);
  }
  void WriteRaw(const TBytes& data, std::int32_t offset, std::int32_t count) override {
    TMemoryDataStream::Write(data, offset, count);
    encoded.insert(encoded.end(), static_cast<std::size_t>(count), false);
  }
  void WriteHeader(std::uint16_t id, std::uint16_t size) override {
    TMemoryDataStream::WriteHeader(id, size);
    encoded.insert(encoded.end(), 4, false);
  }
  // One flag per byte written, in stream order.
  std::vector<bool> encoded;
};

TEST(BoundSheetRecord, TheTemplateRecordReadsAndWritesItsPositionUnencoded) {
  const TBytes body = vvtest::Hex("DE 06 00 00 00 00 06 00 53 68 65 65 74 31");
  // The record is parsed from its body. Constructing it from offset 1758 and the name Sheet1 must
  // give the same body back.
  TBoundSheetRecord record(TBoundSheetRecord::RecordId, body);
  EXPECT_EQ(record.GetOffset(), 1758);
  EXPECT_EQ(record.Get_SheetName(), u"Sheet1");
  EXPECT_EQ(record.Get_OptionFlags(), 0);
  EXPECT_EQ(TBoundSheetRecord(0, 1758, u"Sheet1").Data, body);

  TEncodingMarks out;
  record.SaveToStream(out, nullptr, 0);
  // The 4-byte header and the 4 bytes after it, which hold the sheet's stream position, stay
  // unencoded; the rest of the body goes through Write.
  std::vector<bool> expected(8, false);
  expected.insert(expected.end(), body.size() - 4, true);
  EXPECT_EQ(out.encoded, expected);
  EXPECT_EQ(out.Position(), record.TotalSize());
}

TEST(BoundSheetRecord, RenamingKeepsPositionAndFlagsAndWidensForWideNames) {
  TBoundSheetRecord record(0x0201, 4096, u"Sheet1");
  // The euro sign has no one-byte form, so the whole 8-character name is stored at two bytes per
  // character after 8 fixed bytes. Offset and flags are kept.
  record.Set_SheetName(u"Ümlaut \u20AC");
  EXPECT_EQ(record.Get_SheetName(), u"Ümlaut \u20AC");
  EXPECT_EQ(record.GetOffset(), 4096);
  EXPECT_EQ(record.Get_OptionFlags(), 0x0201);
  EXPECT_EQ(record.Get_DataSize(), 8 + 2 * 8);

  TBoundSheetRecordList list;
  list.Add(new TBoundSheetRecord(0xFC, 0, u"A"));
  // Visibility lives in the low bits of OptionFlags1, and setting it leaves the other bits of 0xFC
  // in place. A low-bit value of 3 reads back as Visible.
  const struct {
    TXlsSheetVisible set;
    std::uint8_t byte;
  } cases[] = {{TXlsSheetVisible::Hidden, 0xFD}, {TXlsSheetVisible::VeryHidden, 0xFE}, {TXlsSheetVisible::Visible, 0xFC}};
  for (const auto& c : cases) {
    list.SetSheetVisible(0, c.set);
    EXPECT_EQ(list.Get_Item(0)->Get_OptionFlags1(), c.byte);
    EXPECT_EQ(list.GetSheetVisible(0), c.set);
  }
  list.Get_Item(0)->Set_OptionFlags1(3);
  EXPECT_EQ(list.GetSheetVisible(0), TXlsSheetVisible::Visible);
}

TEST(BoundSheetRecord, DamagedInputIsRefused) {
  // A 7-byte body is refused with error 4, and a range ending past the only sheet or given as -1
  // is refused with 34. For the single sheet "A", the size is a 4-byte header plus 8 fixed bytes
  // and one name byte.
  ExpectAdapterError([] { TBoundSheetRecord(TBoundSheetRecord::RecordId, TBytes(7)); }, 4);
  TBoundSheetList list;
  list.AddFromFile(Loaded(u"A"));
  TMemoryDataStream out;
  ExpectAdapterError([&] { list.SaveRangeToStream(out, nullptr, 1); }, 34);
  ExpectAdapterError([&] { list.TotalRangeSize(-1); }, 34);
  EXPECT_EQ(list.TotalRangeSize(0), 4 + 9);
}

}  // namespace
