/*
 * Parses and formats cell references: A1 text with an optional sheet prefix, and R1C1 text
 * relative to a base cell. TrySetCellRef upper-cases the text, splits off the sheet through
 * TryParseSheet and TryUnquote, then reads an optional "$", the column letters, an optional "$"
 * and the row digits. The stored sheet name is therefore upper-cased as well. CellRef goes the
 * other way and uses QuoteSheet, which quotes names that are not plain identifiers or that could
 * be read as a reference. TryParseAddress handles ranges, including whole-column and whole-row
 * forms.
 */
#include "Source/XlsAdapter/CellAddress.h"

#include <algorithm>

#include "Source/Core/Convert.h"
#include "Source/Core/StringComparers.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvConsts.h"
#include "Source/Core/VvMessages.h"
#include "Source/Core/VvStrings.h"
#include "Source/Core/VvUtils.h"

namespace vv {
namespace {

// Rows and columns are kept 1-based, so the limits are the model's last 0-based index plus one.
constexpr std::int32_t MaxRow = TVvConsts::Get_Max_Rows() + 1;     // 1-based
constexpr std::int32_t MaxCol = TVvConsts::Get_Max_Columns() + 1;  // 1-based

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsNameStart(char16_t c) { return IsAsciiLetter(c) || c == u'_' || c == u'\\'; }
bool IsNamePart(char16_t c) { return IsNameStart(c) || IsDigit(c) || c == u'?' || c == u'.'; }

// A plain identifier: a letter, "_" or "\" first (or a closed leading "[file]" part).
bool IsPlainName(std::u16string_view name) {
  // Example: "[Book1]Sheet1" is plain. "[Book1]1x" is not, because a digit follows the "]".
  // "[Book1" is not, because the bracket never closes.
  if (name.empty()) return false;
  const bool bracket = name[0] == u'[';
  if (!bracket && !IsNameStart(name[0])) return false;
  bool closed = !bracket;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (c == u']' && !closed) {
      closed = true;
      if (i + 1 < name.size() && !IsNameStart(name[i + 1])) return false;
      continue;
    }
    if (!IsNamePart(c)) return false;
  }
  return closed;
}

}  // namespace

TCellAddress::TCellAddress(std::u16string_view sheet, std::int32_t row, std::int32_t col, bool rowAbsolute,
                           bool colAbsolute)
    : RowAbsolute(rowAbsolute), ColAbsolute(colAbsolute), Sheet(sheet), row_(row), col_(col), nonNull_(u"N") {}

// Text that does not parse raises message 26.
TCellAddress::TCellAddress(std::u16string_view text) : nonNull_(u"N") { SetCellRef(text); }

void TCellAddress::SetRow(std::int32_t row) {
  // Accepts 0 through MaxRow; anything else raises message 3.
  if (row < 0 || row > MaxRow) TVvMessages::ThrowException(3, row);
  row_ = row;
}

void TCellAddress::SetCol(std::int32_t col) {
  if (col < 0 || col > MaxCol) TVvMessages::ThrowException(4, col);
  col_ = col;
}

// Bijective base 26: the decrement before the modulo makes 26 give "Z". Example: 28 gives "AB".
// Zero or less gives an empty string.
std::u16string TCellAddress::EncodeColumn(std::int32_t column) {
  std::u16string letters;
  while (column > 0) {
    --column;
    letters.insert(letters.begin(), static_cast<char16_t>(u'A' + column % 26));
    column /= 26;
  }
  return letters;
}

// Example: sheet "My Sheet", column 2, row 3, both absolute, gives "'My Sheet'!$B$3".
std::u16string TCellAddress::CellRef() const {
  std::u16string text = GetSheetRef();
  if (ColAbsolute) text += u'$';
  text += EncodeColumn(col_);
  if (RowAbsolute) text += u'$';
  return text + Convert::ToString(row_);
}

void TCellAddress::SetCellRef(std::u16string_view text) {
  if (!TrySetCellRef(text)) TVvMessages::ThrowException(26, text);
}

std::u16string TCellAddress::GetR1SimpleRef(std::int32_t number, bool absolute, std::int32_t base) {
  if (absolute) return Convert::ToString(number);
  // The base is 0-based. Example: number 5 with base 2 gives "[2]"; the base cell itself gives an
  // empty string, so only "R" or "C" is written.
  const std::int32_t offset = number - 1 - base;
  return offset == 0 ? std::u16string() : u"[" + Convert::ToString(offset) + u"]";
}

std::u16string TCellAddress::GetR1C1Ref(std::int32_t baseRow, std::int32_t baseCol) const {
  return u"R" + GetR1SimpleRef(row_, RowAbsolute, baseRow) + u"C" + GetR1SimpleRef(col_, ColAbsolute, baseCol);
}

std::u16string TCellAddress::CellRefR1C1(std::int32_t baseRow, std::int32_t baseCol) const {
  return GetSheetRef() + GetR1C1Ref(baseRow, baseCol);
}

