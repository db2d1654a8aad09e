// Range editing through the entry object: 1-based ranges and the insert modes mapped onto the
// cell store's edits, one before-and-after table per operation.
#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TFlxInsertMode;
using vv::TXlsCellRange;
using vv::TXlsFile;
using vvtest::MessageOf;

// Rows 1-3 and columns A-C hold row x 10 + column.
struct TGrid {
  // Every cell holds row × 10 + column, so C2 holds 23, and a moved or copied value still shows
  // which cell it came from.
  TGrid() {
    file.NewFile(1);
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) file.SetCellValue(r, c, vv::TCellValue(double(r * 10 + c)), -1);
  }
  // Rows 1-5, columns A-D; "." for an empty cell.
  std::string Dump() {
    // Rows 1 to 5 and columns A to D reach two rows and one column past the filled block, so cells
    // pushed out of A1:C3 still show. Rows are joined by " / " and cells by spaces. Anything that
    // is not a number, including an empty cell, prints as ".". The format index that GetCellValue
    // fills in is not used.
    std::string out;
    for (int r = 1; r <= 5; ++r) {
      if (r > 1) out += " / ";
      for (int c = 1; c <= 4; ++c) {
        std::int32_t xf = 0;
        const vv::TCellValue v = file.GetCellValue(r, c, xf);
        if (c > 1) out += ' ';
        out += v.IsNumber() ? std::to_string(int(v.AsNumber())) : ".";
      }
    }
    return out;
  }
  TXlsFile file;
};

// Start is what Dump gives for a fresh TGrid. Each case checks it first, so its after string shows
// only what the edit changed.
const char* const Start = "11 12 13 . / 21 22 23 . / 31 32 33 . / . . . . / . . . .";

