/*
 * Stores a sheet's cells as a vector of row objects indexed by row number, each holding its TCell
 * entries in column order and an optional row record. Single-cell setters turn a value into an
 * inline RK entry or a record, while row properties go to a row record made on demand by AddRow.
 * Range edits check the grid limits first, then shift cells and column info, and FixRows finally
 * gives every row holding cells a row record. Saving runs CalcUsedRange, which also stores
 * per-16-row column bounds, before SaveRangeToStream writes DIMENSIONS and then blocks of 32 rows.
 * Copies between workbooks remap formats, styles and font colours through each side's TExcelFile.
 */
#include "Source/XlsAdapter/Model/CellList.h"

#include <algorithm>

#include "Source/Core/VereVadException.h"
#include "Source/Core/VvConsts.h"
#include "Source/Core/VvDateTime.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Model/ExcelFile.h"
#include "Source/XlsAdapter/Records/BlankRecord.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/DimensionsRecord.h"
#include "Source/XlsAdapter/Records/MultipleValueRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/CoreSheetInfo.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

// colInfo may be nil, and every use of colInfo_ checks for that.
TCellList::TCellList(ICellStoreGlobals* globals, TColInfoList* colInfo) : globals_(globals), colInfo_(colInfo) {}

// Rows go before the globals' shared strings they point into.
TCellList::~TCellList() { Clear(); }

// Without globals the 1900 date system is used.
bool TCellList::Get_Dates1904() const { return globals_ != nullptr && globals_->Get_Dates1904(); }

// Nil for negative rows and rows past the vector. A slot that exists may still have no row record,
// because padding rows are created empty.
TCellAndRowRecordList* TCellList::Cells(std::int32_t row) const {
  return row >= 0 && row < Get_Count() ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
}

// True only when the slot has a row record. Padding slots and rows loaded with cells but no record
// return false.
bool TCellList::HasRow(std::int32_t row) const {
  const TCellAndRowRecordList* r = Cells(row);
  return r != nullptr && r->RowRecord() != nullptr;
}

std::unique_ptr<TRowRecord> TCellList::CreateDefaultRow() const {
  return std::make_unique<TRowRecord>(DefRowHeightVisual());
}

// Does nothing when the row already has a record, so repeated calls are harmless.
void TCellList::AddRow(std::int32_t row) {
  if (!HasRow(row)) AddRowRecord(row, CreateDefaultRow());
}

// The size hint for a new row is the cell count of the row above, on the guess that neighbouring
// rows are alike. Row 0 and rows under a gap get 0.
std::int32_t TCellList::LastRowCapacity(std::int32_t row) const {
  const TCellAndRowRecordList* above = Cells(row - 1);
  return above != nullptr ? above->Count() : 0;
}

// Pads with empty slots up to row and then appends row itself, with a hint taken from the row
// above. Example: with 3 rows and row 5, slots 3 and 4 get hint 0, then slot 5 gets slot 4's count
// (0). An existing row is returned untouched.
TCellAndRowRecordList& TCellList::AppendRowsUpTo(std::int32_t row) {
  while (Get_Count() < row) rows_.push_back(std::make_unique<TCellAndRowRecordList>(0));
  if (Get_Count() == row) rows_.push_back(std::make_unique<TCellAndRowRecordList>(LastRowCapacity(row)));
  return *rows_[static_cast<std::size_t>(row)];
}

// An existing record is kept, and the passed one is destroyed when the unique_ptr goes out of
// scope.
void TCellList::AddRowRecord(std::int32_t row, std::unique_ptr<TRowRecord> record) {
  TCellAndRowRecordList& r = AppendRowsUpTo(row);
  if (r.RowRecord() == nullptr) r.SetRowRecord(std::move(record));
}

// Both limits are inclusive. Message 37 reports a bad row and 38 a bad column, each with the
// offending value.
void TCellList::CheckRowCol(std::int32_t row, std::int32_t col) {
  if (row < 0 || row > TVvConsts::Get_Max_Rows()) XlsMessages::ThrowException(37, row);
  if (col < 0 || col > TVvConsts::Get_Max_Columns()) XlsMessages::ThrowException(38, col);
}

// A formatted row's XF wins over the column's XF, and 0 is used when neither applies.
std::int32_t TCellList::DefaultXF(const TCellAndRowRecordList& row, std::int32_t col) const {
  const TRowRecord* record = row.RowRecord();
  if (record != nullptr && record->IsFormatted()) return record->Get_XF();
  return colInfo_ != nullptr ? colInfo_->GetXF(col) : 0;
}

// Trims the previously filled row once writes move to another row. Repeated writes to the same row
// skip the trim.
void TCellList::TrimFilledRow(std::int32_t row) {
  if (row == lastFilledRow_) return;
  if (TCellAndRowRecordList* last = Cells(lastFilledRow_)) last->TrimToSize();
  lastFilledRow_ = row;
}

// Rejects formulas before SetValue can run AddRow, so a failed formula leaves no new row record
// behind.
void TCellList::SetValueWithArrays(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t xf) {
  if (value.IsFormula()) throw EVereVadNotSupportedException(u"Formulas");
  SetValue(row, col, value, xf);
}

// The row record is created before the value is examined, so even a removed cell leaves its row
// record. defaultXF is read before the lookup and decides whether an empty value needs an entry.
void TCellList::SetValue(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t xf) {
  CheckRowCol(row, col);
  AddRow(row);
  TCellAndRowRecordList& cells = *rows_[static_cast<std::size_t>(row)];
  const std::int32_t defaultXF = DefaultXF(cells, col);
  std::int32_t index;
  const bool exists = cells.Find(col, index);
  // An explicit xf (>= 0) wins, then the existing cell's XF, then the default. Example: xf -1, no
  // cell, unformatted row, column XF 15 gives 15.
  const std::int32_t chosen = xf >= 0 ? xf : (exists ? cells.Get_Item(index).Get_XF() : defaultXF);
  std::uint32_t rk;
  TCell cell;
  if (InlineNumber(value, rk)) {
    cell = TCell::FromRK(col, chosen, rk);  // no record made only to be folded in
  } else {
    TBaseRowColRecord* record = CreateCellRecord(row, col, chosen, defaultXF, value);
    // A nil record means an empty value whose format equals the default, so the cell is dropped
    // instead of stored as a blank.
    if (record == nullptr) {
      if (exists) cells.RemoveAt(index);
      return;
    }
    cell = TCell(col, chosen, record);
  }
  if (exists) cells.Set_Item(index, cell);
  else cells.Insert(index, cell);
  TrimFilledRow(row);
}

