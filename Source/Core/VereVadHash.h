// The engine's hash function (MurmurHash3, x86 32-bit variant) and the hash-code builders.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/StringFormat.h"

namespace vv {

// MurmurHash3_x86_32 of a block of bytes.
std::uint32_t MurmurHash3_x86_32(const void* data, std::size_t length, std::uint32_t seed);

// Murmur of the text's UTF-16 code units as little-endian bytes, seed 0; the empty text gives 0.
std::int32_t VereVadHash(std::u16string_view text);
// Murmur of a memory block with a seed.
std::int32_t VereVadHash(const void* data, std::int32_t length, std::uint32_t seed);
// The hash of the generated string switches: the same as VereVadHash of the text.
std::int32_t SwitchHash(std::u16string_view text);

class HashCoder {
 public:
  // 0 for the empty text, else VereVadHash.
  static std::int32_t Hash(std::u16string_view text);
  static std::int32_t Hash(const char16_t* text) { return Hash(std::u16string_view(text)); }
  static std::int32_t Hash(const std::u16string& text) { return Hash(std::u16string_view(text)); }
  // 0 for the empty text, else VereVadHash of the lower-cased text.
  static std::int32_t HashCaseInsensitive(std::u16string_view text);
  static std::int32_t Hash(bool value) { return value ? 1 : 0; }
  // Murmur of the 8 little-endian bytes.
  static std::int32_t Hash(std::int64_t value);
  // 0 for an empty array, else Murmur of the bytes.
  static std::int32_t Hash(const std::vector<std::uint8_t>& bytes);
  // Murmur of the mantissa, then of the exponent seeded with that result; 0.0 and -0.0 agree.
  static std::int32_t Hash(double value);

  // Murmur of the value's 4 little-endian bytes seeded with the previous hash.
  static std::int32_t GetHashIncremental(std::int32_t previous, std::int32_t value);
  static std::int32_t IncrementalHash(std::int32_t previous, std::int32_t value) {
    return GetHashIncremental(previous, value);
  }
  // Starts at 17 and folds in each element, first element first.
  static std::int32_t GetHash(std::span<const std::int32_t> values);
  static std::int32_t GetHash(std::initializer_list<std::int32_t> values) {
    return GetHash(std::span<const std::int32_t>(values.begin(), values.size()));
  }
  // GetHash of the hash code of each argument, in order.
  static std::int32_t GetHashObj(TFormatArgs values);
};

// The hash code of one argument by its kind (integer itself, Boolean 1 or 0, text, double...).
std::int32_t GetHashCode(const TFormatArg& value);

}  // namespace vv