std::u16string TCellAddress::GetSheetRef() const { return Sheet.empty() ? std::u16string() : QuoteSheet(Sheet) + u"!"; }

bool TCellAddress::TrySetCellRef(std::u16string_view text) {
  bool wholeRow, wholeCol;
  return TrySetCellRef(text, TReferenceStyle::A1, 0, 0, wholeRow, wholeCol);
}

bool TCellAddress::TrySetCellRef(std::u16string_view text, TReferenceStyle style, std::int32_t, std::int32_t,
                                 bool& wholeRow, bool& wholeCol) {
  // Reset first, so a failed parse leaves row 1 and column 1 rather than the previous values.
  row_ = col_ = 1;
  Sheet.clear();
  nonNull_ = u"N";
  wholeRow = wholeCol = false;
  std::u16string sheet, cell;
  if (!TryParseSheet(text, sheet, cell)) return false;
  Sheet = sheet;
  // Only A1 is parsed. Any other style returns false after the sheet has been stored; the two base
  // arguments are unused.
  if (style != TReferenceStyle::A1) return false;
  std::int32_t p = 0;
  ColAbsolute = !cell.empty() && cell[0] == u'$';
  if (ColAbsolute) ++p;
  std::int32_t col, row;
  p = ReadSimpleCol(cell, p, false, col);
  if (p < 0) return false;
  // Example: "$B$3" reads "$", then "B" (column 2), then "$", then "3".
  RowAbsolute = p < static_cast<std::int32_t>(cell.size()) && cell[static_cast<std::size_t>(p)] == u'$';
  if (RowAbsolute) ++p;
  if (ReadSimpleRow(cell, p, row) < 0) return false;
  // ReadSimpleCol and ReadSimpleRow already enforce these limits, so these setters do not raise
  // here.
  SetCol(col);
  SetRow(row);
  return true;
}

std::int32_t TCellAddress::ReadSimpleCol(std::u16string_view text, std::int32_t start, bool skipDollars,
                                         std::int32_t& column) {
  // Returns the index after the letters, or -1 for no letters, more than four letters or a column
  // above MaxCol. Example: "AB12" from 0 gives column 28 and returns 2.
  column = 0;
  std::int32_t letters = 0;
  auto i = static_cast<std::size_t>(start);
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (skipDollars && c == u'$') continue;
    if (!IsAsciiLetter(c)) break;
    if (++letters > 4) return -1;
    column = column * 26 + (Char_ToUpper(c) - u'A' + 1);
  }
  if (letters == 0 || column < 1 || column > MaxCol) return -1;
  return static_cast<std::int32_t>(i);
}

std::int32_t TCellAddress::ReadSimpleRow(std::u16string_view text, std::int32_t start, std::int32_t& row) {
  // Every remaining character must be a digit. The loop stops as soon as the value passes MaxRow,
  // so it cannot overflow. Empty text or row 0 gives -1.
  row = 0;
  auto i = static_cast<std::size_t>(start);
  if (i >= text.size()) return -1;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return -1;
    row = row * 10 + (text[i] - u'0');
    if (row > MaxRow) return -1;
  }
  return row < 1 ? -1 : static_cast<std::int32_t>(i);
}

bool TCellAddress::TryParseSheet(std::u16string_view text, std::u16string& sheet, std::u16string& rest) {
  const std::u16string upper = UpperCaseAscii(text);
  sheet.clear();
  const std::size_t bang = upper.find(u'!');
  if (bang == std::u16string::npos) {
    rest = upper;
    return true;
  }
  sheet = upper.substr(0, bang);
  rest = upper.substr(bang + 1);
  // A sheet part of two characters or fewer is kept as it stands; longer parts are unquoted.
  // Example: "'A''B'!C1" gives sheet "A'B" and rest "C1".
  if (sheet.size() <= 2) return true;
  std::int32_t position;
  std::u16string name;
  if (!TryUnquote(sheet, name, position)) return false;
  sheet = name;
  return true;
}

bool TCellAddress::TryUnquote(std::u16string_view text, std::u16string& name, std::int32_t& position) {
  name.clear();
  position = 0;
  if (text.empty()) return false;
  // Unquoted text runs up to its last "!", unless that "!" is first. Quoted text collapses doubled
  // apostrophes, and position ends just past the closing one.
  if (text[0] != u'\'') {
    const std::size_t bang = text.rfind(u'!');
    const std::size_t end = bang == std::u16string_view::npos || bang == 0 ? text.size() : bang;
    name = text.substr(0, end);
    position = static_cast<std::int32_t>(end);
    return true;
  }
  if (text.size() < 2) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != u'\'') {
      name += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == u'\'') {
      name += u'\'';
      ++i;
      continue;
    }
    position = static_cast<std::int32_t>(i + 1);
    return true;
  }
  return false;  // no closing apostrophe
}

std::u16string TCellAddress::UnQuote(std::u16string_view text) { return VvUtils::UnQuote(text); }