// Dates become OLE serial numbers in the workbook's date system. A false result means the number
// has no RK form and needs a record.
bool TCellList::InlineNumber(const TCellValue& value, std::uint32_t& rk) const {
  if (value.IsNumber()) return TRKRecord::EncodeRK(rk, value.AsNumber());
  if (value.IsDateTime()) return TRKRecord::EncodeRK(rk, TVvDateTime::ToOADate(Get_Dates1904(), value.AsDateTime()));
  return false;
}

// row and col are unused. An empty string is stored only when the globals allow it; otherwise it
// falls through like Empty.
TBaseRowColRecord* TCellList::CreateCellRecord(std::int32_t /*row*/, std::int32_t /*col*/, std::int32_t xf,
                                               std::int32_t defaultXF, const TCellValue& value) {
  auto number = [](double d) -> TBaseRowColRecord* {
    if (TRKRecord::IsRK(d)) return new TRKRecord(d);
    return new TNumberRecord(d);
  };
  switch (value.Kind()) {
    case TCellValueKind::Number:
      return number(value.AsNumber());
    case TCellValueKind::DateTime:
      return number(TVvDateTime::ToOADate(Get_Dates1904(), value.AsDateTime()));
    case TCellValueKind::StringValue:
      if (!value.AsString().Value().empty() || globals_->Get_AllowEnteringEmptyStrings())
        return globals_->Get_SST().AddString(value.AsString(), globals_->Get_Workbook());
      break;
    case TCellValueKind::Boolean:
      return new TBoolErrRecord(value.AsBoolean());
    case TCellValueKind::Error:
      return TBoolErrRecord::FromError(value.AsError());
    case TCellValueKind::Formula:
      // Formula records come with a formula engine.
      throw EVereVadNotSupportedException(u"Formulas");
    case TCellValueKind::Empty:
      break;
  }
  // Empty values need an entry only to carry a non-default format, and that entry is the shared
  // blank record. Example: empty string, not allowed, xf 0 with default 0 gives nil.
  return xf == defaultXF ? nullptr : TBlankRecord::Instance();
}

// Checks the position even though it only reads. A missing cell yields xf -1 and an empty value,
// so callers can tell "no entry" from XF 0.
void TCellList::GetValue(std::int32_t row, std::int32_t col, std::int32_t& xf, TCellValue& value) const {
  CheckRowCol(row, col);
  xf = -1;
  value = TCellValue::Empty();
  const TCellAndRowRecordList* cells = Cells(row);
  std::int32_t index;
  if (cells == nullptr || !cells->Find(col, index)) return;
  const TCell& cell = cells->Get_Item(index);
  xf = cell.Get_XF();
  value = cell.GetValue(globals_->Get_Workbook());
}

// Unlike GetValue there is no range check. Out-of-range or missing cells give the null entry.
TCell TCellList::GetCell(std::int32_t row, std::int32_t col) const {
  const TCellAndRowRecordList* cells = Cells(row);
  std::int32_t index;
  if (cells == nullptr || !cells->Find(col, index)) return TCell();
  return cells->Get_Item(index);
}

// Removes only the entry, and the row record stays.
void TCellList::ClearCell(std::int32_t row, std::int32_t col) {
  TCellAndRowRecordList* cells = Cells(row);
  std::int32_t index;
  if (cells != nullptr && cells->Find(col, index)) cells->RemoveAt(index);
}

// An existing cell keeps its value and only its XF changes. Otherwise a blank goes through
// SetValue, which stores nothing when xf equals the row or column default.
void TCellList::SetFormat(std::int32_t row, std::int32_t col, std::int32_t xf) {
  CheckRowCol(row, col);
  TCellAndRowRecordList* cells = Cells(row);
  std::int32_t index;
  if (cells != nullptr && cells->Find(col, index)) cells->SetXF(index, xf);
  else SetValue(row, col, TCellValue::Empty(), xf);
}

std::int32_t TCellList::GetXFFormat(std::int32_t row, std::int32_t col) const {
  CheckRowCol(row, col);
  const TCellAndRowRecordList* cells = Cells(row);
  std::int32_t index;
  return cells != nullptr && cells->Find(col, index) ? cells->Get_Item(index).Get_XF() : -1;
}

// Used while loading: rows are padded as needed and the cell is added without a column lookup or a
// row record. Rows get their records later through FixRows or DeleteEmptyRowRecords.
void TCellList::AddRecord(const TCell& cell, std::int32_t row) {
  if (row < 0 || row > TVvConsts::Get_Max_Rows()) XlsMessages::ThrowException(37, row);
  while (Get_Count() <= row) rows_.push_back(std::make_unique<TCellAndRowRecordList>(LastRowCapacity(Get_Count())));
  rows_[static_cast<std::size_t>(row)]->Add(cell);
  TrimFilledRow(row);
}

// The row is checked with column 0, so each item's column is checked separately. RK runs give
// inline numbers and other runs give blanks.
void TCellList::AddMultipleCells(TMultipleValueRecord& run, std::int32_t row) {
  CheckRowCol(row, 0);
  TMultipleValueItem item;
  while (run.ExtractOneRecord(item)) {
    if (item.Col > TVvConsts::Get_Max_Columns()) XlsMessages::ThrowException(38, item.Col);
    AddRecord(run.HoldsRK() ? TCell::FromRK(item.Col, item.XF, item.RK) : TCell::CreateBlank(item.Col, item.XF), row);
  }
}

