#include "Source/Core/LazyEncoding.h"

#include <string_view>

#include "platform/CodePage.h"

namespace vv {

std::u16string LazyEncoding::GetString(const std::uint8_t* bytes, std::int64_t count) {
  if (count <= 0) return {};
  if (!created_) {
    std::u16string ascii;
    ascii.reserve(static_cast<std::size_t>(count));
    std::int64_t i = 0;
    for (; i < count && bytes[i] < 0x80; ++i) ascii.push_back(bytes[i]);
    if (i == count) return ascii;
    created_ = true;
  }
  return platform::DecodeCodePage(codePage_,
                                  std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count)));
}

}  // namespace vv
