/*
 * Maps sheet names to sheet positions in a case-insensitive table and keeps those positions in
 * step with the bound-sheet records as sheets are added, deleted or renamed. Add and Rename reject
 * a name that is already present before anything changes. FixSheetPos walks the records from a
 * given index on and shifts the positions of their names by a delta.
 */
#include "Source/XlsAdapter/Model/SheetNameList.h"

#include "Source/Core/Convert.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "platform/Text.h"

namespace vv {

void TSheetNameList::Add(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex,
                         const std::u16string& name, std::int32_t position) {
  // The duplicate check comes before FixSheetPos, so a rejected name leaves every position
  // unshifted.
  if (names_.ContainsKey(name)) XlsMessages::ThrowException(35, name);
  // The new name is not in the table yet, so only the sheets already listed from firstIndex on
  // move up by one.
  FixSheetPos(boundSheets, firstIndex, 1);
  names_.Add(name, position);
}

std::u16string TSheetNameList::AddUniqueName(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex,
                                             const std::u16string& prefix, std::int32_t position) {
  // Counting starts at the name count + 1: with "Sheet1" and "Sheet2" present and prefix "Sheet",
  // the first candidate is "Sheet3"; each taken candidate moves on to the next number.
  std::int64_t n = names_.Count() + 1;
  std::u16string candidate;
  do {
    candidate = prefix + Convert::ToString(n++);
  } while (names_.ContainsKey(candidate));
  Add(boundSheets, firstIndex, candidate, position);
  return candidate;
}

std::u16string TSheetNameList::MakeValidSheetName(std::u16string_view text) {
  std::u16string name(platform::LeftChars(text, 31));
  for (char16_t& c : name) {
    // Each forbidden character is swapped for one allowed character, so the length stays at 31
    // characters or fewer.
    if (c == u'/' || c == u'\\' || c == u'?' || c == u'[' || c == u']' || c == u'*') c = u'_';
    if (c == u':') c = u'.';
  }
  if (name.empty()) return u" ";
  // Only the last character is checked; an apostrophe anywhere else is kept.
  if (name.back() == u'\'') name.back() = u'_';
  return name;
}

void TSheetNameList::DeleteSheet(const std::u16string& name, const TBoundSheetRecordList* boundSheets,
                                 std::int32_t position) {
  // Positions from position + 1 on move down by one: deleting position 2 of 5 takes the records at
  // 3 and 4 to 2 and 3.
  names_.Remove(name);
  FixSheetPos(boundSheets, position + 1, -1);
}

void TSheetNameList::FixSheetPos(const TBoundSheetRecordList* boundSheets, std::int32_t firstIndex,
                                 std::int32_t delta) {
  if (boundSheets == nullptr) return;
  for (std::int32_t i = firstIndex; i < boundSheets->Get_Count(); ++i) {
    const std::u16string name = boundSheets->GetSheetName(i);
    std::int32_t position = 0;
    // A record whose name is not in the table is passed over.
    if (names_.TryGetValue(name, position)) names_.SetItem(name, position + delta);
  }
}

void TSheetNameList::Rename(const std::u16string& oldName, const std::u16string& newName) {
  if (oldName == newName) return;
  // A missing old name raises core message 9 here, before the new name is checked.
  const std::int32_t position = GetSheet(oldName);
  if (names_.ContainsKey(newName)) XlsMessages::ThrowException(35, newName);
  names_.Remove(oldName);
  names_.Add(newName, position);
}

std::int32_t TSheetNameList::GetSheet(const std::u16string& name) const {
  std::int32_t position = 0;
  if (!names_.TryGetValue(name, position)) TVvMessages::ThrowException(9, name);
  return position;
}

std::int32_t TSheetNameList::Get_Item(const std::u16string& name) const {
  // Unlike GetSheet, a missing name gives -1 and raises nothing.
  std::int32_t position = -1;
  return names_.TryGetValue(name, position) ? position : -1;
}

}  // namespace vv
