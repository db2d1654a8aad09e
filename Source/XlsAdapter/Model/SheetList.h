// The workbook's sheets in file order; owns them and saves them one after the other.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/XlsAdapter/CoreSheetList.h"
#include "Source/XlsAdapter/Model/Sheet.h"

namespace vv {

class TSheetList : public TCoreSheetList {
 public:
  std::int32_t Get_Count() const { return static_cast<std::int32_t>(sheets_.size()); }
  // An index outside the list raises "Index out of bounds".
  TSheet* Get_Item(std::int32_t index) const;
  // Takes the sheet; returns its index.
  std::int32_t Add(TSheet* sheet);
  void Insert(std::int32_t index, TSheet* sheet);
  // Frees count sheets from index on, fewer when the list ends first.
  void DeleteSheets(std::int32_t index, std::int32_t count);
  void SaveToStream(IDataStream& writer, TSaveData* saveData);

 private:
  std::vector<std::unique_ptr<TSheet>> sheets_;
};

}  // namespace vv
