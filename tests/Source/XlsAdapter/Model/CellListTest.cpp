/*
 * Checks the cell store of one worksheet. It covers how values and formats become records, and how
 * ROW records are created, kept and dropped. It also covers how a sheet is saved in blocks of 32
 * rows, and how range inserts, deletes, moves and clears shift cells, row heights, column formats
 * and shared-string use counts. Store wires a cell list to test globals (workbook and SST) and a
 * column list, and its Save checks the bytes written against the size computed first. EditSheet
 * builds a fixed 4x4 sheet, and Dump renders cells, heights and column runs as one string, so each
 * edit case is a single string comparison.
 */
#include "Source/XlsAdapter/Model/CellList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Source/Core/VereVadException.h"
#include "Source/Core/VvConsts.h"

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Records/MultipleValueRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/Model/TestCellStoreGlobals.h"
#include "Source/XlsAdapter/Model/TestSheetInfo.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::U16;
using vvtest::U32;

// The cell list keeps pointers to globals and colInfo, so those members must stay declared before
// cells to be built first.
struct Store {
  vvtest::TTestCellStoreGlobals globals;
  TColInfoList colInfo{true};
  TCellList cells{&globals, &colInfo};
  TSaveData saveData;

  // Saving reaches the workbook through saveData.
  Store() { saveData.ExcelFile = &globals.Workbook; }

  // The size is taken before saving and compared with the final position, so every test that saves
  // also checks TotalSizeAll. The bytes are then split into records.
  std::vector<vvtest::TRec> Save() {
    TMemoryDataStream s;
    const std::int64_t size = cells.TotalSizeAll();
    cells.SaveToStream(s, &saveData);
    EXPECT_EQ(s.Position(), size);
    return vvtest::SplitRecords(s.Bytes());
  }
};

TEST(CellListTest, NewCellsTakeTheRowsOrTheColumnsFormat) {
  Store s;
  // With -1, a new cell takes its row's XF if the row has a ROW record, else its column's format,
  // else 0. At (1,2) the row has 17 and the column has 20, so the row wins; row 2 has no ROW
  // record and gets 20.
  s.cells.SetValue(0, 0, TCellValue(1.5), -1);
  EXPECT_EQ(s.cells.GetXFFormat(0, 0), 0);

  s.cells.AddRow(1);
  s.cells.Cells(1)->RowRecord()->Set_XF(17);
  s.colInfo.SetColFormat(2, 2, 20);
  s.cells.SetValue(1, 2, TCellValue(1.5), -1);
  EXPECT_EQ(s.cells.GetXFFormat(1, 2), 17);
  s.cells.SetValue(2, 2, TCellValue(1.5), -1);
  EXPECT_EQ(s.cells.GetXFFormat(2, 2), 20);

  s.cells.SetValue(0, 0, TCellValue(u"x"), 6);
  // Passing -1 on an existing cell keeps its format 6, while any other index, even 0, replaces it.
  s.cells.SetValue(0, 0, TCellValue(2.0), -1);
  EXPECT_EQ(s.cells.GetXFFormat(0, 0), 6);
  s.cells.SetValue(0, 0, TCellValue(2.0), 5);
  EXPECT_EQ(s.cells.GetXFFormat(0, 0), 5);
  s.cells.SetValue(0, 0, TCellValue(3.0), 0);
  EXPECT_EQ(s.cells.GetXFFormat(0, 0), 0) << "format 0 given replaces the cell's own";
  // AddString adds one use, so a count of 1 shows that the overwritten text cell had released its
  // own use.
  EXPECT_EQ(s.globals.SST.AddString(TRichString(u"x"))->RefCount, 1);  // the overwritten cell let go
}

TEST(CellListTest, RichTextsKeepTheirFontsThroughTheWorkbook) {
  Store s;
  TVvFont bold = TVvFont::Create();
  bold.Style = TVvFontStyles::Bold;
  const TRichString rich(u"ab", {{1, bold}});
  // The bold run's font is registered in the workbook's font list, and reading the cell back
  // returns the same runs.
  s.cells.SetValue(0, 0, TCellValue(rich), -1);
  EXPECT_EQ(s.globals.Workbook.Fonts, std::vector<TVvFont>{bold});
  std::int32_t xf;
  TCellValue value;
  s.cells.GetValue(0, 0, xf, value);
  EXPECT_EQ(value, TCellValue(rich));
}

