// Number-to-text and text-to-number conversions with explicit culture settings.
// Digits come from correctly rounded binary-to-decimal conversion; the C locale is never used.
#pragma once
#include <string>
#include <string_view>

#include "platform/FormatSettings.h"

namespace vv {

// A finite value rounded to a number of significant digits: 0.d1d2...dn x 10^Exponent.
struct TDecimalDigits {
  std::string Digits;  // no trailing zeros; empty for zero
  int Exponent = 0;
  bool Negative = false;
};

class TFloatText {
 public:
  // The value rounded to `precision` significant digits (1..17).
  static TDecimalDigits Round(double value, int precision);

  // General form: fixed-point when the decimal exponent lies in -3..precision, else
  // "d.dddE-x" with at least `expDigits` exponent digits and no "+" sign; trailing zeros
  // removed. NaN and infinities give "NAN", "INF" and "-INF".
  static std::u16string General(double value, int precision, int expDigits,
                                const platform::TFormatSettings& fs);
  // Shortest general text with up to 15 significant digits.
  static std::u16string ToStr(double value, const platform::TFormatSettings& fs) {
    return General(value, 15, 0, fs);
  }
  // "d.dddE-x" of non-empty rounded digits: at least `expDigits` exponent digits, "+" before a
  // non-negative exponent when `plusSign`.
  static std::u16string ScientificText(const TDecimalDigits& d, int expDigits, bool plusSign,
                                       const platform::TFormatSettings& fs);
  // Fixed-point text of rounded digits, as many decimals as the digits need.
  static std::u16string PlainText(const TDecimalDigits& d, const platform::TFormatSettings& fs);
  // Fixed-point with exactly `decimals` decimals, no thousands separators.
  static std::u16string Fixed(double value, int decimals, const platform::TFormatSettings& fs);

  // Pattern formatting through platform::FormatFloat: "0" and "#" digit placeholders, "."
  // decimal point, "," thousands separator, "E+0"/"E-0" exponents, quoted literals, sections
  // "positive;negative;zero". An empty pattern gives ToStr.
  static std::u16string FormatFloat(std::u16string_view pattern, double value,
                                    const platform::TFormatSettings& fs);

  // Strict reading: optional blanks, optional sign, digits with the culture's decimal separator,
  // optional exponent "E"/"e" with optional sign, optional blanks. No thousands separators,
  // no "nan", "inf" or hexadecimal forms; an out-of-range magnitude fails.
  static bool TryParse(std::u16string_view text, double& value, const platform::TFormatSettings& fs);
};

}  // namespace vv
