#include "Source/Core/Formats/DateTimeParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "Source/Core/Convert.h"
#include "platform/Text.h"

using platform::TDateTime;
using platform::N;
using platform::U;
using vv::TDateTimeParser;
using vv::TVereVadFormatSettings;

namespace {

// Day number of a civil date and time, computed independently of the code under test.
TDateTime Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
  using namespace std::chrono;
  auto days = sys_days{year{y} / m / d} - sys_days{year{1899} / 12 / 30};
  return days.count() + (((hh * 60.0 + mm) * 60.0 + ss) * 1000.0 + ms) / 86400000.0;
}

TDateTime FixedNow() { return 45366.5; }  // 15 March 2024 12:00

class DateTimeParserTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClock(&FixedNow); }
  void TearDown() override { platform::SetClock(nullptr); }
  const TVereVadFormatSettings& Invariant() { return TVereVadFormatSettings::Invariant(); }
};

struct ParseCase {
  const char* text;
  bool ok;
  TDateTime expected;
};

TEST_F(DateTimeParserTest, InvariantCultureTexts) {
  const ParseCase cases[] = {
      {"2024-03-15", true, Date(2024, 3, 15)},
      {"03/15/2024", true, Date(2024, 3, 15)},
      {"3/15/2024", true, Date(2024, 3, 15)},
      {"1/2/2024", true, Date(2024, 1, 2)},
      {"15/03/2024", false, 0},
      {"03/15/2024 14:30", true, Date(2024, 3, 15, 14, 30)},
      {"14:30 3/15/2024", true, Date(2024, 3, 15, 14, 30)},
      {"14:30 March 15", true, Date(2024, 3, 15, 14, 30)},  // a time, then a day and month
      {"2024-03-15 10:20:30.250", true, Date(2024, 3, 15, 10, 20, 30, 250)},
      {"2024-03-15 10:20:30.0009", true, Date(2024, 3, 15, 10, 20, 30, 1)},  // to the nearest millisecond
      {"2024-03-15 10:20:30.1234567", true, Date(2024, 3, 15, 10, 20, 30, 123)},  // seven digits, the most
      {"٢٠٢٤-٠٣-١٩", true, Date(2024, 3, 19)},  // Arabic-Indic digits
      {"2024-03-15T10:20:30Z", true, Date(2024, 3, 15, 10, 20, 30)},
      {"2024-03-15T10:20:30", true, Date(2024, 3, 15, 10, 20, 30)},
      {"14:30", true, Date(1899, 12, 30, 14, 30)},
      {"2:30 PM", true, Date(1899, 12, 30, 14, 30)},
      {"12:15 AM", true, Date(1899, 12, 30, 0, 15)},
      {"12:30 PM", true, Date(1899, 12, 30, 12, 30)},
      {"2:30 pm", true, Date(1899, 12, 30, 14, 30)},
      {"2:30 AM PM", false, 0},
      {"13:00 PM", true, Date(1899, 12, 30, 13, 0)},
      {"10:20:30", true, Date(1899, 12, 30, 10, 20, 30)},
      {"10:20:30 +01", true, Date(1899, 12, 30, 10, 20, 30)},  // a zone's hours without its minutes
      {"Friday, 15 March 2024", true, Date(2024, 3, 15)},
      {"Thursday, 15 March 2024", false, 0},
      {"Sunday Monday, 15 January 2024", false, 0},  // one day name only
      {"Fri 15 Mar 2024", true, Date(2024, 3, 15)},
      {"3/15/29", true, Date(2029, 3, 15)},
      {"3/15/30", true, Date(1930, 3, 15)},
      {"3/15/999", true, Date(999, 3, 15)},  // three digits are a year as written
      {"2/30/2024", false, 0},
      {"2/29/2024", true, Date(2024, 2, 29)},
      // Before day 0 the time of day is a fraction beyond the day: -1.25 is 29 December 1899 06:00.
      {"12/29/1899 6:00", true, -1.25},
      {"1/1/1800 12:00", true, -36522.5},
      {"12/28/1899 23:59:59.9999", true, -1},  // the rounded millisecond carries into the next day
      {"15-Mar-2024", true, Date(2024, 3, 15)},
      {"March 15, 2024", true, Date(2024, 3, 15)},
      {"Sunday, 14 January 2024", true, Date(2024, 1, 14)},  // the first names of both lists
      {"Saturday, 14 December 2024", true, Date(2024, 12, 14)},  // the last names of both lists
      {"15-mar-2024", true, Date(2024, 3, 15)},
      {"15 March", true, Date(2024, 3, 15)},
      {"March 2024", false, 0},  // month and year alone only in day-first cultures
      {"2024年3月15日", true, Date(2024, 3, 15)},
      {"10時20分30秒", true, Date(1899, 12, 30, 10, 20, 30)},
      {"25:00", false, 0},
      {"10:61", false, 0},
      {"abc", false, 0},
      {"12.5", true, Date(2024, 12, 5)},  // month and day: the year comes from the clock
      {"1234", false, 0},
      {"  03/15/2024  ", true, Date(2024, 3, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime result = -1;
    bool ok = TDateTimeParser::TryParse(U(c.text), Invariant(), vv::NoCurrentDateDefault, result);
    EXPECT_EQ(ok, c.ok);
    if (c.ok && ok) {
      EXPECT_NEAR(result, c.expected, 1e-9);
    }
  }
}

TEST_F(DateTimeParserTest, TimeWithoutStyle8TakesTodayFromTheClock) {
  TDateTime result;
  ASSERT_TRUE(TDateTimeParser::TryParse(u"14:30", Invariant(), 0, result));
  EXPECT_NEAR(result, Date(2024, 3, 15, 14, 30), 1e-9);
  // A day and month without a year take the clock's year whatever the styles.
  ASSERT_TRUE(TDateTimeParser::TryParse(u"Mar 3", Invariant(), vv::NoCurrentDateDefault, result));
  EXPECT_NEAR(result, Date(2024, 3, 3), 1e-9);
}

TEST_F(DateTimeParserTest, DayFirstCultureUsesItsOrderAndNames) {
  platform::TFormatSettings fs = TVereVadFormatSettings::CreateInvariantFormat();
  fs.ShortDateFormat = u"dd.MM.yyyy";
  fs.DateSeparator = u'.';
  fs.LongMonthNames[2] = u"März";
  fs.ShortMonthNames[2] = u"Mrz";
  fs.LongDayNames[5] = u"Freitag";
  fs.TimePMString = u"nachm.";
  TVereVadFormatSettings german(u"de-DE", fs);
  const ParseCase cases[] = {
      {"1.5.2024", true, Date(2024, 5, 1)},
      {"15.03.24", true, Date(2024, 3, 15)},
      {"15.03.2024 10:20", true, Date(2024, 3, 15, 10, 20)},
      {"15. März 2024", true, Date(2024, 3, 15)},
      {"15 March 2024", true, Date(2024, 3, 15)},  // invariant names are accepted too
      {"Freitag, 15.03.2024", true, Date(2024, 3, 15)},
      {"03/15/2024", false, 0},
      {"15.3", true, Date(2024, 3, 15)},
      {"M\u00E4rz 24", true, Date(2024, 3, 1)},  // month and year: the first day
      {"2024 M\u00E4rz", true, Date(2024, 3, 1)},
      {"2:30 nachm.", true, Date(1899, 12, 30, 14, 30)},
      {"2:30 PM", true, Date(1899, 12, 30, 14, 30)},  // the invariant designator too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime result = -1;
    bool ok = TDateTimeParser::TryParse(U(c.text), german, vv::NoCurrentDateDefault, result);
    EXPECT_EQ(ok, c.ok);
    if (c.ok && ok) {
      EXPECT_NEAR(result, c.expected, 1e-9);
    }
  }
}

// The order of day, month and year in the culture's short date chooses how a text is read.
TEST_F(DateTimeParserTest, ShortDatePatternChoosesTheOrder) {
  struct Case {
    const char16_t* shortDate;
    const char* text;
    TDateTime expected;
  };
  const Case cases[] = {
      {u"yyyy/MM/dd", "24/3/15", Date(2024, 3, 15)},
      {u"dd/mm/yyyy", "15/03/2024", Date(2024, 3, 15)},  // a lower-case month letter
      {u"dd/mm/yyyy", "15/03", Date(2024, 3, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(N(c.shortDate) + " " + c.text);
    platform::TFormatSettings fs = TVereVadFormatSettings::CreateInvariantFormat();
    fs.ShortDateFormat = c.shortDate;
    TVereVadFormatSettings culture(u"", fs);
    TDateTime result = -1;
    EXPECT_TRUE(TDateTimeParser::TryParse(U(c.text), culture, vv::NoCurrentDateDefault, result));
    EXPECT_NEAR(result, c.expected, 1e-9);
  }
}

TEST_F(DateTimeParserTest, FailuresOfParse) {
  EXPECT_THROW(
      {
        try {
          TDateTimeParser::Parse(u"", Invariant(), vv::NoCurrentDateDefault);
        } catch (const vv::EConvertError& e) {
          EXPECT_EQ(e.Message(), u"String was not recognized as a valid DateTime.");
          throw;
        }
      },
      vv::EConvertError);
  EXPECT_THROW(TDateTimeParser::Parse(u"nonsense", Invariant(), 8), vv::EConvertError);
  platform::TFormatSettings fs = TVereVadFormatSettings::CreateInvariantFormat();
  fs.ShortDateFormat = u"yyyy";
  TVereVadFormatSettings noOrder(u"", fs);
  try {
    TDateTimeParser::Parse(u"10:99", noOrder, 8);
    FAIL();
  } catch (const vv::EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Order of month and date is not defined by yyyy");
  }
  TDateTime result = 0;
  EXPECT_FALSE(TDateTimeParser::TryParse(u"", Invariant(), 8, result));
  EXPECT_EQ(result, TDateTimeParser::MinValue());
}

TEST_F(DateTimeParserTest, ExactPatterns) {
  const std::vector<std::u16string> patterns = {u"  ", u"yyyy-MM-dd", u"dd.MM.yyyy HH:mm"};
  TDateTime result;
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"2024-03-15", patterns, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(2024, 3, 15), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15.03.2024 10:20", patterns, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(2024, 3, 15, 10, 20), 1e-9);
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"2024-3-15", patterns, Invariant(), 8, result));
  EXPECT_EQ(result, TDateTimeParser::MinValue());
  // A text that ends before the pattern does is no date (the day would default to 1).
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"2024-03", patterns, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"2024-03-", patterns, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15.03.2024  10:20", patterns, Invariant(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15.03.2024  10:20", patterns, Invariant(), 8 | 4, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"5.3.2024  10:20", patterns, Invariant(), 8 | 4, result));
  EXPECT_NEAR(result, Date(2024, 3, 5, 10, 20), 1e-9);
  // Blanks around the text are passed over only when the styles allow them.
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u" 2024-03-15", patterns, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"  ", patterns, Invariant(), 8, result));  // no blank pattern is tried
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"  2024-03-15 ", patterns, Invariant(), 8 | 1 | 2, result));
  // A field of fixed width takes digits only, and a four-digit year four of them.
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"2024-03-1x", patterns, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"202-03-15", patterns, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"10:20:30.25", {u"HH:mm:ss.fff"}, Invariant(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20:30.250", {u"HH:mm:ss.fff"}, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 10, 20, 30, 250), 1e-9);
  // A quoted or escaped character is matched as it stands, not as the culture's date separator.
  platform::TFormatSettings dotted = TVereVadFormatSettings::CreateInvariantFormat();
  dotted.DateSeparator = u'.';
  const TVereVadFormatSettings dots(u"de-DE", dotted);
  for (const char16_t* literal : {u"dd\"/\"MM\"/\"yyyy", u"dd'/'MM'/'yyyy", u"dd\\/MM\\/yyyy"}) {
    EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15/03/2024", {literal}, dots, 8, result)) << N(literal);
    EXPECT_NEAR(result, Date(2024, 3, 15), 1e-9) << N(literal);
    for (const char16_t* other : {u"15.03.2024", u"15-03-2024"})
      EXPECT_FALSE(TDateTimeParser::TryParseExact(other, {literal}, dots, 8, result)) << N(literal) << " " << N(other);
  }
  // "F" digits are optional, the "." before them too.
  const std::vector<std::u16string> optional = {u"HH:mm:ss.FFF"};
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20:30.5", optional, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 10, 20, 30, 500), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20:30", optional, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 10, 20, 30), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20:30+01:00", {u"HH:mm:ss.FFFzzz"}, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 10, 20, 30), 1e-9);
  // "GMT" in a pattern is one marker, not a "G" followed by a month; a "G" alone is a letter.
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20 GMT", {u"HH:mm GMT"}, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 10, 20), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"10:20 G", {u"HH:mm G"}, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"10:20 GMT", {u"HH:mm G"}, Invariant(), 8, result));
  // One "y" reads up to two digits, three of them two digits exactly.
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15.3.2024", {u"d.M.y"}, Invariant(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15.3.24", {u"d.M.yyy"}, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(2024, 3, 15), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"Friday, 15.03.2024", {u"dddd, dd.MM.yyyy"}, Invariant(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"Fri, 15.03.2024", {u"ddd, dd.MM.yyyy"}, Invariant(), 8, result));
  const std::vector<std::u16string> ampm = {u"h:mm tt"};
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"2:30 PM", ampm, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 14, 30), 1e-9);
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"12:05 PM", ampm, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 12, 5), 1e-9);
  // A 24-hour field must agree with the designator after it.
  const std::vector<std::u16string> fullHours = {u"HH:mm tt"};
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"13:00 AM", fullHours, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"12:00 AM", fullHours, Invariant(), 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"09:00 PM", fullHours, Invariant(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"21:00 PM", fullHours, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 21, 0), 1e-9);
  const std::vector<std::u16string> twelveHours = {u"h:mm"};  // 12 without a designator is the first hour
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"12:05", twelveHours, Invariant(), 8, result));
  EXPECT_NEAR(result, Date(1899, 12, 30, 0, 5), 1e-9);
}

