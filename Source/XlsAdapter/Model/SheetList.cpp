/*
 * Keeps the workbook's sheets as owned entries, each paired with an identifier made when the entry
 * is created, and carries range edits across them. An edit runs first on the cell store of the
 * sheet info's insertion sheet. AnnounceToOthers then visits every other sheet so that its cells
 * can follow the shift. During each visit it points the shared sheet info's formula sheets at the
 * visited sheet. An index outside the list raises through RaiseArgEx, while DeleteSheets clips a
 * count that runs past the end.
 */
#include "Source/XlsAdapter/Model/SheetList.h"

#include <algorithm>
#include <iterator>

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/Model/SheetInfo.h"

namespace vv {

TSheet* TSheetList::Get_Item(std::int32_t index) const {
  if (index < 0 || index >= Get_Count()) RaiseArgEx();
  return sheets_[static_cast<std::size_t>(index)].Sheet.get();
}

void TSheetList::Set_Item(std::int32_t index, TSheet* sheet) {
  // Ownership is taken before the index check, so a bad index frees the new sheet instead of
  // leaking it; the entry's identifier stays as it was.
  std::unique_ptr<TSheet> owned(sheet);
  if (index < 0 || index >= Get_Count()) RaiseArgEx();
  sheets_[static_cast<std::size_t>(index)].Sheet = std::move(owned);
}

std::int32_t TSheetList::Add(TSheet* sheet) {
  // The appended entry gets a fresh identifier, and its index is the new last position, Count - 1.
  sheets_.push_back({std::unique_ptr<TSheet>(sheet), NewGuid()});
  return Get_Count() - 1;
}

void TSheetList::Insert(std::int32_t index, TSheet* sheet) {
  std::unique_ptr<TSheet> owned(sheet);
  // An index equal to the count appends; as in Set_Item, ownership comes first, so a rejected
  // index still frees the sheet.
  if (index < 0 || index > Get_Count()) RaiseArgEx();
  sheets_.insert(sheets_.begin() + index, {std::move(owned), NewGuid()});
}

void TSheetList::Insert(std::int32_t index, std::vector<std::unique_ptr<TSheet>> sheets) {
  if (index < 0 || index > Get_Count()) RaiseArgEx();
  // All entries are built before one move-insert, so the sheets keep their given order: inserting
  // {A, B} at 1 into [X, Y] gives [X, A, B, Y].
  std::vector<TEntry> entries;
  entries.reserve(sheets.size());
  for (auto& sheet : sheets) entries.push_back({std::move(sheet), NewGuid()});
  sheets_.insert(sheets_.begin() + index, std::make_move_iterator(entries.begin()),
                 std::make_move_iterator(entries.end()));
}

void TSheetList::DeleteSheets(std::int32_t index, std::int32_t count) {
  if (index < 0) RaiseArgEx();
  // n clips count to what remains: with 5 sheets, index 3 and count 10 give n = 2. A count of zero
  // or less, or an index at or past the end, gives n <= 0 and deletes nothing.
  const std::int32_t n = std::min(count, Get_Count() - index);
  if (n <= 0) return;
  sheets_.erase(sheets_.begin() + index, sheets_.begin() + index + n);
}

void TSheetList::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  // Sheets are written in list order, one straight after the other.
  for (const TEntry& entry : sheets_) entry.Sheet->SaveToStream(writer, saveData);
}

const TGuid& TSheetList::SheetID(std::int32_t index) const {
  if (index < 0 || index >= Get_Count()) RaiseArgEx();
  return sheets_[static_cast<std::size_t>(index)].Id;
}

std::int32_t TSheetList::FindSheetID(const TGuid& id) const {
  // A linear search that returns the first entry whose identifier matches.
  for (std::int32_t i = 0; i < Get_Count(); ++i)
    if (sheets_[static_cast<std::size_t>(i)].Id == id) return i;
  return -1;
}

template <class Announce>
void TSheetList::AnnounceToOthers(TSheetInfo& sheetInfo, Announce announce) {
  // The caller's formula sheets are saved here and put back after the loop, so the info leaves as
  // it came in; each callback sees the visited sheet's index as both source and destination.
  const std::int32_t source = sheetInfo.SourceFormulaSheet;
  const std::int32_t dest = sheetInfo.DestFormulaSheet;
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    // The insertion sheet was already edited directly by the caller, so it is not announced to
    // again.
    if (i == sheetInfo.InsSheet) continue;
    sheetInfo.SourceFormulaSheet = i;
    sheetInfo.DestFormulaSheet = i;
    announce(*Get_Item(i));
  }
  sheetInfo.SourceFormulaSheet = source;
  sheetInfo.DestFormulaSheet = dest;
}

void TSheetList::InsertAndCopyRange(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol,
                                    std::int32_t rowCount, std::int32_t colCount, std::int32_t copyMode,
                                    std::int32_t insertMode, TSheetInfo& sheetInfo) {
  Get_Item(sheetInfo.InsSheet)
      ->Cells.InsertAndCopyRange(source, insertMode, destRow, destCol, rowCount, colCount, copyMode, &sheetInfo);
  // The place where the copy landed is the source range shifted by destRow and destCol; the other
  // sheets are told that this range was inserted.
  const TXlsCellRange inserted = source.Offset(destRow, destCol);
  AnnounceToOthers(sheetInfo,
                   [&](TSheet& sheet) { sheet.Cells.ArrangeInsertRange(inserted, rowCount, colCount, &sheetInfo); });
}

void TSheetList::DeleteRange(const TXlsCellRange& range, std::int32_t rowCount, std::int32_t colCount,
                             TSheetInfo& sheetInfo) {
  Get_Item(sheetInfo.InsSheet)->Cells.DeleteRange(range, rowCount, colCount, &sheetInfo);
  // A deletion is announced as an insertion of negative row and column counts, so the other sheets
  // shift their cells back.
  AnnounceToOthers(sheetInfo,
                   [&](TSheet& sheet) { sheet.Cells.ArrangeInsertRange(range, -rowCount, -colCount, &sheetInfo); });
}

void TSheetList::MoveRange(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol, TSheetInfo& sheetInfo,
                           bool updateAll) {
  Get_Item(sheetInfo.InsSheet)->Cells.MoveRange(range, newRow, newCol, &sheetInfo, updateAll);
  // Without updateAll, only the insertion sheet's cells move.
  if (!updateAll) return;
  AnnounceToOthers(sheetInfo, [&](TSheet& sheet) { sheet.Cells.ArrangeMoveRange(range, newRow, newCol, &sheetInfo); });
}

}  // namespace vv
