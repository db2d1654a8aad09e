// XML kept from a file that was read, to be written back unchanged: elements this engine does
// not model, each with its start tag (optional) and its inner XML.
#pragma once
#include <string>
#include <vector>

namespace vv {

struct TFutureStorageAttribute {
  std::u16string Prefix;
  std::u16string Namespace;
  std::u16string LocalName;
  std::u16string Value;
};

struct TFutureStorageRecord {
  bool HasElementHeader = false;  // false: only the inner XML is kept
  std::u16string Prefix;
  std::u16string LocalName;
  std::u16string Namespace;
  std::vector<TFutureStorageAttribute> Attributes;
  std::u16string InnerXml;
};

struct TFutureStorage {
  std::vector<TFutureStorageRecord> Items;
};

}  // namespace vv