// -1 means the row has no record. A hidden row reads as 0 only when hiddenIsZero is set.
std::int32_t TCellList::RowHeight(std::int32_t row, bool hiddenIsZero) const {
  if (!HasRow(row)) return -1;
  const TRowRecord* r = Cells(row)->RowRecord();
  return hiddenIsZero && r->IsHidden() ? 0 : r->Height();
}

// An explicit height always marks the row as manually sized.
void TCellList::SetRowHeight(std::int32_t row, std::int32_t height) {
  AddRow(row);
  TRowRecord* r = Cells(row)->RowRecord();
  r->Set_Height(height);
  r->ManualHeight();
}

std::int32_t TCellList::RowOptions(std::int32_t row) const {
  return HasRow(row) ? Cells(row)->RowRecord()->GetOptions() : 0;
}

void TCellList::SetRowOptions(std::int32_t row, std::int32_t options) {
  AddRow(row);
  Cells(row)->RowRecord()->SetOptions(options);
}

// A missing row already counts as auto height (see IsAutoRowHeight), so asking for auto adds no
// record. Asking for manual creates one.
void TCellList::AutoRowHeight(std::int32_t row, bool automatic) {
  if (automatic && !HasRow(row)) return;
  AddRow(row);
  TRowRecord* r = Cells(row)->RowRecord();
  if (automatic) r->AutoHeight();
  else r->ManualHeight();
}

bool TCellList::IsAutoRowHeight(std::int32_t row) const {
  return !HasRow(row) || Cells(row)->RowRecord()->IsAutoHeight();
}

// Gives the deepest outline level over all row records, or 0 when there are none.
std::int32_t TCellList::CalcRowGuts() const {
  std::int32_t level = 0;
  for (const auto& cells : rows_)
    if (cells->RowRecord() != nullptr) level = std::max(level, cells->RowRecord()->GetRowOutlineLevel());
  return level;
}

void TCellList::CollapseRows(std::int32_t row, std::int32_t level, std::int32_t mode, bool changeCollapsed) {
  AddRow(row);
  Cells(row)->RowRecord()->Collapse(level, mode, changeCollapsed);
}

// Rows without a record are ignored. A merged-cell mark sets only FlagHasMergedCell and leaves the
// autofit flag as it was, and the five parameters are stored in both cases.
void TCellList::MarkRowForAutofit(std::int32_t row, bool mark, bool merged, const std::int32_t (&params)[5]) {
  if (!HasRow(row)) return;
  TRowRecord* r = Cells(row)->RowRecord();
  if (merged) r->SetFlag(TRowRecord::FlagHasMergedCell, true);
  else r->SetFlag(TRowRecord::FlagMarkForAutofit, mark);
  std::copy(std::begin(params), std::end(params), r->AutofitParams);
}

bool TCellList::IsRowMarkedForAutofit(std::int32_t row) const {
  return HasRow(row) && Cells(row)->RowRecord()->GetFlag(TRowRecord::FlagMarkForAutofit);
}

// Level 0 only lowers existing records, so the end is clamped to the row count and missing rows
// are skipped. Other levels create rows. Without replace the higher level wins: existing 2 with
// level 1 stays 2.
void TCellList::KeepRowsTogeher(std::int32_t firstRow, std::int32_t endRow, std::int32_t level, bool replace) {
  if (level == 0) endRow = std::min(endRow, Get_Count());
  for (std::int32_t r = std::max(firstRow, 0); r < endRow; ++r) {
    if (!HasRow(r)) {
      if (level == 0) continue;
      AddRow(r);
    }
    TRowRecord* record = Cells(r)->RowRecord();
    record->KeepTogetherLevel = replace ? level : std::max(record->KeepTogetherLevel, level);
  }
}

std::int32_t TCellList::GetKeepRowsTogeher(std::int32_t row) const {
  return HasRow(row) ? Cells(row)->RowRecord()->KeepTogetherLevel : 0;
}

bool TCellList::HasKeepRowsTogether() const {
  for (std::int32_t r = 0; r < Get_Count(); ++r)
    if (GetKeepRowsTogeher(r) != 0) return true;
  return false;
}

// Runs before whole rows at row..row+count-1 are erased. The row above keeps its keep-together
// level only if every removed row shares it. Example: row 9 at level 2, with row 11 at level 0,
// clears row 9. At row 0, row -1 reads as level 0, so nothing happens.
void TCellList::BreakPages(std::int32_t row, std::int32_t count) {
  const std::int32_t level = GetKeepRowsTogeher(row - 1);
  if (level <= 0) return;
  for (std::int32_t r = row; r < row + count; ++r) {
    if (!HasRow(r) || GetKeepRowsTogeher(r) != level) {
      Cells(row - 1)->RowRecord()->KeepTogetherLevel = 0;
      return;
    }
  }
}

// Keeps every row that holds cells supplied with a row record. CalcUsedRange and the row-record
// pass of saving skip rows without one, so their cells would drop out of the used range.
void TCellList::FixRows(std::int32_t fromRow) {
  for (std::int32_t r = std::max(fromRow, 0); r < Get_Count(); ++r) {
    TCellAndRowRecordList& cells = *rows_[static_cast<std::size_t>(r)];
    if (cells.Count() > 0 && cells.RowRecord() == nullptr) cells.SetRowRecord(CreateDefaultRow());
  }
}

// Walks from the bottom so trailing slots can be popped as they empty. Example: rows 3 and 4 empty
// and unmodified are both popped, then row 2 with cells keeps or gains a record, and an empty row
// 1 loses its record but keeps its slot. Bit 2 of options marks rows hidden by default.
void TCellList::DeleteEmptyRowRecords(std::int32_t defaultHeight, std::int32_t options) {
  const bool hiddenByDefault = (options & 2) != 0;
  for (std::int32_t r = Get_Count() - 1; r >= 0; --r) {
    TCellAndRowRecordList& cells = *rows_[static_cast<std::size_t>(r)];
    if (cells.Count() > 0) {
      if (cells.RowRecord() == nullptr) cells.SetRowRecord(CreateDefaultRow());
      continue;
    }
    const TRowRecord* record = cells.RowRecord();
    if (record != nullptr && record->IsModified(defaultHeight, hiddenByDefault)) continue;
    cells.SetRowRecord(nullptr);
    if (r == Get_Count() - 1) rows_.pop_back();
  }
}

