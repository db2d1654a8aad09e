#include "Source/XlsAdapter/Model/SheetList.h"

#include "Source/Core/uList.h"

namespace vv {

TSheet* TSheetList::Get_Item(std::int32_t index) const {
  if (index < 0 || index >= Get_Count()) RaiseArgEx();
  return sheets_[static_cast<std::size_t>(index)].get();
}

std::int32_t TSheetList::Add(TSheet* sheet) {
  sheets_.emplace_back(sheet);
  return Get_Count() - 1;
}

void TSheetList::Insert(std::int32_t index, TSheet* sheet) {
  std::unique_ptr<TSheet> owned(sheet);
  if (index < 0 || index > Get_Count()) RaiseArgEx();
  sheets_.insert(sheets_.begin() + index, std::move(owned));
}

void TSheetList::DeleteSheets(std::int32_t index, std::int32_t count) {
  for (std::int32_t i = 0; i < count && index < Get_Count(); ++i) sheets_.erase(sheets_.begin() + index);
}

void TSheetList::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  for (const auto& sheet : sheets_) sheet->SaveToStream(writer, saveData);
}

}  // namespace vv
