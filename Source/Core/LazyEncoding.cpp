/*
 * Decodes byte text by copying pure-ASCII input directly, and creates the code page's TEncoding
 * only for the first input holding a byte of 0x80 or above.
 */
#include "Source/Core/LazyEncoding.h"

namespace vv {

std::u16string LazyEncoding::GetString(const std::uint8_t* bytes, std::int64_t count) {
  if (count <= 0) return {};
  if (!encoding_) {
    std::u16string ascii;
    ascii.reserve(static_cast<std::size_t>(count));
    std::int64_t i = 0;
    // Stops at the first byte of 0x80 or above; the partial ascii result is then thrown away and
    // the whole buffer is decoded.
    for (; i < count && bytes[i] < 0x80; ++i) ascii.push_back(bytes[i]);
    if (i == count) return ascii;
    encoding_ = TEncoding::GetEncoding(codePage_);
  }
  return encoding_->GetString(bytes, static_cast<std::size_t>(count));
}

}  // namespace vv
