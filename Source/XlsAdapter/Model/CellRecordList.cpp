/*
 * Implements the column-ordered cell list of a row, and the row of the cell store that adds a ROW
 * record. Find locates a column or its insertion position, and the editing methods build on it.
 * Every way an entry leaves the list releases its record, except TakeAt and TakeCols, which hand
 * the entry over. SaveAndCalcRange serves both measuring and writing: without a writer it only
 * sums sizes, so size and saved bytes come from the same walk.
 */
#include "Source/XlsAdapter/Model/CellRecordList.h"

#include <algorithm>

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

// low and high bound the positions still possible, and the guess is clamped into them, so when
// they cross index ends at low, the insertion position. Example: with columns 0,1,2,5,6 and col 3,
// guess 3 finds 5 and high becomes 2. Guess 1 finds 1 and low becomes 2. Guess 3 clamps to 2 and
// finds 2, low becomes 3, and the crossed bounds give false with index 3. An empty list gives
// false and 0.
bool TBaseRowColRecordList::Find(std::int32_t col, std::int32_t& index) const {
  const TCell* cells = cells_.begin();
  std::int32_t low = 0, high = Count() - 1;
  index = col;
  while (true) {
    if (index > high) index = high;
    if (index < low) index = low;
    if (low > high) return false;
    const std::int32_t found = cells[index].Get_Col();
    if (found == col) return true;
    if (found > col) high = index - 1;
    else low = index + 1;
    index += col - found;
  }
}

void TBaseRowColRecordList::Add(const TCell& cell) {
  std::int32_t index;
  if (Find(cell.Get_Col(), index)) Replace(index, cell);
  else Insert(index, cell);
}

void TBaseRowColRecordList::Insert(std::int32_t index, const TCell& cell) { ListHelper::Insert(cells_, index, cell); }

void TBaseRowColRecordList::Replace(std::int32_t index, const TCell& cell) {
  const TCell old = cells_.GetItem(index);
  cells_.SetItem(index, cell);
  old.FreeRec();
}

void TBaseRowColRecordList::RemoveAt(std::int32_t index) {
  const TCell old = cells_.GetItem(index);
  ListHelper::Delete(cells_, index);
  old.FreeRec();
}

TCell TBaseRowColRecordList::TakeAt(std::int32_t index) {
  const TCell cell = cells_.GetItem(index);
  ListHelper::Delete(cells_, index);
  return cell;
}

void TBaseRowColRecordList::AddIfFree(const TCell& cell) {
  std::int32_t index;
  // The incoming entry is released, not the stored one, so the existing cell stays.
  if (Find(cell.Get_Col(), index)) cell.FreeRec();
  else Insert(index, cell);
}

void TBaseRowColRecordList::RemoveCols(std::int32_t firstCol, std::int32_t lastCol) {
  std::int32_t i;
  // Find leaves i on the first entry at or right of firstCol whether or not that column exists;
  // each removal shifts the next entry onto i.
  Find(firstCol, i);
  while (i < Count() && cells_.GetItem(i).Get_Col() <= lastCol) RemoveAt(i);
}

std::vector<TCell> TBaseRowColRecordList::TakeCols(std::int32_t firstCol, std::int32_t lastCol) {
  std::vector<TCell> taken;
  std::int32_t i;
  Find(firstCol, i);
  while (i < Count() && cells_.GetItem(i).Get_Col() <= lastCol) taken.push_back(TakeAt(i));
  return taken;
}

void TBaseRowColRecordList::ShiftCols(std::int32_t fromCol, std::int32_t delta) {
  std::int32_t first;
  Find(fromCol, first);
  if (delta == 0 || first >= Count()) return;
  // Only the entry that moves furthest needs checking: the last for a right shift, the first moved
  // one for a left shift. Message 50 gets 1-based column numbers.
  const std::int32_t extreme = cells_.GetItem(delta > 0 ? Count() - 1 : first).Get_Col() + delta;
  if (extreme < 0 || extreme > TVvConsts::Get_Max_Columns())
    XlsMessages::ThrowException(50, extreme + 1, TVvConsts::Get_Max_Columns() + 1);
  for (std::int32_t i = Count() - 1; i >= first; --i) cells_.SetItem(i, cells_.GetItem(i).IncCol(delta));
}