TEST(XlsFileRanges, InsertAndCopyRange) {
  // TXlsCellRange takes first row, first column, last row, last column, as the refusal messages
  // show: (1, 2, 3, 1) prints as "B1:A3". row and col give the insert point. count is the number
  // of copies. The last argument of the call is the source sheet.
  const struct {
    const char* name;
    TXlsCellRange source;
    std::int32_t row, col, count;
    TFlxInsertMode mode;
    vv::TRangeCopyMode copy;
    const char* after;
  } cases[] = {
      {"row 2 copied above itself", TXlsCellRange(2, 2, 2, 2), 2, 1, 1, TFlxInsertMode::ShiftRowDown,
       vv::TRangeCopyMode::All, "11 12 13 . / 21 22 23 . / 21 22 23 . / 31 32 33 . / . . . ."},
      {"row 2 copied above itself from column C", TXlsCellRange(2, 3, 2, 3), 2, 3, 1, TFlxInsertMode::ShiftRowDown,
       vv::TRangeCopyMode::All, "11 12 13 . / 21 22 23 . / 21 22 23 . / 31 32 33 . / . . . ."},
      {"rows 1-2 twice below the data", TXlsCellRange(1, 1, 2, 1), 4, 1, 2, TFlxInsertMode::ShiftRowDown,
       vv::TRangeCopyMode::All, "11 12 13 . / 21 22 23 . / 31 32 33 . / 11 12 13 . / 21 22 23 ."},
      {"room for a row only", TXlsCellRange(2, 1, 2, 1), 2, 1, 1, TFlxInsertMode::ShiftRowDown,
       vv::TRangeCopyMode::None, "11 12 13 . / . . . . / 21 22 23 . / 31 32 33 . / . . . ."},
      {"B2 shifts its column down", TXlsCellRange(2, 2, 2, 2), 2, 2, 1, TFlxInsertMode::ShiftRangeDown,
       vv::TRangeCopyMode::All, "11 12 13 . / 21 22 23 . / 31 22 33 . / . 32 . . / . . . ."},
      {"column B copied left of itself", TXlsCellRange(3, 2, 3, 2), 1, 2, 1, TFlxInsertMode::ShiftColRight,
       vv::TRangeCopyMode::All, "11 12 12 13 / 21 22 22 23 / 31 32 32 33 / . . . . / . . . ."},
      {"column B copied left of itself from row 3", TXlsCellRange(3, 2, 3, 2), 3, 2, 1, TFlxInsertMode::ShiftColRight,
       vv::TRangeCopyMode::All, "11 12 12 13 / 21 22 22 23 / 31 32 32 33 / . . . . / . . . ."},
      {"B2 shifts its row right", TXlsCellRange(2, 2, 2, 2), 2, 2, 1, TFlxInsertMode::ShiftRangeRight,
       vv::TRangeCopyMode::All, "11 12 13 . / 21 22 22 23 / 31 32 33 . / . . . . / . . . ."},
  };
  // A full-row mode uses only the source's rows, and a full-column mode only its columns. That is
  // why the pairs "row 2 copied above itself" and "... from column C" end alike, as do the two
  // column B cases. With count 2 the block is inserted twice, so rows 4-7 are filled, but Dump
  // shows only rows 4 and 5.
  for (const auto& c : cases) {
    // A new grid for each case keeps one case's edit out of the next.
    TGrid g;
    ASSERT_EQ(g.Dump(), Start);
    g.file.InsertAndCopyRange(c.source, c.row, c.col, c.count, c.mode, c.copy, 0);
    EXPECT_EQ(g.Dump(), c.after) << c.name;
  }
  // Inserted columns push the last row's cells and the column widths along with the rest.
  TGrid g;
  // Row 1048576 is the last row. A value in column B there shows that a column insert moves cells
  // far below the filled block.
  g.file.SetCellValue(1048576, 2, vv::TCellValue(7.0), -1);
  g.file.SetColWidth(2, 2, 3000);
  // TRangeCopyMode::None inserts an empty column B. The old B, with its values, its last-row cell
  // and its width, moves to C.
  g.file.InsertAndCopyRange(TXlsCellRange(1, 2, 1, 2), 1, 2, 1, TFlxInsertMode::ShiftColRight, vv::TRangeCopyMode::None, 0);
  EXPECT_EQ(g.Dump(), "11 . 12 13 / 21 . 22 23 / 31 . 32 33 / . . . . / . . . .");
  std::int32_t xf = 0;
  EXPECT_TRUE(g.file.GetCellValue(1048576, 2, xf).IsEmpty());
  EXPECT_DOUBLE_EQ(g.file.GetCellValue(1048576, 3, xf).AsNumber(), 7.0);
  EXPECT_EQ(g.file.GetColWidth(3), 3000);
  // The new column B does not take on the width of the column it pushed aside.
  EXPECT_NE(g.file.GetColWidth(2), 3000);
  // Inserted rows push the last column's cells down with the rest.
  TGrid wide;
  // Column 16384 is the last column. A row insert must move its cell from row 2 to row 3 like any
  // other.
  wide.file.SetCellValue(2, 16384, vv::TCellValue(8.0), -1);
  wide.file.InsertAndCopyRange(TXlsCellRange(2, 1, 2, 1), 2, 1, 1, TFlxInsertMode::ShiftRowDown, vv::TRangeCopyMode::None, 0);
  EXPECT_TRUE(wide.file.GetCellValue(2, 16384, xf).IsEmpty());
  EXPECT_DOUBLE_EQ(wide.file.GetCellValue(3, 16384, xf).AsNumber(), 8.0);
}

