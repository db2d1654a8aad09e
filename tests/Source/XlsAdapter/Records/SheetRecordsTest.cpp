/*
 * Checks small sheet records: TGutsRecord turns outline levels into a gutter width and a level
 * count, TDefaultRowHeightRecord and TWsBoolRecord pack their fields, the print switches and
 * default column width write one word each, and TMiscRecordList keeps, copies and orders raw
 * records.
 */
#include "Source/XlsAdapter/Records/SheetRecords.h"

#include <gtest/gtest.h>

#include <memory>

#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;
using vvtest::Written;

TEST(TGutsRecord, OutlineLevelsSetGutterAndCount) {
  TGutsRecord fresh;
  EXPECT_TRUE(fresh.RecalcNeeded);
  // A new record is id 0x0080 with 8 zero bytes, and it asks for recalculation.
  EXPECT_EQ(Saved(fresh), Hex("80 00 08 00 00 00 00 00 00 00 00 00"));

  const struct {
    std::int32_t level;
    std::uint16_t gutter, count;
  } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 41, 2}, {2, 53, 3}, {6, 101, 7}, {7, 113, 8}, {8, 113, 8}, {20, 113, 8}};
  // Per the table, count = level + 1 and gutter = 17 + 12 × count: level 1 gives 41 and 2, level 2
  // gives 53 and 3; levels from 7 up clamp to 113 and 8, and level 0 or below gives 0 and 0.
  for (const auto& c : cases) {
    TGutsRecord rows;
    rows.Set_ColLevel(3);
    rows.Set_RowLevel(c.level);
    EXPECT_EQ(rows.GetWord(0), c.gutter) << c.level;
    EXPECT_EQ(rows.Get_RowLevel(), c.count) << c.level;
    EXPECT_EQ(rows.GetWord(2), 65) << "column words untouched";
    EXPECT_EQ(rows.Get_ColLevel(), 4);

    TGutsRecord cols;
    cols.Set_RowLevel(3);
    cols.Set_ColLevel(c.level);
    EXPECT_EQ(cols.GetWord(2), c.gutter) << c.level;
    EXPECT_EQ(cols.Get_ColLevel(), c.count) << c.level;
    EXPECT_EQ(cols.Get_RowLevel(), 4) << "row words untouched";
  }
  TGutsRecord two;
  two.Set_RowLevel(2);
  // Bytes 0 and 2 hold the row and column gutters and bytes 4 and 6 the counts, so GetWord takes a
  // byte offset.
  EXPECT_EQ(two.Data, Hex("35 00 00 00 03 00 00 00"));

  // Built from bytes, the record does not ask for recalculation; a clone of a new one still does.
  TGutsRecord loaded(TGutsRecord::RecordId, TBytes(8));
  EXPECT_FALSE(loaded.RecalcNeeded);
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&fresh, nullptr));
  auto* guts = dynamic_cast<TGutsRecord*>(copy.get());
  ASSERT_NE(guts, nullptr);
  EXPECT_TRUE(guts->RecalcNeeded);
}

TEST(TDefaultRowHeightRecord, NewRecordIs255TwipsWithoutFlags) {
  TDefaultRowHeightRecord r;
  // Id 0x0225, flags 0, height 255.
  EXPECT_EQ(Saved(r), Hex("25 02 04 00 00 00 FF 00"));
  r.Set_Flags(TDefaultRowHeightRecord::ZeroHeight);
  r.Set_Height(300);
  // ZeroHeight is flag value 2; height 300 is 0x012C.
  EXPECT_EQ(r.Data, Hex("02 00 2C 01"));
  TDefaultRowHeightRecord shortBody(TDefaultRowHeightRecord::RecordId, Hex("00 00"));
  // A 2-byte body has no height word, so reading it throws.
  EXPECT_THROW(shortBody.Get_Height(), EVereVadXlsAdapterException);
}

