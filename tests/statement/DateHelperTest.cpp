#include "statement/DateHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

using platform::U;
using statement::TDateHelper;
using TDate = TDateHelper::TDate;

namespace {

platform::TDateTime FixedNow() {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2025, 6, 15, d);
  return d + 0.5;
}

TDate At13(int y, int m, int d) {
  TDate date = 0;
  platform::TryEncodeDate(y, m, d, date);
  return date + 13.0 / 24.0;
}

// English month names, month-first culture, clock in June 2025.
platform::TFormatSettings EnglishCulture(std::u16string shortDateFormat, char16_t dateSeparator) {
  platform::TFormatSettings f = platform::InvariantFormatSettings();
  f.Name = u"test";
  f.ShortDateFormat = std::move(shortDateFormat);
  f.DateSeparator = dateSeparator;
  return f;
}

class DateHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetClock(&FixedNow);
    UseCulture(EnglishCulture(u"M/d/yyyy", u'/'));
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    TDateHelper::ResetUnitState();
  }
  void UseCulture(const platform::TFormatSettings& f) {
    platform::FormatSettings() = f;
    TDateHelper::ResetUnitState();
  }

 private:
  platform::TFormatSettingsGuard guard_;
};

struct DateCase {
  const char* text;
  const char* order;  // date order tried first
  int yearToUse;
  int y, m, d;  // 0/0/0: the text fails
};

