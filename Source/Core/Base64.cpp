/*
 * Encodes bytes as Base64: each three bytes become four alphabet characters, CR LF follows every
 * 19th full group (76 characters), and a last one or two bytes get '=' padding.
 */
#include "Source/Core/Base64.h"

namespace vv {

std::u16string ToBase64String(const TBytes& bytes) {
  static constexpr char16_t Alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::u16string out;
  out.reserve(bytes.size() / 3 * 4 + bytes.size() / 57 * 2 + 4);
  std::size_t i = 0, groups = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out.push_back(Alphabet[(v >> s) & 0x3F]);
    if (++groups == 19) {
      out += u"\r\n";
      groups = 0;
    }
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Example: one remaining byte 0x4D gives v = 0x4D0000, so the output ends 'T', 'Q', '=', '='.
    const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out.push_back(Alphabet[(v >> 18) & 0x3F]);
    out.push_back(Alphabet[(v >> 12) & 0x3F]);
    out.push_back(rest == 2 ? Alphabet[(v >> 6) & 0x3F] : u'=');
    out.push_back(u'=');
  }
  return out;
}

}  // namespace vv