void TBaseRowColRecordList::CopyFrom(const TBaseRowColRecordList& source, TCoreSheetInfo* sheetInfo) {
  if (&source == this) XlsMessages::ThrowException(0);
  cells_.SetCapacity(Count() + source.Count());
  for (std::int32_t i = 0; i < source.Count(); ++i) cells_.Add(source.Get_Item(i).Clone(sheetInfo));
}

void TBaseRowColRecordList::FreeRecs() {
  for (std::int32_t i = Count() - 1; i >= 0; --i) cells_.GetItem(i).FreeRec();
}

void TBaseRowColRecordList::Clear() {
  FreeRecs();
  cells_.Clear();
}

std::int64_t TBaseRowColRecordList::Get_TotalSize() const {
  return SaveAndCalcRange(nullptr, nullptr, {0, 0, TVvConsts::Get_Max_Rows(), TVvConsts::Get_Max_Columns()}, 0);
}

std::int64_t TBaseRowColRecordList::SaveAndCalcRange(IDataStream* writer, TSaveData* saveData,
                                                      const TXlsCellRange& range, std::int32_t row) const {
  if (!range.HasRow(row)) return 0;
  const TCell* cells = cells_.begin();
  const std::int32_t count = Count();
  const bool canJoin = Get_CanJoinRecords();
  std::int64_t total = 0;
  std::int32_t i = 0;
  while (i < count) {
    const TCell& cell = cells[i];
    if (!range.HasCol(cell.Get_Col())) {
      ++i;
      continue;
    }
    std::int32_t last = i;
    // A run grows while each entry can join the next within the range's right column; a run of one
    // is saved as its own record and counted with TotalSize.
    if (canJoin)
      while (last + 1 < count && cells[last].CanJoinNext(cells[last + 1], range.Right)) ++last;
    if (last == i) {
      if (writer != nullptr) cell.SaveToStream(*writer, saveData, row, 1);
      total += cell.TotalSize();
      ++i;
      continue;
    }
    // A joined record's size is the first entry's share plus each middle share plus the last
    // share; three cells give TotalSizeFirst + TotalSizeMid + TotalSizeLast. SaveFirstMul needs
    // that total before the parts are written.
    std::int32_t runSize = cell.TotalSizeFirst() + cells[last].TotalSizeLast();
    for (std::int32_t k = i + 1; k < last; ++k) runSize += cells[k].TotalSizeMid();
    if (writer != nullptr) {
      cell.SaveFirstMul(*writer, saveData, runSize, row);
      for (std::int32_t k = i + 1; k < last; ++k) cells[k].SaveMidMul(*writer, saveData);
      cells[last].SaveLastMul(*writer, saveData);
    }
    total += runSize;
    i = last + 1;
  }
  return total;
}

std::unique_ptr<TRowRecord> TCellAndRowRecordList::CloneRowRecord(TCoreSheetInfo* sheetInfo) const {
  if (row_ == nullptr) return nullptr;
  return std::unique_ptr<TRowRecord>(static_cast<TRowRecord*>(TBaseRecord::Clone(row_.get(), sheetInfo)));
}

void TCellAndRowRecordList::CopyFrom(const TCellAndRowRecordList& source, TCoreSheetInfo* sheetInfo) {
  TBaseRowColRecordList::CopyFrom(source, sheetInfo);
  // The ROW record is replaced, so a source without one leaves this row without one.
  row_ = source.CloneRowRecord(sheetInfo);
}

std::int64_t TCellAndRowRecordList::TotalRangeSize(const TXlsCellRange& range) const {
  // The base measures only the cells of row range.Top within the range's columns.
  return (row_ != nullptr ? row_->TotalSize() : 0) + TBaseRowColRecordList::TotalRangeSize(range);
}

}  // namespace vv
