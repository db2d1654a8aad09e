// Names of Windows code pages.
#pragma once
#include <cstdint>
#include <string>

namespace vv {

struct TEncodingHelper {
  // The web (IANA) charset name of a code page ("utf-8" for 65001); empty when unknown.
  static std::u16string WebName(std::int32_t codePage);
};

}  // namespace vv