class DateTable : public DateHelperTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateTable, ConvertDate) {
  const DateCase& c = GetParam();
  TDate date = -1;
  const bool ok = TDateHelper::ConvertDate(U(c.text), date, U(c.order), c.yearToUse);
  if (c.y == 0) {
    EXPECT_FALSE(ok) << c.text;
    EXPECT_EQ(date, 0) << c.text;
  } else {
    EXPECT_TRUE(ok) << c.text;
    EXPECT_DOUBLE_EQ(date, At13(c.y, c.m, c.d)) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numeric, DateTable,
    ::testing::Values(DateCase{"01/02/2024", "M/D/Y", 0, 2024, 1, 2}, DateCase{"01/02/2024", "D/M/Y", 0, 2024, 2, 1},
                      DateCase{"01/02/2024", "", 0, 2024, 1, 2}, DateCase{"13/02/2024", "M/D/Y", 0, 2024, 2, 13},
                      DateCase{"2024-01-31", "M/D/Y", 0, 2024, 1, 31}, DateCase{"20240131", "M/D/Y", 0, 2024, 1, 31},
                      DateCase{"2024-01-31T10:15:00", "M/D/Y", 0, 2024, 1, 31},
                      DateCase{"2024-01-31 23:59:59", "M/D/Y", 0, 2024, 1, 31},
                      DateCase{"01/02/2024 9:30", "M/D/Y", 0, 2024, 1, 2},
                      DateCase{"01/15/2024 (UTC)", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"31.12.2024", "M/D/Y", 0, 2024, 12, 31},
                      DateCase{"12.31.2024", "M/D/Y", 0, 2024, 12, 31},
                      DateCase{"310124", "M/D/Y", 0, 2024, 1, 31}, DateCase{"01312024", "M/D/Y", 0, 2024, 1, 31},
                      DateCase{"01312024", "Y/M/D", 0, 0, 0, 0}, DateCase{"#1/5/2024#", "M/D/Y", 0, 2024, 1, 5},
                      DateCase{"1 5 2024", "M/D/Y", 0, 2024, 1, 5}, DateCase{"0/00/000", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"1/2/3/2024", "M/D/Y", 0, 0, 0, 0}, DateCase{"1//2024", "M/D/Y", 0, 0, 0, 0},
                      // the compact form of a year of the 1900s
                      DateCase{"19990131", "M/D/Y", 0, 1999, 1, 31},
                      // a day of three characters is no day: the month-first order reads it
                      DateCase{"010/01/2024", "D/M/Y", 0, 2024, 10, 1},
                      // month and day without a year, split at a blank
                      DateCase{"1 13", "M/D/Y", 0, 2025, 1, 13},
                      // eight characters once the time goes, with separators
                      DateCase{"2024-1-1 9:30", "M/D/Y", 0, 2024, 1, 1},
                      // invisible marks: an Arabic culture's right-to-left marks, a zero-width
                      // space, a soft hyphen, an embedding, a byte-order mark
                      DateCase{"15\u200F/1\u200F/2024", "D/M/Y", 0, 2024, 1, 15},
                      DateCase{"\u200F15/01/2024", "D/M/Y", 0, 2024, 1, 15},
                      DateCase{"01/15/2024\u200B", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"15\u00AD/01/2024", "D/M/Y", 0, 2024, 1, 15},
                      DateCase{"\u202B15/01/2024\u202C", "D/M/Y", 0, 2024, 1, 15},
                      DateCase{"2024-01-15\uFEFF", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"15\u2060Jan\u20602024", "M/D/Y", 0, 2024, 1, 15}));

INSTANTIATE_TEST_SUITE_P(
    MonthNames, DateTable,
    ::testing::Values(DateCase{"15 ENERO 2024", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"15 de enero de 2024", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"Jan 15, 2024", "M/D/Y", 0, 2024, 1, 15}, DateCase{"15-Jan-24", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"15th January 2024", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"Thursday 18 January 2024", "M/D/Y", 0, 2024, 1, 18},
                      DateCase{"Fri 19 Jan 2024", "M/D/Y", 0, 2024, 1, 19},
                      DateCase{"MAR 21 2024", "M/D/Y", 0, 2024, 3, 21}, DateCase{"15JAN2024", "M/D/Y", 0, 2024, 1, 15},
                      DateCase{"3. M\xC3\xA4rz 2024", "M/D/Y", 0, 2024, 3, 3},
                      DateCase{"5 Maart 2024", "M/D/Y", 0, 2024, 3, 5}, DateCase{"3 mei 2024", "M/D/Y", 0, 2024, 5, 3},
                      DateCase{"5 de mar\xC3\xA7o de 2024", "M/D/Y", 0, 2024, 3, 5},
                      DateCase{"15 ao\xC3\xBBt 2024", "M/D/Y", 0, 2024, 8, 15},
                      DateCase{"15-dic-2024", "M/D/Y", 0, 2024, 12, 15},
                      DateCase{"22nd Oct 2024", "D/M/Y", 0, 2024, 10, 22},
                      DateCase{"August 3rd, 2024", "M/D/Y", 0, 2024, 8, 3},
                      DateCase{"1st January 2024", "M/D/Y", 0, 2024, 1, 1},
                      DateCase{"Jan 15' 24", "M/D/Y", 0, 2024, 1, 15}, DateCase{"Feb / 15", "M/D/Y", 0, 2025, 2, 15},
                      // a month and day given twice (transaction and posting day) keep the first;
                      // two different months stay four parts
                      DateCase{"MAR05/MAR06", "M/D/Y", 0, 2025, 3, 5}, DateCase{"MAR05/APR06", "M/D/Y", 0, 0, 0, 0},
                      // nines its only digits
                      DateCase{"9 Sep 99", "M/D/Y", 0, 1999, 9, 9}));

INSTANTIATE_TEST_SUITE_P(
    Years, DateTable,
    ::testing::Values(DateCase{"12/25", "M/D/Y", 0, 2025, 12, 25}, DateCase{"12/25", "M/D/Y", 2030, 2030, 12, 25},
                      DateCase{"12/25", "M/D/Y", -1, 0, 0, 0}, DateCase{"1/1/49", "M/D/Y", 0, 2049, 1, 1},
                      DateCase{"1/1/52", "M/D/Y", 0, 1952, 1, 1}, DateCase{"1/1/60", "M/D/Y", 0, 0, 0, 0},
                      // 50 is the first year of the 1900s; years from 2055 (this year + 30) on fail.
                      DateCase{"1/1/50", "M/D/Y", 0, 1950, 1, 1}, DateCase{"1/1/54", "M/D/Y", 0, 1954, 1, 1},
                      DateCase{"1/1/55", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"1/1/99", "M/D/Y", 0, 1999, 1, 1}, DateCase{"1/1/1902", "M/D/Y", 0, 1902, 1, 1},
                      DateCase{"1/1/1901", "M/D/Y", 0, 0, 0, 0},
                      // 29 February exists only in leap years.
                      DateCase{"02/29/2024", "M/D/Y", 0, 2024, 2, 29}, DateCase{"02/29/2023", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"29.02.2023", "D/M/Y", 0, 0, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    NotDates, DateTable,
    ::testing::Values(DateCase{"Opening BALANCE 01/01/2024", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"$100.00", "M/D/Y", 0, 0, 0, 0}, DateCase{"N/A", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"0/0/0", "M/D/Y", 0, 0, 0, 0}, DateCase{"", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"+5/1/2024", "M/D/Y", 0, 0, 0, 0}, DateCase{"13/13/2024", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"1/2/3/4/5", "M/D/Y", 0, 0, 0, 0}, DateCase{"::::", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"'''''", "M/D/Y", 0, 0, 0, 0}, DateCase{"T:1", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"99/99/99", "M/D/Y", 0, 0, 0, 0}, DateCase{"1/1/10000", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"1/2/", "M/D/Y", 0, 0, 0, 0}, DateCase{"Balance 1/1", "M/D/Y", 0, 0, 0, 0},
                      // a year that is no number, or too large for one, is no year 2000
                      DateCase{"01/01/ab", "M/D/Y", 0, 0, 0, 0}, DateCase{"01/01/99999999999", "M/D/Y", 0, 0, 0, 0},
                      DateCase{"01/01/ab", "D/M/Y", 0, 0, 0, 0}));

TEST_F(DateHelperTest, DotFlagControlsDottedDates) {
  TDate date = 0;
  TDateHelper::ConsiderDotAsSeparator(false);
  EXPECT_FALSE(TDateHelper::IsDotConsideredAsSeparator());
  EXPECT_FALSE(TDateHelper::ConvertDate(u"31.12.2024", date, u"M/D/Y", 0));
  // Dots after a month-like first part become slashes before the flag is asked.
  EXPECT_TRUE(TDateHelper::ConvertDate(u"12.31.2024", date, u"M/D/Y", 0));
  EXPECT_DOUBLE_EQ(date, At13(2024, 12, 31));
  EXPECT_EQ(std::find(TDateHelper::GetDateSeparators().begin(), TDateHelper::GetDateSeparators().end(), u"."),
            TDateHelper::GetDateSeparators().end());
  TDateHelper::ConsiderDotAsSeparator(true);
  EXPECT_TRUE(TDateHelper::ConvertDate(u"31.12.2024", date, u"M/D/Y", 0));
  EXPECT_EQ(TDateHelper::GetDateSeparators(), (std::vector<std::u16string>{u"/", u"-", u".", u"'"}));
}

TEST_F(DateHelperTest, UnambiguousDateConfirmsItsOrder) {
  TDate date = 0;
  TDateHelper::SetPreferredDateFormat(u"M/D/Y");
  ASSERT_TRUE(TDateHelper::ConvertDate(u"01/02/2024", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");  // day 2 proves nothing
  EXPECT_FALSE(TDateHelper::RescanNeeded());

  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/2024", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"d/m/y");
  EXPECT_EQ(TDateHelper::PreferredDateFormat(), u"m/d/y");
  EXPECT_TRUE(TDateHelper::RescanNeeded());
  TDateHelper::SetConfirmedAsPreferredDateFormat();
  EXPECT_EQ(TDateHelper::PreferredDateFormat(), u"d/m/y");
  EXPECT_EQ(TDateHelper::GetCurrentDateFormat(), u"d/m/y");
  EXPECT_FALSE(TDateHelper::RescanNeeded());

  // Without separators the year must be a plausible four-digit one.
  ASSERT_TRUE(TDateHelper::ConvertDate(u"FEB 13 2024", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");
  // A two-digit year far from this year proves nothing.
  TDateHelper::SetPreferredDateFormat(u"M/D/Y");
  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/99", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");
  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/24", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"d/m/y");
  // Two-digit years count from four years back; dots and dashes separate as slashes do.
  TDateHelper::SetPreferredDateFormat(u"M/D/Y");
  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/20", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");
  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/21", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"d/m/y");
  for (const char16_t* text : {u"13.02.24", u"13-02-24"}) {
    TDateHelper::SetPreferredDateFormat(u"M/D/Y");
    ASSERT_TRUE(TDateHelper::ConvertDate(text, date, 0));
    EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"d/m/y") << platform::N(text);
  }
  // From month-first: the order each date leaves confirmed.
  struct {
    const char16_t* text;
    const char16_t* confirmed;
  } const cases[] = {
      {u"13 02 2024", u"m/d/y"},  // all digits once the blanks go
      {u"13022024", u"m/d/y"},
      {u"12 FEB 2024", u"m/d/y"},  // day 12 could be a month
      {u"13/02/25", u"d/m/y"},     // this year
      {u"13/02/2000", u"m/d/y"},   // a four-digit year up to 2000 proves nothing
      {u"13 FEB 2001", u"d/m/y"},  // without separators, years from 2001 on prove the order
      {u"13 FEB 2000", u"m/d/y"},
  };
  for (const auto& c : cases) {
    TDateHelper::SetPreferredDateFormat(u"M/D/Y");
    ASSERT_TRUE(TDateHelper::ConvertDate(c.text, date, 0)) << platform::N(c.text);
    EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), c.confirmed) << platform::N(c.text);
  }
}

// Digits split by slashes, dashes, apostrophes or dots, which are read without preparing the
// text.
const char* const kPlainDateTexts[] = {
    // slashes and apostrophes
    "01/02/2024", "1/2/24", "13/02/24", "13/02/26", "02/13/2024", "2/13'24", "1/15'24", "12/31'99", "1'15'20",
    "2024/01/15", "2024'01'15", "31/12/1999", "2022'2022'1", "15/1/2024'",
    // years at the edges of the window and of the int range
    "1/1/49", "1/1/50", "1/1/69", "1/1/70", "1/1/1901", "1/1/1902", "12/25/10000", "1/2/99999999999",
    "1/2/2147483647", "1/2/2147483648", "13/1/000000000024", "001/002/02024",
    // impossible and incomplete dates
    "0/1/2024", "1/0/2024", "02/29/2023", "2/29/2024", "//5", "1//2024", "00/00/0000", "0/0/1", "13/13/2024",
    "20/21/22", "2024/13/01", "1/2/0", "1/2/3/4", "1/2",
    // dashes and dots
    "2024-01-15", "1-15-24", "13-1-2024", "1-15'24", "2022-2022-1", "-1/2/2024", "1/2-", "1--2024", "2024-13-01",
    "31-12-99", "15.01.2024", "1.15.2024", "2024.01.15", "1.2.3", "15.01'24", "1-2.2024", "12.34", "1.2.3.4",
    ".1.2", "13.1.24"};
const char16_t* const kDateOrders[] = {u"M/D/Y", u"d/m/y", u"Y/M/D", u"", u"DD/MM/YYYY"};

// The result of reading `text` in `order`, the date and the order it confirms, from y/m/d
// preferred and confirmed.
std::tuple<bool, TDate, std::u16string> ReadDate(const std::u16string& text, const char16_t* order) {
  TDateHelper::SetPreferredDateFormat(u"Y/M/D");
  TDate date = -1;
  const bool ok = TDateHelper::ConvertDate(text, date, order, 0);
  return std::make_tuple(ok, date, TDateHelper::ConfirmedDateFormat());
}

// Plain dates must give what the full preparation gives (a trailing blank sends a text
// there): the result, the date and the order the date confirms, with dots taken as
// separators or not, also with a culture whose date separator is a digit, which the short
// way leaves to the full one.
TEST_F(DateHelperTest, PlainDatesReadAsPreparedOnes) {
  for (const char16_t separator : {u'/', u'.', u'2'})
    for (const bool dots : {true, false}) {
      UseCulture(EnglishCulture(u"M/d/yyyy", separator));
      TDateHelper::ConsiderDotAsSeparator(dots);
      for (const char16_t* order : kDateOrders)
        for (const char* text : kPlainDateTexts)
          EXPECT_EQ(ReadDate(U(text), order), ReadDate(U(text) + u" ", order))
              << text << " order " << platform::N(order) << " separator " << platform::N(std::u16string(1, separator))
              << " dots " << dots;
    }
}

platform::TDateTime In2030() {
  platform::TDateTime d = 0;
  platform::TryEncodeDate(2030, 3, 1, d);
  return d;
}

// Whether a two-digit year proves a date order depends on the clock's year; a scope keeps
// the year it began with.
TEST_F(DateHelperTest, ClockYearScopeKeepsItsYear) {
  TDate date = 0;
  TDateHelper::SetPreferredDateFormat(u"M/D/Y");
  {
    const TDateHelper::TClockYearScope scope;  // begun in 2025
    platform::SetClock(&In2030);
    ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/29", date, 0));
    EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");  // 29 lies past 2025
  }
  ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/29", date, 0));
  EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"d/m/y");  // near 2030

  // An inner scope gives the outer one its year back.
  platform::SetClock(&FixedNow);
  TDateHelper::SetPreferredDateFormat(u"M/D/Y");
  {
    const TDateHelper::TClockYearScope outer;  // 2025
    platform::SetClock(&In2030);
    { const TDateHelper::TClockYearScope inner; }
    ASSERT_TRUE(TDateHelper::ConvertDate(u"13/02/29", date, 0));
    EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), u"m/d/y");
  }
}

