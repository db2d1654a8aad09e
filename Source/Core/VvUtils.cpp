/*
 * Compares byte and text arrays, removes quotes from text, rounds and takes remainders, and turns
 * cell values into text and XLSX Boolean text into bool. Both CompareArray overloads share one
 * template, which orders missing arrays first, then by length, then element by element. The other
 * routines work alone and keep no state.
 */
#include "Source/Core/VvUtils.h"

#include <algorithm>

#include "Source/Core/VvMath.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/VvMessages.h"

namespace vv {

namespace {

// Returns -1, 0 or 1. less must be a strict ordering; when neither element of a pair is less than
// the other, the pair counts as equal and the walk goes on.
template <class T, class Less>
int CompareOptionalArrays(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b, Less less) {
  // Two missing arrays compare equal.
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  // Length decides before any element, so {9} sorts before {1, 2}.
  if (a->size() != b->size()) return a->size() < b->size() ? -1 : 1;
  for (std::size_t i = 0; i < a->size(); ++i) {
    if (less((*a)[i], (*b)[i])) return -1;
    if (less((*b)[i], (*a)[i])) return 1;
  }
  return 0;
}

}  // namespace

// Example with the quote ': 'a''b' gives a'b, and 'a'b' gives ab' because the text after the lone
// quote is kept, closing quote included. Text that does not start with the quote comes back
// unchanged.
std::u16string VvUtils::UnQuote(std::u16string_view text, char16_t quote) {
  if (text.size() < 2 || text[0] != quote) return std::u16string(text);
  // The last character closes the quoted part without a test.
  const std::size_t last = text.size() - 1;
  std::u16string r;
  for (std::size_t i = 1; i < last; ++i) {
    if (text[i] != quote) {
      r.push_back(text[i]);
    } else if (i + 1 < last && text[i + 1] == quote) {
      r.push_back(quote);
      ++i;
    } else {
      r.append(text.substr(i + 1));
      return r;
    }
  }
  return r;
}

bool VvUtils::CompareMem(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) { return a == b; }

bool VvUtils::CompareMem(const std::vector<std::uint8_t>& a, std::int32_t indexA, const std::vector<std::uint8_t>& b,
                         std::int32_t indexB, std::int32_t count) {
  if (indexA < 0 || indexB < 0 || count < 0) return false;
  auto fits = [&](const std::vector<std::uint8_t>& v, std::int32_t index) {
    // The sum is taken in size_t so that a large index plus count cannot overflow; a count of 0
    // inside the bounds gives true.
    return static_cast<std::size_t>(index) + static_cast<std::size_t>(count) <= v.size();
  };
  if (!fits(a, indexA) || !fits(b, indexB)) return false;
  return std::equal(a.begin() + indexA, a.begin() + indexA + count, b.begin() + indexB);
}

int VvUtils::CompareArray(const std::optional<std::vector<std::uint8_t>>& a,
                          const std::optional<std::vector<std::uint8_t>>& b) {
  return CompareOptionalArrays(a, b, [](std::uint8_t x, std::uint8_t y) { return x < y; });
}

int VvUtils::CompareArray(const std::optional<std::vector<std::u16string>>& a,
                          const std::optional<std::vector<std::u16string>>& b) {
  // std::u16string's < orders by code unit value and puts a prefix before the longer text.
  return CompareOptionalArrays(a, b, [](const std::u16string& x, const std::u16string& y) { return x < y; });
}

double VvUtils::RoundForCompare(double x) { return VvMath::Round(x, 8); }

double VvUtils::MathMod(double a, double b) { return VvMath::Modulus(VvMath::Modulus(a, b) + b, b); }

std::u16string VvConvert::ToString(const TCellValue& value) {
  if (value.IsEmpty()) return {};
  if (value.IsBoolean()) return VvboolToStr(value.AsBoolean());
  return value.ToSimpleString();
}

bool VvConvert::ToXlsxBoolean(std::u16string_view text) {
  // Matching is case-sensitive, so "TRUE" or "On" raises.
  if (text == u"1" || text == u"true" || text == u"on") return true;
  if (text == u"0" || text == u"false" || text == u"off") return false;
  TVvMessages::ThrowException(1, text);
}

}  // namespace vv