// A culture's own time separator is read; a ":" too, but not in exact matching.
TEST_F(DateTimeParserTest, TimeSeparatorOfTheCulture) {
  platform::TFormatSettings fs = TVereVadFormatSettings::CreateInvariantFormat();
  fs.TimeSeparator = u'h';
  TVereVadFormatSettings culture(u"fr-CA", fs);
  const std::vector<std::u16string> pattern = {u"HH:mm"};
  for (const char16_t* text : {u"14h30", u"14:30"}) {
    TDateTime result = 0;
    EXPECT_TRUE(TDateTimeParser::TryParse(text, culture, 8, result)) << N(text);
    EXPECT_NEAR(result, Date(1899, 12, 30, 14, 30), 1e-9) << N(text);
  }
  TDateTime result = 0;
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"14h30", pattern, culture, 8, result));
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"14:30", pattern, culture, 8, result));
}

// The live settings may change between two texts: the next parse reads the new names.
TEST_F(DateTimeParserTest, ChangedSettingsAreSeenByTheNextParse) {
  platform::TFormatSettingsGuard guard;
  const TVereVadFormatSettings& current = TVereVadFormatSettings::Current();
  const std::vector<std::u16string> patterns = {u"dd MMMM yyyy", u"dd/MM/yyyy"};
  TDateTime result;
  platform::FormatSettings().LongMonthNames[2] = u"March";
  platform::FormatSettings().DateSeparator = u'/';
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15 March 2024", patterns, current, 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15/03/2024", patterns, current, 8, result));
  platform::FormatSettings().LongMonthNames[2] = u"Maerz";
  platform::FormatSettings().DateSeparator = u'.';
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15 March 2024", patterns, current, 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15 Maerz 2024", patterns, current, 8, result));
  EXPECT_NEAR(result, Date(2024, 3, 15), 1e-9);
  // Exact matching takes only the culture's names, also where the invariant name is longer.
  platform::FormatSettings().LongMonthNames[2] = u"M\u00E4rz";
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15 March 2024", patterns, current, 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15 M\u00E4rz 2024", patterns, current, 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15.03.2024", patterns, current, 8, result));
}