TEST(TWsBoolRecord, PacksAndUnpacksTheSheetOptions) {
  TWsBool fresh;
  fresh.Init();
  // A fresh TWsBool after Init packs to 0x04C1.
  EXPECT_EQ(Written([&](IDataStream& w) { TWsBoolRecord::SaveWsBool(w, fresh); }), Hex("81 00 02 00 C1 04"));

  const struct {
    std::uint16_t loaded, saved;
  } cases[] = {
      {0x04C1, 0x04C1},
      {0x0C00, 0x0400},  // outline symbols read from either bit, written to bit 10
      {0x0800, 0x0400},
      {0x020E, 0x0000},  // bits 1-3 and 9 are never written
      {0xF1F1, 0xF1F1},
  };
  for (const auto& c : cases) {
    const TWsBool flags = TWsBoolRecord::GetData(TBytes{static_cast<std::uint8_t>(c.loaded), static_cast<std::uint8_t>(c.loaded >> 8)});
    EXPECT_EQ(flags.Pack(), c.saved) << std::hex << c.loaded;
  }
  EXPECT_TRUE(TWsBoolRecord::GetData(Hex("00 08")).ShowOutlineSymbols);
  EXPECT_TRUE(TWsBoolRecord::GetData(Hex("10 00")).Dialog);
  // One byte is too short for the options word.
  EXPECT_THROW(TWsBoolRecord::GetData(Hex("C1")), EVereVadXlsAdapterException);
}

TEST(SheetValueRecords, PrintSwitchesAndDefaultColumnWidth) {
  EXPECT_EQ(Written([](IDataStream& w) { TPrintHeadersRecord::SaveRecord(w, true); }), Hex("2A 00 02 00 01 00"));
  EXPECT_EQ(Written([](IDataStream& w) { TPrintGridLinesRecord::SaveRecord(w, false); }), Hex("2B 00 02 00 00 00"));
  // Widths are clamped into 0..255.
  const std::pair<std::int32_t, const char*> widths[] = {{10, "0A 00"}, {255, "FF 00"}, {300, "FF 00"}, {-5, "00 00"}};
  for (const auto& [width, body] : widths) {
    const std::int32_t value = width;
    EXPECT_EQ(Written([value](IDataStream& w) { TDefColWidthRecord::SaveRecord(w, value); }), Hex(std::string("55 00 02 00 ") + body))
        << width;
  }
}

TEST(TMiscRecordList, KeepsRecordsInOrderAndCopiesClones) {
  TMiscRecordList list;
  list.Add(new TxBaseRecord(0x0097, Hex("01 02")));
  list.Add(new TxBaseRecord(0x0098, Hex("03")));
  // Each record costs a 4-byte header plus its body: 6 + 5.
  EXPECT_EQ(list.Get_TotalSize(), 6 + 5);
  EXPECT_EQ(Written([&](IDataStream& w) { list.SaveToStream(w, nullptr, 0); }), Hex("97 00 02 00 01 02 98 00 01 00 03"));

  TMiscRecordList other;
  other.Add(new TxBaseRecord(0x0099, Hex("04")));
  list.CopyFrom(&other, nullptr);
  ASSERT_EQ(list.Get_Count(), 3);
  // CopyFrom appends clones, not the same objects; copying a list into itself throws.
  EXPECT_NE(list.Get_Item(2), other.Get_Item(0));
  EXPECT_EQ(list.Get_Item(2)->Get_GetId(), 0x0099);
  EXPECT_THROW(list.CopyFrom(&list, nullptr), EVereVadXlsAdapterException);

  list.Sort();
  EXPECT_TRUE(list.Sorted());
  // 0x0001 at the front keeps the ids ascending; 0x0002 after 0x0099 breaks the order.
  list.Insert(0, new TxBaseRecord(0x0001, {}));
  EXPECT_TRUE(list.Sorted());
  list.Add(new TxBaseRecord(0x0002, {}));
  EXPECT_FALSE(list.Sorted());
}

}  // namespace
}  // namespace vv
