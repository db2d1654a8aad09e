// Sheet name to sheet position, names unique regardless of the case of A to Z.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/Hashtables.h"

namespace vv {

class TBoundSheetRecordList;

class TSheetNameList {
 public:
  // A name present in any case raises adapter message 35; positions from firstIndex on move up.
  void Add(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex, const std::u16string& name,
           std::int32_t position);
  // prefix + the first free number from the name count + 1 on; returns the name added.
  std::u16string AddUniqueName(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex,
                               const std::u16string& prefix, std::int32_t position);
  // The first 31 characters with / \ ? [ ] * as "_" and : as "."; empty gives " ", a final
  // apostrophe becomes "_".
  static std::u16string MakeValidSheetName(std::u16string_view text);
  // Removes the name; the sheets after position move down.
  void DeleteSheet(const std::u16string& name, const TBoundSheetRecordList* boundSheets, std::int32_t position);
  // Adds delta to the positions of the names of the records from firstIndex on.
  void FixSheetPos(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex, std::int32_t delta);
  // Nothing for equal texts; a new name present in any case raises adapter message 35.
  void Rename(const std::u16string& oldName, const std::u16string& newName);
  // Core message 9 for a missing name.
  std::int32_t GetSheet(const std::u16string& name) const;
  // -1 for a missing name.
  std::int32_t Get_Item(const std::u16string& name) const;
  std::int32_t Count() const { return names_.Count(); }

 private:
  TCaseInsensitiveHashtableStrInt names_;
};

}  // namespace vv