// Top becomes the first row with a record. Only rows with records count toward the column bounds.
TXlsCellRange TCellList::CalcUsedRange() {
  TXlsCellRange range(Get_Count(), 0, Get_Count() - 1, 0);
  for (std::int32_t r = 0; r < Get_Count(); ++r)
    if (HasRow(r)) {
      range.Top = r;
      break;
    }
  std::int32_t firstCol = -1, lastColPlusOne = 0;
  std::int32_t group = -1;
  TCellAndRowRecordList* leading = nullptr;
  bool groupHasCells = false;
  for (std::int32_t r = range.Top; r < Get_Count(); ++r) {
    if (!HasRow(r)) continue;
    TCellAndRowRecordList& cells = *rows_[static_cast<std::size_t>(r)];
    // In each 16-row group, the first row with a record stores the min and one-past-max column of
    // all cells in the group's recorded rows. Example: cells in columns 3-7 and 1-4 store 1 and 8,
    // and a group without cells stores 0 and 0.
    if (r / 16 != group) {
      group = r / 16;
      leading = &cells;
      leading->Set_rMinCol(0);
      leading->Set_rMaxCol(0);
      groupHasCells = false;
    }
    if (cells.Count() == 0) continue;
    const std::int32_t c0 = cells.Get_Item(0).Get_Col();
    const std::int32_t c1 = cells.Get_Item(cells.Count() - 1).Get_Col() + 1;
    firstCol = firstCol < 0 ? c0 : std::min(firstCol, c0);
    lastColPlusOne = std::max(lastColPlusOne, c1);
    if (!groupHasCells) {
      leading->Set_rMinCol(c0);
      leading->Set_rMaxCol(c1);
      groupHasCells = true;
    } else {
      leading->Set_rMinCol(std::min(leading->Get_rMinCol(), c0));
      leading->Set_rMaxCol(std::max(leading->Get_rMaxCol(), c1));
    }
  }
  // Formatted columns widen the range even when they hold no cells.
  if (colInfo_ != nullptr) {
    const std::int32_t minCol = colInfo_->MinFormattedCol();
    if (minCol >= 0 && (firstCol < 0 || minCol < firstCol)) firstCol = minCol;
    const std::int32_t maxCol = colInfo_->MaxFormattedCol();
    if (maxCol >= 0) lastColPlusOne = std::max(lastColPlusOne, maxCol + 1);
  }
  range.Left = std::max(firstCol, 0);
  // Right converts the one-past value back and is 0 when nothing was found.
  range.Right = lastColPlusOne > 0 ? lastColPlusOne - 1 : 0;
  return range;
}

// Counts every row, with or without a record, and gives one past the highest column used.
std::int32_t TCellList::Get_ColCount() const {
  std::int32_t result = 0;
  for (const auto& cells : rows_)
    if (cells->Count() > 0) result = std::max(result, cells->Get_Item(cells->Count() - 1).Get_Col() + 1);
  return result;
}

// CalcUsedRange runs even when a range is given, because SaveRangeToStream reads the group bounds
// it stores on the leading rows.
void TCellList::SaveToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange* range) {
  const TXlsCellRange used = CalcUsedRange();
  SaveRangeToStream(writer, saveData, range != nullptr ? *range : used);
}

void TCellList::WriteDimensions(IDataStream& writer, const TXlsCellRange& range) const {
  TDimensionsRecord::Save(writer, range.Top, range.Bottom, range.Left, range.Right);
}

// For each block of 32 rows, the block's row records are written first and then the cells of every
// row in the block, including rows without a record. The leading row of each 16-row group is
// chosen exactly as in CalcUsedRange, so its stored bounds match.
void TCellList::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range) const {
  WriteDimensions(writer, range);
  const std::int32_t lastRow = std::min(range.Bottom, Get_Count() - 1);
  const TCellAndRowRecordList* leading = nullptr;
  std::int32_t group = -1;
  for (std::int32_t start = std::max(range.Top, 0); start <= lastRow; start += 32) {
    const std::int32_t end = std::min(start + 31, lastRow);
    for (std::int32_t r = start; r <= end; ++r) {
      if (!HasRow(r)) continue;
      const TCellAndRowRecordList& cells = *rows_[static_cast<std::size_t>(r)];
      if (r / 16 != group) {
        group = r / 16;
        leading = &cells;
      }
      cells.RowRecord()->SaveRangeToStream(writer, saveData, range.Left, range.Right, r,
                                           leading->Get_rMinCol(), leading->Get_rMaxCol());
    }
    for (std::int32_t r = start; r <= end; ++r) rows_[static_cast<std::size_t>(r)]->SaveRangeToStream(writer, saveData, range, r);
  }
}

// Covers every row whatever the used range: DIMENSIONS plus each row record and each row's cells.
std::int64_t TCellList::TotalSizeAll() const {
  std::int64_t total = Get_DimensionsSize();
  for (const auto& cells : rows_) {
    if (cells->RowRecord() != nullptr) total += cells->RowRecord()->TotalSize();
    total += cells->Get_TotalSize();
  }
  return total;
}

// Rows outside the range and past the vector add nothing.
std::int64_t TCellList::TotalRangeSize(const TXlsCellRange& range) const {
  std::int64_t total = Get_DimensionsSize();
  const std::int32_t lastRow = std::min(range.Bottom, Get_Count() - 1);
  for (std::int32_t r = std::max(range.Top, 0); r <= lastRow; ++r)
    total += rows_[static_cast<std::size_t>(r)]->TotalRangeSize(range);
  return total;
}

// Ranges running past the grid also count as spanning it.
bool TCellList::SpansAllCols(const TXlsCellRange& range) {
  return range.Left <= 0 && range.Right >= TVvConsts::Get_Max_Columns();
}

bool TCellList::SpansAllRows(const TXlsCellRange& range) {
  return range.Top <= 0 && range.Bottom >= TVvConsts::Get_Max_Rows();
}

