#include "app/utils_csv.h"

namespace app {

std::u16string PrepareCSVValue(std::u16string_view value, char16_t delimiter) {
  bool quote = false;
  bool allDigits = !value.empty();
  size_t quotes = 0;
  for (char16_t c : value) {
    if (c == u'"') ++quotes;
    if (c == u'\r' || c == u'\n' || c == u'"' || c == delimiter) quote = true;
    if (c < u'0' || c > u'9') allDigits = false;
  }
  if (allDigits && value.size() > 11) quote = true;
  if (!quote) return std::u16string(value);
  std::u16string out;
  out.reserve(value.size() + quotes + 2);
  out += u'"';
  for (char16_t c : value) {
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
  return out;
}

std::u16string PrepareCSVValueComma(std::u16string_view value) { return PrepareCSVValue(value, u','); }

std::u16string PrepareCSVValueTab(std::u16string_view value) { return PrepareCSVValue(value, u'\t'); }

}  // namespace app
