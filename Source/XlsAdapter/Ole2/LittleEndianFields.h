// Little-endian 32-bit fields of the fixed-size blocks of a compound file (header, directory entry).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace vv {

template <std::size_t N>
std::uint32_t GetField32(const std::array<std::uint8_t, N>& data, std::int32_t offset) {
  const std::size_t at = static_cast<std::size_t>(offset);
  return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
         (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

template <std::size_t N>
void SetField32(std::array<std::uint8_t, N>& data, std::int32_t offset, std::uint32_t value) {
  const std::size_t at = static_cast<std::size_t>(offset);
  for (std::size_t i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace vv
