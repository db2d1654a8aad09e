// The workbook's sheets in file order with their identifiers; owns them, saves them one after
// the other and carries range edits to every sheet.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/Guid.h"
#include "Source/XlsAdapter/CoreSheetList.h"
#include "Source/XlsAdapter/Model/Sheet.h"

namespace vv {

class TSheetInfo;
class TXlsCellRange;

class TSheetList : public TCoreSheetList {
 public:
  std::int32_t Get_Count() const { return static_cast<std::int32_t>(sheets_.size()); }
  // An index outside the list raises "Index out of bounds".
  TSheet* Get_Item(std::int32_t index) const;
  // Replaces and frees the sheet at index; the new sheet keeps the place's identifier.
  void Set_Item(std::int32_t index, TSheet* sheet);
  void SetThis(std::int32_t index, TSheet* sheet) { Set_Item(index, sheet); }
  // Takes the sheet, with a new identifier; returns its index.
  std::int32_t Add(TSheet* sheet);
  void Insert(std::int32_t index, TSheet* sheet);
  // Takes the sheets, in order, each with a new identifier.
  void Insert(std::int32_t index, std::vector<std::unique_ptr<TSheet>> sheets);
  // Frees count sheets from index on, fewer when the list ends first.
  void DeleteSheets(std::int32_t index, std::int32_t count);
  void SaveToStream(IDataStream& writer, TSaveData* saveData);

  // The identifier a sheet got when it entered the list.
  const TGuid& SheetID(std::int32_t index) const;
  // The index of the sheet with the identifier, -1 when none has it.
  std::int32_t FindSheetID(const TGuid& id) const;

  // Range edits on the sheet info's insertion sheet, then announced to every other sheet with
  // the info's formula sheets set to it. Row and column counts as the cell store takes them.
  void InsertAndCopyRange(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol,
                          std::int32_t rowCount, std::int32_t colCount, std::int32_t copyMode, std::int32_t insertMode,
                          TSheetInfo& sheetInfo);
  void DeleteRange(const TXlsCellRange& range, std::int32_t rowCount, std::int32_t colCount, TSheetInfo& sheetInfo);
  // The other sheets hear of the move only with updateAll.
  void MoveRange(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol, TSheetInfo& sheetInfo,
                 bool updateAll);

 private:
  struct TEntry {
    std::unique_ptr<TSheet> Sheet;
    TGuid Id;
  };
  // Calls announce (sheet) for every sheet but the insertion sheet, with the info's formula
  // sheets set to it; they are put back afterwards.
  template <class Announce>
  void AnnounceToOthers(TSheetInfo& sheetInfo, Announce announce);

  std::vector<TEntry> sheets_;
};

}  // namespace vv
