/*
 * Keeps the archive's entries in an owning list plus a name dictionary that points into it. Add
 * fills both, and Clear empties both.
 */
#include "zip/ZipFileList.h"

#include "Source/Core/StringComparers.h"
#include "Source/Core/SysExceptions.h"

namespace vv {

TZipFileList::TZipFileList(bool ignoreCase)
    : names_(ignoreCase ? static_cast<const IEqualityComparer<std::u16string>*>(StringComparer::OrdinalIgnoreCase())
                        : StringComparer::InvariantCulture()) {}

TZipFileInfo* TZipFileList::Add(std::unique_ptr<TZipFileInfo> entry) {
  TZipFileInfo* e = entry.get();
  list_.Add(std::move(entry));
  names_.AddOrSetValue(e->Name, e);
  return e;
}

TZipFileInfo* TZipFileList::Last() const {
  if (list_.Count() == 0) throw Exception(u"Invalid Index.");
  return list_[list_.Count() - 1];
}

void TZipFileList::Clear() {
  // The index is emptied before the list frees the entries it points to.
  names_.Clear();
  list_.Clear();
}

}  // namespace vv
