/*
 * Checks conversion between numbers and text: double formatting and parsing by culture, the 15- or
 * 17-digit round-trip rule, strict integer parsing with overflow limits, round-half-even
 * conversion of doubles to integers, hex parsing, thousand separators and whole-day differences.
 * Cultures are passed as integer choices, and CurrentCulture reads the process-wide settings that
 * FormatSettings() exposes and that the tests change in place.
 */
#include "Source/Core/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Source/Core/VereVadFormatSettings.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(ConvertTest, ToStringInvariant) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1234.5, "1234.5"},
      {0.1 + 0.2, "0.3"},
      {-0.5, "-0.5"},
      {1e14, "1E+14"},
      {1e14 - 1, "99999999999999"},
      {0.00123, "0.00123"},
      {0.000123, "1.23E-04"},
      {0.001, "1E-03"},
      {0.0011, "0.0011"},
      {1.5e20, "1.5E+20"},
      {-2.5e-300, "-2.5E-300"},
      {123456789.123456789, "123456789.123457"},
      {1.0 / 3, "0.333333333333333"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
  };
  // The cases pin the switch points: 15 significant digits are kept, 1e14 already takes the
  // exponent form with a sign and at least two exponent digits, and 0.001 turns scientific while
  // 0.0011 and 0.00123 stay plain.
  for (const auto& c : cases) EXPECT_EQ(N(Convert::ToString(Convert::InvariantCulture, c.value)), c.text) << c.value;
}

TEST(ConvertTest, ToStringRoundtripNeedsSeventeenDigitsOnlyWhenFifteenDoNotReadBack) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.33333333333333331"},
      {1e14, "1E+14"},
      {5e-324, "4.94065645841247E-324"},  // the nearest double anyway
      {123, "123"},
  };
  for (const auto& c : cases) {
    std::u16string text = Convert::ToStringRoundtrip(Convert::InvariantCulture, c.value);
    EXPECT_EQ(N(text), c.text);
    // Each text must parse back to exactly the same double, which is why 0.1+0.2 needs 17 digits
    // while 0.1 needs only 15.
    EXPECT_EQ(Convert::ToDouble(text, Convert::InvariantCulture), c.value) << c.text;
  }
}

TEST(ConvertTest, CultureChoiceFollowsTheLiveSettings) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u',';
  EXPECT_EQ(N(Convert::ToString(Convert::CurrentCulture, 1.5)), "1,5");
  EXPECT_EQ(N(Convert::ToString(Convert::InvariantCulture, 1.5)), "1.5");
  EXPECT_EQ(N(Convert::ToString(7, 1.5)), "1.5");  // any choice but 1 is invariant
  EXPECT_EQ(Convert::ToDouble(u"2,25", Convert::CurrentCulture), 2.25);
  // With ',' as the decimal separator, the '.' form is refused rather than read some other way.
  EXPECT_THROW(Convert::ToDouble(u"2.25", Convert::CurrentCulture), EConvertError);
  // The converter forces "." during output: seen at once.
  platform::FormatSettings().DecimalSeparator = u'.';
  EXPECT_EQ(N(Convert::ToString(Convert::CurrentCulture, 1.5)), "1.5");
}