// Mode 2 copies nothing. Mode 5 gives a blank with the source XF. Modes 1 and 3 copy only records
// that allow copying with only formulas, so never RK or null entries. Every other mode clones the
// whole entry. The copy is placed in column col.
bool TCellList::CopyEntry(const TCell& cell, std::int32_t copyMode, std::int32_t col, TCoreSheetInfo* sheetInfo,
                          TCell& copy) {
  switch (copyMode) {
    case 2:
      return false;
    case 5:
      copy = TCell::CreateBlank(col, cell.Get_XF());
      return true;
    case 1:
    case 3:
      if (cell.IsRK() || cell.Get_AsCell() == nullptr || !cell.Get_AsCell()->Get_AllowCopyOnOnlyFormula())
        return false;
      break;
    default:
      break;
  }
  copy = cell.Clone(sheetInfo).ChangeCol(col);
  return true;
}

// The limit counts padding too. Example: with 10 rows, index 12 needs 13 rows, so slots 10 and 11
// are padded before the insert pushes later rows down.
void TCellList::InsertRowObject(std::int32_t index, std::unique_ptr<TCellAndRowRecordList> row) {
  const std::int64_t count = static_cast<std::int64_t>(std::max(Get_Count(), index)) + 1;
  if (count > TVvConsts::Get_MaxRowCount()) XlsMessages::ThrowException(49, count, TVvConsts::Get_MaxRowCount());
  while (Get_Count() < index) rows_.push_back(std::make_unique<TCellAndRowRecordList>(0));
  rows_.insert(rows_.begin() + index, std::move(row));
}

// Drops trailing slots with no data.
void TCellList::RemoveTrailingEmptyRows() {
  while (!rows_.empty() && !rows_.back()->HasData()) rows_.pop_back();
}

// Also used by DeleteRange with negative counts, which shift left. Rows are never moved here.
// Example: a range over columns 2-4 with colCount 2 gives a delta of 6.
void TCellList::ArrangeInsertRange(const TXlsCellRange& range, std::int32_t /*rowCount*/, std::int32_t colCount,
                                   const TCoreSheetInfo* sheetInfo) {
  if (colCount == 0 || !IsEditedSheet(sheetInfo)) return;
  const std::int32_t delta = range.ColCount() * colCount;
  const std::int32_t first = std::max(range.Top, 0);
  const std::int32_t last = std::min(Get_Count() - 1, range.Bottom);
  // Every row is checked before any moves, so a shift past the grid changes nothing.
  std::int32_t lastCol = -1;
  for (std::int32_t r = first; r <= last; ++r) {
    const TCellAndRowRecordList& row = *rows_[static_cast<std::size_t>(r)];
    if (row.Count() > 0) lastCol = std::max(lastCol, row.Get_Item(row.Count() - 1).Get_Col());
  }
  // Only rows whose last cell lies at or right of Left would move, so only they can overflow.
  // Message 50 carries the 1-based column needed and the column count.
  if (delta > 0 && lastCol >= range.Left && lastCol + delta > TVvConsts::Get_Max_Columns())
    XlsMessages::ThrowException(50, lastCol + delta + 1, TVvConsts::Get_Max_Columns() + 1);
  for (std::int32_t r = first; r <= last; ++r) rows_[static_cast<std::size_t>(r)]->ShiftCols(range.Left, delta);
  // Column widths and formats follow only when the range covers every row.
  if (colInfo_ != nullptr && SpansAllRows(range)) colInfo_->ArrangeInsertCols(range, colCount, sheetInfo);
}

void TCellList::ArrangeMoveRange(const TXlsCellRange& range, std::int32_t /*newRow*/, std::int32_t newCol,
                                 const TCoreSheetInfo* sheetInfo) {
  // Only column info moves here; the cells were moved by the caller.
  if (colInfo_ != nullptr && SpansAllRows(range)) colInfo_->ArrangeMoveCols(range, newCol, sheetInfo);
}

void TCellList::InsertAndCopyRange(const TXlsCellRange& source, std::int32_t insertMode, std::int32_t destRow,
                                   std::int32_t destCol, std::int32_t rowCopies, std::int32_t colCopies,
                                   std::int32_t copyMode, TCoreSheetInfo* sheetInfo) {
  // Copies are placed by column without a later shift, so their columns are checked first.
  const std::int64_t width = std::int64_t{source.ColCount()} * std::max(colCopies, 1);
  const std::int64_t lastCol = destCol + width - 1;
  if (destCol < 0 || lastCol > TVvConsts::Get_Max_Columns())
    XlsMessages::ThrowException(50, destCol < 0 ? destCol + 1 : lastCol + 1, TVvConsts::Get_Max_Columns() + 1);
  // So are their rows, and with inserted rows the rows they push down, before any row moves.
  const std::int64_t height = std::int64_t{source.RowCount()} * std::max(rowCopies, 1);
  // Row copies are inserted and push rows down, so the count grows from the larger of the row
  // count and destRow. Column-only copies overwrite rows from destRow. Example: 100 rows, destRow
  // 10, 3 source rows, 2 copies gives 106.
  const std::int64_t rowsNeeded = (rowCopies > 0 ? std::max(Get_Count(), destRow) : destRow) + height;
  if (rowsNeeded > TVvConsts::Get_MaxRowCount())
    XlsMessages::ThrowException(49, rowsNeeded, TVvConsts::Get_MaxRowCount());
  // The destination is opened before any copy is placed, and row copies come before column copies.
  ArrangeInsertRange(source.OffsetForIns(destRow, destCol, insertMode), rowCopies, colCopies, sheetInfo);
  if (rowCopies > 0) InsertRowCopies(source, destRow, destCol, rowCopies, copyMode, sheetInfo);
  if (colCopies > 0) {
    InsertColCopies(source, destRow, destCol, colCopies, copyMode, sheetInfo);
    // Each new column's info is copied from its source column, which SourceColShift relocates
    // after the shift.
    if (colInfo_ != nullptr && copyMode != 2 && SpansAllRows(source)) {
      const std::int32_t shift = source.ColCount() * colCopies;
      std::int32_t col = destCol;
      for (std::int32_t k = 0; k < colCopies; ++k)
        for (std::int32_t c = source.Left; c <= source.Right; ++c, ++col) {
          const std::int32_t from = c + SourceColShift(c, destCol, shift);
          colInfo_->CopyColumns(from, from, col, 1);
        }
    }
  }
  // Copied or shifted cells may sit in rows without records.
  FixRows(destRow);
}