void TCellAddress::SplitFileName(std::u16string_view text, std::u16string& file, std::u16string& sheet) {
  // Example: "[Book.xls]Sheet1" gives file "Book.xls" and sheet "Sheet1". Text with no "]", or
  // with "]" first, is all sheet.
  const std::u16string unquoted = UnQuote(text);
  const std::size_t close = unquoted.rfind(u']');
  file.clear();
  if (close == std::u16string::npos || close == 0) {
    sheet = unquoted;
    return;
  }
  file = unquoted.substr(0, close);
  const std::size_t open = file.find(u'[');
  if (open != std::u16string::npos) file.erase(0, open + 1);
  sheet = unquoted.substr(close + 1);
}

bool TCellAddress::NameIsReserved(std::u16string_view name) {
  static constexpr std::u16string_view Words[] = {u"R", u"C", u"TRUE", u"FALSE"};
  // Matches R, C, TRUE or FALSE in any case, or any text that parses as an A1 reference such as
  // "AB12". Text with "!" is never reserved here.
  for (std::u16string_view w : Words)
    if (CompareTextAscii(name, w) == 0) return true;
  if (name.find(u'!') != std::u16string_view::npos) return false;
  TCellAddress probe;
  return probe.TrySetCellRef(name);
}

std::u16string TCellAddress::QuoteSheet(std::u16string_view name) {
  // Example: "Sales" stays as it is, "A1" becomes "'A1'", and "It's" becomes "'It''s'".
  if (IsPlainName(name) && !NameIsReserved(name)) return std::u16string(name);
  std::u16string quoted = u"'";
  for (char16_t c : name) {
    if (c == u'\'') quoted += u'\'';
    quoted += c;
  }
  return quoted + u"'";
}

bool TCellAddress::GetFullCol(std::u16string_view text, std::int32_t& column) {
  const std::int32_t start = !text.empty() && text[0] == u'$' ? 1 : 0;
  // The letters must fill the whole text after an optional "$".
  return ReadSimpleCol(text, start, false, column) == static_cast<std::int32_t>(text.size());
}

bool TCellAddress::GetFullRow(std::u16string_view text, std::int32_t& row) {
  const std::int32_t start = !text.empty() && text[0] == u'$' ? 1 : 0;
  return ReadSimpleRow(text, start, row) == static_cast<std::int32_t>(text.size());
}

bool TCellAddress::TryA1FullReferences(std::u16string_view first, std::u16string_view last, std::int32_t& row1,
                                       std::int32_t& col1, std::int32_t& row2, std::int32_t& col2) {
  std::int32_t a, b;
  // Example: "C:A" gives columns 1 through 3 and rows 1 through MaxRow; "5:2" gives rows 2 through
  // 5 and every column.
  if (GetFullCol(first, a) && GetFullCol(last, b)) {
    row1 = 1;
    row2 = MaxRow;
    col1 = std::min(a, b);
    col2 = std::max(a, b);
    return true;
  }
  if (GetFullRow(first, a) && GetFullRow(last, b)) {
    col1 = 1;
    col2 = MaxCol;
    row1 = std::min(a, b);
    row2 = std::max(a, b);
    return true;
  }
  return false;
}

bool TCellAddress::TryParseAddress(std::u16string_view text, std::int32_t& row1, std::int32_t& col1, std::int32_t& row2,
                                   std::int32_t& col2) {
  if (text.find(u'!') != std::u16string_view::npos) return false;  // sheets need a workbook
  const std::u16string upper = UpperCaseAscii(text);
  const std::size_t colon = upper.find(u':');
  const std::u16string_view whole(upper);
  const std::u16string_view first = whole.substr(0, colon);
  // With no colon both halves are the same text, so a single cell gives row1 equal to row2.
  const std::u16string_view last = colon == std::u16string::npos ? first : whole.substr(colon + 1);
  if (last.find(u':') != std::u16string_view::npos) return false;
  // Whole-row and whole-column forms are tried only when there is a colon. Cell pairs are not
  // reordered, so "C3:A1" gives row1 3 and row2 1.
  if (colon != std::u16string::npos && TryA1FullReferences(first, last, row1, col1, row2, col2)) return true;
  TCellAddress a, b;
  if (!a.TrySetCellRef(first) || !b.TrySetCellRef(last)) return false;
  row1 = a.Row();
  col1 = a.Col();
  row2 = b.Row();
  col2 = b.Col();
  return true;
}

void TCellAddress::ParseAddress(std::u16string_view text, std::int32_t& row1, std::int32_t& col1, std::int32_t& row2,
                                std::int32_t& col2) {
  if (!TryParseAddress(text, row1, col1, row2, col2)) TVvMessages::ThrowException(26, text);
}

std::int32_t TCellAddress::GetHashCode() const {
  // Combines the row, the column, both absolute flags and the sheet.
  return HashCoder::GetHash(
      {row_, col_, HashCoder::Hash(RowAbsolute), HashCoder::Hash(ColAbsolute), HashCoder::Hash(Sheet)});
}

}  // namespace vv
