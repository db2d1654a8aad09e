// Splits a fuzz input into a leading double (when 8 bytes are there) and UTF-8 text after it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Text.h"

inline void SplitFuzzInput(const uint8_t* data, size_t size, double& value, std::u16string& text) {
  value = 0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  text = platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
}
