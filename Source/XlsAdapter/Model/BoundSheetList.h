// The globals' description of every sheet: the BOUNDSHEET records, the name index and the tab
// ids of the TABID record.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/Model/SheetNameList.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"

namespace vv {

class IDataStream;
class TSaveData;
class TxBaseRecord;

class TBoundSheetList {
 public:
  static constexpr std::int32_t TabIdId = 0x013D;
  static constexpr std::int32_t MaxTabIds = 4112;

  // Takes the record; a name already present raises adapter message 35 and frees it.
  void AddFromFile(TBoundSheetRecord* record);
  // The ids of a TABID body, appended; an id 0 empties them.
  void AddTabIdFromFile(const TxBaseRecord& record);
  void AddTabIdFromFile(std::uint32_t tabId);
  // A new sheet named prefix + the first free number; the sheets from position on move up.
  void InsertSheet(std::int32_t position, std::uint16_t optionFlags, const std::u16string& prefix);
  void DeleteSheet(std::int32_t position);

  void SaveToStream(IDataStream& writer, TSaveData* saveData) { BoundSheets.SaveToStream(writer, saveData, 0); }
  std::int64_t TotalSize() const { return BoundSheets.Get_TotalSize(); }
  // Adapter message 34 outside the records.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex);
  std::int64_t TotalRangeSize(std::int32_t sheetIndex) const;

  // Empties the tab ids unless there is one per record.
  void CheckTabId();
  // The stored id, or position + 1 without one.
  std::uint32_t GetTabId(std::int32_t position);
  // 0 when no TABID is written.
  std::int32_t TabIdsTotalSize();
  void SaveTabIds(IDataStream& writer);

  TSheetNameList SheetNames;
  TBoundSheetRecordList BoundSheets;
  UInt32List TabIds;
  std::uint32_t MaxTabId = 0;

 private:
  void CheckSheetIndex(std::int32_t sheetIndex) const;
  bool WritesTabIds();
};

}  // namespace vv
