/*
 * Converts between numbers and text. Doubles print with 15 significant digits, or 17 when 15 do
 * not read back. Integer text is parsed by hand with overflow checks, doubles round to integers
 * with range checks, and date-time text goes to TDateTimeParser. Culture picks the format settings
 * for each call that takes a culture, and only Convert::CurrentCulture selects the current ones.
 * Failed conversions raise EConvertError with the text in quotes, or ERangeError; the TryParse
 * functions return false instead and leave value untouched.
 */
#include "Source/Core/Convert.h"

#include <cmath>
#include <limits>

#include "Source/Core/Formats/DateTimeParser.h"
#include "Source/Core/FloatText.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "Source/Core/VvMath.h"
#include "platform/Text.h"

namespace vv {

namespace {

const platform::TFormatSettings& Culture(std::int32_t choice) {
  return choice == Convert::CurrentCulture ? TVereVadFormatSettings::Current().Settings()
                                           : TVereVadFormatSettings::Invariant().Settings();
}

std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string NumberText(double value, int precision, const platform::TFormatSettings& fs) {
  // NaN and infinities skip rounding and go straight to TFloatText::ToStr.
  if (!std::isfinite(value)) return TFloatText::ToStr(value, fs);
  double a = std::fabs(value);
  // Zero, negative zero included, prints as "0", since fabs drops the sign.
  if (a == 0) return u"0";
  TDecimalDigits d = TFloatText::Round(value, precision);
  // Example: 123.456 lies in the plain range; 0.001, 0.0005 and 1e15 take the scientific form.
  if (a > 0.001 && a < 1e14) return TFloatText::PlainText(d, fs);
  return TFloatText::ScientificText(d, 2, true, fs);  // "d.dddE+00"
}

std::u16string Quoted(std::u16string_view text) { return u"'" + std::u16string(text) + u"'"; }

}  // namespace

std::u16string Convert::ToString(std::int32_t culture, double value) {
  return NumberText(value, 15, Culture(culture));
}

std::u16string Convert::ToStringRoundtrip(std::int32_t culture, double value) {
  const platform::TFormatSettings& fs = Culture(culture);
  std::u16string text = NumberText(value, 15, fs);
  double back = 0;
  // A finite value keeps its 15-digit text only if parsing it gives the same double: 0.1 does,
  // while 0.1 + 0.2 prints "0.3" with 15 digits and so takes 17.
  if (!std::isfinite(value) || (TFloatText::TryParse(text, back, fs) && back == value)) return text;
  return NumberText(value, 17, fs);
}

// The culture argument is ignored; std::to_string gives ASCII digits, which widen one character at
// a time.
std::u16string Convert::ToString(std::int32_t value, std::int32_t) { return Widen(std::to_string(value)); }

std::u16string Convert::ToString(std::int64_t value) { return Widen(std::to_string(value)); }

double Convert::ToDouble(std::u16string_view text, std::int32_t culture) {
  double v = 0;
  if (!TFloatText::TryParse(text, v, Culture(culture)))
    throw EConvertError(Quoted(text) + u" is not a valid floating point value");
  return v;
}

std::int32_t Convert::ToInt32(std::u16string_view text) {
  std::int32_t v = 0;
  if (!TryParse(text, v)) throw EConvertError(Quoted(text) + u" is not a valid integer value");
  return v;
}

std::int64_t Convert::ToInt64(std::u16string_view text) {
  std::int64_t v = 0;
  if (!TryParse(text, v)) throw EConvertError(Quoted(text) + u" is not a valid integer value");
  return v;
}

std::int32_t Convert::ToInt32(double value) {
  double r = VvMath::Round(value);
  // The bounds are inclusive, so -2147483648.0 converts.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw ERangeError(u"Range check error");
  return static_cast<std::int32_t>(r);
}

std::int64_t Convert::ToInt64(double value) {
  double r = VvMath::Round(value);
  // The upper bound is exclusive because 9223372036854775808.0 is 2^63, one past the int64
  // maximum.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw ERangeError(u"Range check error");
  return static_cast<std::int64_t>(r);
}

bool Convert::TryToDateTimeCurrentCulture(std::u16string_view text, double& dateTime) {
  return TDateTimeParser::TryParse(text, TVereVadFormatSettings::Current(), NoCurrentDateDefault, dateTime);
}

bool Convert::TryToDateTimeCurrentCultureExact(std::u16string_view text, const std::vector<std::u16string>& formats,
                                               double& dateTime) {
  return TDateTimeParser::TryParseExact(text, formats, TVereVadFormatSettings::Current(), NoCurrentDateDefault,
                                        dateTime);
}

double Convert::ToISODateTime(std::u16string_view text) {
  return TDateTimeParser::Parse(text, TVereVadFormatSettings::Invariant(), NoCurrentDateDefault);
}

bool TryParse(std::u16string_view text, std::int64_t& value) {
  // Only spaces count as leading blanks; a tab, or a space after the digits, makes the parse fail.
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // Empty text, or text of only blanks and a sign, fails here.
  if (i == text.size()) return false;
  // Accumulate negatively so that the minimum value fits.
  std::int64_t acc = 0;
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return false;
    int digit = c - u'0';
    // Rejects a digit that would take acc below the minimum: with acc = -922337203685477580, digit
    // 8 gives exactly the minimum, while digit 9 gives a bound of -922337203685477579 and fails.
    if (acc < (kMin + digit) / 10) return false;
    acc = acc * 10 - digit;
  }
  // The minimum has no positive counterpart, so "9223372036854775808" without a minus sign fails.
  if (!negative && acc == kMin) return false;
  value = negative ? acc : -acc;
  return true;
}

