/*
 * Checks ConvertToNumber and ConvertDateToNumber across several cultures. Each test runs in the
 * CultureTest fixture, whose guard restores the culture and separators the test changes and whose
 * fixed clock makes date readings independent of the current day. Expected dates are built with
 * Serial.
 */
#include "Source/Core/Formats/NumberFormat.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/FormatSettings.h"
#include "platform/Text.h"

using platform::U;
using vv::ConvertDateToNumber;
using vv::ConvertToNumber;
using vv::TNumberFormat;

namespace {

// Counts days since 30 December 1899 and adds the hours as a fraction of a day; Serial(2024, 3,
// 15) is 45366, the day FormatNow returns at noon.
double Serial(int y, int m, int d, double hours = 0) {
  using namespace std::chrono;
  return (sys_days{year{y} / m / d} - sys_days{year{1899} / 12 / 30}).count() + hours / 24;
}

double FormatNow() { return 45366.5; }  // 15 March 2024 12:00

// The clock is fixed before each test and released after it, and guard_ restores the format
// settings.
class CultureTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClock(&FormatNow); }
  void TearDown() override { platform::SetClock(nullptr); }
  platform::TFormatSettingsGuard guard_;
};

struct NumberCase {
  const char* culture;  // "" reads with the invariant culture
  const char* text;
  bool ok;
  double value;
  // The flags are checked whether or not the text parses.
  bool percent, currency, exp;
};

