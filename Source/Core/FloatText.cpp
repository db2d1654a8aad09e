/*
 * Turns doubles into culture-formatted UTF-16 text and reads such text back. Round takes
 * significant digits and a decimal exponent from std::to_chars, and General passes them to
 * ScientificText or PlainText depending on that exponent. Fixed works from fixed-point digits
 * instead. TryParse rewrites the text as ASCII for std::from_chars, and the decimal separator
 * always comes from the passed format settings.
 */
#include "Source/Core/FloatText.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/Format.h"

namespace vv {

namespace {

// Widens byte by byte, which is only correct for the ASCII digits and signs produced here.
std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string NonFinite(double value) {
  if (std::isnan(value)) return u"NAN";
  return value < 0 ? u"-INF" : u"INF";
}

// Fixed-point digits of |value| with `decimals` decimals: integer digits (no leading zeros,
// empty for 0) and exactly `decimals` fraction digits.
void FixedDigits(double value, int decimals, std::string& intPart, std::string& fracPart) {
  // The largest finite double has 309 integer digits, so 400 plus the decimals leaves room for any
  // fixed result.
  std::vector<char> buf(400 + static_cast<std::size_t>(decimals));
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                           std::chars_format::fixed, decimals);
  std::string s(buf.data(), res.ptr);
  std::size_t dot = s.find('.');
  intPart = s.substr(0, dot);
  fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  // Leading zeros are cut, so 0.5 with 2 decimals gives "0.50", an empty intPart and fracPart
  // "50".
  std::size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

std::u16string ExponentText(int exponent, int minDigits, bool plusSign) {
  std::u16string r;
  if (exponent < 0) r.push_back(u'-');
  else if (plusSign) r.push_back(u'+');
  std::u16string d = Widen(std::to_string(exponent < 0 ? -exponent : exponent));
  if (static_cast<int>(d.size()) < minDigits) r.append(minDigits - d.size(), u'0');
  return r + d;
}

}  // namespace

TDecimalDigits TFloatText::Round(double value, int precision) {
  TDecimalDigits d;
  // signbit keeps the sign of -0.0; zero and non-finite values return with empty Digits.
  d.Negative = std::signbit(value);
  if (value == 0 || !std::isfinite(value)) return d;
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  char buf[64];
  // precision - 1 digits after the point give precision significant digits: 123.456 at precision 4
  // gives "1.235e+02", so Digits "1235" and Exponent 3.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                           precision - 1);
  std::string s(buf, res.ptr);
  std::size_t e = s.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.Digits.push_back(s[i]);
  int exp = 0;
  // from_chars rejects a leading '+', so it is skipped; a '-' is parsed with the number.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  // Exponent is one more than the scientific exponent because the digits are read as 0.d1d2...
  // Trailing zeros are then dropped, so 100 at precision 3 gives Digits "1" and Exponent 3.
  d.Exponent = exp + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

std::u16string TFloatText::General(double value, int precision, int expDigits,
                                   const platform::TFormatSettings& fs) {
  if (!std::isfinite(value)) return NonFinite(value);
  TDecimalDigits d = Round(value, precision);
  if (d.Digits.empty()) return u"0";
  // 1e-4 has Exponent -3 and prints as "0.0001"; 1e-5 has Exponent -4 and prints as "1E-5"; 1e20
  // at precision 15 has Exponent 21 and prints as "1E20".
  if (d.Exponent > precision || d.Exponent < -3) return ScientificText(d, expDigits, false, fs);
  return PlainText(d, fs);
}

std::u16string TFloatText::ScientificText(const TDecimalDigits& d, int expDigits, bool plusSign,
                                          const platform::TFormatSettings& fs) {
  std::u16string out;
  if (d.Negative) out.push_back(u'-');
  out.push_back(static_cast<char16_t>(d.Digits[0]));
  if (d.Digits.size() > 1) {
    out.push_back(fs.DecimalSeparator);
    out += Widen(std::string_view(d.Digits).substr(1));
  }
  out.push_back(u'E');
  // Exponent - 1 because one digit stands before the separator here.
  out += ExponentText(d.Exponent - 1, expDigits, plusSign);
  return out;
}

std::u16string TFloatText::PlainText(const TDecimalDigits& d, const platform::TFormatSettings& fs) {
  std::u16string out;
  if (d.Negative) out.push_back(u'-');
  if (d.Exponent <= 0) {
    out += u"0";
    out.push_back(fs.DecimalSeparator);
    out.append(-d.Exponent, u'0');
    out += Widen(d.Digits);
    return out;
  }
  // Digits "12" with Exponent 4 are padded to "1200"; Digits "1234" with Exponent 2 give "12.34".
  std::string digits = d.Digits;
  if (static_cast<int>(digits.size()) < d.Exponent) digits.append(d.Exponent - digits.size(), '0');
  out += Widen(std::string_view(digits).substr(0, d.Exponent));
  if (static_cast<int>(digits.size()) > d.Exponent) {
    out.push_back(fs.DecimalSeparator);
    out += Widen(std::string_view(digits).substr(d.Exponent));
  }
  return out;
}

std::u16string TFloatText::Fixed(double value, int decimals, const platform::TFormatSettings& fs) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (decimals < 0) decimals = 0;
  std::string intPart, fracPart;
  FixedDigits(value, decimals, intPart, fracPart);
  // -0.001 at 2 decimals rounds to all zeros, and this flag keeps it from printing as "-0.00".
  bool zero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
  std::u16string out;
  if (std::signbit(value) && !zero) out.push_back(u'-');
  out += intPart.empty() ? u"0" : Widen(intPart);
  if (decimals > 0) {
    out.push_back(fs.DecimalSeparator);
    out += Widen(fracPart);
  }
  return out;
}

std::u16string TFloatText::FormatFloat(std::u16string_view pattern, double value,
                                       const platform::TFormatSettings& fs) {
  if (pattern.empty()) return ToStr(value, fs);
  return platform::FormatFloat(pattern, value, fs);
}

bool TFloatText::TryParse(std::u16string_view text, double& value,
                          const platform::TFormatSettings& fs) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  std::string ascii;
  bool negative = false;
  // The sign is kept out of ascii and applied to the result at the end.
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int mantissaDigits = 0, firstSignificant = 0, intDigits = 0;
  bool seenPoint = false, seenNonZero = false;
  for (; i < n; ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++mantissaDigits;
      if (!seenPoint) ++intDigits;
      if (c != u'0' && !seenNonZero) {
        seenNonZero = true;
        // Position of the first nonzero digit: "123" gives 1 and "0.005" gives -3.
        firstSignificant = seenPoint ? -(mantissaDigits - intDigits) : intDigits;
      }
      ascii.push_back(static_cast<char>(c));
    } else if (c == fs.DecimalSeparator && !seenPoint) {
      seenPoint = true;
      ascii.push_back('.');
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return false;
  int exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii.push_back(static_cast<char>(text[i++]));
    std::size_t expStart = i;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      ascii.push_back(static_cast<char>(text[i]));
      // The value stops growing at 100000 so a long exponent cannot overflow int; from_chars still
      // reads every digit.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
    }
    if (i == expStart) return false;
    // In ascii, the character just before the exponent digits is the sign, when one was given.
    if (ascii[ascii.size() - (i - expStart) - 1] == '-') exponent = -exponent;
  }
  if (i != n) return false;
  double v = 0;
  auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
  if (res.ptr != ascii.data() + ascii.size()) return false;
  // With a nonzero digit, an out-of-range result counts as zero only when firstSignificant +
  // exponent < 0: "1e-400" gives 1 - 400 and reads as 0, while "1e400" gives 401 and fails.
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow fails.
    if (!seenNonZero || firstSignificant + exponent < 0) v = 0;
    else return false;
  } else if (res.ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace vv