bool TryParse(std::u16string_view text, std::int32_t& value) {
  std::int64_t v = 0;
  if (!TryParse(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::int64_t VvMisc::HexToNumber(std::u16string_view text) {
  // Sixteen digits fill all 64 bits, so "FFFFFFFFFFFFFFFF" comes back as -1 through the final
  // cast.
  if (text.empty() || text.size() > 16) throw EConvertError(Quoted(text) + u" is not a valid hexadecimal value");
  std::uint64_t v = 0;
  for (char16_t c : text) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else throw EConvertError(Quoted(text) + u" is not a valid hexadecimal value");
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return static_cast<std::int64_t>(v);
}

std::u16string RemoveThousands(char16_t thousandSeparator, char16_t decimalSeparator, std::u16string_view text) {
  std::u16string s(text);
  // 1-based probe position, as the grouping is counted from the decimal separator.
  std::size_t dec = s.find(decimalSeparator);
  // Example with ',' and '.': in "1,234,567.89" the '.' is at index 9, so p starts at 10 and
  // probes indices 5 and 1, erases both commas and gives "1234567.89".
  std::ptrdiff_t p = dec == std::u16string::npos ? static_cast<std::ptrdiff_t>(s.size()) + 1
                                                 : static_cast<std::ptrdiff_t>(dec) + 1;
  while (true) {
    p -= 4;
    if (p < 1) break;
    // After an erase p stays, since nothing before the erased character moves; otherwise ++p makes
    // the next step go back three places. A separator at the very start is kept.
    if (s[p - 1] == thousandSeparator && p > 1) s.erase(p - 1, 1);
    else ++p;
  }
  return s;
}

bool TryStrToFloatEx(std::u16string_view text, double& value, const platform::TFormatSettings& fs) {
  // Only text longer than three characters that contains the separator goes through
  // RemoveThousands; a zero separator turns this off.
  if (fs.ThousandSeparator != 0 && text.size() > 3 && text.find(fs.ThousandSeparator) != std::u16string_view::npos)
    return TFloatText::TryParse(RemoveThousands(fs.ThousandSeparator, fs.DecimalSeparator, text), value, fs);
  return TFloatText::TryParse(text, value, fs);
}

platform::TFormatSettings TRegionalSettings::CurrentCulture() {
  return TVereVadFormatSettings::Current().Settings();
}

platform::TFormatSettings TRegionalSettings::InvariantCulture() {
  return TVereVadFormatSettings::Invariant().Settings();
}

std::int32_t DaysBetweenSign(double a, double b) {
  // A negative date-time holds its time of day as a positive fraction.
  auto linear = [](double d) { return d >= 0 ? d : std::trunc(d) - (d - std::trunc(d)); };
  // Example: -1.25 is day -1 plus a quarter day, so linear maps it to -1 - (-0.25) = -0.75 on a
  // straight time line.
  double msA = std::round(linear(a) * 86400000.0), msB = std::round(linear(b) * 86400000.0);
  // Rounding to whole milliseconds first keeps a span a hair short of a whole day from truncating
  // to one day less.
  auto days = static_cast<std::int32_t>(std::trunc(std::fabs(msA - msB) / 86400000.0));
  return msA < msB ? -days : days;
}

}  // namespace vv
