/*
 * Exercises the per-row cell list: search by column, replacing or refusing a cell at a taken
 * column, shifting columns with a grid check, and saving a row. When saving, neighbouring RK
 * numbers join into one multi-cell record, and so do neighbouring blanks. SaveRow writes a row to
 * a memory stream and checks that TotalRangeSize predicted exactly the bytes written. It then
 * reduces the output to (record id, body length) pairs, so cases compare as plain lists.
 */
#include "Source/XlsAdapter/Model/CellRecordList.h"

#include <gtest/gtest.h>

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/RecordBytes.h"

namespace vv {
namespace {

// Find reports whether the column is present and writes index either way: the match's position, or
// where the column would be inserted. With columns {0,1,2,10}, column 5 gives 3 and column 11
// gives 4. The index starts at -5 so a missed write would show.
TEST(CellRecordListTest, ColumnSearchFindsOrGivesTheInsertionPosition) {
  TCellAndRowRecordList row(0);
  for (int col : {0, 1, 2, 10}) row.Add(TCell::FromRK(col, 0, 2));
  const struct {
    int col;
    bool found;
    int index;
  } cases[] = {{0, true, 0}, {2, true, 2}, {10, true, 3}, {5, false, 3}, {11, false, 4}, {-1, false, 0}};
  for (const auto& c : cases) {
    std::int32_t index = -5;
    EXPECT_EQ(row.Find(c.col, index), c.found) << c.col;
    EXPECT_EQ(index, c.index) << c.col;
  }
  TCellAndRowRecordList empty(0);
  std::int32_t index;
  EXPECT_FALSE(empty.Find(3, index));
  EXPECT_EQ(index, 0);
}

// Add at a taken column replaces the cell and releases the old record, so the SST entry's
// reference count falls to 0 and the row still holds one cell.
TEST(CellRecordListTest, AddingAtAnExistingColumnReleasesTheOldRecord) {
  TSST sst;
  TCellAndRowRecordList row(0);
  TSSTEntry* entry = sst.AddString(TRichString(u"a"));
  row.Add(TCell(3, 0, entry));
  row.Add(TCell(3, 0, new TNumberRecord(0.07)));
  EXPECT_EQ(entry->RefCount, 0);
  EXPECT_EQ(row.Count(), 1);

  // AddIfFree does the reverse: the incoming cell is released when its column is taken, and kept
  // with one reference when the column is free.
  TSSTEntry* dropped = sst.AddString(TRichString(u"b"));
  row.AddIfFree(TCell(3, 0, dropped));
  EXPECT_EQ(dropped->RefCount, 0) << "a cell that finds its column taken is released";
  TSSTEntry* kept = sst.AddString(TRichString(u"c"));
  row.AddIfFree(TCell(4, 0, kept));
  EXPECT_EQ(kept->RefCount, 1);
  EXPECT_EQ(row.Count(), 2);
}

// Every cell shifted must stay in the grid, the first one going left as the last one going right.
TEST(CellRecordListTest, ShiftingCellsOffTheGridIsRefused) {
  // Get_Max_Columns is still a valid column: end-1 moved right by one fits, end does not. Likewise
  // 3 moved left by 3 reaches 0 and fits, while 2 reaches -1 and fails.
  const std::int32_t end = TVvConsts::Get_Max_Columns();
  const struct {
    std::vector<int> cols;
    std::int32_t delta;
    bool fits;
  } cases[] = {
      {{5, end - 1}, 1, true}, {{5, end}, 1, false}, {{3, 10}, -3, true}, {{2, 10}, -3, false},
  };
  for (const auto& c : cases) {
    TCellAndRowRecordList row(0);
    for (int col : c.cols) row.Add(TCell::FromRK(col, 0, 2));
    if (c.fits) {
      row.ShiftCols(0, c.delta);
      EXPECT_EQ(row.Get_Item(1).Get_Col(), c.cols[1] + c.delta);
    } else {
      // The refusal is adapter error 50 and leaves the first cell in place, so the bounds are
      // checked before any cell moves.
      vvtest::ExpectAdapterError([&] { row.ShiftCols(0, c.delta); }, 50);
      EXPECT_EQ(row.Get_Item(0).Get_Col(), c.cols[0]) << "nothing shifted";
    }
  }
}

// Saves one row's cells and lists the records written as (id, length).
std::vector<std::pair<int, std::size_t>> SaveRow(const TBaseRowColRecordList& row, std::int32_t lastCol = 255) {
  TSaveData saveData;
  TMemoryDataStream s;
  const TXlsCellRange range(0, 0, 100, lastCol);
  row.SaveRangeToStream(s, &saveData, range, 5);
  // TotalRangeSize must equal what SaveRangeToStream writes, so a change to the joining rules has
  // to be made in both.
  EXPECT_EQ(s.Position(), row.TotalRangeSize(range));
  std::vector<std::pair<int, std::size_t>> result;
  for (const auto& r : vvtest::SplitRecords(s.Bytes())) result.emplace_back(r.Id, r.Body.size());
  return result;
}

// A joined record holds 2 bytes of row and 2 of first column, then 6 per number (XF and RK) or 2
// per blank, then 2 of last column: three numbers take 2+2+18+2 = 24 and four blanks take 2+2+8+2
// = 14. A lone number takes 10. A gap, a NUMBER record or a blank beside a number starts a new
// record. With lastCol 200 the blank at 201 is left out, so the remaining one is written alone.
TEST(CellRecordListTest, NeighbouringNumbersAndBlanksAreJoined) {
  TSST sst;
  const struct {
    const char* name;
    std::vector<TCell> cells;
    std::int32_t lastCol;
    std::vector<std::pair<int, std::size_t>> records;
  } cases[] = {
      {"three numbers and a string",
       {TCell::FromRK(0, 0, 2), TCell::FromRK(1, 0, 6), TCell::FromRK(2, 0, 10), TCell(3, 0, sst.AddString(TRichString(u"s")))},
       255,
       {{0x00BD, 24}, {0x00FD, 10}}},
      {"a single number", {TCell::FromRK(4, 0, 2)}, 255, {{0x027E, 10}}},
      {"a gap", {TCell::FromRK(0, 0, 2), TCell::FromRK(2, 0, 2)}, 255, {{0x027E, 10}, {0x027E, 10}}},
      {"four blanks",
       {TCell::CreateBlank(1, 0), TCell::CreateBlank(2, 0), TCell::CreateBlank(3, 0), TCell::CreateBlank(4, 0)},
       255,
       {{0x00BE, 14}}},
      {"a number then a NUMBER record", {TCell::FromRK(3, 0, 2), TCell(4, 0, new TNumberRecord(0.07))}, 255,
       {{0x027E, 10}, {0x0203, 14}}},
      {"blanks across the range's end", {TCell::CreateBlank(200, 0), TCell::CreateBlank(201, 0)}, 200,
       {{0x0201, 6}}},
      {"a number beside a blank", {TCell::FromRK(0, 0, 2), TCell::CreateBlank(1, 0)}, 255, {{0x027E, 10}, {0x0201, 6}}},
  };
  for (const auto& c : cases) {
    TCellAndRowRecordList row(0);
    for (const TCell& cell : c.cells) row.Add(cell);
    EXPECT_EQ(SaveRow(row, c.lastCol), c.records) << c.name;
  }
}

// Columns 2-4 join into one record and the blanks at 6-7 into another, each cell keeping its own
// XF and value inside the joined record.
TEST(CellRecordListTest, MulRecordsAreByteExact) {
  TSaveData saveData;
  TCellAndRowRecordList row(0);
  row.Add(TCell::FromRK(2, 0, 0x3FF00000));
  row.Add(TCell::FromRK(3, 1, 0x405EC001));
  row.Add(TCell::FromRK(4, 0, 0x1D6F3456));
  row.Add(TCell::CreateBlank(6, 0));
  row.Add(TCell::CreateBlank(7, 2));
  TMemoryDataStream s;
  row.SaveRangeToStream(s, &saveData, TXlsCellRange(0, 0, 10, 255), 5);
  EXPECT_EQ(s.Bytes(), (TBytes{0xBD, 0, 24, 0, 5, 0, 2, 0,                              //
                               15, 0, 0, 0, 0xF0, 0x3F, 1, 0, 0x01, 0xC0, 0x5E, 0x40,  //
                               15, 0, 0x56, 0x34, 0x6F, 0x1D, 4, 0,                    //
                               0xBE, 0, 10, 0, 5, 0, 6, 0, 15, 0, 2, 0, 7, 0}));
}

// Saving with 65536 and a range reaching row 70000 is refused with adapter error 49 while the
// stream position stays 0, so the check comes before any record is written.
TEST(CellRecordListTest, RunsPastTheBiff8GridAreRefused) {
  TSaveData saveData;
  TCellAndRowRecordList row(0);
  row.Add(TCell::FromRK(0, 0, 2));
  row.Add(TCell::FromRK(1, 0, 2));
  TMemoryDataStream s;
  vvtest::ExpectAdapterError([&] { row.SaveRangeToStream(s, &saveData, TXlsCellRange(0, 0, 70000, 255), 65536); }, 49);
  EXPECT_EQ(s.Position(), 0);
}

}  // namespace
}  // namespace vv