TEST(CellListTest, ValuesBecomeTheSmallestRecord) {
  Store s;
  // 1.5 fits an RK record, while 0.07 is stored as a NUMBER record.
  s.cells.SetValue(0, 0, TCellValue(1.5), -1);
  s.cells.SetValue(0, 1, TCellValue(0.07), -1);
  s.cells.SetValue(0, 2, TCellValue::FromDateTime(36526), -1);
  s.cells.SetValue(0, 3, TCellValue::FromDateTime(17), -1);
  s.cells.SetValue(0, 4, TCellValue::FromDateTime(61), -1);
  s.cells.SetValue(0, 5, TCellValue(true), -1);
  s.cells.SetValue(0, 6, TCellValue::FromError(0x07), -1);
  EXPECT_TRUE(s.cells.GetCell(0, 0).IsRK());
  EXPECT_NE(dynamic_cast<TNumberRecord*>(s.cells.GetCell(0, 1).Get_AsCell()), nullptr);
  // Dates are stored as plain serials in the workbook's date system: 36526 and 61 stay as they
  // are, and 17 becomes 16.
  const double serials[] = {36526, 16, 61};
  for (int col = 2; col <= 4; ++col) {
    EXPECT_TRUE(s.cells.GetCell(0, col).IsRK());
    EXPECT_EQ(s.cells.GetCell(0, col).GetValue(), TCellValue(serials[col - 2]));
  }
  std::int32_t xf;
  TCellValue value;
  s.cells.GetValue(0, 5, xf, value);
  EXPECT_EQ(value, TCellValue(true));
  s.cells.GetValue(0, 6, xf, value);
  EXPECT_EQ(value, TCellValue::FromError(0x07));
  // A cell in a row that does not exist reads as empty with XF -1.
  s.cells.GetValue(9, 0, xf, value);
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(xf, -1);
  EXPECT_TRUE(s.cells.GetCell(0, 9).Get_IsEmpty());

  Store s1904;
  s1904.globals.Workbook.Dates1904 = true;
  // With 1904 dates the same date is 1462 lower: 36526 - 1462 = 35064.
  s1904.cells.SetValue(0, 0, TCellValue::FromDateTime(36526), -1);
  EXPECT_EQ(s1904.cells.GetCell(0, 0).GetValue(), TCellValue(35064.0));
  // A time of day no RK holds goes into a NUMBER record, in the workbook's date system too.
  s1904.cells.SetValue(0, 1, TCellValue::FromDateTime(36526.123456789), -1);
  EXPECT_NE(dynamic_cast<TNumberRecord*>(s1904.cells.GetCell(0, 1).Get_AsCell()), nullptr);
  EXPECT_DOUBLE_EQ(s1904.cells.GetCell(0, 1).GetValue().AsNumber(), 35064.123456789);
}

TEST(CellListTest, EmptyValuesMakeABlankOnlyForAFormat) {
  Store s;
  // An empty string with no format stores no cell, yet the row is still created.
  s.cells.SetValue(4, 0, TCellValue(u""), -1);
  EXPECT_TRUE(s.cells.GetCell(4, 0).Get_IsEmpty());
  EXPECT_TRUE(s.cells.HasRow(4));
  s.cells.SetValue(4, 1, TCellValue(), 3);
  EXPECT_TRUE(s.cells.GetCell(4, 1).Get_IsBlank());
  s.cells.SetValue(4, 2, TCellValue(7.0), -1);
  // An empty value with format 0 removes the existing cell.
  s.cells.SetValue(4, 2, TCellValue(), 0);
  EXPECT_TRUE(s.cells.GetCell(4, 2).Get_IsEmpty());

  // When empty strings are allowed, the empty text is kept as a value.
  s.globals.AllowEmptyStrings = true;
  s.cells.SetValue(4, 3, TCellValue(u""), -1);
  EXPECT_EQ(s.cells.GetCell(4, 3).GetValue(), TCellValue(u""));
}

TEST(CellListTest, EqualTextsShareTheirEntry) {
  Store s;
  // Both cells point at one SST entry that counts two uses; clearing one cell drops the count to
  // 1.
  s.cells.SetValue(0, 0, TCellValue(u"same"), -1);
  s.cells.SetValue(1, 0, TCellValue(u"same"), -1);
  EXPECT_EQ(s.cells.GetCell(0, 0).Get_AsCell(), s.cells.GetCell(1, 0).Get_AsCell());
  EXPECT_EQ(static_cast<TSSTEntry*>(s.cells.GetCell(0, 0).Get_AsCell())->RefCount, 2);
  s.cells.ClearCell(0, 0);
  EXPECT_EQ(static_cast<TSSTEntry*>(s.cells.GetCell(1, 0).Get_AsCell())->RefCount, 1);
}

TEST(CellListTest, CellsOutsideTheGridAreRefusedBeforeAnythingChanges) {
  Store s;
  // Row 1048576 and column 16384 are the first past the grid. Row errors are 37 and column errors
  // 38, and no row exists after any of them.
  vvtest::ExpectAdapterError([&] { s.cells.SetValue(1048576, 0, TCellValue(1.0), -1); }, 37);
  vvtest::ExpectAdapterError([&] { s.cells.SetValue(0, -1, TCellValue(1.0), -1); }, 38);
  vvtest::ExpectAdapterError([&] { s.cells.SetValue(-1, 0, TCellValue(1.0), -1); }, 37);
  vvtest::ExpectAdapterError([&] { s.cells.SetValue(0, 16384, TCellValue(1.0), -1); }, 38);
  EXPECT_EQ(s.cells.Get_Count(), 0);
}

// Loaded cells reach the last column and no further, nor past the last row.
TEST(CellListTest, LoadedCellsOutsideTheGridAreRefused) {
  Store s;
  const std::int32_t maxRow = TVvConsts::Get_Max_Rows(), maxCol = TVvConsts::Get_Max_Columns();
  // One row past the last row is refused with 37.
  vvtest::ExpectAdapterError([&] { s.cells.AddRecord(TCell::FromRK(0, 0, 2), maxRow + 1); }, 37);
  // This run reaches past the last column and is refused with 38. The next one ends on the last
  // column, and its value 1.0 reads back there.
  TMulRKRecord pastTheLastCol(TBytes{0, 0, 0x00, 0x40, 15, 0, 0, 0, 0xF0, 0x3F, 0x00, 0x40});
  vvtest::ExpectAdapterError([&] { s.cells.AddMultipleCells(pastTheLastCol, 0); }, 38);
  TMulRKRecord lastCol(TBytes{0, 0, 0xFF, 0x3F, 15, 0, 0, 0, 0xF0, 0x3F, 0xFF, 0x3F});
  s.cells.AddMultipleCells(lastCol, 0);
  EXPECT_EQ(s.cells.GetCell(0, maxCol).GetValue(), TCellValue(1.0));
}