// Each copied row becomes a new row object inserted at d, pushing later rows down, so d advances
// by one per source row.
void TCellList::InsertRowCopies(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol,
                                std::int32_t copies, std::int32_t copyMode, TCoreSheetInfo* sheetInfo) {
  const bool wholeWidth = SpansAllCols(source);
  const std::int32_t colShift = destCol - source.Left;
  std::int32_t d = destRow;
  for (std::int32_t k = 0; k < copies; ++k) {
    for (std::int32_t r = source.Top; r <= source.Bottom; ++r) {
      // Source rows at or below the destination have moved down by the rows inserted so far,
      // also when the destination lies inside the source.
      const std::int32_t o = r >= destRow ? d - destRow : 0;
      // Once both the source row and the destination lie past the end, the rest of this copy is
      // only counted. Example: source 5-7 with r 6 past the end adds 2 to d.
      if (r + o >= Get_Count() && d >= Get_Count()) {
        d += source.Bottom - r + 1;
        break;
      }
      auto row = std::make_unique<TCellAndRowRecordList>(CopiedRow(r + o));
      const TCellAndRowRecordList* from = Cells(r + o);
      if (from != nullptr && copyMode != 2) {
        // Row records are copied only for full-width copies.
        if (wholeWidth) row->SetRowRecord(from->CloneRowRecord(sheetInfo));
        for (std::int32_t i = 0; i < from->Count(); ++i) {
          const TCell& cell = from->Get_Item(i);
          TCell copy;
          if (source.HasCol(cell.Get_Col()) && CopyEntry(cell, copyMode, cell.Get_Col() + colShift, sheetInfo, copy))
            row->Add(copy);
        }
      }
      // Empty rows past the end are counted in d but never stored.
      if (row->HasData() || d < Get_Count()) InsertRowObject(d, std::move(row));
      ++d;
    }
  }
  // For partial-width copies whole rows were inserted, so the untouched columns below are moved
  // back up and trailing empty slots dropped.
  if (!wholeWidth) {
    FixInsertedRowOffsets(destRow, destCol, destCol + source.ColCount() - 1, source.RowCount() * copies);
    RemoveTrailingEmptyRows();
  }
}

// For each row below the inserted block, its record and its cells outside firstCol..lastCol move
// up by count, restoring the columns the insert should not have shifted. AddIfFree keeps a copied
// cell already there.
void TCellList::FixInsertedRowOffsets(std::int32_t row, std::int32_t firstCol, std::int32_t lastCol,
                                      std::int32_t count) {
  for (std::int32_t r = row + count; r < Get_Count(); ++r) {
    TCellAndRowRecordList& from = *rows_[static_cast<std::size_t>(r)];
    TCellAndRowRecordList& to = *rows_[static_cast<std::size_t>(r - count)];
    to.SetRowRecord(from.TakeRowRecord());
    for (const TCell& cell : from.TakeCols(0, firstCol - 1)) to.AddIfFree(cell);
    for (const TCell& cell : from.TakeCols(lastCol + 1, TVvConsts::Get_Max_Columns())) to.AddIfFree(cell);
  }
}

// Destination columns run on through all copies. Example: source columns 2-3 with destCol 5 and 2
// copies fill 5, 6, 7 and 8 from 2, 3, 2 and 3. Cells go to destRow plus the offset from
// source.Top.
void TCellList::InsertColCopies(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol,
                                std::int32_t copies, std::int32_t copyMode, TCoreSheetInfo* sheetInfo) {
  if (copyMode == 2) return;
  std::int32_t col = destCol;
  for (std::int32_t k = 0; k < copies; ++k) {
    for (std::int32_t c = source.Left; c <= source.Right; ++c, ++col) {
      const std::int32_t c0 = SourceColShift(c, destCol, source.ColCount() * copies);
      const std::int32_t last = std::min(Get_Count(), source.Bottom + 1) - 1;
      for (std::int32_t r = std::max(source.Top, 0); r <= last; ++r) {
        const TCellAndRowRecordList* from = Cells(r);
        std::int32_t index;
        TCell copy;
        if (from == nullptr || !from->Find(c + c0, index) ||
            !CopyEntry(from->Get_Item(index), copyMode, col, sheetInfo, copy))
          continue;
        AppendRowsUpTo(destRow + r - source.Top).Add(copy);
      }
    }
  }
}

// Full-width deletes erase row objects, after BreakPages adjusts keep-together. Partial ones clear
// the range's columns in the deleted rows and later pull the cells below up.
void TCellList::DeleteRange(const TXlsCellRange& range, std::int32_t rowCount, std::int32_t colCount,
                            TCoreSheetInfo* sheetInfo) {
  if (rowCount > 0) {
    const std::int32_t rows = range.RowCount() * rowCount;
    const std::int32_t end = std::min(range.Top + rows, Get_Count());
    if (SpansAllCols(range)) {
      BreakPages(range.Top, rowCount);
      if (range.Top < end) rows_.erase(rows_.begin() + range.Top, rows_.begin() + end);
    } else {
      for (std::int32_t r = end - 1; r >= range.Top; --r) Cells(r)->RemoveCols(range.Left, range.Right);
    }
  }
  if (colCount > 0) {
    // Every column the shift below closes over is removed, not only the range's own.
    const std::int32_t lastCol = range.Left + range.ColCount() * colCount - 1;
    const std::int32_t last = std::min(range.Bottom, Get_Count() - 1);
    // Example: columns 2-4 with colCount 1 clears 2-4, and the later shift moves the cells at
    // column 5 and beyond left by 3.
    for (std::int32_t r = std::max(range.Top, 0); r <= last; ++r) Cells(r)->RemoveCols(range.Left, lastCol);
  }
  // Negative counts make the shared insert logic shift left and shrink column info.
  ArrangeInsertRange(range, -rowCount, -colCount, sheetInfo);
  if (rowCount > 0) {
    if (!SpansAllCols(range)) FixDeletedRowOffsets(range.Top, range.Left, range.Right, range.RowCount() * rowCount);
    FixRows(range.Top);
  }
}

