// The password verifier of the XOR obfuscation, which the protection records store.
#pragma once
#include <cstdint>
#include <string_view>

namespace vv {

// The 16-bit password verifier of the XOR obfuscation.
class TXorEncryption {
 public:
  static constexpr std::int32_t MaxPasswordLength = 15;
  // Adapter message 53 for a password longer than 15 characters.
  static std::uint16_t CalcHash(std::u16string_view password);
};

}  // namespace vv
