/*
 * Small text helpers: picking one of two texts, the larger of two ints, joining a list with a
 * delimiter, and a decimal FNV-1a hash.
 */
#include "statement/utils_cmd.h"

#include <cstdint>

#include "platform/Text.h"

namespace statement {

std::u16string iif(bool condition, std::u16string_view a, std::u16string_view b) {
  return std::u16string(condition ? a : b);
}

int mymaxint(int a, int b) { return b > a ? b : a; }

void join(std::u16string_view delimiter, const TStrings& list, TPrepareFunction prepare, std::u16string& result) {
  result.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) result += delimiter;
    result += prepare ? prepare(list[i]) : list[i];
  }
}

std::u16string FNV1aHash(std::u16string_view s) {
  uint32_t hash = 2166136261u;
  for (unsigned char byte : platform::Utf16ToUtf8(s)) {
    hash ^= byte;
    hash *= 16777619u;
  }
  std::u16string out;
  // Digits come out lowest first, so each goes in at the front; the do-while gives "0" for a hash
  // of zero.
  do {
    out.insert(out.begin(), static_cast<char16_t>(u'0' + hash % 10));
    hash /= 10;
  } while (hash);
  return out;
}

}  // namespace statement
