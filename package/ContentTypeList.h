// The content types of a package's parts and the "[Content_Types].xml" part made of them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Stream.h"

namespace vv {

struct TContentType {
  std::u16string PartName;
  std::u16string ContentType;
};

// In the order of addition; duplicates allowed.
class TContentTypeList {
 public:
  void Add(std::u16string_view partName, std::u16string_view contentType);
  // Defaults for "rels", "xml" and the first part of every other extension, then an Override
  // for each part whose type differs from its extension's Default.
  void Save(TStream& stream) const;

  const std::vector<TContentType>& Items() const { return items_; }

 private:
  std::vector<TContentType> items_;
};

}  // namespace vv
