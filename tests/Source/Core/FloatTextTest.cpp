/*
 * Checks the float text routines: the general and fixed forms with a chosen precision and minimum
 * exponent digits, formatting driven by a pattern with sections and literals, and strict parsing.
 * All of them run under the invariant settings unless a test swaps in another decimal separator.
 */
#include "Source/Core/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Source/Core/VereVadFormatSettings.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

// Shorthand for the invariant format settings that most cases use.
const platform::TFormatSettings& Inv() { return TVereVadFormatSettings::Invariant().Settings(); }

TEST(FloatTextTest, GeneralForm) {
  struct Case {
    double value;
    int precision;
    int expDigits;
    const char* expected;
  } cases[] = {
      {0, 15, 0, "0"},
      {1234.5, 15, 0, "1234.5"},
      {-0.5, 15, 0, "-0.5"},
      {0.1 + 0.2, 15, 0, "0.3"},
      {0.0001, 15, 0, "0.0001"},
      {0.00001, 15, 0, "1E-5"},
      {1e15, 15, 0, "1E15"},
      {123456789012345, 15, 0, "123456789012345"},
      {1.5e10, 4, 2, "1.5E10"},
      {1.5e-10, 15, 3, "1.5E-010"},
      {2.5, 1, 0, "2"},  // digits of the exact binary value, the tie goes to even
      {std::numeric_limits<double>::infinity(), 15, 0, "INF"},
      {std::nan(""), 15, 0, "NAN"},
  };
  // 0.0001 stays plain while 0.00001 goes scientific, and a 15-digit integer stays plain at
  // precision 15 while 1e15 does not; the exponent has no '+' and is padded to expDigits.
  for (const auto& c : cases)
    EXPECT_EQ(N(TFloatText::General(c.value, c.precision, c.expDigits, Inv())), c.expected) << c.value;
}

TEST(FloatTextTest, FixedForm) {
  EXPECT_EQ(N(TFloatText::Fixed(1234.5, 2, Inv())), "1234.50");
  EXPECT_EQ(N(TFloatText::Fixed(2.5, 0, Inv())), "2");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(N(TFloatText::Fixed(-0.001, 2, Inv())), "0.00");
  EXPECT_EQ(N(TFloatText::Fixed(-1.005, 2, Inv())), "-1.00");  // 1.005 is stored below the tie
  // The fixed form never switches to an exponent, however large the value.
  EXPECT_EQ(N(TFloatText::Fixed(1e20, 1, Inv())), "100000000000000000000.0");
}

TEST(FloatTextTest, FormatFloatPatterns) {
  struct Case {
    const char16_t* pattern;
    double value;
    const char* expected;
  } cases[] = {
      {u"00", 7, "07"},
      {u"0.00", 2.5, "2.50"},
      {u"#.##", 2.5, "2.5"},
      {u"#.##", 2, "2"},
      {u"#", 0, ""},
      {u"0", 0.4, "0"},
      {u"0", -0.4, "0"},
      {u"0", -3.6, "-4"},
      {u"#,##0", 1234567, "1,234,567"},
      {u"#,##0.0", -1234.56, "-1,234.6"},
      {u"0.00E+00", 12345, "1.23E+04"},
      {u"0.###E-0", 0.00012, "1.2E-4"},
      {u"0.0;(0.0)", -2.5, "(2.5)"},
      {u"0.0;(0.0);\"zero\"", 0, "zero"},
      {u"\"x\"0'y'", 5, "x5y"},
      {u"0%", 12, "12%"},
  };
  // "#" prints nothing for zero while "0" always gives a digit, negatives that round to zero print
  // without a minus, and a third section replaces zero; "0%" with 12 gives "12%", so the value is
  // not scaled.
  for (const auto& c : cases)
    EXPECT_EQ(N(TFloatText::FormatFloat(c.pattern, c.value, Inv())), c.expected) << N(c.pattern);
}

TEST(FloatTextTest, StrictParsing) {
  struct Case {
    const char16_t* text;
    bool ok;
    double value;
  } cases[] = {
      {u"1.5", true, 1.5},       {u"  -2.25  ", true, -2.25}, {u"+3", true, 3},
      {u".5", true, 0.5},        {u"5.", true, 5},            {u"1e3", true, 1000},
      {u"1.5E-2", true, 0.015},  {u"1e-400", true, 0},        {u"0.1", true, 0.1},
      {u"", false, 0},           {u".", false, 0},            {u"-", false, 0},
      {u"1e", false, 0},         {u"1e+", false, 0},          {u"nan", false, 0},
      {u"inf", false, 0},        {u"0x1p3", false, 0},        {u"1,5", false, 0},
      {u"1 000", false, 0},      {u"1e400", false, 0},        {u"1.2.3", false, 0},
      {u"\u0661", false, 0},  // only ASCII digits
      {u"1e2147483648", false, 0}, {u"1e-2147483648", true, 0},  // exponents past 32 bits
  };
  for (const auto& c : cases) {
    double v = -99;
    // Blanks at either end pass and underflow to 0 is accepted, but overflow (1e400, or a positive
    // exponent past 32 bits) is refused, as are hex, nan, inf, grouping and non-ASCII digits; the
    // -99 sentinel is read only on success.
    EXPECT_EQ(TFloatText::TryParse(c.text, v, Inv()), c.ok) << N(c.text);
    if (c.ok) {
      EXPECT_EQ(v, c.value) << N(c.text);
    }
  }
}

TEST(FloatTextTest, ParsingUsesTheCulturesDecimalSeparator) {
  platform::TFormatSettings fs = Inv();
  fs.DecimalSeparator = u',';
  double v = 0;
  EXPECT_TRUE(TFloatText::TryParse(u"1,5", v, fs));
  EXPECT_EQ(v, 1.5);
  // Once ',' is the decimal separator, '.' is no longer accepted.
  EXPECT_FALSE(TFloatText::TryParse(u"1.5", v, fs));
}

}  // namespace
}  // namespace vv
