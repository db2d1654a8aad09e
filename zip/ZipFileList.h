// The entries of a zip archive: their header fields, in archive order, with a name index.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Source/Core/VereVadObject.h"
#include "Source/Core/uDictionary.h"
#include "Source/Core/uObjectList.h"

namespace vv {

class TZipFileInfo : public TVereVadObject {
 public:
  std::u16string Name;      // "/" separates folders
  std::int32_t Method = 0;  // 0 stored, 8 deflated
  std::int64_t Offset = 0;  // archive position of the local header
  double DateTime = 0;
  std::uint32_t Crc = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t UncompressedSize = 0;
};

// Owns its entries. The name index compares names exactly or ignoring case, chosen at creation;
// a later entry with a name already present wins the lookups, and both stay in the list.
class TZipFileList {
 public:
  explicit TZipFileList(bool ignoreCase);
  TZipFileList(const TZipFileList&) = delete;
  TZipFileList& operator=(const TZipFileList&) = delete;

  TZipFileInfo* Add(std::unique_ptr<TZipFileInfo> entry);
  std::int32_t Count() const { return list_.Count(); }
  TZipFileInfo* operator[](std::int32_t index) const { return list_[index]; }
  // The newest entry; "Invalid Index." when the list is empty.
  TZipFileInfo* Last() const;
  bool ContainsKey(const std::u16string& name) const { return names_.ContainsKey(name); }
  // Raises the dictionary's key-not-found error when no entry has the name.
  TZipFileInfo* GetItem(const std::u16string& name) const { return names_.GetItem(name); }
  void Clear();

  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }

 private:
  TFVList<TZipFileInfo> list_;
  TuDictionary<std::u16string, TZipFileInfo*> names_;
};

}  // namespace vv