// Rows are visited top-down, so each target has already given up its own cells in these columns
// before receiving others.
void TCellList::FixDeletedRowOffsets(std::int32_t row, std::int32_t firstCol, std::int32_t lastCol,
                                     std::int32_t count) {
  for (std::int32_t r = row + count; r < Get_Count(); ++r) {
    TCellAndRowRecordList& to = *rows_[static_cast<std::size_t>(r - count)];
    for (const TCell& cell : rows_[static_cast<std::size_t>(r)]->TakeCols(firstCol, lastCol)) to.AddIfFree(cell);
  }
}

// The bounds are computed in 64 bits so large offsets cannot wrap before the check. Message 37 or
// 38 reports the first bad row or column.
void TCellList::MoveRange(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol,
                          TCoreSheetInfo* sheetInfo, bool updateAll) {
  const std::int64_t lastRow = static_cast<std::int64_t>(newRow) + range.RowCount() - 1;
  const std::int64_t lastCol = static_cast<std::int64_t>(newCol) + range.ColCount() - 1;
  if (newRow < 0 || lastRow > TVvConsts::Get_Max_Rows()) XlsMessages::ThrowException(37, newRow < 0 ? newRow : lastRow);
  if (newCol < 0 || lastCol > TVvConsts::Get_Max_Columns())
    XlsMessages::ThrowException(38, newCol < 0 ? newCol : lastCol);
  // Only a full-width move to column 0 carries row objects and their records, while any other move
  // carries cells only.
  if (SpansAllCols(range) && newCol == 0) MoveWholeRows(range, newRow);
  else MoveCells(range, newRow, newCol);
  if (updateAll) ArrangeMoveRange(range, newRow, newCol, sheetInfo);
  FixRows(newRow);
}

// Rows moving down are taken bottom-up and rows moving up top-down, so no source is overwritten
// before it moves. A vacated slot gets a fresh empty row, and rows staying past the end are
// skipped.
void TCellList::MoveWholeRows(const TXlsCellRange& range, std::int32_t newRow) {
  const std::int32_t delta = newRow - range.Top;
  const bool down = delta > 0;
  for (std::int32_t i = 0; i < range.RowCount(); ++i) {
    const std::int32_t r = down ? range.Bottom - i : range.Top + i;
    const std::int32_t t = r + delta;
    const bool has = r < Get_Count();
    if (!has && t >= Get_Count()) continue;
    std::unique_ptr<TCellAndRowRecordList> moved =
        has ? std::move(rows_[static_cast<std::size_t>(r)]) : std::make_unique<TCellAndRowRecordList>(0);
    if (has) rows_[static_cast<std::size_t>(r)] = std::make_unique<TCellAndRowRecordList>(0);
    if (t >= Get_Count()) {
      while (Get_Count() < t) rows_.push_back(std::make_unique<TCellAndRowRecordList>(0));
      rows_.push_back(std::move(moved));
    } else {
      rows_[static_cast<std::size_t>(t)] = std::move(moved);  // what was there is released
    }
  }
}

// Visits rows in the same order as MoveWholeRows. In each target row, cells in the destination
// columns are dropped unless they lie inside the source range, since those are moved by the range
// itself.
void TCellList::MoveCells(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol) {
  const std::int32_t delta = newRow - range.Top;
  const std::int32_t colDelta = newCol - range.Left;
  const bool down = delta > 0;
  for (std::int32_t i = 0; i < range.RowCount(); ++i) {
    const std::int32_t r = down ? range.Bottom - i : range.Top + i;
    const std::int32_t t = r + delta;
    if (r >= Get_Count() && t >= Get_Count()) continue;
    if (t >= Get_Count()) AppendRowsUpTo(t);
    TCellAndRowRecordList& target = *rows_[static_cast<std::size_t>(t)];
    for (std::int32_t k = target.Count() - 1; k >= 0; --k) {
      const std::int32_t c = target.Get_Item(k).Get_Col();
      if (c >= newCol && c <= newCol + range.ColCount() - 1 && !range.Contains(t, c)) target.RemoveAt(k);
    }
    if (r >= Get_Count()) continue;
    for (const TCell& cell : rows_[static_cast<std::size_t>(r)]->TakeCols(range.Left, range.Right))
      target.Add(cell.IncCol(colDelta));
  }
}

// Walks bottom-up and right-to-left so that removing or replacing entry i never shifts entries
// still to be visited.
template <class Edit>
void TCellList::ForEachCellIn(const TXlsCellRange& range, Edit edit) {
  for (std::int32_t r = std::min(range.Bottom, Get_Count() - 1); r >= std::max(range.Top, 0); --r) {
    TCellAndRowRecordList& row = *rows_[static_cast<std::size_t>(r)];
    for (std::int32_t i = row.Count() - 1; i >= 0; --i)
      if (range.HasCol(row.Get_Item(i).Get_Col())) edit(row, i);
  }
}

// Appends the source rows after the existing ones instead of replacing them. Copying a list onto
// itself throws message 0.
void TCellList::CopyFrom(const TCellList& source, TCoreSheetInfo* sheetInfo) {
  if (&source == this) XlsMessages::ThrowException(0);
  rows_.reserve(rows_.size() + source.rows_.size());
  for (const auto& from : source.rows_) {
    auto row = std::make_unique<TCellAndRowRecordList>(from->Count());
    row->CopyFrom(*from, sheetInfo);
    rows_.push_back(std::move(row));
  }
}

void TCellList::ClearRange(const TXlsCellRange& range) {
  ForEachCellIn(range, [](TCellAndRowRecordList& row, std::int32_t i) { row.RemoveAt(i); });
}

