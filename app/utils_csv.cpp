#include "app/utils_csv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// True when the value holds a CR, an LF, a double quote or a delimiter that is no digit, or
// is made only of digits and longer than 11 characters.
bool NeedsQuotes(std::u16string_view value, char16_t delimiter) {
  bool allDigits = !value.empty();
  size_t i = 0;
#if defined(__SSE2__)
  // Eight characters at a time; a digit is never a reason to quote.
  const __m128i delimiters = _mm_set1_epi16(static_cast<short>(IsDigit(delimiter) ? u'"' : delimiter));
  for (; i + 8 <= value.size(); i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + i));
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\n'))),
                     _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), _mm_cmpeq_epi16(v, delimiters)));
    if (_mm_movemask_epi8(special) != 0) return true;
    // Digits: the character less '0' is at most 9.
    const __m128i digits = _mm_cmpeq_epi16(
        _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16('0')), _mm_set1_epi16(9)), _mm_setzero_si128());
    allDigits = allDigits && _mm_movemask_epi8(digits) == 0xFFFF;
  }
#endif
  for (; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (IsDigit(c)) continue;
    allDigits = false;
    if (c == u'\r' || c == u'\n' || c == u'"' || c == delimiter) return true;
  }
  return allDigits && value.size() > 11;
}

}  // namespace

void AppendCSVValue(std::u16string_view value, char16_t delimiter, std::u16string& out) {
  const bool quote = NeedsQuotes(value, delimiter);
  if (!quote) {
    out += value;
    return;
  }
  out += u'"';
  // Each quote is doubled: the run up to and including it, then the quote once more.
  for (size_t q; (q = value.find(u'"')) != std::u16string_view::npos; value.remove_prefix(q + 1)) {
    out.append(value.substr(0, q + 1));
    out += u'"';
  }
  out.append(value);
  out += u'"';
}

void AppendCSVText(std::u16string_view value, char16_t delimiter, std::u16string& out) {
  if (!IsFormulaLike(value)) {
    AppendCSVValue(value, delimiter, out);
    return;
  }
  std::u16string guarded;
  guarded.reserve(value.size() + 1);
  guarded += u'\'';
  guarded += value;
  AppendCSVValue(guarded, delimiter, out);
}

std::u16string PrepareCSVValue(std::u16string_view value, char16_t delimiter) {
  std::u16string out;
  AppendCSVValue(value, delimiter, out);
  return out;
}

std::u16string PrepareCSVValueComma(std::u16string_view value) { return PrepareCSVValue(value, u','); }

std::u16string PrepareCSVValueTab(std::u16string_view value) { return PrepareCSVValue(value, u'\t'); }

}  // namespace app
