#include "statement/AmountHelper.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/FormatSettings.h"
#include "platform/Text.h"

using platform::U;
using statement::ConvertAmount;
using statement::PrepareAmountFormat;
using statement::TryConvertAmount;

namespace {

struct AmountCase {
  const char* text;
  char16_t decimal;  // the culture's decimal separator
  bool ok;
  double value;
};

// Without it gtest prints the case's raw bytes, padding included, which are not initialised.
void PrintTo(const AmountCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" decimal '" << static_cast<char>(c.decimal) << "' " << (c.ok ? "ok " : "fails ")
      << c.value;
}

class AmountTable : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTable, TryConvertAmount) {
  const AmountCase& c = GetParam();
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = c.decimal;
  platform::FormatSettings().ThousandSeparator = c.decimal == u'.' ? u',' : u'.';
  double value = 42;
  EXPECT_EQ(TryConvertAmount(U(c.text), value, false), c.ok) << c.text;
  EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  EXPECT_DOUBLE_EQ(ConvertAmount(U(c.text)), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Separators, AmountTable,
    ::testing::Values(AmountCase{"1.234,56", '.', true, 1234.56}, AmountCase{"1,234.56", '.', true, 1234.56},
                      AmountCase{"1 234,56", '.', true, 1234.56},
                      AmountCase{"1\xC2\xA0" "234,56", '.', true, 1234.56},  // no-break space
                      // narrow no-break space, as French number formatting groups thousands
                      AmountCase{"-1\xE2\x80\xAF" "234,56", '.', true, -1234.56},
                      AmountCase{"1\xE2\x80\xAF" "234\xE2\x80\xAF" "567,89", ',', true, 1234567.89},
                      AmountCase{"12,5", '.', true, 12.5},
                      AmountCase{"12,3456", '.', true, 12.3456}, AmountCase{"1,234", '.', true, 1234},
                      AmountCase{"1,234,567", '.', true, 1234567}, AmountCase{"1.234.567,89", '.', true, 1234567.89},
                      // A lone comma before five or more digits groups no thousands.
                      AmountCase{"0,12345", '.', true, 0.12345}, AmountCase{"-12,345678", '.', true, -12.345678},
                      AmountCase{"12,345678", ',', true, 12.345678}, AmountCase{"1,23,456", '.', true, 123456},
                      AmountCase{"1.234,5", '.', true, 1234.5},
                      AmountCase{"1'234.50", '.', true, 1234.5}, AmountCase{"12.50", ',', true, 12.5},
                      AmountCase{"1,234", ',', true, 1.234}, AmountCase{"1.234,56", ',', true, 1234.56},
                      AmountCase{"1,234.56", ',', true, 1234.56}, AmountCase{"-7", ',', true, -7},
                      // A blank before the comma groups thousands, so the comma is the decimal
                      // point even before three digits.
                      AmountCase{"1 234,567", '.', true, 1234.567}, AmountCase{",5", '.', true, 0.5},
                      // Full-width figures, as East Asian input methods type them; the digits
                      // before an ASCII point are no leading text to drop.
                      AmountCase{"\xEF\xBC\x91\xEF\xBC\x92" ".50", '.', true, 12.5},
                      AmountCase{"\xEF\xBC\x91\xEF\xBC\x8C\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94"
                                 "\xEF\xBC\x8E\xEF\xBC\x95\xEF\xBC\x96",
                                 '.', true, 1234.56},  // １，２３４．５６
                      AmountCase{"\xEF\xBF\xA5\xEF\xBC\x91,\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94", '.', true,
                                 1234},  // ￥１,２３４
                      AmountCase{"\xEF\xBC\x8D\xEF\xBC\x91\xEF\xBC\x92\xE3\x80\x80\xE5\x86\x86", '.', true,
                                 -12}));  // －１２ followed by an ideographic space and 円

INSTANTIATE_TEST_SUITE_P(
    SignsAndMarkers, AmountTable,
    ::testing::Values(AmountCase{"(12.50)", '.', true, -12.5}, AmountCase{"12.50-", '.', true, -12.5},
                      AmountCase{"-(12.50)", '.', true, -12.5}, AmountCase{"+12.50", '.', true, 12.5},
                      AmountCase{"\xC2\x96" "5", '.', true, -5},  // U+0096 dash
                      AmountCase{"\xE2\x80\x93" "12.50", '.', true, -12.5},  // en dash
                      AmountCase{"12,50\xE2\x80\x93", '.', true, -12.5},
                      AmountCase{"\xE2\x88\x92" "12.50", '.', true, -12.5},  // minus sign
                      AmountCase{"\xE2\x80\x92" "12.50", '.', true, -12.5},  // figure dash
                      AmountCase{"\xE2\x80\x94" "1.234,56", '.', true, -1234.56},  // em dash
                      AmountCase{"\xEF\xB9\xA3" "12.50", '.', true, -12.5},  // small hyphen-minus
                      AmountCase{"\xE2\x80\x90" "12.50", '.', true, -12.5},  // hyphen
                      AmountCase{"\xE2\x80\x91" "1.234,56", ',', true, -1234.56},  // non-breaking hyphen
                      AmountCase{"12.50\xE2\x80\x95", '.', true, -12.5},  // horizontal bar
                      AmountCase{"\xEF\xB9\x98" "12.50", '.', true, -12.5},  // small em dash
                      AmountCase{"100 DR", '.', true, -100}, AmountCase{"100D", '.', true, -100},
                      AmountCase{"100OD", '.', true, -100}, AmountCase{"100 CR", '.', true, -100},
                      AmountCase{"CR 100", '.', true, -100}, AmountCase{"100C", '.', true, 100},
                      AmountCase{"100CR", '.', true, -100}, AmountCase{"100DB", '.', true, -100},
                      AmountCase{"100 d", '.', true, -100}, AmountCase{"100DR", '.', true, -100},
                      AmountCase{"5DR", '.', true, -5},
                      AmountCase{"1,234.56Dr", '.', true, -1234.56},
                      // The point of an abbreviated marker is no decimal point.
                      AmountCase{"12.50 Dr.", ',', true, -12.5}, AmountCase{"1,234.50 Dr.", '.', true, -1234.5},
                      AmountCase{"12,50DR.", ',', true, -12.5}, AmountCase{"12.50 Cr.", '.', true, -12.5},
                      AmountCase{"12.50CR.", ',', true, -12.5}, AmountCase{"1.234,50 Cr.", ',', true, -1234.5},
                      AmountCase{"12.50 Db.", ',', true, -12.5}, AmountCase{"12.50DB.", '.', true, -12.5},
                      // A code ending in D is no debit marker.
                      AmountCase{"12.50 AUD", '.', true, 12.5}, AmountCase{"-12,50 CAD", '.', true, -12.5},
                      AmountCase{"100 DD", '.', true, -100},
                      // The minus moves to the front after the decimal comma is looked for at
                      // the third character from the end, so the comma is told by its two digits.
                      AmountCase{"56,02-", '.', true, -56.02},
                      // The credit marker goes before the decimal comma is looked for.
                      AmountCase{"12,50C", '.', true, 12.5},
                      // A minus before a blank or a sign or code that stays goes with the figure,
                      // whose comma still groups thousands.
                      AmountCase{"- 1,234", '.', true, -1234}, AmountCase{"$ 1,234-", '.', true, -1234},
                      AmountCase{"-CHF 1'234.50", '.', true, -1234.5},
                      AmountCase{"INR 1,234.50 DR", '.', true, -1234.5},
                      AmountCase{"-\xE2\x82\xB9" "1,234.50", '.', true, -1234.5},  // rupee sign
                      // A dash for the cents writes a whole amount ("12,-", Swiss "12.-"), no minus;
                      // a minus after the cents stays one.
                      AmountCase{"12,-", '.', true, 12}, AmountCase{"1.234.567,-", '.', true, 1234567},
                      AmountCase{"12.-", '.', true, 12}, AmountCase{"-12,-", '.', true, -12},
                      AmountCase{"1.234,-", ',', true, 1234}, AmountCase{"12,50-", '.', true, -12.5},
                      // One parenthesis alone makes no negative.
                      AmountCase{"(12.50", '.', true, 12.5}));

INSTANTIATE_TEST_SUITE_P(
    Currencies, AmountTable,
    ::testing::Values(AmountCase{"$1,234.56", '.', true, 1234.56}, AmountCase{"USD 1,234.56", '.', true, 1234.56},
                      AmountCase{"\xE2\x82\xAC" "12,50", '.', true, 12.5},  // euro sign
                      AmountCase{"\xC3\xA2\xE2\x80\x9A\xC2\xAC" "12,50", '.', true, 12.5},  // mis-decoded euro
                      AmountCase{"\xC2\xA3" "7.25", '.', true, 7.25}, AmountCase{"POS 12.00", '.', true, 12},
                      AmountCase{"ZAR 99.95", '.', true, 99.95}, AmountCase{"12.00 EUR", '.', true, 12},
                      // The blank left by the code is trimmed before the decimal comma is told.
                      AmountCase{"12,50 EUR", '.', true, 12.5},
                      // A code the list does not remove is not counted among the decimals.
                      AmountCase{"12,50 PLN", '.', true, 12.5}, AmountCase{"-12,5 DKK", '.', true, -12.5},
                      AmountCase{"1,234 CHF", '.', true, 1234},
                      // A marker is told before a code that is taken out.
                      AmountCase{"12.50 DR GBP", '.', true, -12.5},
                      AmountCase{"123,29 DR \xE2\x82\xAC", '.', true, -123.29},  // euro sign
                      AmountCase{"US$ -3.10", '.', true, -3.1},
                      // A code ending in OD, CR or C is no marker, before or after the figure.
                      AmountCase{"12.50 JOD", '.', true, 12.5}, AmountCase{"-12,500JOD", ',', true, -12.5},
                      AmountCase{"12.50 SCR", '.', true, 12.5}, AmountCase{"SCR 12.50", '.', true, 12.5},
                      AmountCase{"(SCR 12.50)", '.', true, -12.5}, AmountCase{"12.50 CRC", '.', true, 12.5},
                      // The point of an abbreviation before the figure is no decimal point.
                      AmountCase{"Fr. 12", '.', true, 12}, AmountCase{"Rs. 500", '.', true, 500},
                      AmountCase{"-Rs. 500", '.', true, -500}, AmountCase{"Rs. 12,50", ',', true, 12.5},
                      // Without a word before it, a point followed by a blank stays the decimal point.
                      AmountCase{". 50", '.', true, 0.5}, AmountCase{"-. 50", '.', true, -0.5},
                      AmountCase{"$ . 50", ',', true, 0.5},
                      // Nor is the point closing a word joined to the figure, when the figure has
                      // no point of its own; with one, the text stays refused.
                      AmountCase{"Rs.500", '.', true, 500}, AmountCase{"Rs.1,234", '.', true, 1234},
                      AmountCase{"-Rs.50", '.', true, -50}, AmountCase{"S/.100", '.', true, 100},
                      AmountCase{"kr.1,50", '.', true, 1.5}, AmountCase{"Tk.500", ',', true, 500},
                      AmountCase{"Rp.10.000", '.', false, 0}, AmountCase{"Rs.12.50", '.', false, 0}));

// Plain numbers read the same in every culture.
INSTANTIATE_TEST_SUITE_P(
    PlainNumbers, AmountTable,
    ::testing::Values(AmountCase{"1.234", ',', true, 1.234}, AmountCase{"1.234", '.', true, 1.234},
                      AmountCase{"-0.5", ',', true, -0.5}, AmountCase{"0012.50", '.', true, 12.5},
                      AmountCase{"12.", '.', true, 12}, AmountCase{"12.", ',', true, 12},
                      AmountCase{"1000000000000.00", ',', false, 0}));

INSTANTIATE_TEST_SUITE_P(
    Failures, AmountTable,
    ::testing::Values(AmountCase{"1.234.56", '.', false, 0}, AmountCase{"1E5", '.', false, 0},
                      AmountCase{"1000000000000", '.', false, 0}, AmountCase{"-1000000000000", '.', true, -1e12},
                      AmountCase{"999999999999.99", '.', true, 999999999999.99}, AmountCase{"", '.', false, 0},
                      AmountCase{"abc", '.', false, 0}, AmountCase{".", '.', false, 0},
                      AmountCase{"-", '.', false, 0}, AmountCase{"1-2", '.', false, 0},
                      AmountCase{"0", '.', true, 0},
                      // The E of a word after the figure stays, so the text is refused rather
                      // than read as a credit.
                      AmountCase{"12.50 DEBIT", '.', false, 0},
                      // A dot after the decimal comma: the comma stays the decimal point.
                      AmountCase{"12,3.", '.', true, 12.3}, AmountCase{"R+,.,", '.', false, 0},
                      // Dots on both sides of a comma: no reading of it is an amount.
                      AmountCase{"1.234,567.89", '.', false, 0}));

// Plain numbers are mostly read without from_chars; the value must still be the double
// from_chars gives, to the bit (the sign of zero too), also just past where the short way
// gives up: 2^53 in the digits, 19 digits, 22 decimals.
TEST(AmountHelper, PlainNumbersReadAsFromCharsReadsThem) {
  const char* const texts[] = {"0.1",
                               "0.3",
                               "-0.7",
                               "2.675",
                               "-79.20",
                               "-0",
                               "-0.000",
                               "999999999999.99",
                               "1.23456789012345",
                               "900719925474.0991",
                               "900719925474.0992",
                               "900719925474.0993",
                               "126743.32622251747",
                               "0.1234567890123456789",
                               "1844674407.3709551617",  // 2^64 + 1 in the digits
                               "0.12345678901234567891",
                               "000000000000000012.5",
                               "0000000000000000012.5",
                               "0.0000000000000000000001",
                               "0.00000000000000000000001",
                               "-0.00000000000000000000000000000000017",
                               // A division rounded first to a wider format (x87) and then
                               // to double lands one unit off for these.
                               "0.002877", "-0.011227", "0.0010549", "0.00000491"};
  for (const char* text : texts) {
    double expected = 0;
    std::from_chars(text, text + std::strlen(text), expected);
    double value = 1;
    ASSERT_TRUE(TryConvertAmount(U(text), value, false)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
  }
}

// Plain numbers and numbers with comma-grouped thousands and a decimal point skip the
// general steps; in every culture they must read as those steps read them (a trailing
// blank sends a text there), to the bit, and texts just outside the forms must too.
TEST(AmountHelper, ShortWaysReadAsTheGeneralSteps) {
  const char* const texts[] = {"-1,234.56", "1,234.5",    "12,345,678.901", "999,999,999,999.99", "1,000,000,000,000.00",
                               "-1,000,000,000,000.00", "-0,000.00", "0,123.45", "1,234",   "1,234.",
                               "1234,567.5", "1,23.4",    "1,2345.6",       ",123.45",    "-,123.45",
                               "1,234.5,6",  "1,,234.5",  "12.50",          "-0",         "1,234.56-",
                               "1,234,5.67", "1.234,56",  "123,456,789,012.3456789"};
  for (const char16_t decimal : {u'.', u',', u' '}) {
    platform::TFormatSettingsGuard guard;
    platform::FormatSettings().DecimalSeparator = decimal;
    for (const char* text : texts) {
      double shortWay = 1, general = 1;
      const bool shortOk = TryConvertAmount(U(text), shortWay, false);
      const bool generalOk = TryConvertAmount(U(text) + u" ", general, false);
      EXPECT_EQ(shortOk, generalOk) << text << " decimal " << static_cast<int>(decimal);
      EXPECT_EQ(std::bit_cast<uint64_t>(shortWay), std::bit_cast<uint64_t>(general))
          << text << " decimal " << static_cast<int>(decimal);
    }
  }
}

TEST(AmountHelper, TooLongTextFails) {
  const std::u16string longest = u"1" + std::u16string(119, u'0');
  const std::u16string tooLong = longest + u"0";
  double value = 1;
  // 120 characters are read (and fail only for being too large); 121 are refused at once.
  EXPECT_FALSE(TryConvertAmount(tooLong, value, false));
  EXPECT_EQ(value, 0);
  const std::u16string padded = std::u16string(116, u' ') + u"12.5";
  EXPECT_DOUBLE_EQ(ConvertAmount(padded), 12.5);
  EXPECT_EQ(ConvertAmount(u" " + padded), 0);
}

TEST(AmountHelper, SkipTrimmingKeepsSurroundingText) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u'.';
  double value = 0;
  EXPECT_TRUE(TryConvertAmount(u"12.50 USD", value, true));  // currency code is removed anyway
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_FALSE(TryConvertAmount(u"~12.50", value, true));
  EXPECT_TRUE(TryConvertAmount(u"~12.50", value, false));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_FALSE(TryConvertAmount(u"12.50 x", value, true));
}

TEST(AmountHelper, PrepareAmountFormat) {
  std::u16string format;
  PrepareAmountFormat(2, format);
  EXPECT_EQ(format, u"0.00;-0.00");
  PrepareAmountFormat(0, format);
  EXPECT_EQ(format, u"0.;-0.");
  const std::u16string thirteen = u"0." + std::u16string(13, u'0');
  PrepareAmountFormat(13, format);
  EXPECT_EQ(format, thirteen + u";-" + thirteen);
  PrepareAmountFormat(200, format);
  EXPECT_EQ(format, thirteen + u";-" + thirteen);
}

}  // namespace
