#include "app/utils_csv.h"

namespace app {

void AppendCSVValue(std::u16string_view value, char16_t delimiter, std::u16string& out) {
  bool quote = false;
  bool allDigits = !value.empty();
  for (char16_t c : value) {
    if (c >= u'0' && c <= u'9') continue;
    allDigits = false;
    if (c == u'\r' || c == u'\n' || c == u'"' || c == delimiter) {
      quote = true;
      break;
    }
  }
  if (allDigits && value.size() > 11) quote = true;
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