// The culture's parts are kept between calls; a culture changed in between must be read anew,
// also when it is the same object changed in place (the process-wide settings are).
TEST_F(DateTimeParserTest, ExactPatternsFollowACultureChangedBetweenCalls) {
  platform::TFormatSettings fs = TVereVadFormatSettings::CreateInvariantFormat();
  const std::vector<std::u16string> date = {u"dd/MMM/yyyy"}, time = {u"h:mm tt"};
  TDateTime result = 0;
  {
    TVereVadFormatSettings culture(u"", fs);
    EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15/Mar/2024", date, culture, 8, result));
    EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15.Mrz.2024", date, culture, 8, result));
    EXPECT_TRUE(TDateTimeParser::TryParseExact(u"2:30 PM", time, culture, 8, result));
  }
  fs.DateSeparator = u'.';
  fs.ShortMonthNames[2] = u"Mrz";
  fs.TimePMString = u"nachm.";
  {
    TVereVadFormatSettings culture(u"de-DE", fs);
    EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15.Mrz.2024", date, culture, 8, result));
    EXPECT_NEAR(result, Date(2024, 3, 15), 1e-9);
    EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15/Mar/2024", date, culture, 8, result));
    EXPECT_TRUE(TDateTimeParser::TryParseExact(u"2:30 nachm.", time, culture, 8, result));
    EXPECT_NEAR(result, Date(1899, 12, 30, 14, 30), 1e-9);
    EXPECT_FALSE(TDateTimeParser::TryParseExact(u"2:30 PM", time, culture, 8, result));
  }
  platform::TFormatSettingsGuard guard;
  platform::SetCulture(u"en-US");  // "Mar" and "PM" whatever the locale of the run
  platform::FormatSettings().DateSeparator = u'-';
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15-Mar-2024", date, TVereVadFormatSettings::Current(), 8, result));
  platform::FormatSettings().DateSeparator = u'/';
  EXPECT_FALSE(TDateTimeParser::TryParseExact(u"15-Mar-2024", date, TVereVadFormatSettings::Current(), 8, result));
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15/Mar/2024", date, TVereVadFormatSettings::Current(), 8, result));
  // Each part read from the settings counts on its own.
  platform::FormatSettings().TimePMString = u"nachm.";
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"2:30 nachm.", time, TVereVadFormatSettings::Current(), 8, result));
  platform::FormatSettings().ShortMonthNames[2] = u"Mrz";
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"15/Mrz/2024", date, TVereVadFormatSettings::Current(), 8, result));
  platform::FormatSettings().ShortDayNames[5] = u"Fr";
  EXPECT_TRUE(TDateTimeParser::TryParseExact(u"Fr 15/03/2024", {u"ddd dd/MM/yyyy"}, TVereVadFormatSettings::Current(),
                                             8, result));
}

}  // namespace
