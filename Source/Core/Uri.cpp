/*
 * Decodes percent escapes in part names and builds one part name relative to another. Both
 * functions work only on the text. UnescapeDataString raises EConvertError on a bad escape.
 * MakeRelativeUri compares the two names character by character.
 */
#include "Source/Core/Uri.h"

#include "Source/Core/Convert.h"

namespace vv {
namespace {

// Value of one hexadecimal digit in either case, or -1 when the character is not one.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::u16string TUri::UnescapeDataString(std::u16string_view text) {
  // With no "%" the text is returned as a copy without scanning.
  if (text.find(u'%') == std::u16string_view::npos) return std::u16string(text);
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      result.push_back(text[i]);
      continue;
    }
    // A "%" too close to the end gets -1 for its missing digits and so raises the error below.
    const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0)
      throw EConvertError(u"'" + std::u16string(text.substr(i, 3)) + u"' is not a valid escape sequence");
    // "%41" gives 4*16+1 = 65, the character "A"; i then skips the two digits.
    result.push_back(static_cast<char16_t>(hi * 16 + lo));
    i += 2;
  }
  return result;
}

std::u16string TUri::MakeRelativeUri(std::u16string_view base, std::u16string_view target) {
  // For base "xl/worksheets/sheet1.xml" and target "xl/media/image1.png", shared ends as 3, just
  // past "xl/".
  std::size_t shared = 0;  // just after the last "/" both texts share
  for (std::size_t i = 0; i < base.size() && i < target.size() && base[i] == target[i]; ++i)
    if (base[i] == u'/') shared = i + 1;
  std::u16string result(target.substr(shared));
  // With no common folder, a leading "/" of the target is dropped, so "/b.xml" against "a.xml"
  // gives "b.xml".
  if (shared == 0 && !result.empty() && result[0] == u'/') result.erase(0, 1);
  // Continuing the example, the base's remainder "worksheets/sheet1.xml" holds one "/", so the
  // result is "../media/image1.png".
  for (std::size_t i = shared; i < base.size(); ++i)
    if (base[i] == u'/') result.insert(0, u"../");
  return result;
}

}  // namespace vv