TEST_F(DateHelperTest, PreferredOrderFollowsTheCulture) {
  struct {
    const char16_t* shortDateFormat;
    char16_t separator;
    const char16_t* preferred;
  } const cases[] = {{u"M/d/yyyy", u'/', u"m/d/y"},
                     {u"dd.MM.yyyy", u'.', u"d/m/y"},
                     {u"dd/MM/yyyy", u'/', u"d/m/y"},
                     {u"yyyy-MM-dd", u'-', u"m/d/y"},
                     {u"yyyy/MM/dd", u'/', u"m/d/y"}};
  for (const auto& c : cases) {
    UseCulture(EnglishCulture(c.shortDateFormat, c.separator));
    EXPECT_EQ(TDateHelper::PreferredDateFormat(), c.preferred) << platform::N(c.shortDateFormat);
    EXPECT_EQ(TDateHelper::ConfirmedDateFormat(), c.preferred);
    EXPECT_EQ(TDateHelper::GetDateSeparators()[0], std::u16string(1, c.separator));
  }
  // A day-first culture reads an ambiguous date day first.
  UseCulture(EnglishCulture(u"dd.MM.yyyy", u'.'));
  TDate date = 0;
  ASSERT_TRUE(TDateHelper::ConvertDate(u"01/02/2024", date, 0));
  EXPECT_DOUBLE_EQ(date, At13(2024, 2, 1));
}