// Deleting with an insert mode pulls cells the other way. ShiftRowDown removes whole rows and
// ShiftColRight whole columns, whatever columns or rows the range names. ShiftRangeDown and
// ShiftRangeRight close up only the cells of the range.
TEST(XlsFileRanges, DeleteRange) {
  const struct {
    const char* name;
    TXlsCellRange range;
    TFlxInsertMode mode;
    const char* after;
  } cases[] = {
      {"row 2", TXlsCellRange(2, 3, 2, 3), TFlxInsertMode::ShiftRowDown,
       "11 12 13 . / 31 32 33 . / . . . . / . . . . / . . . ."},
      {"B2 pulls its column up", TXlsCellRange(2, 2, 2, 2), TFlxInsertMode::ShiftRangeDown,
       "11 12 13 . / 21 32 23 . / 31 . 33 . / . . . . / . . . ."},
      {"column B", TXlsCellRange(1, 2, 1, 2), TFlxInsertMode::ShiftColRight,
       "11 13 . . / 21 23 . . / 31 33 . . / . . . . / . . . ."},
      {"B2:B3 pull their rows left", TXlsCellRange(2, 2, 3, 2), TFlxInsertMode::ShiftRangeRight,
       "11 12 13 . / 21 23 . . / 31 33 . . / . . . . / . . . ."},
  };
  for (const auto& c : cases) {
    TGrid g;
    g.file.DeleteRange(c.range, c.mode);
    EXPECT_EQ(g.Dump(), c.after) << c.name;
    // The overload with a first and last sheet must give the same result as the plain call when it
    // is given sheets 1 to 1.
    TGrid each;
    each.file.DeleteRange(1, 1, c.range, c.mode);
    EXPECT_EQ(each.Dump(), c.after) << c.name << " on sheets 1 to 1";
  }
  // Only the sheets named lose the row, whichever sheet is active.
  TXlsFile two;
  two.NewFile(2);
  for (std::int32_t sheet = 1; sheet <= 2; ++sheet)
    for (std::int32_t row = 1; row <= 2; ++row) two.SetCellValue(sheet, row, 1, vv::TCellValue(double(sheet * 10 + row)), -1);
  // Only sheet 2 loses row 1. Its A1 becomes 22, while A1 of sheet 1 keeps 11.
  two.DeleteRange(2, 2, TXlsCellRange(1, 1, 1, 1), TFlxInsertMode::ShiftRowDown);
  std::int32_t xf = 0;
  EXPECT_DOUBLE_EQ(11, two.GetCellValue(1, 1, 1, xf).AsNumber());
  EXPECT_DOUBLE_EQ(22, two.GetCellValue(2, 1, 1, xf).AsNumber());
}

TEST(XlsFileRanges, MoveRange) {
  const struct {
    const char* name;
    TXlsCellRange range;
    std::int32_t row, col;
    const char* after;
  } cases[] = {
      {"A1 below the data", TXlsCellRange(1, 1, 1, 1), 5, 3, ". 12 13 . / 21 22 23 . / 31 32 33 . / . . . . / . . 11 ."},
      {"B2:C3 one column right over itself", TXlsCellRange(2, 2, 3, 3), 2, 3,
       "11 12 13 . / 21 . 22 23 / 31 . 32 33 / . . . . / . . . ."},
      {"row 1 onto row 3", TXlsCellRange(1, 1, 1, 16384), 3, 1, ". . . . / 21 22 23 . / 11 12 13 . / . . . . / . . . ."},
      {"empty A4:B4 onto B1:C1", TXlsCellRange(4, 1, 4, 2), 1, 2, "11 . . . / 21 22 23 . / 31 32 33 . / . . . . / . . . ."},
  };
  for (const auto& c : cases) {
    TGrid g;
    g.file.MoveRange(c.range, c.row, c.col, TFlxInsertMode::ShiftRangeDown);
    EXPECT_EQ(g.Dump(), c.after) << c.name;
  }
  // A whole column takes its width along.
  TGrid g;
  g.file.SetColWidth(2, 2, 3000);
  // The range covers column B from row 1 to the last row, which makes it a whole column, so its
  // width of 3000 goes with it to column D.
  g.file.MoveRange(TXlsCellRange(1, 2, 1048576, 2), 1, 4, TFlxInsertMode::ShiftRangeDown);
  EXPECT_EQ(g.Dump(), "11 . 13 12 / 21 . 23 22 / 31 . 33 32 / . . . . / . . . .");
  EXPECT_EQ(g.file.GetColWidth(4), 3000);
}