// Without a formula engine no formula value becomes a cell, and the refusal adds no row.
TEST(CellListTest, FormulaValuesAreRefusedBeforeAnythingChanges) {
  Store s;
  // Plain, array and table formulas all throw not-supported.
  for (const char16_t* text : {u"=1+1", u"{=A1}", u"{=TABLE(A1,B1)}"})
    EXPECT_THROW(s.cells.SetValueWithArrays(3, 2, TCellValue::FromFormula(text), -1), vv::EVereVadNotSupportedException)
        << std::string(text, text + std::char_traits<char16_t>::length(text));
  EXPECT_EQ(s.cells.Get_Count(), 0);
  s.cells.SetValueWithArrays(3, 2, TCellValue(2.5), -1);
  // A cell at row 3 makes the list hold four row slots, 0 to 3.
  EXPECT_EQ(s.cells.Get_Count(), 4);
}

TEST(CellListTest, EmptyDefaultRowsLoseTheirRowRecords) {
  Store s;
  s.cells.SetValue(0, 0, TCellValue(u""), -1);  // leaves a default row, no cell
  s.cells.SetRowHeight(1, 400);
  s.cells.AddRecord(TCell::FromRK(0, 0, 2), 2);  // a cell without a ROW record
  s.cells.AddRow(3);
  // Row 0 has only a default ROW record and is dropped. Row 1 keeps its custom height, and row 2
  // stays because it holds a cell. Row 3 is empty and, being last, shrinks the count to 3.
  s.cells.DeleteEmptyRowRecords(255, 0);
  EXPECT_FALSE(s.cells.HasRow(0));
  EXPECT_EQ(s.cells.RowHeight(1, false), 400);
  EXPECT_FALSE(s.cells.IsAutoRowHeight(1));
  EXPECT_TRUE(s.cells.HasRow(2));
  EXPECT_EQ(s.cells.Get_Count(), 3);  // the empty last row is gone
  // A row past the end of the list reports height -1.
  EXPECT_EQ(s.cells.RowHeight(5, false), -1);

  s.cells.AutoRowHeight(9, true);
  EXPECT_FALSE(s.cells.HasRow(9)) << "an automatic height, the default, makes no row";

  // A second ROW record loaded for a row leaves the first in place.
  s.cells.AddRowRecord(7, std::make_unique<TRowRecord>(500));
  s.cells.AddRowRecord(7, std::make_unique<TRowRecord>(600));
  EXPECT_EQ(s.cells.RowHeight(7, false), 500);
}

TEST(CellListTest, KeepTogetherLevelsAndPageBreaks) {
  Store s;
  // The last row is exclusive: (2, 5) marks rows 2 to 4, which is why five row slots exist.
  // Without the final true the level is only raised; with it, the level is set.
  s.cells.KeepRowsTogeher(2, 5, 1, false);
  EXPECT_TRUE(s.cells.HasRow(4));
  s.cells.KeepRowsTogeher(3, 4, 2, false);
  s.cells.KeepRowsTogeher(2, 4, 1, false);  // only raises
  EXPECT_EQ(s.cells.GetKeepRowsTogeher(3), 2);
  s.cells.KeepRowsTogeher(3, 4, 1, true);
  EXPECT_EQ(s.cells.GetKeepRowsTogeher(3), 1);
  s.cells.KeepRowsTogeher(0, 100, 0, true);  // level 0 creates no rows
  // Clearing with level 0 keeps the five rows but leaves no row with a level.
  EXPECT_EQ(s.cells.Get_Count(), 5);
  EXPECT_FALSE(s.cells.HasKeepRowsTogether());

  s.cells.KeepRowsTogeher(2, 5, 1, true);
  s.cells.BreakPages(3, 2);  // rows 3 and 4 continue the group of row 2
  EXPECT_EQ(s.cells.GetKeepRowsTogeher(2), 1);
  s.cells.BreakPages(3, 3);  // row 5 does not
  EXPECT_EQ(s.cells.GetKeepRowsTogeher(2), 0);
  EXPECT_EQ(s.cells.GetKeepRowsTogeher(3), 1);
}

TEST(CellListTest, UsedRange) {
  Store empty;
  // An empty sheet's range has last row -1, one before its first row.
  EXPECT_EQ(empty.cells.CalcUsedRange(), TXlsCellRange(0, 0, -1, 0));

  Store s;
  for (int col = 1; col <= 3; ++col) s.cells.SetValue(2, col, TCellValue(1.0), -1);
  EXPECT_EQ(s.cells.CalcUsedRange(), TXlsCellRange(2, 1, 2, 3));
  // Formatted columns widen the range beyond the cells, here right up to column 7 and later left
  // down to column 0.
  s.colInfo.SetColFormat(6, 7, 4);
  EXPECT_EQ(s.cells.CalcUsedRange().Right, 7);
  EXPECT_EQ(s.cells.Get_ColCount(), 4);
  s.colInfo.SetColFormat(0, 0, 4);
  EXPECT_EQ(s.cells.CalcUsedRange(), TXlsCellRange(2, 0, 2, 7)) << "a formatted column left of the cells";
}

