// Ways of cutting a fuzz input into the values a target feeds its code.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

// Splits a fuzz input into a leading double (when 8 bytes are there) and UTF-8 text after it.
inline void SplitFuzzInput(const uint8_t* data, size_t size, double& value, std::u16string& text) {
  value = 0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  text = platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Cuts a fuzz input into at most maxBodies record bodies, each a 16-bit little-endian length
// and that many bytes (fewer at the end); at least one, possibly empty, body.
inline std::vector<std::vector<std::uint8_t>> SplitRecordBodies(const std::uint8_t* data, std::size_t size,
                                                               std::size_t maxBodies) {
  std::vector<std::vector<std::uint8_t>> bodies;
  std::size_t p = 0;
  while (p + 2 <= size && bodies.size() < maxBodies) {
    std::size_t n = data[p] | (data[p + 1] << 8);
    p += 2;
    if (n > size - p) n = size - p;
    bodies.emplace_back(data + p, data + p + n);
    p += n;
  }
  if (bodies.empty()) bodies.emplace_back();
  return bodies;
}
