// One cell of a workbook and its A1 and R1C1 texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vv {

enum class TReferenceStyle : std::int32_t { A1 = 0, R1C1 = 1 };

// Rows and columns are 1-based; only the null address has row 0.
class TCellAddress {
 public:
  bool RowAbsolute = false;
  bool ColAbsolute = false;
  std::u16string Sheet;  // empty for none

  // The null address.
  TCellAddress() = default;
  static TCellAddress Empty() { return TCellAddress(); }
  // The numeric constructors store without checking.
  TCellAddress(std::int32_t row, std::int32_t col) : TCellAddress(u"", row, col, false, false) {}
  TCellAddress(std::int32_t row, std::int32_t col, bool rowAbsolute, bool colAbsolute)
      : TCellAddress(u"", row, col, rowAbsolute, colAbsolute) {}
  TCellAddress(std::u16string_view sheet, std::int32_t row, std::int32_t col, bool rowAbsolute, bool colAbsolute);
  // Parses A1 text; core message 26 when it is no cell.
  explicit TCellAddress(std::u16string_view text);

  std::int32_t Row() const { return row_; }
  std::int32_t Col() const { return col_; }
  // Core message 3 for a row outside 0..1048576, 4 for a column outside 0..16384.
  void SetRow(std::int32_t row);
  void SetCol(std::int32_t col);
  bool IsNull() const { return nonNull_.empty(); }
  bool HasValue() const { return !IsNull(); }

  // "'My Sheet'!$AB$5", "A1".
  std::u16string CellRef() const;
  // Core message 26 when the text is no A1 cell.
  void SetCellRef(std::u16string_view text);
  // R1C1 text relative to a 0-based base cell, with the sheet prefix.
  std::u16string CellRefR1C1(std::int32_t baseRow, std::int32_t baseCol) const;
  // False when the text is no cell. The sheet part, like the rest, is read upper-cased.
  bool TrySetCellRef(std::u16string_view text);
  // R1C1 texts need the formula engine's reader, which is not part of this engine: they fail.
  bool TrySetCellRef(std::u16string_view text, TReferenceStyle style, std::int32_t baseRow, std::int32_t baseCol,
                     bool& wholeRow, bool& wholeCol);

  // Empty without a sheet, else the quoted sheet and "!".
  std::u16string GetSheetRef() const;
  std::u16string GetR1C1Ref(std::int32_t baseRow, std::int32_t baseCol) const;

  // The name as a reference writes it: unchanged when it is a plain identifier that reads as
  // no cell or constant, else in apostrophes with inner apostrophes doubled.
  static std::u16string QuoteSheet(std::u16string_view name);
  // A1 cells, "R", "C" and "TRUE"/"FALSE" in any case.
  static bool NameIsReserved(std::u16string_view name);
  // 1 "A", 27 "AA", 16384 "XFD".
  static std::u16string EncodeColumn(std::int32_t column);
  // Splits at the first "!" after upper-casing the text; a sheet part longer than two
  // characters is unquoted.
  static bool TryParseSheet(std::u16string_view text, std::u16string& sheet, std::u16string& rest);
  // A quoted name ends at its closing apostrophe, doubled apostrophes reading as one; an
  // unquoted one at its last "!". position is just after the name.
  static bool TryUnquote(std::u16string_view text, std::u16string& name, std::int32_t& position);
  static std::u16string UnQuote(std::u16string_view text);
  // "[Book.xlsx]Sheet" gives file "Book.xlsx" and sheet "Sheet"; without "]" all is sheet.
  static void SplitFileName(std::u16string_view text, std::u16string& file, std::u16string& sheet);
  // Letters (either case, "$" skipped when asked) from start; the position after them, or -1
  // for no letters, more than four, or a column outside 1..16384.
  static std::int32_t ReadSimpleCol(std::u16string_view text, std::int32_t start, bool skipDollars,
                                    std::int32_t& column);
  // Digits from start to the end; the end position, or -1 for anything else or a row outside
  // 1..1048576.
  static std::int32_t ReadSimpleRow(std::u16string_view text, std::int32_t start, std::int32_t& row);
  // Whole columns ("A:C", "$B:$B") or rows ("2:5"), in ascending order; the other dimension
  // spans the sheet. 1-based.
  static bool TryA1FullReferences(std::u16string_view first, std::u16string_view last, std::int32_t& row1,
                                  std::int32_t& col1, std::int32_t& row2, std::int32_t& col2);
  static bool GetFullCol(std::u16string_view text, std::int32_t& column);
  static bool GetFullRow(std::u16string_view text, std::int32_t& row);
  // A cell or range text without a sheet part: its 1-based corners. False for anything else.
  static bool TryParseAddress(std::u16string_view text, std::int32_t& row1, std::int32_t& col1, std::int32_t& row2,
                              std::int32_t& col2);
  // As TryParseAddress; core message 26 with the text when it fails.
  static void ParseAddress(std::u16string_view text, std::int32_t& row1, std::int32_t& col1, std::int32_t& row2,
                           std::int32_t& col2);
  // "" for an offset of 0, "[offset]" for a relative one, the number for an absolute one.
  static std::u16string GetR1SimpleRef(std::int32_t number, bool absolute, std::int32_t base);

  // Row, column, both flags and the sheet (case-sensitive); the null marker is not compared.
  bool operator==(const TCellAddress& other) const {
    return row_ == other.row_ && col_ == other.col_ && RowAbsolute == other.RowAbsolute &&
           ColAbsolute == other.ColAbsolute && Sheet == other.Sheet;
  }
  bool Equals(const TCellAddress& other) const { return *this == other; }
  std::int32_t GetHashCode() const;

 private:
  std::int32_t row_ = 0;
  std::int32_t col_ = 0;
  std::u16string nonNull_;  // "N" in every constructed address
};

}  // namespace vv