TEST_F(DateHelperTest, YearsComeFromTheClock) {
  EXPECT_EQ(TDateHelper::CurrentYear(), 2025);
  EXPECT_EQ(TDateHelper::DefaultYearToUse(), 2025);
  TDateHelper::SetDefaultYearToUse(2019);
  TDate date = 0;
  ASSERT_TRUE(TDateHelper::ConvertDate(u"12/25", date, u"M/D/Y", 0));
  EXPECT_DOUBLE_EQ(date, At13(2019, 12, 25));
  // The two-digit-year window moves with the current year.
  TDateHelper::SetCurrentYear(2040);
  ASSERT_TRUE(TDateHelper::ConvertDate(u"1/1/60", date, u"M/D/Y", 0));
  EXPECT_DOUBLE_EQ(date, At13(1960, 1, 1));
  ASSERT_TRUE(TDateHelper::ConvertDate(u"1/1/69", date, u"M/D/Y", 0));
  EXPECT_DOUBLE_EQ(date, At13(1969, 1, 1));
  TDateHelper::InitCurrentYear();
  EXPECT_EQ(TDateHelper::CurrentYear(), 2025);
}

TEST_F(DateHelperTest, DateOrderLists) {
  EXPECT_EQ(TDateHelper::GetDefaultDateFormats(), (std::vector<std::u16string>{u"m/d/y", u"d/m/y", u"y/m/d"}));
  EXPECT_EQ(TDateHelper::GetDateFormatByIndex(-3), u"m/d/y");
  EXPECT_EQ(TDateHelper::GetDateFormatByIndex(2), u"y/m/d");
  EXPECT_EQ(TDateHelper::GetDateFormatByIndex(3), u"");
  const std::vector<std::u16string> own = {u"a", u"b"};
  EXPECT_EQ(TDateHelper::GetDateFormatByIndex(1, &own), u"b");
  EXPECT_EQ(TDateHelper::GetDateFormatIndex(u" DD.MM.YYYY"), 1);
  EXPECT_EQ(TDateHelper::GetDateFormatIndex(u"Y/M/D"), 2);
  EXPECT_EQ(TDateHelper::GetDateFormatIndex(u""), 0);
  EXPECT_EQ(TDateHelper::GetDateFormatIndex(u"x"), -1);
  TDateHelper::SetPreferredDateFormat(u"D/M/Y");
  EXPECT_EQ(TDateHelper::PreferredDateFormat(), u"d/m/y");
  TDateHelper::SetPreferredDateFormat(u"unknown");
  EXPECT_EQ(TDateHelper::PreferredDateFormat(), u"m/d/y");
}

