/*
 * Converts between byte buffers and UTF-16 text. A factory maps a code-page number to UTF-8, to
 * one of the two UTF-16 byte orders, or to a platform code-page converter. Each class supplies the
 * decode and encode pair that TEncoding's counting methods build on.
 */
#include "Source/Core/Encoding.h"

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace vv {
namespace {

// A zero count gives an empty view without touching bytes, so a null pointer with count 0 is
// accepted.
std::string_view Chars(const std::uint8_t* bytes, std::size_t count) {
  return count == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(bytes), count);
}

TBytes ToBytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

}  // namespace

std::unique_ptr<TEncoding> TEncoding::GetEncoding(std::int32_t codePage) {
  switch (codePage) {
    case 65001:
      return std::make_unique<TUTF8Encoding>();
    case 1200:
      return std::make_unique<TUnicodeEncoding>(false);
    case 1201:
      return std::make_unique<TUnicodeEncoding>(true);
    default:
      return std::make_unique<TCodePageEncoding>(codePage);
  }
}

std::u16string TCodePageEncoding::GetString(const std::uint8_t* bytes, std::size_t count) const {
  return platform::DecodeCodePage(codePage_, Chars(bytes, count));
}

TBytes TCodePageEncoding::GetBytes(std::u16string_view text) const {
  return ToBytes(platform::EncodeCodePage(codePage_, text));
}

std::u16string TUTF8Encoding::GetString(const std::uint8_t* bytes, std::size_t count) const {
  return platform::Utf8ToUtf16(Chars(bytes, count));
}

TBytes TUTF8Encoding::GetBytes(std::u16string_view text) const { return ToBytes(platform::Utf16ToUtf8(text)); }

TBytes TUnicodeEncoding::GetPreamble() const {
  return bigEndian_ ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE};
}

std::u16string TUnicodeEncoding::GetString(const std::uint8_t* bytes, std::size_t count) const {
  std::u16string text;
  text.reserve((count + 1) / 2);
  // Index of the high byte within each pair: little-endian {0x41, 0x00} gives 0x41 | 0x00 << 8,
  // which is U+0041.
  const int high = bigEndian_ ? 0 : 1;
  for (std::size_t i = 0; i + 1 < count; i += 2)
    text.push_back(static_cast<char16_t>(bytes[i + 1 - high] | (bytes[i + high] << 8)));
  // An odd trailing byte is dropped and replaced by one U+FFFD, which is why the reserve above and
  // GetCharCount both use (count + 1) / 2.
  if (count % 2 != 0) text.push_back(u'\uFFFD');
  return text;
}

TBytes TUnicodeEncoding::GetBytes(std::u16string_view text) const {
  TBytes bytes;
  bytes.reserve(2 * text.size());
  for (char16_t c : text) {
    const auto low = static_cast<std::uint8_t>(c), high = static_cast<std::uint8_t>(c >> 8);
    bytes.push_back(bigEndian_ ? high : low);
    bytes.push_back(bigEndian_ ? low : high);
  }
  return bytes;
}

}  // namespace vv