TEST(XlsFileRanges, RefusedEditsChangeNothing) {
  TGrid g;
  // The value in A1048576 fills the last row. Any insert of whole rows must then push it off the
  // grid, which makes the "rows pushed past the grid" case fail.
  g.file.SetCellValue(1048576, 1, vv::TCellValue(1.0), -1);
  const struct {
    const char* name;
    std::function<void()> edit;
    const char* message;
  } cases[] = {
      {"reversed range", [&] { g.file.DeleteRange(TXlsCellRange(3, 1, 2, 1), TFlxInsertMode::ShiftRowDown); },
       "Invalid range: \"A3:A2\""},
      {"range reversed in its columns", [&] { g.file.DeleteRange(TXlsCellRange(1, 2, 3, 1), TFlxInsertMode::ShiftRangeRight); },
       "Invalid range: \"B1:A3\""},
      {"a null range", [&] { g.file.DeleteRange(TXlsCellRange::Null(), TFlxInsertMode::ShiftRowDown); }, "Invalid range"},
      {"a source range past the last column",
       [&] { g.file.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 16385), 2, 1, 1, TFlxInsertMode::ShiftRangeDown, vv::TRangeCopyMode::All, 0); },
       "Invalid column index: \"16385\""},
      {"a destination in row 0",
       [&] { g.file.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 1), 0, 1, 1, TFlxInsertMode::ShiftRowDown, vv::TRangeCopyMode::All, 0); },
       "Invalid row index: \"0\""},
      {"a deleted range past the last column",
       [&] { g.file.DeleteRange(TXlsCellRange(1, 1, 1, 16385), TFlxInsertMode::ShiftRangeDown); }, "Invalid column index: \"16385\""},
      {"a deleted range past the last column on sheets 1 to 1",
       [&] { g.file.DeleteRange(1, 1, TXlsCellRange(1, 1, 1, 16385), TFlxInsertMode::ShiftRangeDown); },
       "Invalid column index: \"16385\""},
      {"a move to row 0", [&] { g.file.MoveRange(TXlsCellRange(1, 1, 1, 1), 0, 1, TFlxInsertMode::ShiftRangeDown); },
       "Invalid row index: \"0\""},
      {"sheet 0", [&] { g.file.DeleteRange(0, 1, TXlsCellRange(1, 1, 1, 1), TFlxInsertMode::ShiftRowDown); },
       "Sheet number \"0\" invalid"},
      {"a source sheet that does not exist",
       [&] { g.file.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 1), 2, 1, 1, TFlxInsertMode::ShiftRowDown, vv::TRangeCopyMode::All, 2); },
       "Invalid value for parameter \"SourceSheet\": 2 is not on the range 1 - 1"},
      {"rows pushed past the grid",
       [&] { g.file.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 1), 1, 1, 1, TFlxInsertMode::ShiftRowDown); },
       "Too many rows"},
      {"a move past the grid", [&] { g.file.MoveRange(TXlsCellRange(1, 1, 2, 1), 1048576, 1, TFlxInsertMode::ShiftRangeDown); },
       "Invalid Row (1048576)"},
      {"sheet 2 of 1", [&] { g.file.DeleteRange(1, 2, TXlsCellRange(1, 1, 1, 1), TFlxInsertMode::ShiftRowDown); },
       "Sheet number \"2\" invalid"},
  };
  for (const auto& c : cases) {
    const std::string message = MessageOf(c.edit);
    // The expected text only has to appear somewhere in the message, so any surrounding wording is
    // allowed.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(g.Dump(), Start) << c.name;
  }
}

