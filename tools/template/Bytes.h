// Little-endian byte building and reading for the template generator.
#pragma once
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tmpl {

using TBytes = std::vector<std::uint8_t>;

// Raised when the generated template breaks one of its stated sizes or offsets.
class ECheckFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void Check(bool ok, const std::string& what) {
  if (!ok) throw ECheckFailed(what);
}

// Both values are printed with std::to_string, so T must be a type it accepts, such as an integer.
template <class T>
void CheckEq(const T& actual, const T& expected, const std::string& what) {
  if (!(actual == expected)) {
    throw ECheckFailed(what + ": " + std::to_string(actual) + " instead of " + std::to_string(expected));
  }
}

// Appends fields to a growing byte vector in little-endian order; Data() exposes the vector so
// callers can copy it or move it out.
class TWriter {
 public:
  TBytes& Data() { return data_; }
  std::size_t Size() const { return data_.size(); }

  // Only the low 8 bits of v are kept.
  void U8(std::uint64_t v) { data_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint64_t v) { Le(v, 2); }
  void U32(std::uint64_t v) { Le(v, 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  // Stores the double's bit pattern, taken with memcpy, as a little-endian 64-bit value.
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Raw(const TBytes& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
  void Fill(std::size_t count, std::uint8_t byte) { data_.insert(data_.end(), count, byte); }
  void Zeros(std::size_t count) { Fill(count, 0); }
  // Pads with zeros up to the absolute position; a position already passed is a fault of the table.
  void ZerosTo(std::size_t position, const std::string& what) {
    Check(position >= data_.size(), what + ": position " + std::to_string(position) + " already passed (at " +
                                        std::to_string(data_.size()) + ")");
    Zeros(position - data_.size());
  }
  // Characters below 256 as one byte each.
  void Latin1(std::u16string_view text) {
    for (char16_t c : text) {
      Check(c < 256, "8-bit text holds a character above 255");
      U8(c);
    }
  }
  // Each UTF-16 code unit becomes two little-endian bytes, with no terminator.
  void Utf16(std::u16string_view text) {
    for (char16_t c : text) U16(c);
  }

 private:
  // Least significant byte first: U16(0x1234) appends 0x34, then 0x12, and bits above the
  // requested width are dropped.
  void Le(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  TBytes data_;
};

// Bounds-checked little-endian reads, for checking what was written.
inline std::uint64_t ReadLe(const TBytes& data, std::size_t offset, int bytes) {
  // The whole range is checked before reading, so a short vector throws ECheckFailed.
  Check(offset + bytes <= data.size(), "read past the end at offset " + std::to_string(offset));
  std::uint64_t v = 0;
  // Walks from the highest byte down: bytes 34 12 at the offset give 0x1234.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | data[offset + i];
  return v;
}
inline std::uint32_t Get16(const TBytes& d, std::size_t o) { return static_cast<std::uint32_t>(ReadLe(d, o, 2)); }
inline std::uint32_t Get32(const TBytes& d, std::size_t o) { return static_cast<std::uint32_t>(ReadLe(d, o, 4)); }
inline std::uint64_t Get64(const TBytes& d, std::size_t o) { return ReadLe(d, o, 8); }
inline TBytes Slice(const TBytes& d, std::size_t o, std::size_t n) {
  Check(o + n <= d.size(), "slice past the end at offset " + std::to_string(o));
  return TBytes(d.begin() + static_cast<std::ptrdiff_t>(o), d.begin() + static_cast<std::ptrdiff_t>(o + n));
}

}  // namespace tmpl
