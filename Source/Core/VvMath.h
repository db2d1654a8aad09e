// Rounding and comparison of floating values.
#pragma once
#include <cstdint>
#include <string>

#include "platform/FormatSettings.h"

namespace vv {

class VvMath {
 public:
  // Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static double Round(double x);
  // round(x * 10^digits) * 10^-digits, ties to even on the scaled value; digits in -20..20,
  // else ERangeError.
  static double Round(double x, std::int32_t digits);
  static double Floor(double x);
  static double Ceiling(double x);
  static double Truncate(double x);
  // frac(a / b) * b: the remainder with the sign of a.
  static double Modulus(double a, double b);
  static double Exp(double x);
  // General format with `precision` digits and `digits` minimum exponent digits; the exponent
  // always carries its sign ("1.5E+10").
  static std::u16string FloatToStrGeneral(std::int32_t precision, std::int32_t digits,
                                          const platform::TFormatSettings& fs, double value);
};

bool IsInfinity(double x);

// -1, 0 or 1.
int CompareToValues(std::int32_t a, std::int32_t b);
int CompareToValues(std::uint8_t a, std::uint8_t b);
int CompareToValues(std::uint16_t a, std::uint16_t b);
// 0 when |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12).
int CompareToValues(double a, double b);

}  // namespace vv
