// Text comparers of the engine: byte-wise ordinal (optionally after lower-casing) and
// ASCII-only case-insensitive.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/Comparer.h"

namespace vv {

class TTextComparer : public IComparer<std::u16string>, public IEqualityComparer<std::u16string> {};

// Compares the UTF-16 storage byte by byte (low byte of each code unit first).
class TVvOrdinalStringComparer : public TTextComparer {
 public:
  explicit TVvOrdinalStringComparer(bool caseSensitive) : caseSensitive_(caseSensitive) {}
  int Compare(const std::u16string& a, const std::u16string& b) const override;
  bool Equals(const std::u16string& a, const std::u16string& b) const override;
  std::int32_t GetHashCode(const std::u16string& text) const override;
  bool CaseSensitive() const { return caseSensitive_; }

  // The byte-wise order of two texts as stored.
  static int CompareBytes(std::u16string_view a, std::u16string_view b);

 private:
  bool caseSensitive_;
};

struct TVvStringComparer {
  // The shared case-sensitive comparer.
  static const TVvOrdinalStringComparer* Ordinal();
};

struct TVvIStringComparer {
  // The shared comparer that lower-cases first.
  static const TVvOrdinalStringComparer* Ordinal();
};

struct StringComparer {
  static const TVvOrdinalStringComparer* InvariantCulture() { return TVvStringComparer::Ordinal(); }
  static const TVvOrdinalStringComparer* InvariantCultureIgnoreCase() { return TVvIStringComparer::Ordinal(); }
  static const TVvOrdinalStringComparer* OrdinalIgnoreCase() { return TVvIStringComparer::Ordinal(); }
};

// Compares with only a-z folded to A-Z; its hash agrees with that equality.
class TCaseInsensitiveStringComparer : public TTextComparer {
 public:
  int Compare(const std::u16string& a, const std::u16string& b) const override;
  bool Equals(const std::u16string& a, const std::u16string& b) const override;
  std::int32_t GetHashCode(const std::u16string& text) const override;

  // The shared instance.
  static const TCaseInsensitiveStringComparer* Instance();
};

// Code units compared in order after mapping a-z to A-Z: the first difference, else the
// difference of the lengths.
int CompareTextAscii(std::u16string_view a, std::u16string_view b);
// Only a-z change.
std::u16string UpperCaseAscii(std::u16string_view text);

}  // namespace vv