TEST(CellListTest, AnEmptySheetWritesDimensionsAlone) {
  Store s;
  // Only DIMENSIONS (0x0200) is written. Its BIFF8 body holds the first row, last row + 1, first
  // column, last column + 1 and a reserved word; here that is rows 0 to 0 and columns 0 to 1.
  const auto records = s.Save();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Id, 0x0200);
  EXPECT_EQ(records[0].Body, (TBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(CellListTest, RowsAreSavedInBlocksOf32) {
  Store s;
  // Each row holds one LABELSST (0x00FD). The ROW records (0x0208) of a block of up to 32 rows
  // come first, then those rows' cells: rows 0 to 31 form one block and rows 32 to 40 the next.
  // DIMENSIONS gives 41 as last row + 1.
  for (int row = 0; row <= 40; ++row) s.cells.SetValue(row, 0, TCellValue(u"t"), -1);
  const auto records = s.Save();
  std::vector<std::pair<int, int>> order;  // (id, row)
  // Skips DIMENSIONS at index 0. Both ROW and cell records start with their row number.
  for (std::size_t i = 1; i < records.size(); ++i) order.emplace_back(records[i].Id, U16(records[i].Body, 0));
  std::vector<std::pair<int, int>> expected;
  for (int row = 0; row < 32; ++row) expected.emplace_back(0x0208, row);
  for (int row = 0; row < 32; ++row) expected.emplace_back(0x00FD, row);
  for (int row = 32; row <= 40; ++row) expected.emplace_back(0x0208, row);
  for (int row = 32; row <= 40; ++row) expected.emplace_back(0x00FD, row);
  EXPECT_EQ(order, expected);
  EXPECT_EQ(records[0].Body, (TBytes{0, 0, 0, 0, 41, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(CellListTest, RowRecordsCarryTheColumnsOfTheirGroup) {
  const struct {
    std::vector<std::pair<int, std::vector<int>>> cells;  // row, columns
    std::vector<std::pair<int, int>> bounds;               // per ROW record
  } cases[] = {
      {{{5, {0, 1, 2, 3}}, {20, {7}}}, {{0, 4}, {7, 8}}},
      {{{1, {0, 1}}, {2, {5, 6, 7, 8, 9}}}, {{0, 10}, {0, 10}}},
  };
  // ROW records hold first column and last column + 1 at offsets 2 and 4. Rows 5 and 20 keep their
  // own bounds, 0-4 and 7-8, while the adjacent rows 1 and 2 both carry their joint bounds 0-10.
  for (const auto& c : cases) {
    Store s;
    for (const auto& [row, cols] : c.cells)
      for (int col : cols) s.cells.SetValue(row, col, TCellValue(1.0), -1);
    std::vector<std::pair<int, int>> bounds;
    for (const auto& r : s.Save())
      if (r.Id == 0x0208) bounds.emplace_back(U16(r.Body, 2), U16(r.Body, 4));
    EXPECT_EQ(bounds, c.bounds);
  }
}

TEST(CellListTest, DimensionsAreCutToTheBiff8Grid) {
  Store s;
  TMemoryDataStream out;
  // The range is cut to the BIFF8 grid: 70000 rows become a last row + 1 of 65536, and 300 columns
  // become a last column + 1 of 256.
  s.cells.WriteDimensions(out, TXlsCellRange(0, 0, 70000, 300));
  EXPECT_EQ(out.Bytes(), (TBytes{0x00, 0x02, 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(CellListTest, LoadedRunsAreSplitAndJoinedAgainOnSave) {
  const TBytes mulRK = {5, 0, 2, 0, 15, 0, 0, 0, 0xF0, 0x3F, 16, 0, 0x01, 0xC0, 0x5E, 0x40, 15, 0, 0x56, 0x34, 0x6F, 0x1D, 4, 0};
  const TBytes mulBlank = {5, 0, 6, 0, 15, 0, 17, 0, 7, 0};
  Store s;
  TMulRKRecord numbers(mulRK);
  TMulBlankRecord blanks(mulBlank);
  // Loading splits both runs into single cells with their own values and XFs, read back at columns
  // 3 and 7.
  s.cells.AddMultipleCells(numbers, 5);
  s.cells.AddMultipleCells(blanks, 5);
  EXPECT_EQ(s.cells.GetCell(5, 3).GetValue(), TCellValue(1.23));
  EXPECT_EQ(s.cells.GetXFFormat(5, 7), 17);
  EXPECT_EQ(s.cells.GetXFFormat(5, 3), 16);
  EXPECT_TRUE(s.cells.GetCell(5, 7).Get_IsBlank());
  // After FixRows, the save joins the cells back into runs with the same bodies as loaded:
  // DIMENSIONS, ROW, MULRK, MULBLANK.
  s.cells.FixRows(0);
  // No style XFs: the loaded XF indexes are written back unchanged.
  const auto records = s.Save();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[2].Body, mulRK);
  EXPECT_EQ(records[3].Body, mulBlank);

  // A run body too short to hold any cell adds nothing, not even the row.
  TMulRKRecord shortRun(TBytes{5, 0, 2, 0, 15});
  s.cells.AddMultipleCells(shortRun, 6);
  EXPECT_EQ(s.cells.Cells(6), nullptr);
}

// Random sheets of every cell kind: the size computed beforehand is what the save writes,
// and every cell is written once.
TEST(CellListTest, SizeMatchesTheSaveForRandomSheets) {
  // A fixed seed gives the same sheets on every run; xf ranges from -1 to 2.
  std::mt19937 random(15);
  const char16_t* texts[] = {u"a", u"b", u"\u4E00", u"longer text", u""};
  for (int round = 0; round < 40; ++round) {
    Store s;
    int filled = 0;
    for (int n = static_cast<int>(random() % 400); n > 0; --n) {
      const int row = static_cast<int>(random() % 100), col = static_cast<int>(random() % 40);
      const int xf = static_cast<int>(random() % 4) - 1;
      switch (random() % 7) {
        case 0: s.cells.SetValue(row, col, TCellValue(static_cast<double>(random() % 1000)), xf); break;
        case 1: s.cells.SetValue(row, col, TCellValue(random() / 7.0), xf); break;
        case 2: s.cells.SetValue(row, col, TCellValue(texts[random() % 5]), xf); break;
        case 3: s.cells.SetValue(row, col, TCellValue(random() % 2 == 0), xf); break;
        case 4: s.cells.SetValue(row, col, TCellValue::FromError(static_cast<std::uint8_t>(random() % 50)), xf); break;
        case 5: s.cells.SetValue(row, col, TCellValue(), xf); break;
        default: s.cells.ClearCell(row, col); break;
      }
    }
    // Counts the cells held after all the changes, blanks included.
    for (int row = 0; row < s.cells.Get_Count(); ++row)
      if (s.cells.Cells(row)) filled += s.cells.Cells(row)->Count();
    s.globals.SST.FixRefs();
    TMemoryDataStream sst;
    s.globals.SST.SaveToStream(sst, false);
    int written = 0;
    // A MULRK body has 6 bytes of row, first and last column plus 6 bytes per cell, and a MULBLANK
    // has 2 bytes per cell. Every other record except DIMENSIONS and ROW holds one cell.
    for (const auto& r : s.Save()) {
      if (r.Id == 0x00BD) written += static_cast<int>((r.Body.size() - 6) / 6);
      else if (r.Id == 0x00BE) written += static_cast<int>((r.Body.size() - 6) / 2);
      else if (r.Id != 0x0200 && r.Id != 0x0208) ++written;
    }
    EXPECT_EQ(written, filled) << round;
  }
}

TEST(CellListTest, AFullSheetSavesWithoutBuildingItInMemory) {
  // Counts what is written instead of keeping it: the save itself holds no copy of the block.
  class TCountingStream : public TMemoryDataStream {
   public:
    // Only counts bytes, so the test measures the size without keeping the output of a full sheet.
    void WriteHeader(std::uint16_t, std::uint16_t) override { bytes += 4; }
    void WriteRow(std::int32_t) override { bytes += 2; }
    void Write16(std::uint16_t) override { bytes += 2; }
    // The using declaration below keeps the base's other Write32 overloads visible next to this
    // override.
    void Write32(std::uint32_t) override { bytes += 4; }
    using TMemoryDataStream::Write32;
    void WriteMem(const void*, std::int32_t count) override { bytes += count; }
    std::int64_t Position() const override { return bytes; }
    std::int64_t bytes = 0;
  };
  Store s;
  // All values are small whole numbers, so each row becomes one MULRK of 26 RK cells.
  for (int row = 0; row < 65536; ++row)
    for (int col = 0; col < 26; ++col) s.cells.SetValue(row, col, TCellValue(static_cast<double>(col)), -1);
  TCountingStream out;
  const std::int64_t size = s.cells.TotalSizeAll();
  s.cells.SaveToStream(out, &s.saveData);
  EXPECT_EQ(out.bytes, size);
  // 18 is the DIMENSIONS record. Each row adds a 20-byte ROW record and a MULRK of 4 + 6 + 26 * 6
  // = 166 bytes, which the formula writes as 14 + 24 * 6 + 8.
  EXPECT_EQ(size, 18 + 65536 * (20 + 14 + 24 * 6 + 8));
  // Each row's storage holds exactly its 26 cells, with no spare room.
  for (int row : {0, 1000, 65535}) EXPECT_EQ(s.cells.Cells(row)->Capacity(), 26);
}


// Range edits. Each sheet starts as A1:D4 holding (row)(column) as numbers (A1 = 11, D4 = 44),
// C2 formatted 5, row 2 300 twips high and column B formatted 7. The dump lists the cells row by
// row ("/" between rows), then rows of another height, then the column runs.
struct EditSheet : Store {
  // With {0, 0}, edits count as made from this sheet; OtherSheetsEditsLeaveColumnsInPlace passes
  // {1, 0} to show the other case.
  vvtest::TTestSheetInfo sheetInfo{0, 0};

  // Values are (row + 1) * 10 + column + 1, so row index 1, column index 2 holds 23.
  EditSheet() {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) cells.SetValue(r, c, TCellValue(double((r + 1) * 10 + c + 1)), -1);
    cells.SetFormat(1, 2, 5);
    cells.SetRowHeight(1, 300);
    colInfo.SetColFormat(1, 1, 7);
  }

  static std::string Col(std::int32_t c) { return std::string(1, static_cast<char>('A' + c)); }

  // Heights of 255 are left out as the normal height, XF 0 is left out, and a row that has cells
  // but no ROW record is flagged.
  std::string Dump() const {
    std::string out, heights;
    for (std::int32_t r = 0; r < cells.Get_Count(); ++r) {
      const TCellAndRowRecordList* row = cells.Cells(r);
      if (row->Count() > 0 && row->RowRecord() == nullptr) out += "(no ROW)";
      if (row->RowRecord() != nullptr && row->RowRecord()->Height() != 255)
        heights += " h" + std::to_string(r + 1) + "=" + std::to_string(row->RowRecord()->Height());
      for (std::int32_t i = 0; i < row->Count(); ++i) {
        const TCell& cell = row->Get_Item(i);
        const TCellValue value = cell.GetValue();
        // The very first cell gets no prefix, later cells in a row get a space, and the first cell
        // of each later row gets " / ".
        out += out.empty() ? "" : i > 0 ? " " : " / ";
        out += Col(cell.Get_Col()) + std::to_string(r + 1) + "=";
        // Text is narrowed one unit per character, which is enough for the ASCII texts used here.
        if (value.IsNumber()) out += std::to_string(static_cast<int>(value.AsNumber()));
        else if (value.IsEmpty()) out += "_";
        else for (char16_t ch : value.AsString().Value()) out += static_cast<char>(ch);
        if (cell.Get_XF() != 0) out += "/" + std::to_string(cell.Get_XF());
      }
    }
    out += " |" + heights + " |";
    for (std::int32_t i = 0; i < colInfo.Get_Count(); ++i) {
      const TColInfo* run = colInfo.ColumnAtPos(i);
      out += " " + Col(run->FirstCol) + (run->LastCol != run->FirstCol ? "-" + Col(run->LastCol) : "") + ":" +
             std::to_string(run->XF);
    }
    return out;
  }
};

constexpr std::int32_t MaxRow = TVvConsts::Get_Max_Rows();
constexpr std::int32_t MaxCol = TVvConsts::Get_Max_Columns();

TEST(CellListEditTest, StartingSheet) {
  EditSheet s;
  EXPECT_EQ(s.Dump(),
            "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=31 B3=32 C3=33 D3=34 / A4=41 B4=42 C4=43 D4=44"
            " | h2=300 | B:7");
}

// After the source and a 0 come the destination row and column, the row and column copy counts,
// and the copy mode. Mode 0 copies values and formats, 2 only inserts empty room, and 5 copies
// formats as blank cells. A source spanning all columns inserts whole rows and copies ROW heights,
// one spanning all rows inserts columns and copies column formats, and a narrower source shifts
// only the cells beneath or beside it.
TEST(CellListEditTest, InsertAndCopyRange) {
  const struct {
    const char* name;
    TXlsCellRange source;
    std::int32_t destRow, destCol, rowCopies, colCopies, copyMode;
    const char* after;
  } cases[] = {
      {"row 2 copied above itself, with its ROW record", {1, 0, 1, MaxCol}, 1, 0, 1, 0, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=21 B3=22 C3=23/5 D3=24 / A4=31 B4=32 C4=33 D4=34"
       " / A5=41 B5=42 C5=43 D5=44 | h2=300 h3=300 | B:7"},
      {"mode 2 only makes room", {1, 0, 1, MaxCol}, 1, 0, 1, 0, 2,
       "A1=11 B1=12 C1=13 D1=14 / A3=21 B3=22 C3=23/5 D3=24 / A4=31 B4=32 C4=33 D4=34 / A5=41 B5=42 C5=43 D5=44"
       " | h3=300 | B:7"},
      {"mode 5 copies formats as blanks", {1, 0, 1, MaxCol}, 1, 0, 1, 0, 5,
       "A1=11 B1=12 C1=13 D1=14 / A2=_ B2=_ C2=_/5 D2=_ / A3=21 B3=22 C3=23/5 D3=24 / A4=31 B4=32 C4=33 D4=34"
       " / A5=41 B5=42 C5=43 D5=44 | h2=300 h3=300 | B:7"},
      {"rows 2-3 twice below the data", {1, 0, 2, MaxCol}, 4, 0, 2, 0, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=31 B3=32 C3=33 D3=34 / A4=41 B4=42 C4=43 D4=44"
       " / A5=21 B5=22 C5=23/5 D5=24 / A6=31 B6=32 C6=33 D6=34 / A7=21 B7=22 C7=23/5 D7=24 / A8=31 B8=32 C8=33 D8=34"
       " | h2=300 h5=300 h7=300 | B:7"},
      {"rows 2-3 copied between themselves", {1, 0, 2, MaxCol}, 2, 0, 1, 0, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=21 B3=22 C3=23/5 D3=24 / A4=31 B4=32 C4=33 D4=34"
       " / A5=31 B5=32 C5=33 D5=34 / A6=41 B6=42 C6=43 D6=44 | h2=300 h3=300 | B:7"},
      {"B2:C2 shifts only its columns down", {1, 1, 1, 2}, 1, 1, 1, 0, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=31 B3=22 C3=23/5 D3=34 / A4=41 B4=32 C4=33 D4=44"
       " / B5=42 C5=43 | h2=300 | B:7"},
      {"column B copied left of itself, with its format", {0, 1, MaxRow, 1}, 0, 1, 0, 1, 0,
       "A1=11 B1=12 C1=12 D1=13 E1=14 / A2=21 B2=22 C2=22 D2=23/5 E2=24 / A3=31 B3=32 C3=32 D3=33 E3=34"
       " / A4=41 B4=42 C4=42 D4=43 E4=44 | h2=300 | B-C:7"},
      {"columns B-C copied between themselves", {0, 1, MaxRow, 2}, 0, 2, 0, 1, 0,
       "A1=11 B1=12 C1=12 D1=13 E1=13 F1=14 / A2=21 B2=22 C2=22 D2=23/5 E2=23/5 F2=24 / A3=31 B3=32 C3=32 D3=33"
       " E3=33 F3=34 / A4=41 B4=42 C4=42 D4=43 E4=43 F4=44 | h2=300 | B-C:7"},
      {"mode 2 makes room for a column", {0, 1, MaxRow, 1}, 0, 1, 0, 1, 2,
       "A1=11 C1=12 D1=13 E1=14 / A2=21 C2=22 D2=23/5 E2=24 / A3=31 C3=32 D3=33 E3=34 / A4=41 C4=42 D4=43 E4=44"
       " | h2=300 | C:7"},
      {"B2:B3 shifts only its rows right", {1, 1, 2, 1}, 1, 1, 0, 1, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=22 D2=23/5 E2=24 / A3=31 B3=32 C3=32 D3=33 E3=34"
       " / A4=41 B4=42 C4=43 D4=44 | h2=300 | B:7"},
  };
  for (const auto& c : cases) {
    EditSheet s;
    s.cells.InsertAndCopyRange(c.source, 0, c.destRow, c.destCol, c.rowCopies, c.colCopies, c.copyMode, &s.sheetInfo);
    EXPECT_EQ(s.Dump(), c.after) << c.name;
    // Saving each result checks that the size computed after the edit matches the bytes written.
    s.Save();  // sizes agree with the bytes
  }
}

// rowCount and colCount repeat the range's height or width: a one-column range with colCount 2
// removes both B and C. Whole rows take their ROW record and whole columns their format run;
// narrower ranges pull in only the cells below or to the right.
TEST(CellListEditTest, DeleteRange) {
  const struct {
    const char* name;
    TXlsCellRange range;
    std::int32_t rowCount, colCount;
    const char* after;
  } cases[] = {
      {"row 2 with its ROW record", {1, 0, 1, MaxCol}, 1, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=31 B2=32 C2=33 D2=34 / A3=41 B3=42 C3=43 D3=44 | | B:7"},
      {"B2:C2 pulls its columns up", {1, 1, 1, 2}, 1, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=32 C2=33 D2=24 / A3=31 B3=42 C3=43 D3=34 / A4=41 D4=44 | h2=300 | B:7"},
      {"column B with its format", {0, 1, MaxRow, 1}, 0, 1,
       "A1=11 B1=13 C1=14 / A2=21 B2=23/5 C2=24 / A3=31 B3=33 C3=34 / A4=41 B4=43 C4=44 | h2=300 |"},
      {"columns B and C", {0, 1, MaxRow, 1}, 0, 2,
       "A1=11 B1=14 / A2=21 B2=24 / A3=31 B3=34 / A4=41 B4=44 | h2=300 |"},
      {"B2:B3 pulls its rows left", {1, 1, 2, 1}, 0, 1,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=23/5 C2=24 / A3=31 B3=33 C3=34 / A4=41 B4=42 C4=43 D4=44 | h2=300 | B:7"},
  };
  for (const auto& c : cases) {
    EditSheet s;
    s.cells.DeleteRange(c.range, c.rowCount, c.colCount, &s.sheetInfo);
    EXPECT_EQ(s.Dump(), c.after) << c.name;
  }
}

// Cells left behind are removed and cells landed on are replaced. A moved whole row carries its
// height, and a moved whole column carries its format.
TEST(CellListEditTest, MoveRange) {
  const struct {
    const char* name;
    TXlsCellRange range;
    std::int32_t newRow, newCol;
    const char* after;
  } cases[] = {
      {"row 2 onto row 4, with its ROW record", {1, 0, 1, MaxCol}, 3, 0,
       "A1=11 B1=12 C1=13 D1=14 / A3=31 B3=32 C3=33 D3=34 / A4=21 B4=22 C4=23/5 D4=24 | h4=300 | B:7"},
      {"B2:C3 one column right over itself", {1, 1, 2, 2}, 1, 2,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 C2=22 D2=23/5 / A3=31 C3=32 D3=33 / A4=41 B4=42 C4=43 D4=44 | h2=300 | B:7"},
      {"B1:B2 one row down over itself", {0, 1, 1, 1}, 1, 1,
       "A1=11 C1=13 D1=14 / A2=21 B2=12 C2=23/5 D2=24 / A3=31 B3=22 C3=33 D3=34 / A4=41 B4=42 C4=43 D4=44"
       " | h2=300 | B:7"},
      {"A4:B4 below the data", {3, 0, 3, 1}, 5, 0,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23/5 D2=24 / A3=31 B3=32 C3=33 D3=34 / C4=43 D4=44 / A6=41 B6=42"
       " | h2=300 | B:7"},
      {"column B onto D, with its format", {0, 1, MaxRow, 1}, 0, 3,
       "A1=11 C1=13 D1=12 / A2=21 C2=23/5 D2=22 / A3=31 C3=33 D3=32 / A4=41 C4=43 D4=42 | h2=300 | D:7"},
  };
  for (const auto& c : cases) {
    EditSheet s;
    s.cells.MoveRange(c.range, c.newRow, c.newCol, &s.sheetInfo, true);
    EXPECT_EQ(s.Dump(), c.after) << c.name;
    s.Save();
  }
}

TEST(CellListEditTest, OtherSheetsEditsLeaveColumnsInPlace) {
  EditSheet s;
  vvtest::TTestSheetInfo other(1, 0);
  // With another sheet's info, column B's cells are removed but nothing shifts, and B keeps its
  // format.
  s.cells.DeleteRange({0, 1, MaxRow, 1}, 0, 1, &other);
  EXPECT_EQ(s.Dump(), "A1=11 C1=13 D1=14 / A2=21 C2=23/5 D2=24 / A3=31 C3=33 D3=34 / A4=41 C4=43 D4=44 | h2=300 | B:7");
}

// Returns the message of an adapter exception, or "no error"; any other exception passes through.
template <class Edit>
std::string CellListError(Edit edit) {
  try {
    edit();
  } catch (const EVereVadXlsAdapterException& e) {
    return e.what();
  }
  return "no error";
}

TEST(CellListEditTest, EditsPastTheGridFailAndChangeNothing) {
  EditSheet s;
  s.cells.SetValue(0, MaxCol, TCellValue(1.0), -1);
  const std::string before = s.Dump();
  // The count reported is the number of columns the edit would need: a cell at MaxCol pushed one
  // to the right needs MaxCol + 2.
  const std::string tooManyCols = "Too many columns (" + std::to_string(MaxCol + 2) + ")";
  EXPECT_EQ(CellListError([&] { s.cells.InsertAndCopyRange({0, 1, MaxRow, 1}, 0, 0, 1, 0, 1, 0, &s.sheetInfo); })
                .substr(0, tooManyCols.size()),
            tooManyCols);
  EXPECT_EQ(CellListError([&] { s.cells.InsertAndCopyRange({1, 1, 1, 2}, 0, 1, MaxCol, 1, 0, 0, &s.sheetInfo); }),
            "Too many columns (" + std::to_string(MaxCol + 2) +
                "): The maximum number of columns supported by this file format is " + std::to_string(MaxCol + 1) + ".");
  // Moving B2:C2 so that it starts at MaxCol would put its last column at MaxCol + 1.
  EXPECT_EQ(CellListError([&] { s.cells.MoveRange({1, 1, 1, 2}, 1, MaxCol, &s.sheetInfo, true); }),
            "Invalid Column (" + std::to_string(MaxCol + 1) + ")");
  EXPECT_EQ(CellListError([&] { s.cells.MoveRange({1, 1, 2, 1}, -1, 1, &s.sheetInfo, true); }), "Invalid Row (-1)");
  // None of the refused edits changed the sheet.
  EXPECT_EQ(s.Dump(), before);

  EditSheet t;
  t.cells.SetValue(MaxRow, 0, TCellValue(1.0), -1);
  const std::string tooManyRows = "Too many rows (" + std::to_string(MaxRow + 2) + ")";
  EXPECT_EQ(CellListError([&] { t.cells.InsertAndCopyRange({1, 0, 1, MaxCol}, 0, 1, 0, 1, 0, 0, &t.sheetInfo); })
                .substr(0, tooManyRows.size()),
            tooManyRows);
  // The refused row insert left the cell at MaxRow where it was.
  EXPECT_EQ(t.cells.Get_Count(), MaxRow + 1);
  EXPECT_EQ(t.cells.GetCell(MaxRow, 0).GetValue(), TCellValue(1.0));

  EditSheet u;  // a cell pushed into the last column still fits
  u.cells.SetValue(0, MaxCol - 1, TCellValue(2.0), -1);
  u.cells.InsertAndCopyRange({0, 1, MaxRow, 1}, 0, 0, 1, 0, 1, 0, &u.sheetInfo);
  EXPECT_EQ(u.cells.GetCell(0, MaxCol).GetValue(), TCellValue(2.0));
}

// ClearRange removes cells, while ClearDataButNoFormats leaves blank cells that keep their XF.
TEST(CellListEditTest, Clearing) {
  const struct {
    const char* name;
    void (TCellList::*clear)(const TXlsCellRange&);
    const char* after;
  } cases[] = {
      {"cells", &TCellList::ClearRange,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 D2=24 / A3=31 D3=34 / A4=41 B4=42 C4=43 D4=44 | h2=300 | B:7"},
      {"values", &TCellList::ClearDataButNoFormats,
       "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=_ C2=_/5 D2=24 / A3=31 B3=_ C3=_ D3=34 / A4=41 B4=42 C4=43 D4=44"
       " | h2=300 | B:7"},
  };
  for (const auto& c : cases) {
    EditSheet s;
    (s.cells.*c.clear)({1, 1, 2, 2});
    EXPECT_EQ(s.Dump(), c.after) << c.name;
  }
  EditSheet s;
  s.cells.SetFormat(2, 1, 6);
  // B3 becomes a blank with XF 6. ClearFormats then resets XFs to 0, which removes that blank and
  // takes the 5 off C2.
  s.cells.ClearDataButNoFormats({2, 1, 2, 1});
  s.cells.ClearFormats({1, 1, 2, 3});
  EXPECT_EQ(s.Dump(), "A1=11 B1=12 C1=13 D1=14 / A2=21 B2=22 C2=23 D2=24 / A3=31 C3=33 D3=34 / A4=41 B4=42 C4=43 D4=44"
                      " | h2=300 | B:7");
}

TEST(CellListEditTest, CopyFromAppendsIndependentRows) {
  EditSheet s;
  s.cells.SetValue(0, 0, TCellValue(u"s"), -1);
  // The copy is given no column list, so only rows and cells are copied.
  TCellList copy(&s.globals, nullptr);
  copy.CopyFrom(s.cells, &s.sheetInfo);
  // Deleting a row from the source afterwards leaves the copy's row count, height and format
  // intact. The shared string counts one use from each list.
  s.cells.DeleteRange({1, 0, 1, MaxCol}, 1, 0, &s.sheetInfo);
  EXPECT_EQ(copy.Get_Count(), 4);
  EXPECT_EQ(copy.RowHeight(1, false), 300);
  EXPECT_EQ(copy.GetXFFormat(1, 2), 5);
  EXPECT_EQ(static_cast<TSSTEntry*>(copy.GetCell(0, 0).Get_AsCell())->RefCount, 2);
  // Copying a list into itself is refused.
  EXPECT_THROW(copy.CopyFrom(copy, &s.sheetInfo), EVereVadXlsAdapterException);
}

TEST(CellListEditTest, CopiesAndDeletionsCountTheirStringUses) {
  EditSheet s;
  s.cells.SetValue(0, 0, TCellValue(u"s"), -1);
  s.cells.SetValue(0, 1, TCellValue(u"t"), -1);
  auto uses = [&](std::int32_t row, std::int32_t col) {
    return static_cast<TSSTEntry*>(s.cells.GetCell(row, col).Get_AsCell())->RefCount;
  };
  // Two copies of row 1 go in at row 2, so "s" has three uses; deleting one copy leaves two.
  s.cells.InsertAndCopyRange({0, 0, 0, MaxCol}, 0, 1, 0, 2, 0, 0, &s.sheetInfo);
  EXPECT_EQ(uses(0, 0), 3);
  s.cells.DeleteRange({1, 0, 1, MaxCol}, 1, 0, &s.sheetInfo);
  EXPECT_EQ(uses(0, 0), 2);
  s.cells.MoveRange({0, 0, 0, 0}, 0, 1, &s.sheetInfo, true);  // "s" lands on row 1's "t"
  // The moved "s" keeps its use and the overwritten "t" releases one, leaving 1 on the remaining
  // copy at row 2.
  EXPECT_EQ(uses(0, 1), 2);
  EXPECT_EQ(uses(1, 1), 1);
}

}  // namespace
}  // namespace vv