TEST_F(DateHelperTest, NormalizeDateFormat) {
  EXPECT_EQ(TDateHelper::NormalizeDateFormat(u"dd/mm/yyyy"), u"dd\"/\"mm\"/\"yyyy");
  EXPECT_EQ(TDateHelper::NormalizeDateFormat(u"mm.dd.yyyy"), u"mm\".\"dd\".\"yyyy");
  EXPECT_EQ(TDateHelper::NormalizeDateFormat(u"YYYY\"-\"MM-DD"), u"YYYY\"-\"MM\"-\"DD");
  EXPECT_EQ(TDateHelper::NormalizeDateFormat(u""), u"");
}

TEST_F(DateHelperTest, MonthNames) {
  EXPECT_EQ(TDateHelper::MonthToEnglish(u"15 Januar 2024"), u"15 January 2024");
  EXPECT_EQ(TDateHelper::MonthToEnglish(u"15 January 2024"), u"15 January 2024");
  EXPECT_EQ(TDateHelper::MonthToEnglish(U("1 F\xC3\xA9vrier")), u"1 February");
  EXPECT_EQ(TDateHelper::MonthToEnglish(u"MAIO"), u"May");

  struct {
    const char* text;
    int month;
  } const cases[] = {{"janvier", 1}, {"Januarie", 1}, {"Februar 2024", 2}, {"Sept", 9},   {"dezember", 12},
                     {"  jun ", 6},  {"ju", 0},       {"Okt", 0},          {"xyz", 0},    {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(TDateHelper::LocateMonth(U(c.text)), c.month) << c.text;

  // The culture's own month names count too.
  platform::TFormatSettings german = EnglishCulture(u"dd.MM.yyyy", u'.');
  german.ShortMonthNames[9] = u"Okt";
  german.LongMonthNames[9] = u"Oktober";
  UseCulture(german);
  EXPECT_EQ(TDateHelper::LocateMonth(u"OKT"), 10);
  EXPECT_TRUE(TDateHelper::HasMonth(u"okt"));
  EXPECT_FALSE(TDateHelper::HasMonth(u"12"));
  // A culture without a name for a month names none by it.
  german.ShortMonthNames[0] = u"";
  german.LongMonthNames[0] = u"";
  UseCulture(german);
  EXPECT_EQ(TDateHelper::LocateMonth(u"xyz"), 0);
  EXPECT_EQ(TDateHelper::LocateMonth(u"JAN"), 1);
}

TEST_F(DateHelperTest, DatesInsideLongerTexts) {
  TDate d1 = 0, d2 = 0;
  EXPECT_TRUE(TDateHelper::FindDate(u"Statement period ending 15 Jan 2024", d1));
  EXPECT_DOUBLE_EQ(d1, At13(2024, 1, 15));
  EXPECT_TRUE(TDateHelper::FindDate(u"closing Jan 15 2024", d1));
  EXPECT_DOUBLE_EQ(d1, At13(2024, 1, 15));
  EXPECT_FALSE(TDateHelper::FindDate(u"Paid on 12/25", d1));  // no year

  EXPECT_TRUE(TDateHelper::FindDateRange(u"Statement from 01/01/2024 to 01/31/2024", d1, d2));
  EXPECT_DOUBLE_EQ(d1, At13(2024, 1, 1));
  EXPECT_DOUBLE_EQ(d2, At13(2024, 1, 31));
  EXPECT_TRUE(TDateHelper::FindDateRange(u"01/01/2024 - 01/31/2024", d1, d2));
  EXPECT_DOUBLE_EQ(d2, At13(2024, 1, 31));
  EXPECT_TRUE(TDateHelper::FindDateRange(u"01/15/2024 to be confirmed", d1, d2));
  EXPECT_DOUBLE_EQ(d1, At13(2024, 1, 15));
  EXPECT_DOUBLE_EQ(d2, d1);
  EXPECT_TRUE(TDateHelper::FindDateRange(u"Statement to 01/31/2024", d1, d2));
  EXPECT_DOUBLE_EQ(d1, At13(2024, 1, 31));
  EXPECT_DOUBLE_EQ(d2, d1);
  EXPECT_FALSE(TDateHelper::FindDateRange(u"no dates to see", d1, d2));
  EXPECT_EQ(d1, 0);
  EXPECT_FALSE(TDateHelper::FindDateRange(u"to 01/31/2024", d1, d2));  // a separator at the start counts not

  std::u16string t1, t2;
  EXPECT_TRUE(TDateHelper::TwoDatesTogether(u"15 Jan 20 Feb", t1, t2));
  EXPECT_EQ(t1, u"15 Jan");
  EXPECT_EQ(t2, u"20 Feb");
  EXPECT_FALSE(TDateHelper::TwoDatesTogether(u"Jan 15 Feb 20", t1, t2));
  EXPECT_FALSE(TDateHelper::TwoDatesTogether(u"15 Jan 20", t1, t2));
  EXPECT_FALSE(TDateHelper::TwoDatesTogether(u"15 Jan Feb 20", t1, t2));
  EXPECT_FALSE(TDateHelper::TwoDatesTogether(u"15 Jan 20 Xyz", t1, t2));
}

TEST_F(DateHelperTest, IsDateUsesTheDefaultYear) {
  EXPECT_TRUE(TDateHelper::IsDate(u"12/25", false));
  EXPECT_TRUE(TDateHelper::IsDate(u"01/02/2024", true));
  EXPECT_FALSE(TDateHelper::IsDate(u"CHECK 1234", false));
}

}  // namespace