// Blanks keep the cell's XF, and existing blanks are left alone.
void TCellList::ClearDataButNoFormats(const TXlsCellRange& range) {
  ForEachCellIn(range, [](TCellAndRowRecordList& row, std::int32_t i) {
    const TCell& cell = row.Get_Item(i);
    if (!cell.Get_IsBlank()) row.Replace(i, TCell::CreateBlank(cell.Get_Col(), cell.Get_XF()));
  });
}

// Blanks hold only a format, so they are removed, and other cells fall back to XF 0.
void TCellList::ClearFormats(const TXlsCellRange& range) {
  ForEachCellIn(range, [](TCellAndRowRecordList& row, std::int32_t i) {
    if (row.Get_Item(i).Get_IsBlank()) row.RemoveAt(i);
    else row.SetXF(i, 0);
  });
}

}  // namespace vv

namespace vv {

namespace {

// Throws message 0 when there are no globals or the workbook is not a TExcelFile.
TExcelFile& OwnerFile(ICellStoreGlobals* globals) {
  auto* file = globals != nullptr ? dynamic_cast<TExcelFile*>(globals->Get_Workbook()) : nullptr;
  if (file == nullptr) XlsMessages::ThrowException(0);
  return *file;
}

// A font of one workbook with its colour moved to another's palette.
TVvFont FixedFont(const TVvFont& font, const TExcelFile& from, const TExcelFile& to) {
  // The font is wrapped in a format because colour fixing works on whole formats.
  TVvFormat format = TVvFormat::Create();
  format.Font = font;
  format.FixColors(&from, &to);
  return format.Font;
}

// A text of one workbook whose runs show the same colours in another.
TCellValue FixedRuns(const TCellValue& value, const TExcelFile& from, const TExcelFile& to) {
  // Text without runs and other values need no colour fixing.
  if (!value.IsString() || value.AsString().Get_RTFRunCount() == 0) return value;
  std::vector<TRTFRun> runs = value.AsString().Runs();
  for (TRTFRun& run : runs) run.Font = FixedFont(run.Font, from, to);
  return TCellValue(TRichString(value.AsString().Value(), std::move(runs)));
}

}  // namespace

// Modes 2 and 5 copy only the format, and an empty source clears the target. Modes 1 and 3 leave
// the target unchanged for cells that CopyEntry would also skip.
void TCellList::CopyCell(const TCellList& source, std::int32_t sourceRow, std::int32_t sourceCol, std::int32_t row,
                         std::int32_t col, std::int32_t copyMode, TCoreSheetInfo* sheetInfo) {
  CheckRowCol(sourceRow, sourceCol);
  CheckRowCol(row, col);
  if (copyMode == 2 || copyMode == 5) {
    CopyFmt(source, sourceRow, sourceCol, row, col);
    return;
  }
  const TCell cell = source.GetCell(sourceRow, sourceCol);
  if (cell.Get_IsEmpty()) {
    ClearCell(row, col);
    return;
  }
  if ((copyMode == 1 || copyMode == 3) &&
      (cell.IsRK() || cell.Get_AsCell() == nullptr || !cell.Get_AsCell()->Get_AllowCopyOnOnlyFormula()))
    return;
  // Across workbooks the value is entered again through SetValue, so strings join the target's
  // shared-string table and the XF and run colours are remapped. Within one workbook the entry is
  // cloned directly.
  if (source.globals_ != globals_) {
    const TCellValue value = cell.GetValue(source.globals_->Get_Workbook());
    if (value.IsEmpty()) {
      CopyFmt(source, sourceRow, sourceCol, row, col);
      return;
    }
    const std::int32_t xf = FixCopyFormat(source, cell.Get_XF());
    SetValue(row, col, FixedRuns(value, OwnerFile(source.globals_), OwnerFile(globals_)), xf);
    return;
  }
  const TCell copy = cell.Clone(sheetInfo).ChangeCol(col);
  AddRow(row);
  TCellAndRowRecordList& cells = *Cells(row);
  std::int32_t index;
  if (cells.Find(col, index)) cells.Set_Item(index, copy);
  else cells.Insert(index, copy);
}

// A missing source cell gives XF 0, which needs no remapping. An existing target keeps its value,
// while a missing one gets a blank even when the XF is 0.
void TCellList::CopyFmt(const TCellList& source, std::int32_t sourceRow, std::int32_t sourceCol, std::int32_t row,
                        std::int32_t col) {
  CheckRowCol(sourceRow, sourceCol);
  CheckRowCol(row, col);
  const TCell cell = source.GetCell(sourceRow, sourceCol);
  std::int32_t xf = cell.Get_IsEmpty() ? 0 : cell.Get_XF();
  if (xf != 0 && source.globals_ != globals_) xf = FixCopyFormat(source, xf);
  AddRow(row);
  TCellAndRowRecordList& cells = *Cells(row);
  std::int32_t index;
  if (cells.Find(col, index)) {
    if (cells.Get_Item(index).Get_XF() != xf) cells.SetXF(index, xf);
  } else {
    cells.Insert(index, TCell::CreateBlank(col, xf));
  }
}

// Copies the format with its colours fitted to the target palette. When the target's globals
// expose styles, a missing parent style is first copied the same way. The XF index comes from
// AddFormat.
std::int32_t TCellList::FixCopyFormat(const TCellList& source, std::int32_t xf) const {
  TExcelFile& from = OwnerFile(source.globals_);
  TExcelFile& to = OwnerFile(globals_);
  TVvFormat format = from.GetFormat(xf);
  format.FixColors(&from, &to);
  const std::u16string parent = format.Get_NotNullParentStyle();
  auto* styles = dynamic_cast<IXFGlobals*>(globals_);
  if (styles != nullptr && !styles->Styles().HasStyle(parent)) {
    TVvFormat style = from.GetStyle(parent);
    style.FixColors(&from, &to);
    to.SetStyle(parent, style);
  }
  return to.AddFormat(format);
}

// Gives the target font index of the source font after its colour is moved to the target palette.
std::int32_t TCellList::FixCopyFont(const TCellList& source, std::int32_t font) const {
  TExcelFile& from = OwnerFile(source.globals_);
  TExcelFile& to = OwnerFile(globals_);
  return to.AddFont(FixedFont(from.GetFont(font), from, to));
}

}  // namespace vv
