// The base of the Open XML part writer: the namespace edition of the save and the XML writer
// of the current part.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "package/OpenXmlNamespaces.h"
#include "package/XmlWriter.h"

namespace vv {

class TOpenXmlManager {
 public:
  explicit TOpenXmlManager(const TOpenXmlNamespaces& namespaces) : namespaces_(&namespaces) {}
  virtual ~TOpenXmlManager() = default;
  TOpenXmlManager(const TOpenXmlManager&) = delete;
  TOpenXmlManager& operator=(const TOpenXmlManager&) = delete;

  const TOpenXmlNamespaces& Namespaces() const { return *namespaces_; }
  // An absolute target unchanged; a relative one joined to the base's folder, with each
  // "folder/../" removed: "/xl/worksheets/sheet1.xml" and "../media/image1.png" give
  // "/xl/media/image1.png".
  static std::u16string ResolvePartUri(std::u16string_view basePartName, std::u16string_view target);

 protected:
  const TOpenXmlNamespaces* namespaces_;
  std::unique_ptr<TXmlWriter> xml_;
};

}  // namespace vv
