/*
 * Checks how typed text becomes a cell value and possibly a cell format. Convert hands text to
 * ConvertString with an XF index passed by reference. Numbers, dates and wrapped text can set an
 * XF in the test file, while plain text, booleans, formula-like text and empty input leave the
 * given XF as it was. SetUp fixes the global format settings to a US-style culture so parsing and
 * the chosen formats do not depend on the machine. Date patterns, when passed, decide how dates
 * are read instead of the culture.
 */
#include "Source/XlsAdapter/Model/CellTextConversion.h"

#include <gtest/gtest.h>

#include "Source/TestExcelFile.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

namespace {

using vv::TCellTextConversion;
using vv::TCellValue;
using vv::TCellValueKind;
using vvtest::TTestExcelFile;

// Returns 0 when the date cannot be encoded, since t keeps its starting value.
double Date(int y, int m, int d) {
  platform::TDateTime t = 0;
  platform::TryEncodeDate(y, m, d, t);
  return t;
}

class CellTextConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TFormatSettings& s = platform::FormatSettings();
    s = platform::InvariantFormatSettings();
    s.Name = u"en-US";
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = u"M/d/yyyy";
    s.CurrencyString = u"$";
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.CurrencyDecimals = 2;
    file.ActiveSheet = 1;
  }

  // Converts text for a cell that does not exist yet.
  TCellValue Convert(std::u16string text, std::int32_t& XF, const vv::TDateFormats& patterns = {}) {
    TCellValue result;
    TCellTextConversion::ConvertString(file, vv::TRichString(std::move(text)), XF, result, patterns);
    return result;
  }

  platform::TFormatSettingsGuard guard;
  TTestExcelFile file;
};