TEST_F(CultureTest, ConvertToNumberByCulture) {
  // In the invariant culture, a comma groups only when each later group has three digits, so
  // "1,23" and ",123" fail while "1234,567" passes. Percent and currency flags are raised even
  // when the text is refused, as with "12%%" and "$12.50".
  const NumberCase cases[] = {
      {"", "1,234.5", true, 1234.5, false, false, false},
      {"", "12,345,678", true, 12345678, false, false, false},
      {"", "1,23", false, 0, false, false, false},
      {"", "1,23.5", false, 0, false, false, false},
      {"", ",123", false, 0, false, false, false},
      {"", "1234,567", true, 1234567, false, false, false},
      {"", "12%", true, 0.12, true, false, false},
      {"", "%12", true, 0.12, true, false, false},
      {"", " 12 % ", true, 0.12, true, false, false},
      {"", "12%%", false, 0, true, false, false},
      {"", "1e5", true, 100000, false, false, true},
      {"", "-1.5E-3", true, -0.0015, false, false, true},
      {"", "e5", false, 0, false, false, false},
      {"", " 42 ", true, 42, false, false, false},
      {"", "", false, 0, false, false, false},
      {"", "nan", false, 0, false, false, false},
      {"", "inf", false, 0, false, false, false},
      {"", "0x10", false, 0, false, false, false},
      {"", "\u00A412", false, 0, false, true, false},
      {"en-US", "1,234.56", true, 1234.56, false, false, false},
      {"en-US", "$12.50", false, 0, false, true, false},
      {"en-US", "-$5", false, 0, false, true, false},
      {"en-US", "($5)", false, 0, false, true, false},
      {"en-US", "-($5)", false, 0, false, true, false},
      {"en-US", "(5$)-", false, 0, false, true, false},
      {"en-US", "12$", false, 0, false, true, false},
      {"en-US", "12$ab", false, 0, false, false, false},
      {"en-US", "1.5%", true, 0.015, true, false, false},
      {"en-GB", "\u00A35", false, 0, false, true, false},
      {"en-GB", "1,234.5", true, 1234.5, false, false, false},
      {"de-DE", "1.234,5", true, 1234.5, false, false, false},
      {"de-DE", "1.234.567", true, 1234567, false, false, false},
      {"de-DE", "1,5", true, 1.5, false, false, false},
      {"de-DE", "1.5", false, 0, false, false, false},
      {"de-DE", "12,5%", true, 0.125, true, false, false},
      {"de-DE", "5 \u20AC", false, 0, false, true, false},
      {"de-DE", "1,5e3", true, 1500, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    // An empty culture leaves the previous one set and reads invariantly, which the next test
    // shows is unaffected by the machine culture.
    bool current = *c.culture != 0;
    if (current) platform::SetCulture(U(c.culture));
    double value = -1;
    TNumberFormat nf;
    EXPECT_EQ(ConvertToNumber(U(c.text), current, value, nf), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
    EXPECT_EQ(nf.HasPercent, c.percent);
    EXPECT_EQ(nf.HasCurrency, c.currency);
    EXPECT_EQ(nf.HasExp, c.exp);
  }
}

TEST_F(CultureTest, InvariantReadingIgnoresTheMachineCulture) {
  // Under de-DE "1,234.5" would read differently, but the invariant path still gives 1234.5.
  platform::SetCulture(u"de-DE");
  double value = 0;
  EXPECT_TRUE(ConvertToNumber(u"1,234.5", false, value));
  EXPECT_EQ(value, 1234.5);
  // The process-wide separator is read live.
  platform::FormatSettings().DecimalSeparator = u'.';
  platform::FormatSettings().ThousandSeparator = u',';
  EXPECT_TRUE(ConvertToNumber(u"2.5", true, value));
  EXPECT_EQ(value, 2.5);
}

struct DateCase {
  const char* culture;
  const char* text;
  bool ok;
  double value;
};

TEST_F(CultureTest, ConvertDateToNumberByCulture) {
  // Expected values of the form 1 + duration are read as elapsed time and land on day 1, as
  // "30:15" does, while the clock times "14:30" and "1:02:03.5" stay below 1. Day orders that do
  // not match the culture, such as "15/03/2024" in en-US, are refused.
  const DateCase cases[] = {
      {"en-US", "3/15/2024", true, Serial(2024, 3, 15)},
      {"en-US", "15/03/2024", false, 0},
      {"en-US", "3/15/2024 2:30 PM", true, Serial(2024, 3, 15, 14.5)},
      {"en-US", "14:30", true, 14.5 / 24},
      {"en-US", "30:15", true, 1 + 30.25 / 24},  // serial 1.2604: 1 January 1900 06:15
      {"en-US", "10000:00", false, 0},
      {"en-US", "9999:59", true, (9999 + 59 / 60.0) / 24},  // serials from 61 on are day numbers
      {"en-US", "007:30", false, 0},
      {"en-US", "30:05:10", true, 1 + (30 * 3600 + 5 * 60 + 10) / 86400.0},
      {"en-US", "30:00:75", true, 1 + (30 * 3600 + 75) / 86400.0},
      {"en-US", "1:75", true, 1 + 135 / 1440.0},
      {"en-US", "30:05.5", true, 1 + (30 * 60 + 5.5) / 86400},
      {"en-US", "$10:00", false, 0},
      {"en-US", "5:30.5", true, 1 + (5 * 60 + 30.5) / 86400},
      {"en-US", "1:02:03.5", true, 3723.5 / 86400},  // a clock time, read by the date parser
      // Minutes and seconds stay below 10000, and so does the whole in hours.
      {"en-US", "1:9999", true, 1 + 1 / 24.0 + 9999 / 1440.0},
      {"en-US", "1:10000", false, 0},
      {"en-US", "0:00:10000", false, 0},
      {"en-US", "9999:60", false, 0},
      {"en-US", "5:30.", true, 1 + 5.5 / 24},  // a separator at the end leaves hours and minutes
      {"en-US", "1:00.5", true, 1 + 60.5 / 86400},
      {"en-US", "1:000.5", false, 0},  // a leading zero before the third place of the separator
      {"en-US", "1/1/0100", false, 0},  // no serial in the 1904 system
      {"en-US", "12/31/9999", true, Serial(9999, 12, 31)},
      {"en-US", "", false, 0},
      {"en-US", "abc", false, 0},
      {"en-GB", "15/03/2024", true, Serial(2024, 3, 15)},
      {"en-GB", "03/15/2024", false, 0},
      {"en-GB", "15 March 2024", true, Serial(2024, 3, 15)},
      {"de-DE", "15.03.2024", true, Serial(2024, 3, 15)},
      {"de-DE", "15.03.2024 14:30", true, Serial(2024, 3, 15, 14.5)},
      {"de-DE", "15. März 2024", true, Serial(2024, 3, 15)},
      {"de-DE", "30:15", true, 1 + 30.25 / 24},
      {"de-DE", "5:30,5", true, 1 + (5 * 60 + 30.5) / 86400},
      {"nl-NL", "Zondag 17 maart 2024", true, Serial(2024, 3, 17)},  // a day name that starts with "Z"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " '" + c.text + "'");
    // Each case sets its own culture, so the order of the table does not matter.
    platform::SetCulture(U(c.culture));
    double value = 0;
    EXPECT_EQ(ConvertDateToNumber(U(c.text), value), c.ok);
    if (c.ok) {
      EXPECT_NEAR(value, c.value, 1e-9);
    }
  }
}

TEST_F(CultureTest, ConvertDateToNumberWithFormatsMatchesExactly) {
  platform::SetCulture(u"en-US");
  const std::vector<std::u16string> formats = {u"yyyy-MM-dd"};
  double value = 0;
  // With an explicit format list only that pattern is accepted; the culture's month/day/year order
  // and elapsed times are both refused.
  EXPECT_TRUE(ConvertDateToNumber(u"2024-03-15", formats, value));
  EXPECT_NEAR(value, Serial(2024, 3, 15), 1e-9);
  EXPECT_FALSE(ConvertDateToNumber(u"3/15/2024", formats, value));
  EXPECT_FALSE(ConvertDateToNumber(u"30:15", formats, value));
}

}  // namespace
