// Byte arrays and little-endian conversion of numbers to and from them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vv {

using TBytes = std::vector<std::uint8_t>;

// Readers check that offset ... offset + size - 1 lies inside the array ("Index out of bounds").
class BitConverter {
 public:
  static std::uint16_t ToUInt16(const TBytes& bytes, std::int64_t offset);
  static std::int16_t ToInt16(const TBytes& bytes, std::int64_t offset);
  static std::uint32_t ToUInt32(const TBytes& bytes, std::int64_t offset);
  static std::int32_t ToInt32(const TBytes& bytes, std::int64_t offset);
  static std::int64_t ToInt64(const TBytes& bytes, std::int64_t offset);
  static float ToSingle(const TBytes& bytes, std::int64_t offset);
  static double ToDouble(const TBytes& bytes, std::int64_t offset);

  static TBytes GetBytes(std::int16_t value);
  static TBytes GetBytes(std::uint16_t value);
  static TBytes GetBytes(std::int32_t value);
  static TBytes GetBytes(std::uint32_t value);
  static TBytes GetBytes(std::int64_t value);
  static TBytes GetBytes(double value);
};

// Copies count bytes; nothing when count is 0, else both ranges must lie inside the arrays.
void ValueArray_Copy(const TBytes& source, std::int64_t sourceOffset, TBytes& target, std::int64_t targetOffset,
                     std::int64_t count);
void ValueArray_Copy(const TBytes& source, TBytes& target, std::int64_t targetOffset, std::int64_t count);
void ValueArray_Copy(const TBytes& source, TBytes& target, std::int64_t count);
// Writes the 8 little-endian bytes of the value at offset.
void ValueArray_Copy(TBytes& target, std::int64_t offset, double value);
void ValueArray_Copy(TBytes& target, std::int64_t offset, std::int64_t value);

// A new array with a copy of a non-empty block ("Index out of bounds" for an empty one).
TBytes MakeDynArray(const void* data, std::int64_t count);
std::vector<std::u16string> MakeDynArray(std::initializer_list<std::u16string> texts);

// Equal lengths and equal bytes.
bool SameBytes(const TBytes& a, const TBytes& b);

}  // namespace vv