// Only scientific and percent input bring a format, with as many decimals as typed: "12%" gets 0%
// and "12.5%" gets 0.00%. Thousands separators and leading zeros are parsed but keep General.
TEST_F(CellTextConversionTest, NumbersTakeTheFormatTheyWereTypedIn) {
  struct Case {
    std::u16string text;
    double value;
    std::u16string format;  // "" keeps General
  } cases[] = {
      {u"-12.50", -12.5, u""},
      {u"1,234.5", 1234.5, u""},
      {u"1.5E3", 1500, u"0.00E+00"},
      {u"12%", 0.12, u"0%"},
      {u"12.5%", 0.125, u"0.00%"},
      {u"0012345", 12345, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::int32_t XF = -1;
    const TCellValue v = Convert(c.text, XF);
    ASSERT_TRUE(v.IsNumber());
    EXPECT_DOUBLE_EQ(c.value, v.AsNumber());
    EXPECT_EQ(c.format, file.GetFormat(XF).Format);
  }
}

// Anything that looks like a formula, even "=" alone, "{" or "+1+1", is kept verbatim as text and
// no XF is assigned.
TEST_F(CellTextConversionTest, FormulaLikeTextStaysText) {
  for (std::u16string text : {u"=HYPERLINK(\"http://x\",\"y\")", u"=1+1", u"{=A1}", u"=", u"{", u"+1+1"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    std::int32_t XF = -1;
    const TCellValue v = Convert(text, XF);
    ASSERT_TRUE(v.IsString());
    EXPECT_EQ(text, v.AsString().Value());
    EXPECT_EQ(-1, XF);
  }
}

// Empty text gives an empty value and leaves XF 7 alone. true and false are recognised in any
// letter case, while "yes" and "E5" stay text, and none of these sets an XF.
TEST_F(CellTextConversionTest, EmptyBooleanAndPlainText) {
  std::int32_t XF = 7;
  EXPECT_TRUE(Convert(u"", XF).IsEmpty());
  EXPECT_EQ(7, XF);
  XF = -1;
  for (std::u16string t : {u"true", u"True", u"TRUE"}) EXPECT_EQ(TCellValue(true).Kind(), Convert(t, XF).Kind());
  const TCellValue f = Convert(u"FALSE", XF);
  ASSERT_TRUE(f.IsBoolean());
  EXPECT_FALSE(f.AsBoolean());
  EXPECT_TRUE(Convert(u"yes", XF).IsString());
  EXPECT_TRUE(Convert(u"E5", XF).IsString());
  EXPECT_EQ(-1, XF);
}

// The built-in format follows what the text holds: a date alone gets 14 and a date with time 22.
// Hours and minutes get 20, or 18 with AM/PM; with seconds they get 21, or 19 with AM/PM.
TEST_F(CellTextConversionTest, DatesAndTimesGetTheBuiltInFormatOfTheirSeparators) {
  struct Case {
    std::u16string text;
    std::int32_t id;
  } cases[] = {
      {u"12/31/2020", 14}, {u"12/31/2020 13:45", 22}, {u"13:45", 20},
      {u"1:45 PM", 18},    {u"13:45:10", 21},         {u"1:45:10 PM", 19},
      {u"9:30 AM", 18},    {u"9:30:15 am", 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::int32_t XF = -1;
    const TCellValue v = Convert(c.text, XF);
    ASSERT_EQ(TCellValueKind::DateTime, v.Kind());
    EXPECT_EQ(vv::TFormatRecordList::GetInternalFormat(c.id), file.GetFormat(XF).Format);
  }
  // CalcInternalFormatId judges the text's shape alone: eight digits give 22 and "Dec/20" gives
  // 17. "PM 1:45" gives 20 because AM/PM is only looked for after the first character.
  EXPECT_EQ(22, TCellTextConversion::CalcInternalFormatId(u"20201231"));
  EXPECT_EQ(17, TCellTextConversion::CalcInternalFormatId(u"Dec/20"));
  EXPECT_EQ(20, TCellTextConversion::CalcInternalFormatId(u"PM 1:45")) << "a day half counts after the first character";
}

TEST_F(CellTextConversionTest, DatePatternsDecideDayAndMonthWhateverTheCulture) {
  std::int32_t XF = -1;
  // With the pattern dd/MM, "05/03/2024" is 5 March; without patterns the culture's M/d/yyyy reads
  // the same text as 3 May.
  const TCellValue dayFirst = Convert(u"05/03/2024", XF, {u"dd\"/\"MM\"/\"yyyy"});
  ASSERT_TRUE(dayFirst.IsDateTime());
  EXPECT_DOUBLE_EQ(Date(2024, 3, 5), dayFirst.AsDateTime());
  XF = -1;
  const TCellValue cultural = Convert(u"05/03/2024", XF);
  ASSERT_TRUE(cultural.IsDateTime());
  EXPECT_DOUBLE_EQ(Date(2024, 5, 3), cultural.AsDateTime());
  // A text the patterns do not fit is no date, even when the culture would read it.
  XF = -1;
  EXPECT_TRUE(Convert(u"2024-03-05", XF, {u"dd\"/\"MM\"/\"yyyy"}).IsString());
}

TEST_F(CellTextConversionTest, ADateKeepsACellFormatThatShowsItExactly) {
  file.Formats.push_back(vv::TVvFormat::Create());
  file.Formats.back().Format = u"dd/mm/yyyy";
  // XF 1 is the format appended above, dd/mm/yyyy, which shows 5 March as "05/03/2024" just as
  // typed, so the cell keeps it.
  std::int32_t XF = 1;
  const TCellValue v = Convert(u"05/03/2024", XF, {u"dd\"/\"MM\"/\"yyyy"});
  ASSERT_TRUE(v.IsDateTime());
  EXPECT_EQ(1, XF);
  // Shown differently by the cell's format: the built-in short date replaces it.
  XF = 1;
  Convert(u"5/3/2024", XF, {u"d\"/\"M\"/\"yyyy"});
  EXPECT_EQ(vv::TFormatRecordList::GetInternalFormat(14), file.GetFormat(XF).Format);
}

TEST_F(CellTextConversionTest, LineFeedsWrapAndLikeValuesShareOneFormat) {
  std::int32_t XF = -1;
  // CR LF or a lone LF turns on wrapping, and later wrapped text reuses that same XF instead of
  // adding one; a lone CR is not a line break.
  const TCellValue v = Convert(u"line 1\r\nline 2", XF);
  ASSERT_TRUE(v.IsString());
  EXPECT_EQ(u"line 1\r\nline 2", v.AsString().Value());
  EXPECT_TRUE(file.GetFormat(XF).WrapText);
  const std::int32_t wrapped = XF;
  std::int32_t again = -1;
  Convert(u"a\nb", again);
  EXPECT_EQ(wrapped, again);
  std::int32_t carriageReturnOnly = -1;
  Convert(u"a\rb", carriageReturnOnly);
  EXPECT_EQ(-1, carriageReturnOnly);

  std::int32_t p1 = -1, p2 = -1;
  // Values needing the same format also share one XF, so the file ends with three formats.
  Convert(u"5%", p1);
  Convert(u"7%", p2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(3u, file.Formats.size());  // default, wrapped, percent
}

TEST_F(CellTextConversionTest, CurrencyLayoutsFollowTheCulture) {
  // CurrencyFormat reads the layout codes from this copy, not from the global settings. The .00
  // decimals appear only when the typed text has a fraction, as "€1.5" against "1 €" shows.
  platform::TFormatSettings culture = platform::FormatSettings();
  culture.CurrencyString = u"€";
  struct Case {
    int positive, negative;
    std::u16string text, format;
  } cases[] = {
      {0, 0, u"€1.5", u"€###,###.00_);[Red]\\(€###,###.00\\)"},
      {3, 8, u"1 €", u"###,###\\ €;[Red]-###,###\\ €"},
      {1, 5, u"2.5€", u"###,###.00€;[Red]-###,###.00€"},
      {2, 14, u"€ 3", u"€\\ ###,###_);[Red]\\(€\\ ###,###\\)"},
      {9, 16, u"4€", u"€###,###_);[Red]\\(€###,###\\)"},
      {0, 1, u"€1", u"€###,###;[Red]-€###,###"},
      {0, 4, u"€1", u"€###,###_);[Red]\\(###,###€\\)"},
      {0, 9, u"€1", u"€###,###;[Red]-€\\ ###,###"},
      {0, 12, u"€1", u"€###,###;[Red]€\\ -###,###"},
      {0, 15, u"€1", u"€###,###_);[Red]\\(###,###\\ €\\)"},
      {0, 2, u"€1", u"€###,###;[Red]€-###,###"},
      {0, 3, u"€1", u"€###,###;[Red]€###,###-"},
      {0, 6, u"€1", u"€###,###;[Red]###,###-€"},
      {0, 7, u"€1", u"€###,###;[Red]###,###€-"},
      {0, 10, u"€1", u"€###,###;[Red]###,###\\ €-"},
      {0, 11, u"€1", u"€###,###;[Red]€\\ ###,###-"},
      {0, 13, u"€1", u"€###,###;[Red]###,###-\\ €"},
  };
  for (const Case& c : cases) {
    culture.CurrencyFormat = c.positive;
    culture.NegCurrFormat = c.negative;
    EXPECT_EQ(c.format, TCellTextConversion::CurrencyFormat(c.text, culture)) << c.positive << "/" << c.negative;
  }
  // With CurrencyDecimals 0 a fraction still brings the decimal point, but with no zero places
  // after it.
  culture.CurrencyFormat = 1;
  culture.NegCurrFormat = 5;
  culture.CurrencyDecimals = 0;
  EXPECT_EQ(u"###,###.€;[Red]-###,###.€", TCellTextConversion::CurrencyFormat(u"2.5€", culture))
      << "a currency of no decimals";
}

}  // namespace
