// 16-byte identifiers and their text forms.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vv {

struct TGuid {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  bool operator==(const TGuid&) const = default;
};

inline bool SameGuid(const TGuid& a, const TGuid& b) { return a == b; }
// 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
std::u16string GuidToStringD(const TGuid& guid);
// "{" + the D form + "}".
std::u16string GuidToStringB(const TGuid& guid);
// A random (version 4) identifier.
TGuid NewGuid();

}  // namespace vv
