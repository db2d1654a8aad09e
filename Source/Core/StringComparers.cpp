/*
 * Implements two families of text comparers. The ordinal ones compare UTF-16 code units byte by
 * byte and lower-case both sides first when case-insensitive; the other folds only ASCII letters.
 * Each family hashes the same transformed text that it compares, so equal texts hash alike. Shared
 * instances come from function-local statics.
 */
#include "Source/Core/StringComparers.h"

#include <algorithm>

#include "platform/Text.h"

namespace vv {
namespace {

char16_t UpAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

int TVvOrdinalStringComparer::CompareBytes(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    // The low byte decides first: 0x0100 against 0x00FF compares 0x00 with 0xFF, so 0x0100 sorts
    // first although it is the larger code unit.
    const int lo = (a[i] & 0xFF) - (b[i] & 0xFF);
    if (lo != 0) return lo;
    return (a[i] >> 8) - (b[i] >> 8);
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int TVvOrdinalStringComparer::Compare(const std::u16string& a, const std::u16string& b) const {
  if (caseSensitive_) return CompareBytes(a, b);
  return CompareBytes(platform::LowerCase(a), platform::LowerCase(b));
}

bool TVvOrdinalStringComparer::Equals(const std::u16string& a, const std::u16string& b) const {
  if (caseSensitive_) return a == b;
  // Equal lengths are required before both texts are lower-cased.
  return a.size() == b.size() && platform::LowerCase(a) == platform::LowerCase(b);
}

std::int32_t TVvOrdinalStringComparer::GetHashCode(const std::u16string& text) const {
  return VereVadHash(caseSensitive_ ? text : platform::LowerCase(text));
}

const TVvOrdinalStringComparer* TVvStringComparer::Ordinal() {
  // A function-local static is built once, on the first call, and lives until the program ends.
  static const TVvOrdinalStringComparer instance(true);
  return &instance;
}

const TVvOrdinalStringComparer* TVvIStringComparer::Ordinal() {
  static const TVvOrdinalStringComparer instance(false);
  return &instance;
}

int CompareTextAscii(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Only a-z are folded: "abc" against "ABD" gives 'C' - 'D' = -1, while other letters compare
    // as stored.
    const int d = UpAscii(a[i]) - UpAscii(b[i]);
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::u16string UpperCaseAscii(std::u16string_view text) {
  std::u16string result(text);
  for (char16_t& c : result) c = UpAscii(c);
  return result;
}

int TCaseInsensitiveStringComparer::Compare(const std::u16string& a, const std::u16string& b) const {
  return CompareTextAscii(a, b);
}

bool TCaseInsensitiveStringComparer::Equals(const std::u16string& a, const std::u16string& b) const {
  return CompareTextAscii(a, b) == 0;
}

std::int32_t TCaseInsensitiveStringComparer::GetHashCode(const std::u16string& text) const {
  // Hashing the ASCII-upper-cased text keeps hashes in step with equality under CompareTextAscii.
  return HashCoder::Hash(UpperCaseAscii(text));
}

const TCaseInsensitiveStringComparer* TCaseInsensitiveStringComparer::Instance() {
  static const TCaseInsensitiveStringComparer instance;
  return &instance;
}

}  // namespace vv
