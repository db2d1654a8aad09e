/*
 * Keeps BoundSheets, SheetNames and TabIds in step: inserting or deleting a sheet updates each of
 * them at the same position. TabIds counts only while it holds one id per sheet. CheckTabId clears
 * it otherwise, after which ids fall back to position + 1 and no TABID record is written.
 */
#include "Source/XlsAdapter/Model/BoundSheetList.h"

#include <limits>
#include <memory>

#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void TBoundSheetList::AddFromFile(TBoundSheetRecord* record) {
  // The unique_ptr frees the record if SheetNames.Add throws; BoundSheets takes ownership only
  // after the name is accepted.
  std::unique_ptr<TBoundSheetRecord> owned(record);
  SheetNames.Add(nullptr, 0, owned->Get_SheetName(), BoundSheets.Get_Count());
  BoundSheets.Add(owned.release());
}

void TBoundSheetList::AddTabIdFromFile(const TxBaseRecord& record) {
  MaxTabId = 0;
  // Reads 16-bit ids two bytes at a time; an odd trailing byte is ignored.
  for (std::int32_t p = 0; p + 1 < record.Get_DataSize(); p += 2) {
    const std::uint16_t id = record.GetWord(p);
    // A zero id discards every id, including those read earlier from this body.
    if (id == 0) {
      MaxTabId = 0;
      TabIds.Clear();
      return;
    }
    AddTabIdFromFile(id);
  }
}

void TBoundSheetList::AddTabIdFromFile(std::uint32_t tabId) {
  TabIds.Add(tabId);
  if (tabId > MaxTabId) MaxTabId = tabId;
}

void TBoundSheetList::InsertSheet(std::int32_t position, std::uint16_t optionFlags, const std::u16string& prefix) {
  CheckTabId();
  // A new id is added only while ids are kept. The new sheet gets MaxTabId + 1: with ids 1, 2, 3,
  // inserting at position 1 gives 1, 4, 2, 3.
  if (TabIds.Count() > 0) {
    if (MaxTabId == std::numeric_limits<std::uint32_t>::max()) throw EIntOverflow(u"Integer overflow");
    ++MaxTabId;
    ListHelper::Insert<std::uint32_t>(TabIds, position, MaxTabId);
    // More than MaxTabIds ids, or an id above 0xFFFE, cannot be written, so all ids are dropped.
    if (TabIds.Count() > MaxTabIds || MaxTabId > 0xFFFE) {
      TabIds.Clear();
      MaxTabId = 0;
    }
  }
  const std::u16string name = SheetNames.AddUniqueName(&BoundSheets, position, prefix, position);
  BoundSheets.Insert(position, new TBoundSheetRecord(optionFlags, 0, name));
}

void TBoundSheetList::DeleteSheet(std::int32_t position) {
  CheckTabId();
  if (TabIds.Count() > 0) ListHelper::Delete<std::uint32_t>(TabIds, position);
  // The name is read from the record before that record is deleted.
  SheetNames.DeleteSheet(BoundSheets.GetSheetName(position), &BoundSheets, position);
  BoundSheets.Delete(position);
}

void TBoundSheetList::CheckSheetIndex(std::int32_t sheetIndex) const {
  if (sheetIndex < 0 || sheetIndex >= BoundSheets.Get_Count())
    XlsMessages::ThrowException(34, sheetIndex, 0, BoundSheets.Get_Count() - 1);
}

void TBoundSheetList::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex) {
  CheckSheetIndex(sheetIndex);
  BoundSheets.Get_Item(sheetIndex)->SaveToStream(writer, saveData, 0);
}

std::int64_t TBoundSheetList::TotalRangeSize(std::int32_t sheetIndex) const {
  CheckSheetIndex(sheetIndex);
  return BoundSheets.Get_Item(sheetIndex)->TotalSize();
}

void TBoundSheetList::CheckTabId() {
  if (TabIds.Count() != BoundSheets.Get_Count()) TabIds.Clear();
}

std::uint32_t TBoundSheetList::GetTabId(std::int32_t position) {
  CheckTabId();
  // Without valid ids, sheet 0 reports id 1.
  if (position < 0 || position >= TabIds.Count()) return static_cast<std::uint32_t>(position + 1);
  return TabIds.GetItem(position);
}

bool TBoundSheetList::WritesTabIds() {
  CheckTabId();
  return TabIds.Count() > 0 && TabIds.Count() <= MaxTabIds;
}

// The 4-byte header plus 2 bytes per id: three sheets give 10.
std::int32_t TBoundSheetList::TabIdsTotalSize() { return WritesTabIds() ? 4 + 2 * TabIds.Count() : 0; }

void TBoundSheetList::SaveTabIds(IDataStream& writer) {
  if (!WritesTabIds()) return;
  writer.WriteHeader(TabIdId, static_cast<std::uint16_t>(2 * TabIds.Count()));
  for (const std::uint32_t id : TabIds) writer.Write16(static_cast<std::uint16_t>(id));
}

}  // namespace vv