// Every edit of cells leaves the workbook marked for recalculation; an insert of no rows is no edit.
TEST(XlsFileRanges, EditsMarkTheWorkbookForRecalculation) {
  // A separate workbook with 5 in A1 serves as the source for the CopyCell case.
  TXlsFile other;
  other.NewFile(1);
  other.SetCellValue(1, 1, vv::TCellValue(5.0), -1);
  const struct {
    const char* name;
    std::function<void(TXlsFile&)> edit;
    bool marked;
  } cases[] = {
      {"a value on a sheet", [](TXlsFile& f) { f.SetCellValue(1, 4, 4, vv::TCellValue(1.0), -1); }, true},
      {"a cell copied", [&](TXlsFile& f) { f.CopyCell(&other, 1, 1, 1, 4, 4, 0); }, true},
      {"rows inserted", [](TXlsFile& f) {
         f.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 1), 2, 1, 1, TFlxInsertMode::ShiftRowDown, vv::TRangeCopyMode::All, 0);
       }, true},
      {"no rows inserted", [](TXlsFile& f) {
         // count 0 inserts nothing, so the flag stays cleared.
         f.InsertAndCopyRange(TXlsCellRange(1, 1, 1, 1), 2, 1, 0, TFlxInsertMode::ShiftRowDown, vv::TRangeCopyMode::All, 0);
       }, false},
      {"a row deleted", [](TXlsFile& f) { f.DeleteRange(TXlsCellRange(2, 1, 2, 1), TFlxInsertMode::ShiftRowDown); }, true},
      {"a row deleted on sheets 1 to 1",
       [](TXlsFile& f) { f.DeleteRange(1, 1, TXlsCellRange(2, 1, 2, 1), TFlxInsertMode::ShiftRowDown); }, true},
      {"a range moved", [](TXlsFile& f) { f.MoveRange(TXlsCellRange(1, 1, 1, 1), 5, 5, TFlxInsertMode::ShiftRangeDown); }, true},
  };
  for (const auto& c : cases) {
    TGrid g;
    // Filling the grid is itself an edit that marks the workbook, so the flag is cleared first.
    // That way only the case's own edit can set it.
    g.file.Set_NeedsRecalc(false);
    c.edit(g.file);
    EXPECT_EQ(c.marked, g.file.Get_NeedsRecalc()) << c.name;
  }
}

// Copies or shifted rows that would end past the last row are refused before any row moves.
TEST(XlsFileRanges, CopiesPastTheLastRowChangeNothing) {
  // Each case would write past row 1048576. A1:C3 copied down at row 1048575 needs rows up to
  // 1048577. Two copies of row 1 push the extra cell in A1048575 to row 1048577. The
  // ShiftRangeRight copy at row 1048575 is also three rows tall, so it overflows too, even though
  // it shifts cells to the right.
  const struct {
    const char* name;
    std::int32_t dataRow;  // a further cell in column A, 0 for none
    TXlsCellRange source;
    std::int32_t row, col, count;
    TFlxInsertMode mode;
  } cases[] = {
      {"A1:C3 copied down to the second last row", 0, TXlsCellRange(1, 1, 3, 3), 1048575, 1, 1,
       TFlxInsertMode::ShiftRangeDown},
      {"row 1 copied twice above the second last row", 1048575, TXlsCellRange(1, 1, 1, 1), 1, 1, 2,
       TFlxInsertMode::ShiftRowDown},
      {"A1:C3 copied right beside the last row", 0, TXlsCellRange(1, 1, 3, 3), 1048575, 5, 1,
       TFlxInsertMode::ShiftRangeRight},
  };
  for (const auto& c : cases) {
    TGrid g;
    if (c.dataRow > 0) g.file.SetCellValue(c.dataRow, 1, vv::TCellValue(1.0), -1);
    const std::string message =
        MessageOf([&] { g.file.InsertAndCopyRange(c.source, c.row, c.col, c.count, c.mode, vv::TRangeCopyMode::All, 0); });
    EXPECT_NE(message.find("Too many rows"), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(g.Dump(), Start) << c.name;
    // Rows 1048574 to 1048576 and columns A to G cover every place a partial copy could have
    // landed, including E to G for the ShiftRangeRight case. Only the extra data cell may be
    // non-empty there.
    for (std::int32_t row = 1048574; row <= 1048576; ++row)
      for (std::int32_t col = 1; col <= 7; ++col) {
        std::int32_t xf = 0;
        const vv::TCellValue v = g.file.GetCellValue(row, col, xf);
        EXPECT_TRUE(v.IsEmpty() || (row == c.dataRow && col == 1)) << c.name << " row " << row << " col " << col;
      }
  }
}

}  // namespace
