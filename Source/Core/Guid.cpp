/*
 * Formats 16-byte identifiers as lower-case hexadecimal text and makes random version-4
 * identifiers from a seeded 64-bit Mersenne Twister.
 */
#include "Source/Core/Guid.h"

#include <random>

namespace vv {
namespace {

// Writes the low digits*4 bits of value, most significant digit first, e.g. value 0x1A with 4
// digits gives "001a".
void Hex(std::u16string& out, std::uint64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) out.push_back(u"0123456789abcdef"[(value >> (4 * i)) & 0xF]);
}

}  // namespace

std::u16string GuidToStringD(const TGuid& g) {
  std::u16string s;
  Hex(s, g.D1, 8);
  s += u'-';
  Hex(s, g.D2, 4);
  s += u'-';
  Hex(s, g.D3, 4);
  s += u'-';
  // A dash goes after the first two D4 bytes, giving the 4-then-12 digit groups at the end.
  for (int i = 0; i < 8; ++i) {
    if (i == 2) s += u'-';
    Hex(s, g.D4[static_cast<std::size_t>(i)], 2);
  }
  return s;
}

std::u16string GuidToStringB(const TGuid& guid) {
  std::u16string s = u"{";
  s += GuidToStringD(guid);
  s += u'}';
  return s;
}

TGuid NewGuid() {
  // Seeded once from std::random_device, on the first call, and shared by later calls.
  static std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t high = random();
  const std::uint64_t low = random();
  TGuid guid;
  guid.D1 = static_cast<std::uint32_t>(high >> 32);
  guid.D2 = static_cast<std::uint16_t>(high >> 16);
  // Keeps the low 12 bits and sets the top nibble to 4, which marks the version.
  guid.D3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);
  for (std::size_t i = 0; i < 8; ++i) guid.D4[i] = static_cast<std::uint8_t>(low >> (8 * i));
  // Forces the top two bits of D4[0] to binary 10, the variant bits of a version-4 identifier.
  guid.D4[0] = static_cast<std::uint8_t>((guid.D4[0] & 0x3F) | 0x80);
  return guid;
}

}  // namespace vv
