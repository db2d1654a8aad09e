// The separators a spreadsheet adds after the one cell of most lines when it saves a
// statement as CSV, filling every row to the width of its widest (LibreOffice and Excel do).
#pragma once
#include <cstddef>
#include <string_view>

namespace statement {

class TCellPadding {
 public:
  // Takes `rest` as the padding when it is a run of one "," or ";"; false otherwise.
  template <class Char>
  bool Take(std::basic_string_view<Char> rest) {
    if (rest.empty() || (rest[0] != Char(',') && rest[0] != Char(';')) ||
        rest.find_first_not_of(rest[0]) != std::basic_string_view<Char>::npos)
      return false;
    FSeparator = static_cast<char16_t>(rest[0]);
    FSize = rest.size();
    return true;
  }

  // A trimmed line without at most as many separators at its end, then trimmed again by `trim`.
  template <class Char, class TTrim>
  std::basic_string_view<Char> Cut(std::basic_string_view<Char> trimmed, TTrim trim) const {
    size_t n = 0;
    while (n < FSize && n < trimmed.size() && trimmed[trimmed.size() - 1 - n] == static_cast<Char>(FSeparator)) ++n;
    return n == 0 ? trimmed : trim(trimmed.substr(0, trimmed.size() - n));
  }

 private:
  char16_t FSeparator = 0;
  size_t FSize = 0;  // 0: no padding
};

}  // namespace statement
