// Cells and values of the entry object: reading and writing cells of any sheet, a cell as its
// format shows it, and copies of cells within a workbook and between workbooks.
#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace vv {

namespace {

// Sheet numbers are 1-based, so sheet 1 reads item 0 of the workbook's sheet list; callers run
// CheckSheet before this.
TSheet& SheetAt(const TWorkbook& workbook, std::int32_t sheet) { return *workbook.Sheets.Get_Item(sheet - 1); }

}  // namespace

TCellValue TXlsFile::GetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, std::int32_t& XF) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, col);
  TCellValue value;
  // Public rows and columns are 1-based and the cell store is 0-based, so row 1, column 1 reads
  // store cell (0, 0).
  SheetAt(*workbook_, sheet).Cells.GetValue(row - 1, col - 1, XF, value);
  // A negative format from the store falls back to GetCellFormat for the same cell.
  if (XF < 0) XF = GetCellFormat(sheet, row, col);
  return value;
}

TCellValue TXlsFile::GetCellValue(std::int32_t row, std::int32_t col, std::int32_t& XF) {
  CheckOpen();
  return GetCellValue(activeSheet_, row, col, XF);
}

// index counts the row's stored cells, not its columns: index 2 is the second stored cell,
// whatever column it sits in.
TCellValue TXlsFile::GetCellValueIndexed(std::int32_t row, std::int32_t index, std::int32_t& XF) {
  CheckRowCol(row, 1);
  // XF starts at -1 so that an empty result reports no format.
  XF = -1;
  const TCellAndRowRecordList* cells = ActiveSheetObject().Cells.Cells(row - 1);
  // A missing row or an index outside 1 to Count gives an empty value with XF still -1.
  if (cells == nullptr || index < 1 || index > cells->Count()) return TCellValue::Empty();
  const TCell& cell = cells->Get_Item(index - 1);
  XF = cell.Get_XF();
  return cell.GetValue(this);
}

void TXlsFile::SetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, const TCellValue& value,
                            std::int32_t XF) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, col);
  // XF may be -1, one below the first format index.
  CheckRange(XF, -1, Get_FormatCount() - 1, u"XF");
  // Every write marks the workbook for recalculation, whatever the value.
  Set_NeedsRecalc(true);
  SheetAt(*workbook_, sheet).Cells.SetValueWithArrays(row - 1, col - 1, value, XF);
}

TRichString TXlsFile::GetStringFromCell(std::int32_t row, std::int32_t col, std::int32_t& XF, TUIColor& color) {
  const TCellValue value = GetCellValue(row, col, XF);
  // An empty cell gives an empty rich string; otherwise the cell format's number format renders
  // the value and may set color.
  if (value.IsEmpty()) return TRichString();
  return TVvNumberFormat::FormatValue(value, GetFormat(XF).Format, color, this);
}

void TXlsFile::CopyCell(TExcelFile* sourceWorkbook, std::int32_t sourceSheet, std::int32_t sourceRow,
                        std::int32_t sourceCol, std::int32_t destRow, std::int32_t destCol, std::int32_t copyMode) {
  CheckRowCol(destRow, destCol);
  // A null source copies within this workbook; a source of another class ends in NotSupported.
  TXlsFile* source = sourceWorkbook == nullptr ? this : dynamic_cast<TXlsFile*>(sourceWorkbook);
  if (source == nullptr) NotSupported(u"CopyCell");
  // The source's own checks validate the source coordinates against the source workbook.
  source->CheckOpen();
  source->CheckSheet(sourceSheet);
  source->CheckRowCol(sourceRow, sourceCol);
  Set_NeedsRecalc(true);
  ActiveSheetObject().Cells.CopyCell(SheetAt(*source->workbook_, sourceSheet).Cells, sourceRow - 1, sourceCol - 1,
                                     destRow - 1, destCol - 1, copyMode, nullptr);
}

std::int32_t TXlsFile::ColCountInRow(std::int32_t sheet, std::int32_t row) {
  CheckSheet(sheet);
  CheckRowCol(row, 1);
  const TCellAndRowRecordList* cells = SheetAt(*workbook_, sheet).Cells.Cells(row - 1);
  if (cells == nullptr || cells->Count() == 0) return 0;
  // The count is one past the last stored cell's 0-based column: if that cell is at column 4, the
  // result is 5.
  return cells->Get_Item(cells->Count() - 1).Get_Col() + 1;
}

std::int32_t TXlsFile::GetRowCount(std::int32_t sheet) {
  CheckOpen();
  CheckSheet(sheet);
  // Scans down from the store's row count and returns the last row that holds any cell, so
  // trailing rows without cells are not counted.
  for (std::int32_t row = SheetAt(*workbook_, sheet).Cells.Get_Count(); row > 0; --row)
    if (ColCountInRow(sheet, row) > 0) return row;
  return 0;
}

bool TXlsFile::IsEmptyRow(std::int32_t row) {
  CheckRowCol(row, 1);
  const TCellAndRowRecordList* cells = ActiveSheetObject().Cells.Cells(row - 1);
  // A row missing from the store counts as empty, the same as a row with no cells.
  return cells == nullptr || cells->Count() == 0;
}

}  // namespace vv
