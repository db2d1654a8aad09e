// Range editing of the active sheet over the cell store's and column information's range
// edits. The workbook holds no formulas, so nothing is re-anchored.
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/SheetInfo.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/Core/VvMessages.h"

namespace vv {

namespace {

// The last 0-based row and column of the grid.
constexpr std::int32_t LastRow = 1048575;
constexpr std::int32_t LastCol = 16383;

// An edit of one sheet of the workbook, which is also the sheet cells are copied from.
TSheetInfo EditOf(TWorkbook& workbook, std::int32_t sheet) {
  return TSheetInfo::FromSheetLists(sheet, sheet, sheet, workbook.Globals.get(), workbook.Globals.get(),
                                    &workbook.Sheets, &workbook.Sheets, false);
}

bool MovesRows(TFlxInsertMode mode) {
  return mode == TFlxInsertMode::ShiftRowDown || mode == TFlxInsertMode::ShiftRangeDown;
}

// The 0-based range an edit works on: whole rows or whole columns for the Row and Col modes.
TXlsCellRange EditRange(const TXlsCellRange& range, TFlxInsertMode mode) {
  TXlsCellRange r(range.Top - 1, range.Left - 1, range.Bottom - 1, range.Right - 1);
  if (mode == TFlxInsertMode::ShiftRowDown) {
    r.Left = 0;
    r.Right = LastCol;
  } else if (mode == TFlxInsertMode::ShiftColRight) {
    r.Top = 0;
    r.Bottom = LastRow;
  }
  return r;
}

// Core message 28 for a range that is not one.
const TXlsCellRange& Checked(const TXlsCellRange& r) {
  if (!r.Valid || r.Top > r.Bottom || r.Left > r.Right)
    TVvMessages::ThrowException(28, TCellAddress(r.Top, r.Left).CellRef() + u":" + TCellAddress(r.Bottom, r.Right).CellRef());
  return r;
}

}  // namespace

void TXlsFile::InsertAndCopyRange(const TXlsCellRange& sourceRange, std::int32_t destRow, std::int32_t destCol,
                                  std::int32_t destCount, TFlxInsertMode insertMode, TRangeCopyMode copyMode,
                                  std::int32_t sourceSheet) {
  CheckRowCol(Checked(sourceRange).Top, sourceRange.Left);
  CheckRowCol(sourceRange.Bottom, sourceRange.Right);
  CheckRowCol(destRow, destCol);
  if (sourceSheet != 0) CheckRange(sourceSheet, 1, Get_SheetCount(), u"SourceSheet");
  if (sourceSheet != 0 && sourceSheet != activeSheet_) NotSupported(u"InsertAndCopyRange from another sheet");
  if (destCount <= 0) return;
  TSheetInfo info = EditOf(*workbook_, activeSheet_ - 1);
  const bool rows = MovesRows(insertMode);
  const std::int32_t row = insertMode == TFlxInsertMode::ShiftColRight ? 0 : destRow - 1;
  const std::int32_t col = insertMode == TFlxInsertMode::ShiftRowDown ? 0 : destCol - 1;
  workbook_->Sheets.InsertAndCopyRange(EditRange(sourceRange, insertMode), row, col, rows ? destCount : 0,
                                       rows ? 0 : destCount, static_cast<std::int32_t>(copyMode), 0, info);
  needsRecalc_ = true;
}

void TXlsFile::DeleteRange(const TXlsCellRange& cellRange, TFlxInsertMode insertMode) {
  CheckRowCol(Checked(cellRange).Top, cellRange.Left);
  CheckRowCol(cellRange.Bottom, cellRange.Right);
  TSheetInfo info = EditOf(*workbook_, activeSheet_ - 1);
  const bool rows = MovesRows(insertMode);
  workbook_->Sheets.DeleteRange(EditRange(cellRange, insertMode), rows ? 1 : 0, rows ? 0 : 1, info);
  needsRecalc_ = true;
}

void TXlsFile::DeleteRange(std::int32_t sheet1, std::int32_t sheet2, const TXlsCellRange& cellRange,
                           TFlxInsertMode insertMode) {
  CheckRowCol(Checked(cellRange).Top, cellRange.Left);
  CheckRowCol(cellRange.Bottom, cellRange.Right);
  CheckSheet(sheet1);
  CheckSheet(sheet2);
  const bool rows = MovesRows(insertMode);
  for (std::int32_t s = sheet1; s <= sheet2; ++s) {
    TSheetInfo info = EditOf(*workbook_, s - 1);
    workbook_->Sheets.DeleteRange(EditRange(cellRange, insertMode), rows ? 1 : 0, rows ? 0 : 1, info);
  }
  needsRecalc_ = true;
}

void TXlsFile::MoveRange(const TXlsCellRange& cellRange, std::int32_t newRow, std::int32_t newCol,
                         TFlxInsertMode /*insertMode*/) {
  CheckRowCol(Checked(cellRange).Top, cellRange.Left);
  CheckRowCol(cellRange.Bottom, cellRange.Right);
  CheckRowCol(newRow, newCol);
  TSheetInfo info = EditOf(*workbook_, activeSheet_ - 1);
  const TXlsCellRange range(cellRange.Top - 1, cellRange.Left - 1, cellRange.Bottom - 1, cellRange.Right - 1);
  workbook_->Sheets.MoveRange(range, newRow - 1, newCol - 1, info, true);
  needsRecalc_ = true;
}

}  // namespace vv
