/*
 * Turns a relationship target into an absolute part name, resolved against the folder of the part
 * that refers to it.
 */
#include "Source/XlsAdapter/Xlsx/OpenXmlManager.h"

namespace vv {

std::u16string TOpenXmlManager::ResolvePartUri(std::u16string_view basePartName, std::u16string_view target) {
  if (!target.empty() && target[0] == u'/') return std::u16string(target);
  const std::size_t slash = basePartName.rfind(u'/');
  std::u16string result(slash == std::u16string_view::npos ? std::u16string_view() : basePartName.substr(0, slash));
  result += u'/';
  result += target;
  for (std::size_t up; (up = result.find(u"/../")) != std::u16string::npos;) {
    const std::size_t folder = up == 0 ? std::u16string::npos : result.rfind(u'/', up - 1);
    const std::size_t from = folder == std::u16string::npos ? 0 : folder;
    // Erasing from the slash before the folder up to the slash after ".." drops both the folder
    // and the step. At the front, "/../x" loses only "/.." and becomes "/x".
    result.erase(from, up + 3 - from);
  }
  return result;
}

}  // namespace vv