TEST(ConvertTest, IntegerConversions) {
  EXPECT_EQ(N(Convert::ToString(std::int32_t{-2147483647 - 1}, 0)), "-2147483648");
  EXPECT_EQ(N(Convert::ToString(std::int64_t{4294967295})), "4294967295");
  EXPECT_EQ(N(Convert::ToString(std::uint32_t{4294967295u})), "4294967295");  // unsigned, widened
  EXPECT_EQ(N(Convert::ToString(-5)), "-5");
  EXPECT_EQ(Convert::ToInt32(u"  -17"), -17);
  EXPECT_EQ(Convert::ToInt32(u"2147483647"), 2147483647);
  EXPECT_EQ(Convert::ToInt64(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  // Leading blanks pass (as for -17 above), but a trailing blank, a lone sign, a decimal point, a
  // hex prefix, a currency sign and one past the int32 maximum are all refused.
  for (const char16_t* bad : {u"", u"-", u"12a", u"2147483648", u"1.0", u"0x10", u"$10", u"5 "})
    EXPECT_THROW(Convert::ToInt32(bad), EConvertError) << N(bad);
  EXPECT_THROW(Convert::ToInt64(u"9223372036854775808"), EConvertError);
  EXPECT_THROW(Convert::ToInt64(u"-9223372036854775809"), EConvertError);

  std::int32_t v32 = 5;
  EXPECT_FALSE(TryParse(u"x", v32));
  // A failed TryParse leaves the output untouched.
  EXPECT_EQ(v32, 5);
  EXPECT_TRUE(VvMisc::TryParse(u"+42", v32));
  EXPECT_EQ(v32, 42);

  // Ties round to the even integer: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  EXPECT_EQ(Convert::ToInt32(2.5), 2);
  EXPECT_EQ(Convert::ToInt32(3.5), 4);
  EXPECT_EQ(Convert::ToInt32(-2.5), -2);
  // 1e15+0.5 is exact in a double, where the spacing is 0.125, so it is a true tie and rounds to
  // the even 1e15.
  EXPECT_EQ(Convert::ToInt64(1e15 + 0.5), 1000000000000000);
  // 2147483647.6 rounds to 2147483648, one past the maximum, and raises a range error;
  // -2147483648.5 below ties and rounds to the even -2147483648, which fits.
  EXPECT_THROW(Convert::ToInt32(2147483647.6), ERangeError);
  EXPECT_THROW(Convert::ToInt32(std::nan("")), ERangeError);
  EXPECT_THROW(Convert::ToInt64(1e19), ERangeError);
  EXPECT_EQ(Convert::ToInt32(-2147483648.5), std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(Convert::ToInt64(9223372036854775808.0), ERangeError);

  EXPECT_EQ(VvMisc::HexToNumber(u"fF"), 255);
  EXPECT_THROW(VvMisc::HexToNumber(u"0x1"), EConvertError);
  EXPECT_THROW(VvMisc::HexToNumber(u""), EConvertError);
  // Sixteen hex digits wrap into the signed 64-bit range, so all ones give -1; a seventeenth digit
  // overflows and throws.
  EXPECT_EQ(VvMisc::HexToNumber(u"FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(VvMisc::HexToNumber(u"1FFFFFFFFFFFFFFFF"), EConvertError);
  // The currency integer is scaled down by 10000.
  EXPECT_EQ(VvMisc::DecimalFromOACurrency(123456), 12.3456);
}

TEST(ConvertTest, TryStrToFloatExAcceptsOnlyWellPlacedThousandSeparators) {
  const platform::TFormatSettings& inv = TVereVadFormatSettings::Invariant().Settings();
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  } cases[] = {
      {u"1,234.5", true, 1234.5}, {u"12,345,678", true, 12345678}, {u"-1,234", true, -1234},
      {u"123", true, 123},        {u"1234.5", true, 1234.5},       {u"1,23.5", false, 0},
      {u",123", false, 0},        {u"1,2345", false, 0},           {u"1.234,5", false, 0},
      {u"1,234,5", false, 0},     {u"12,34", false, 0},
  };
  for (const auto& c : cases) {
    double v = 0;
    // Later groups before the decimal separator must hold exactly three digits, so "1,2345",
    // "12,34", "1,23.5" and a leading ",123" fail.
    EXPECT_EQ(TryStrToFloatEx(c.text, v, inv), c.ok) << N(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << N(c.text);
    }
  }
  platform::TFormatSettings de = inv;
  de.DecimalSeparator = u',';
  de.ThousandSeparator = u'.';
  double v = 0;
  EXPECT_TRUE(TryStrToFloatEx(u"1.234,5", v, de));
  EXPECT_EQ(v, 1234.5);
  de.ThousandSeparator = 0;  // no thousands separator: nothing removed
  EXPECT_FALSE(TryStrToFloatEx(u"1.234,5", v, de));
}

TEST(ConvertTest, RemoveThousandsProbesGroupsOfThree) {
  EXPECT_EQ(N(RemoveThousands(u',', u'.', u"1,234.5")), "1234.5");
  EXPECT_EQ(N(RemoveThousands(u',', u'.', u"12,345,678")), "12345678");
  // Bad grouping returns the text unchanged rather than stripping only some of the separators.
  EXPECT_EQ(N(RemoveThousands(u',', u'.', u"1,23.5")), "1,23.5");
  EXPECT_EQ(N(RemoveThousands(u',', u'.', u",123")), ",123");
  // A first group longer than three digits is kept as long as each following group has three.
  EXPECT_EQ(N(RemoveThousands(u',', u'.', u"1234,567")), "1234567");
}

TEST(ConvertTest, DaysBetweenSign) {
  // Whole days are counted toward zero: 7.25 days give 7, -7.25 give -7, and 6.75 give 6.
  EXPECT_EQ(DaysBetweenSign(10.75, 3.5), 7);
  EXPECT_EQ(DaysBetweenSign(3.5, 10.75), -7);
  EXPECT_EQ(DaysBetweenSign(10.25, 3.5), 6);
  EXPECT_EQ(DaysBetweenSign(1.25, -1.25), 2);  // -1.25 is 29 December 1899 06:00
  // A negative serial's day and time are read apart, the time taken from the absolute fraction, so
  // -0.25 lies only 18 hours before 1.0 and gives 0, while 1.25 and -1.25 are exactly two days
  // apart.
  EXPECT_EQ(DaysBetweenSign(1.0, -0.25), 0);   // -0.25 is 30 December 1899 06:00
}

}  // namespace
}  // namespace vv
