/*
 * Turns platform colour integers and system colour numbers into colours, reading system colours
 * from a fixed table of 31 entries.
 */
#include "Source/Core/Formats/UIColor.h"

#include <iterator>

namespace vv {

namespace {
// RGB of system colours 0-30.
constexpr std::uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0xFFFFFF, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};
}  // namespace

TUIColor TUIColor::SysColor(std::uint32_t value) {
  const std::uint32_t n = value - 0xFF000000u;
  // The subtraction wraps for values below 0xFF000000, so that case is tested on its own.
  if (value < 0xFF000000u || n >= std::size(kSystemColors)) return Create(0xFFFFFFFFu);
  return Create(0xFF000000u | kSystemColors[n]);
}

TUIColor TUIColor::FromPlatform(std::uint32_t value) {
  // Tested before the top byte, which would otherwise send this value to SysColor and opaque
  // white.
  if (value == 0x1FFFFFFFu) return Empty();
  if ((value >> 24) != 0) return SysColor(value);
  // E.g. 0x00123456 gives red 0x56, green 0x34, blue 0x12, alpha 255.
  return FromArgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace vv
