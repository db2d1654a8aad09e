/*
 * Tests cell references and cell ranges. It covers column numbers and letters, parsing of A1 text
 * with sheet prefixes and absolute markers, and writing back in A1 and R1C1 form. It also covers
 * the quoting rules for sheet names, bounds on rows and columns, equality, splitting sheet and
 * file parts, and range parsing and geometry. Errors are expected as core exceptions whose code
 * and full message are compared; the sheet ends at row 1048576 and column 16384, XFD.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/CellAddress.h"
#include "Source/XlsAdapter/XlsCellRange.h"
#include "platform/Text.h"

namespace vv {
namespace {

void ExpectCoreError(const std::function<void()>& f, std::int32_t code, const std::u16string& message) {
  // The helper fails when f returns normally; a core exception must carry the given code and
  // message, and any other exception escapes and fails the test.
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), code);
    EXPECT_EQ(e.Message(), message);
  }
}

TEST(TCellAddress, EncodesColumnsInBijectiveBase26) {
  // Letters are digits 1..26 with no zero, so 27 is AA, 702 is ZZ (26*26+26) and 703 is AAA
  // (676+26+1); XFD is 24*676+6*26+4 = 16384.
  const std::vector<std::pair<std::int32_t, std::u16string>> cases = {
      {1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"}, {702, u"ZZ"}, {703, u"AAA"}, {16384, u"XFD"}};
  for (const auto& [column, letters] : cases) {
    EXPECT_EQ(TCellAddress::EncodeColumn(column), letters);
    std::int32_t back;
    // ReadSimpleCol returns how many characters it consumed, which equals the letter count since
    // it stops at the row digit.
    EXPECT_EQ(TCellAddress::ReadSimpleCol(letters + u"1", 0, false, back), static_cast<std::int32_t>(letters.size()));
    EXPECT_EQ(back, column);
  }
}

TEST(TCellAddress, ParsesA1Text) {
  const struct {
    const char16_t* text;
    std::int32_t row, col;
    bool rowAbs, colAbs;
    const char16_t* sheet;
  } cases[] = {
      {u"$A$1", 1, 1, true, true, u""},
      {u"a1", 1, 1, false, false, u""},
      {u"B$7", 7, 2, true, false, u""},
      {u"$xfd1048576", 1048576, 16384, false, true, u""},
      {u"Sheet1!B2", 2, 2, false, false, u"SHEET1"},
      {u"'My ''Sheet'''!C3", 3, 3, false, false, u"MY 'SHEET'"},
      {u"''!C3", 3, 3, false, false, u"''"},  // a sheet part of two characters stays as written
  };
  // The sheet part comes back upper-cased and, when quoted, without its quotes and with doubled
  // apostrophes made single; letters may be lower case, and a dollar sign makes the column or row
  // after it absolute.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::N(c.text));
    TCellAddress a;
    ASSERT_TRUE(a.TrySetCellRef(c.text));
    EXPECT_EQ(a.Row(), c.row);
    EXPECT_EQ(a.Col(), c.col);
    EXPECT_EQ(a.RowAbsolute, c.rowAbs);
    EXPECT_EQ(a.ColAbsolute, c.colAbs);
    EXPECT_EQ(a.Sheet, c.sheet);
    EXPECT_TRUE(a.HasValue());
  }
  // Refused are a column past XFD, row 1048577, row 0, letters after the row, a missing row or
  // column, two dollar signs, a minus sign, five letters, a row beyond 32 bits and an unclosed
  // quote; the throwing constructor reports each with code 26 and the text in quotes.
  for (const char16_t* bad : {u"XFE1", u"A1048577", u"A0", u"A1B", u"A", u"1", u"", u"$$A1", u"A-1", u"ABCDE1",
                              u"A99999999999", u"'Open!A1"}) {
    TCellAddress a;
    EXPECT_FALSE(a.TrySetCellRef(bad)) << platform::N(bad);
    ExpectCoreError([&] { TCellAddress{std::u16string_view(bad)}; }, 26,
                    u"Invalid Cell: \"" + std::u16string(bad) + u"\"");
  }
  bool wholeRow, wholeCol;
  TCellAddress a;
  // The same text is refused when parsed in R1C1 style with these arguments.
  EXPECT_FALSE(a.TrySetCellRef(u"R1C1", TReferenceStyle::R1C1, 0, 0, wholeRow, wholeCol));
}

TEST(TCellAddress, WritesA1AndR1C1Text) {
  // Row 5, column 28 (AB), both absolute; the space forces quotes around the sheet name.
  EXPECT_EQ(TCellAddress(u"My Sheet", 5, 28, true, true).CellRef(), u"'My Sheet'!$AB$5");
  EXPECT_EQ(TCellAddress(1, 1).CellRef(), u"A1");
  EXPECT_EQ(TCellAddress(u"Data", 3, 2, true, false).CellRef(), u"Data!B$3");
  // The arguments are the zero-based row and column that relative parts are measured from, and
  // absolute parts ignore them: row 4, column 6 against (3,5), that is one-based row 4 column 6,
  // gives no offsets and so plain RC, and row 3, column 6 against (3,3) gives R[-1]C[2].
  EXPECT_EQ(TCellAddress(3, 2, true, true).CellRefR1C1(10, 10), u"R3C2");
  EXPECT_EQ(TCellAddress(4, 6).CellRefR1C1(3, 5), u"RC");
  EXPECT_EQ(TCellAddress(u"O'Brien", 3, 6, false, false).CellRefR1C1(3, 3), u"'O''Brien'!R[-1]C[2]");
}

TEST(TCellAddress, QuotesSheetNamesThatWouldNotReadBack) {
  const struct {
    const char16_t *name, *written;
  } cases[] = {
      {u"Sheet1", u"Sheet1"},
      {u"Data_2019", u"Data_2019"},
      {u"R1C1", u"R1C1"},
      {u"_a.b?c\\d", u"_a.b?c\\d"},
      {u"[Book1.xls]Sheet", u"[Book1.xls]Sheet"},
      {u"2019", u"'2019'"},
      {u"A1", u"'A1'"},
      {u"XFD1048576", u"'XFD1048576'"},
      {u"true", u"'true'"},
      {u"FaLsE", u"'FaLsE'"},
      {u"R", u"'R'"},
      {u"c", u"'c'"},
      {u"My Sheet", u"'My Sheet'"},
      {u"O'Brien", u"'O''Brien'"},
      {u"caf\u00E9", u"'caf\u00E9'"},
      {u"[Book1.xls", u"'[Book1.xls'"},
      {u"[B]1", u"'[B]1'"},
      {u"", u"''"},
  };
  // As the cases show, a name stays bare unless it could read as something else: empty, all
  // digits, a cell reference, a boolean in any case, a lone R or C, or one holding a space, an
  // apostrophe (doubled inside the quotes), a non-ASCII letter or brackets other than a leading
  // file part before a bare name.
  for (const auto& c : cases) EXPECT_EQ(TCellAddress::QuoteSheet(c.name), c.written) << platform::N(c.name);
}

// Row 1048576 and column 0 are accepted; one past either end raises code 3 for rows or 4 for
// columns, with the value in the message.
TEST(TCellAddress, SetsRowsAndColumnsOnlyWithinTheSheet) {
  TCellAddress a(1, 1);
  a.SetRow(1048576);
  a.SetCol(0);
  ExpectCoreError([&] { a.SetRow(1048577); }, 3, u"Invalid row index: \"1048577\"");
  ExpectCoreError([&] { a.SetCol(-1); }, 4, u"Invalid column index: \"-1\"");
  ExpectCoreError([&] { a.SetCol(16385); }, 4, u"Invalid column index: \"16385\"");
}

TEST(TCellAddress, EqualityIgnoresOnlyTheNullMarker) {
  TCellAddress a(0, 0);
  EXPECT_TRUE(TCellAddress::Empty().IsNull());
  EXPECT_FALSE(a.IsNull());
  // TCellAddress(0,0) equals Empty and hashes the same even though only Empty reports IsNull;
  // sheet names compare case-sensitively and the absolute flags count.
  EXPECT_EQ(a, TCellAddress::Empty());
  EXPECT_EQ(a.GetHashCode(), TCellAddress::Empty().GetHashCode());
  EXPECT_FALSE(TCellAddress(u"s", 1, 1, false, false) == TCellAddress(u"S", 1, 1, false, false));
  EXPECT_FALSE(TCellAddress(1, 1, true, false) == TCellAddress(1, 1));
}

TEST(TCellAddress, UnquotesAndSplitsSheetParts) {
  std::u16string name, file, sheet;
  std::int32_t position;
  // The position returned is the index of the separating '!', 7 here, and the name loses its
  // quotes with '' turned into '.
  EXPECT_TRUE(TCellAddress::TryUnquote(u"'It''s'!A1", name, position));
  EXPECT_EQ(name, u"It's");
  EXPECT_EQ(position, 7);
  // Unquoted text splits at the last '!', while a '!' at index 0 splits nothing, so the whole text
  // stays the name.
  EXPECT_TRUE(TCellAddress::TryUnquote(u"Plain!x!A1", name, position));
  EXPECT_EQ(name, u"Plain!x");
  EXPECT_TRUE(TCellAddress::TryUnquote(u"!A1", name, position));
  EXPECT_EQ(name, u"!A1");
  // Empty text and a lone quote both fail.
  EXPECT_FALSE(TCellAddress::TryUnquote(u"", name, position));
  EXPECT_FALSE(TCellAddress::TryUnquote(u"'", name, position));
  // The path before '[' and the surrounding quotes are dropped; the bracketed part is the file and
  // the rest the sheet.
  TCellAddress::SplitFileName(u"'C:\\[Book 1.xlsx]Sheet 2'", file, sheet);
  EXPECT_EQ(file, u"Book 1.xlsx");
  EXPECT_EQ(sheet, u"Sheet 2");
  TCellAddress::SplitFileName(u"Sheet1", file, sheet);
  EXPECT_EQ(file, u"");
  EXPECT_EQ(sheet, u"Sheet1");
  TCellAddress::SplitFileName(u"]Sheet1", file, sheet);  // a "]" first opens no file part
  EXPECT_EQ(file, u"");
  EXPECT_EQ(sheet, u"]Sheet1");
}

TEST(TXlsCellRange, ParsesCellAndRangeText) {
  const struct {
    const char16_t* text;
    std::int32_t top, left, bottom, right;
  } cases[] = {
      {u"B2", 2, 2, 2, 2},        {u"A1:B2", 1, 1, 2, 2},       {u" $a$1:c3 ", 1, 1, 3, 3},
      {u"C:A", 1, 1, 1048576, 3}, {u"$B:$B", 1, 2, 1048576, 2}, {u"5:2", 2, 1, 5, 16384},
      {u"$1:$3", 1, 1, 3, 16384},
  };
  // Each text gives (top, left, bottom, right): surrounding spaces and letter case are ignored,
  // reversed ends are sorted, a column span such as C:A covers rows 1..1048576 and a row span such
  // as 5:2 covers columns 1..16384.
  for (const auto& c : cases) {
    const TXlsCellRange r(c.text);
    EXPECT_EQ(r, TXlsCellRange(c.top, c.left, c.bottom, c.right)) << platform::N(c.text);
  }
  // Only the empty text raises code 28 with an example in its message; blanks, sheet-qualified
  // text, three parts, a missing end and the mixed A:1 raise code 26.
  ExpectCoreError([] { TXlsCellRange(u""); }, 28, u"Invalid range: \"\". A valid range is for example A1:A2");
  for (const char16_t* bad : {u"Sheet1!A1:B2", u"A1:B2:C3", u"A1:", u"  ", u"A:1"})
    ExpectCoreError([&] { TXlsCellRange{std::u16string_view(bad)}; }, 26,
                    u"Invalid Cell: \"" + std::u16string(bad) + u"\"");
}

TEST(TXlsCellRange, Geometry) {
  // Rows 2..5 by columns 3..4 give 4 rows and 2 columns.
  const TXlsCellRange r(2, 3, 5, 4);
  EXPECT_EQ(r.RowCount(), 4);
  EXPECT_EQ(r.ColCount(), 2);
  EXPECT_EQ(r.Transpose(), TXlsCellRange(3, 2, 4, 5));
  // Offset moves the top-left corner to (10,20) and keeps the size.
  EXPECT_EQ(r.Offset(10, 20), TXlsCellRange(10, 20, 13, 21));
  // OffsetForIns keeps the size too, but with 3 the rows start at 0 and with 2 the columns start
  // at 0.
  EXPECT_EQ(r.OffsetForIns(10, 20, 3), TXlsCellRange(0, 20, 3, 21));
  EXPECT_EQ(r.OffsetForIns(10, 20, 2), TXlsCellRange(10, 0, 13, 1));
  EXPECT_EQ(r.Inc().Dec(), r);
  EXPECT_TRUE(r.Contains(5, 3));
  EXPECT_FALSE(r.Contains(6, 3));
  // The null range counts one row yet differs from the all -1 range.
  EXPECT_EQ(TXlsCellRange::Null().RowCount(), 1);
  EXPECT_TRUE(TXlsCellRange::Null().IsNull());
  EXPECT_FALSE(TXlsCellRange::Null() == TXlsCellRange(-1, -1, -1, -1));
  EXPECT_EQ(TXlsCellRange::FullRange(), TXlsCellRange(1, 1, 1048576, 16384));
  const TXlsCellRange ranges[] = {r, TXlsCellRange(7, 1, 8, 1)};
  // CalcTopCell takes the least top row and left column over all ranges, here 2 and 1, and with
  // the flag true adds one to each, giving (3,2); with no ranges it gives (1,1) or (0,0).
  EXPECT_EQ(TXlsCellRange::CalcTopCell(ranges, true), TCellAddress(3, 2));
  EXPECT_EQ(TXlsCellRange::CalcTopCell({}, true), TCellAddress(1, 1));
  EXPECT_EQ(TXlsCellRange::CalcTopCell({}, false), TCellAddress(0, 0));
  EXPECT_TRUE(TXls3DRange(1, 1, 2, 2, 2, 2).IsOneCell());
  EXPECT_FALSE(TXls3DRange::Null().IsOneCell());
}

}  // namespace
}  // namespace vv
