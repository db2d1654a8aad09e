// The CSV value rule.
#pragma once
#include <string>
#include <string_view>

namespace app {

// Doubles every double quote and encloses the value in double quotes when it holds a CR,
// an LF, a double quote or `delimiter`, or when it is made only of the digits 0-9 and is
// longer than 11 characters (so a long reference is not read as a number).
std::u16string PrepareCSVValue(std::u16string_view value, char16_t delimiter);
// PrepareCSVValue appended to `out`.
void AppendCSVValue(std::u16string_view value, char16_t delimiter, std::u16string& out);
// True when a spreadsheet opening the text would take `value` for a formula: it begins
// with "=", "+", "-", "@", a tab or a carriage return.
inline bool IsFormulaLike(std::u16string_view value) {
  if (value.empty()) return false;
  const char16_t c = value.front();
  return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}
// AppendCSVValue for a text value, with a leading apostrophe when it is formula-like, so
// that a spreadsheet shows it as text instead of evaluating it.
void AppendCSVText(std::u16string_view value, char16_t delimiter, std::u16string& out);
// The rule for comma-separated files and for tab-separated clipboard text.
std::u16string PrepareCSVValueComma(std::u16string_view value);
std::u16string PrepareCSVValueTab(std::u16string_view value);

}  // namespace app
