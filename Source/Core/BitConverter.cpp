/*
 * Converts numbers to and from little-endian byte arrays and copies byte ranges between arrays.
 * Every reader goes through ReadLE, which checks the range with CheckRange and builds the value
 * from the highest byte down, and every GetBytes goes through WriteLE. Floating values travel as
 * their bit patterns through memcpy. CheckRange is also the bounds test for ValueArray_Copy, and
 * any out-of-range request ends in RaiseArgEx.
 */
#include "Source/Core/BitConverter.h"

#include <cstring>

#include "Source/Core/uList.h"

namespace vv {
namespace {

// Tests count against the room left after offset instead of adding offset and count, so a huge
// count cannot wrap the sum; an offset equal to length passes only with count 0.
void CheckRange(std::size_t length, std::int64_t offset, std::int64_t count) {
  if (offset < 0 || count < 0 || static_cast<std::uint64_t>(offset) > length ||
      static_cast<std::uint64_t>(count) > length - static_cast<std::uint64_t>(offset))
    RaiseArgEx();
}

std::uint64_t ReadLE(const TBytes& bytes, std::int64_t offset, int size) {
  CheckRange(bytes.size(), offset, size);
  std::uint64_t v = 0;
  // Example: bytes 34 12 with size 2 give v = 0x12, then 0x1234.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[static_cast<std::size_t>(offset) + i];
  return v;
}

TBytes WriteLE(std::uint64_t v, int size) {
  TBytes out(static_cast<std::size_t>(size));
  // Shifting by 8 * i takes byte i, lowest first: 0x1234 with size 2 gives {0x34, 0x12}.
  for (int i = 0; i < size; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  return out;
}

}  // namespace

std::uint16_t BitConverter::ToUInt16(const TBytes& b, std::int64_t o) { return static_cast<std::uint16_t>(ReadLE(b, o, 2)); }
// The signed readers take the low bits through the cast, so bytes FF FF give -1.
std::int16_t BitConverter::ToInt16(const TBytes& b, std::int64_t o) { return static_cast<std::int16_t>(ReadLE(b, o, 2)); }
std::uint32_t BitConverter::ToUInt32(const TBytes& b, std::int64_t o) { return static_cast<std::uint32_t>(ReadLE(b, o, 4)); }
std::int32_t BitConverter::ToInt32(const TBytes& b, std::int64_t o) { return static_cast<std::int32_t>(ReadLE(b, o, 4)); }
std::int64_t BitConverter::ToInt64(const TBytes& b, std::int64_t o) { return static_cast<std::int64_t>(ReadLE(b, o, 8)); }

float BitConverter::ToSingle(const TBytes& b, std::int64_t o) {
  const auto bits = static_cast<std::uint32_t>(ReadLE(b, o, 4));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double BitConverter::ToDouble(const TBytes& b, std::int64_t o) {
  const std::uint64_t bits = ReadLE(b, o, 8);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

TBytes BitConverter::GetBytes(std::int16_t v) { return WriteLE(static_cast<std::uint16_t>(v), 2); }
TBytes BitConverter::GetBytes(std::uint16_t v) { return WriteLE(v, 2); }
TBytes BitConverter::GetBytes(std::int32_t v) { return WriteLE(static_cast<std::uint32_t>(v), 4); }
TBytes BitConverter::GetBytes(std::uint32_t v) { return WriteLE(v, 4); }
TBytes BitConverter::GetBytes(std::int64_t v) { return WriteLE(static_cast<std::uint64_t>(v), 8); }
TBytes BitConverter::GetBytes(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return WriteLE(bits, 8);
}

void ValueArray_Copy(const TBytes& source, std::int64_t sourceOffset, TBytes& target, std::int64_t targetOffset,
                     std::int64_t count) {
  // Returning before the checks accepts a zero count with any offsets, even negative ones or ones
  // past the arrays.
  if (count == 0) return;
  CheckRange(source.size(), sourceOffset, count);
  CheckRange(target.size(), targetOffset, count);
  // memmove keeps the copy correct when source and target are the same array with overlapping
  // ranges.
  std::memmove(target.data() + targetOffset, source.data() + sourceOffset, static_cast<std::size_t>(count));
}

void ValueArray_Copy(const TBytes& source, TBytes& target, std::int64_t targetOffset, std::int64_t count) {
  ValueArray_Copy(source, 0, target, targetOffset, count);
}

void ValueArray_Copy(const TBytes& source, TBytes& target, std::int64_t count) {
  ValueArray_Copy(source, 0, target, 0, count);
}

void ValueArray_Copy(TBytes& target, std::int64_t offset, double value) {
  ValueArray_Copy(BitConverter::GetBytes(value), 0, target, offset, 8);
}

void ValueArray_Copy(TBytes& target, std::int64_t offset, std::int64_t value) {
  ValueArray_Copy(BitConverter::GetBytes(value), 0, target, offset, 8);
}

TBytes MakeDynArray(const void* data, std::int64_t count) {
  // Null data or a count of zero or less calls RaiseArgEx instead of returning an empty array.
  if (data == nullptr || count <= 0) RaiseArgEx();
  const auto* p = static_cast<const std::uint8_t*>(data);
  return TBytes(p, p + count);
}

std::vector<std::u16string> MakeDynArray(std::initializer_list<std::u16string> texts) { return texts; }

bool SameBytes(const TBytes& a, const TBytes& b) { return a == b; }

}  // namespace vv
