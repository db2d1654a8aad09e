/*
 * Tests culture-aware formatting and parsing. It covers FormatDateTime's pattern letters, weekday
 * names, the limits of the clock and calendar, and culture formats that refer to other formats. It
 * covers FormatFloat's sections, decimal rounding, grouping and exponents. It checks that the
 * fixed-decimals shortcut agrees with the general path: FixedDecimals recognises a plain pattern,
 * and FormatFixedFast writes its bytes. It also checks FloatToStr's shortest text and the
 * TryStrToFloat and TryStrToInt parsers. The helpers At and Culture build the date and the
 * settings, and report a failed encode or lookup as a non-fatal test failure.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/Text.h"

using namespace platform;

namespace {

// The result is whole days for the date plus a day fraction for the time. If either encode fails,
// the failure is recorded and that part counts as 0.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(y, mo, d, date));
  EXPECT_TRUE(TryEncodeTime(h, mi, s, ms, time));
  return date + time;
}

// If the lookup fails, the failure is recorded and default settings are returned, so later checks
// in the case still run.
TFormatSettings Culture(std::u16string_view name) {
  TFormatSettings fs;
  EXPECT_TRUE(FindCulture(name, fs)) << N(name);
  return fs;
}

}  // namespace

TEST(FormatDateTime, PatternLetters) {
  const TDateTime tue = At(2024, 3, 5, 14, 7, 9, 45);  // a Tuesday afternoon
  // "m" means minutes right after an hour letter and months elsewhere, so "h:mm d/m" gives "14:07
  // 5/3". An AMPM, am/pm or A/P marker switches "h" to the 12-hour clock. That switch reaches back
  // only as far as the nearest hour letter before the first unquoted "a" that follows it.
  struct Case { std::u16string_view culture, pattern, expected; } cases[] = {
      {u"en-US", u"yyyy-mm-dd", u"2024-03-05"},
      {u"en-US", u"YYYY/MM/DD", u"2024/03/05"},
      {u"de-DE", u"YYYY/MM/DD", u"2024.03.05"},  // "/" is the culture's date separator
      {u"de-DE", u"YYYY\"/\"MM'/'DD", u"2024/03/05"},  // quoted text stays
      {u"en-US", u"D/M/YY", u"5/3/24"},
      {u"en-US", u"y", u"24"},
      {u"en-US", u"MMMM D, YYYY", u"March 5, 2024"},
      {u"de-DE", u"D. MMMM YYYY", u"5. M\u00E4rz 2024"},
      {u"fr-FR", u"DD MMM YYYY", u"05 mars 2024"},
      {u"en-US", u"hh:nn:ss.zzz", u"14:07:09.045"},
      {u"en-US", u"h:mm", u"14:07"},  // m after an hour means minutes
      {u"en-US", u"h:mm d/m", u"14:07 5/3"},
      {u"en-US", u"h:nn AMPM", u"2:07 PM"},
      {u"ja-JP", u"h:nn AMPM", u"2:07 \u5348\u5F8C"},
      {u"en-US", u"hh:nn am/pm", u"02:07 pm"},
      {u"en-US", u"h A/P", u"2 P"},
      {u"en-US", u"h \"a\" AMPM", u"2 a PM"},  // quoted text is passed over
      {u"en-US", u"h ax AMPM", u"14 ax PM"},  // the first "a" after the hour decides
      {u"en-US", u"h hh AMPM", u"14 02 PM"},  // only up to the next hour
      {u"en-US", u"ddddd", u"3/5/2024"},
      {u"en-US", u"c", u"3/5/2024 2:07:09 PM"},
      {u"en-GB", u"t", u"14:07"},
      {u"en-US", u"\"Date: \"yyyy", u"Date: 2024"},
      {u"en-US", u"Q yyyy", u"Q 2024"},
      {u"en-US", u"'unterminated", u"unterminated"},
      {u"en-US", u"h \"x", u"14 x"},  // an unterminated quote ends the search for a marker
      {u"en-US", u"h:n:s", u"14:7:9"},
      {u"en-US", u"tt", u"2:07:09 PM"},
      {u"en-US", u"", u"3/5/2024 2:07:09 PM"},  // no pattern: "c"
  };
  // Settings are looked up again for each case, so no case sees another's changes.
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, tue, Culture(c.culture)), c.expected) << N(c.culture) << " " << N(c.pattern);
}

// Needs day numbers that count from 30 December 1899 (day 0, a Saturday).
TEST(FormatDateTime, WeekdayNames) {
  const TDateTime tue = At(2024, 3, 5);
  // 45356 = 7 × 6479 + 3: Saturday plus three days gives the Tuesday whose names are checked.
  ASSERT_EQ(tue, 45356);
  struct Case { std::u16string_view culture, pattern, expected; } cases[] = {
      {u"en-US", u"ddd dddd", u"Tue Tuesday"},
      {u"es-ES", u"dddd", u"martes"},
      {u"es-ES", u"dddddd", u"martes, 5 de marzo de 2024"},
      {u"ja-JP", u"ddd", u"\u706B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, tue, Culture(c.culture)), c.expected) << N(c.culture) << " " << N(c.pattern);
}

TEST(FormatDateTime, EdgesOfClockAndCalendar) {
  const TFormatSettings us = Culture(u"en-US");
  // On the 12-hour clock, hour 0 shows as "12 AM" and hour 12 as "12 PM".
  EXPECT_EQ(FormatDateTime(u"h AMPM", At(2024, 1, 1, 0), us), u"12 AM");
  EXPECT_EQ(FormatDateTime(u"h AMPM", At(2024, 1, 1, 12), us), u"12 PM");
  EXPECT_EQ(FormatDateTime(u"h AMPM", At(2024, 1, 1, 23), us), u"11 PM");
  // "c" leaves out the time part only when the time is exactly midnight; nine seconds past
  // midnight shows it.
  EXPECT_EQ(FormatDateTime(u"c", At(2024, 1, 1), us), u"1/1/2024") << "no time part at midnight";
  EXPECT_EQ(FormatDateTime(u"c", At(2024, 1, 1, 0, 0, 9), us), u"1/1/2024 12:00:09 AM");
  EXPECT_EQ(FormatDateTime(u"yy", At(2009, 1, 1), us), u"09");
  // The day numbers -693593 and 2958465.5 bound the range the test expects: 1 January 0001 and
  // midday on 31 December 9999.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", -693593, us), u"0001-01-01");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", 2958465.5, us), u"9999-12-31");
  // Values just outside that range, huge values and NaN all give an empty string.
  for (double outside : {3e6, -7e5, 1e300, std::nan(""), 2958466.0, -693594.0})
    EXPECT_EQ(FormatDateTime(u"yyyy", outside, us), u"") << outside;
  // A culture's format may name another one; one that names itself ends.
  TFormatSettings nested = us;
  // A long date format that contains "ddddd" expands the short date format inside it.
  nested.LongDateFormat = u"dddd ddddd";
  EXPECT_EQ(FormatDateTime(u"dddddd", At(2024, 3, 5), nested), u"Tuesday 3/5/2024");
  nested.ShortDateFormat = u"<ddddd>";
  // Trace: the outer "ddddd" gives "<" + inner + ">". The inner "ddddd" expands once more to "<" +
  // "" + ">", because expansion then stops with nothing, so the result is "<<>>".
  EXPECT_EQ(FormatDateTime(u"ddddd", At(2024, 3, 5), nested), u"<<>>");
}

TEST(FormatFloat, Sections) {
  // Rounding works on the shortest decimal text and goes half away from zero, so 1.005 gives
  // "1.01" and -2.5 gives "-3". A value that rounds to zero loses its sign or takes the zero
  // section, so -0.001 gives "zero". An empty negative section falls back to the first section,
  // with a minus sign added.
  struct Case { std::u16string_view culture, pattern; double value; std::u16string_view expected; } cases[] = {
      {u"en-US", u"0.00", 1.005, u"1.01"},  // the decimal value rounds, not the binary one
      {u"en-US", u"0.00", 2.675, u"2.68"},
      {u"en-US", u"0.00", -0.004, u"0.00"},  // never "-0.00"
      {u"en-US", u"0.00", -0.005, u"-0.01"},
      {u"en-US", u"0", 0.5, u"1"},
      {u"en-US", u"0", -2.5, u"-3"},
      {u"en-US", u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"de-DE", u"#,##0.00", 1234567.891, u"1.234.567,89"},
      {u"fr-FR", u"#,##0.00", 1234.5, u"1\u202F234,50"},
      {u"en-US", u"#,##0", 999.5, u"1,000"},
      {u"en-US", u"#,##0", 12, u"12"},
      {u"en-US", u"#,##0.00;(#,##0.00)", -1234.5, u"(1,234.50)"},
      {u"en-US", u"0.00;(0.00);\"zero\"", 0, u"zero"},
      {u"en-US", u"0.00;(0.00);\"zero\"", -0.001, u"zero"},
      {u"en-US", u"0.00;;\"zero\"", -3, u"-3.00"},  // an empty negative section uses the first
      {u"en-US", u"0.##", 1, u"1"},
      {u"en-US", u"0.##", 1.5, u"1.5"},
      {u"en-US", u"0.0#", 1.256, u"1.26"},
      {u"en-US", u"#", 0, u""},
      {u"en-US", u"000", 7, u"007"},
      {u"en-US", u"00", 12345, u"12345"},
      {u"en-US", u"$#,##0.00", -5, u"-$5.00"},
      {u"en-US", u"0.00 \"EUR\"", 3, u"3.00 EUR"},
      {u"en-US", u"0.00E+00", 12345, u"1.23E+04"},
      {u"en-US", u"0.0E-0", 0.000123, u"1.2E-4"},
      {u"en-US", u"0.00E+00", 9.999, u"1.00E+01"},
      {u"en-US", u"", 1.5, u"1.5"},
      {u"en-US", u"0.00", 1e20, u"100000000000000000000.00"},
      {u"en-US", u"0.00", 0.1 + 0.2, u"0.30"},
      // Without placeholders before the point the integer digits still stand there.
      {u"en-US", u".00", 12.5, u"12.50"},
      {u"en-US", u".00", 0.5, u".50"},
      {u"en-US", u".00E+00", 12345, u"1.23E+04"},
      {u"en-US", u"\"n/a\"", 5, u"n/a"},  // a section of text alone shows the text
      {u"en-US", u"0.00E+00", 1.5, u"1.50E+00"},
      {u"en-US", u"0.0E+0x", 12345, u"1.2E+4x"},
      {u"en-US", u"0E+000000000000000000000000000000000000000000", 3, u"3E+000000000000000000000000000000000000000000"},
  };
  // Each case looks up its own culture, so the separators come from that culture's settings.
  for (const Case& c : cases)
    EXPECT_EQ(FormatFloat(c.pattern, c.value, Culture(c.culture)), c.expected)
        << N(c.culture) << " " << N(c.pattern) << " " << c.value;
}

// The output layouts' plain patterns take a shorter way; an equivalent pattern that does
// not must give the same text.
TEST(FormatFloat, PlainFixedPatternsRenderAsTheGeneralWay) {
  // These values include negative zero, subnormals, values near ties such as 999.995, and
  // magnitudes up to 1e300, where the shortcut must hand over to the general path.
  const double values[] = {0,     -0.0,   1.005,  2.675,  -0.004, -0.005,   -0.0049999, 0.5,
                           -2.5,  1e20,   -1e20,  1e300,  -1e-300, 5e-324,  0.1 + 0.2,  999.995,
                           -999.995, 1234567.125, 0.0000005, -0.0000005, 123456789012.345678,
                           9999999999.99, 10000000000.5, 0.07, -0.07, 12.3456, -0.0001, 100, 2500.1};
  // Amounts of whole cents, tenths and hundredths of a cent; running balances, whose sums
  // carry binary noise; and values a few units of the last place from a tie.
  std::vector<double> amounts(std::begin(values), std::end(values));
  // Each count of whole digits, at its first value and at the last one before it.
  for (double power = 1; power <= 1e12; power *= 10)
    for (const double v : {power, power - 1, power / 100 - 0.01, -power}) amounts.push_back(v);
  // Summing hundredths one after another builds up binary error, so the balances are rarely exact
  // decimals.
  double balance = 0;
  for (long i = 0; i < 300; ++i) {
    // For i below 300, i × 7919 stays under 2500000, so units rises in steps of 7919 from
    // -1250000; for i = 1 it is -1242081.
    const long units = (i * 7919) % 2500000 - 1250000;
    // For i = 1 this adds -1242081, -124208.1, -12420.81, -1242.081 and -124.2081.
    for (double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) amounts.push_back(static_cast<double>(units) / scale);
    balance += static_cast<double>(units) / 100;
    amounts.push_back(balance);
    double tie = static_cast<double>(units) / 100 + 0.005;
    for (int step = 0; step < 3; ++step) tie = std::nextafter(tie, 0.0);
    // Starting near units/100 + 0.005, the tie is moved three doubles toward zero; then six
    // doubles in a row, going upward, are added around the tie.
    for (int step = 0; step < 6; ++step, tie = std::nextafter(tie, 1e300)) amounts.push_back(tie);
  }
  for (const std::u16string_view culture : {u"en-US", u"de-DE"})
    for (int decimals : {1, 2, 3, 4, 5, 6}) {
      const std::u16string zeros(static_cast<size_t>(decimals), u'0');
      const std::u16string plain = u"0." + zeros + u";-0." + zeros;
      // Quoting the minus gives the same text, but the pattern no longer has the plain form, so
      // FormatFloat must take the general path for it.
      const std::u16string general = u"0." + zeros + u";\"-\"0." + zeros;
      const TFormatSettings fs = Culture(culture);
      // FixedDecimals must recognise the plain form and return its count of decimals, which is
      // what lets FormatFloat take the shortcut.
      ASSERT_EQ(FixedDecimals(plain), decimals);
      for (double v : amounts) {
        const std::u16string text = FormatFloat(general, v, fs);
        ASSERT_EQ(FormatFloat(plain, v, fs), text) << N(culture) << " " << decimals << " " << v;
        // The bytes of the fast way, where it takes the value, are the same text.
        char bytes[kFixedFastRoom];
        // Writes ASCII bytes, with the culture's separator narrowed to one char, and returns the
        // end of the text, or nullptr when it declines; the text is the range up to that end, with
        // no terminator.
        const char* end = FormatFixedFast(bytes, v, decimals, static_cast<char>(fs.DecimalSeparator));
        if (end) {
          ASSERT_EQ(std::u16string(static_cast<const char*>(bytes), end), text) << N(culture) << " " << decimals << " " << v;
        }
      }
    }
  // In de-DE the plain pattern still rounds -0.005 away from zero and uses the comma.
  EXPECT_EQ(FormatFloat(u"0.00;-0.00", -0.005, Culture(u"de-DE")), u"-0,01");
}

// What the fast way leaves to the general one, and the patterns it serves.
TEST(FormatFloat, FixedFastWayTakesOnlyValuesClearOfTies) {
  char bytes[kFixedFastRoom];
  // NaN, the infinities, 1e12 and -2e15 are all declined at every count of decimals tried.
  for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e12, -2e15})
    for (const int decimals : {1, 2, 6})
      EXPECT_EQ(FormatFixedFast(bytes, v, decimals, '.'), nullptr) << v << " " << decimals;
  // 0 and 7 decimals are declined; among the cases, 1, 2 and 6 are taken.
  for (const int decimals : {0, 7}) EXPECT_EQ(FormatFixedFast(bytes, 2.5, decimals, '.'), nullptr) << decimals;
  // 0.125 is exactly half a hundredth in binary, so it is declined at 2 decimals.
  EXPECT_EQ(FormatFixedFast(bytes, 0.125, 2, '.'), nullptr);  // a tie the 15-digit rounding may move
  // Negative zero and what rounds to zero lose the sign; the largest magnitude taken.
  const struct {
    double value;
    int decimals;
    std::string_view expected;
  } cases[] = {{-0.0, 2, "0.00"}, {-0.004, 2, "0.00"}, {-0.006, 2, "-0.01"}, {0.0000004, 6, "0.000000"},
               {-999999.9999994, 6, "-999999.999999"}, {999999.9999996, 6, "1000000.000000"}, {-7.5, 1, "-7.5"}};
  for (const auto& c : cases) {
    const char* end = FormatFixedFast(bytes, c.value, c.decimals, '.');
    ASSERT_NE(end, nullptr) << c.value;
    EXPECT_EQ(std::string_view(bytes, static_cast<size_t>(end - bytes)), c.expected) << c.value;
  }

  const struct {
    std::u16string_view pattern;
    int decimals;
  } patterns[] = {{u"0.00;-0.00", 2},         {u"0.0;-0.0", 1},   {u"0.000000000000000;-0.000000000000000", 15},
                  {u"0.00;-0.000", -1},       {u"0.00", -1},      {u"0.;-0.", -1},
                  {u"0.00;-0.00;0", -1},      {u"#.00;-#.00", -1}, {u"", -1}, {u"0.0000000000000000;-0.0000000000000000", -1}};
  for (const auto& p : patterns) EXPECT_EQ(FixedDecimals(p.pattern), p.decimals) << N(p.pattern);
}

// Up to 15 significant digits are shown, with trailing zeros dropped. 1e15 and 0.00001 switch to
// exponent form "1E15" and "1E-5", while 999999999999999 and 0.0001 stay plain.
TEST(FloatToStr, ShortestTextUpTo15Digits) {
  struct Case { std::u16string_view culture; double value; std::u16string_view expected; } cases[] = {
      {u"en-US", 1.5, u"1.5"},           {u"en-US", 0.1 + 0.2, u"0.3"},
      {u"en-US", 100, u"100"},           {u"en-US", 0, u"0"},
      {u"en-US", 1e20, u"1E20"},         {u"en-US", 0.00001, u"1E-5"},
      {u"en-US", 0.0001, u"0.0001"},     {u"de-DE", -2.5, u"-2,5"},
      {u"en-US", 123456789012345680.0, u"1.23456789012346E17"},
      {u"en-US", 999999999999999, u"999999999999999"},
      {u"en-US", 1.0000000000000002, u"1"},  // 17 digits to read back, 15 shown
      {u"en-US", 9.9999999999999995e-8, u"1E-7"},
      {u"en-US", 4.9406564584124654e-324, u"4.94065645841247E-324"},  // subnormal: fewer digits held
      {u"en-US", 2.2250738585072014e-308, u"2.2250738585072E-308"},
      {u"en-US", 0.1 + 0.7, u"0.8"},  // 16 digits to read back
      {u"en-US", 123456789012.3456, u"123456789012.346"},
      {u"en-US", 1e15, u"1E15"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value, Culture(c.culture)), c.expected) << c.value;
}

// Blanks around the number, a sign, a leading or trailing point and an exponent are all accepted.
// Only the culture's decimal separator counts, and any grouping rejects the text. Overflow, as in
// "1e999", fails.
TEST(TryStrToFloat, AcceptsPlainDecimalsOnly) {
  struct Case { std::u16string_view culture, text; bool ok; double value; } cases[] = {
      {u"en-US", u"  12.5 ", true, 12.5}, {u"en-US", u"-1e3", true, -1000}, {u"en-US", u"+3", true, 3},
      {u"en-US", u".5", true, 0.5},      {u"en-US", u"1.", true, 1},       {u"de-DE", u"1,5", true, 1.5},
      {u"en-US", u"1,5", false, 0},      {u"de-DE", u"1.5", false, 0},     {u"en-US", u"", false, 0},
      {u"en-US", u".", false, 0},        {u"en-US", u"1e", false, 0},      {u"en-US", u"abc", false, 0},
      {u"en-US", u"1 2", false, 0},      {u"en-US", u"1e999", false, 0},   {u"en-US", u"--1", false, 0},
      {u"en-US", u"1,000", false, 0},
  };
  for (const Case& c : cases) {
    double v = -42;
    EXPECT_EQ(TryStrToFloat(c.text, v, Culture(c.culture)), c.ok) << N(c.text);
    // v starts at -42, so a failed parse must leave it unchanged.
    EXPECT_EQ(v, c.ok ? c.value : -42) << N(c.text);
  }
}

// "$" and "0x" prefixes read hexadecimal. The accepted range is exactly the 32-bit one,
// -2147483648 to 2147483647, so 2147483648 fails. On failure v keeps its -42.
TEST(TryStrToInt, SignsHexAndOverflow) {
  struct Case { std::u16string_view text; bool ok; int value; } cases[] = {
      {u" 42 ", true, 42},           {u"-7", true, -7},          {u"$1F", true, 31},
      {u"0x10", true, 16},           {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1}, {u"2147483648", false, 0},
      {u"", false, 0},               {u"1.0", false, 0},         {u"-", false, 0},
  };
  for (const Case& c : cases) {
    int v = -42;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << N(c.text);
    EXPECT_EQ(v, c.ok ? c.value : -42) << N(c.text);
  }
}
