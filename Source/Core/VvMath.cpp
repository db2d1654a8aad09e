/*
 * Rounds, bounds and compares doubles. Both Round overloads go through a ties-to-even helper on
 * long double. The digits form scales by a power of ten built by repeated multiplication. Modulus
 * and Exp wrap the standard library, with forced double rounding or early cutoffs. The double
 * CompareToValues counts values within a relative-or-absolute tolerance as equal.
 */
#include "Source/Core/VvMath.h"

#include <algorithm>
#include <cmath>

#include "Source/Core/Convert.h"
#include "Source/Core/FloatText.h"

namespace vv {

namespace {

// Trace for -2.5: the floor is -3, diff is 0.5 and fmod(-3, 2) is -1, so the result is -2. For
// -3.5 the floor is -4 and fmod gives -0, which equals 0, so the result is -4.
long double RoundHalfEven(long double x) {
  long double f = std::floor(x);
  long double diff = x - f;
  if (diff > 0.5L) return f + 1;
  if (diff < 0.5L) return f;
  return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

long double PowerOfTen(int n) {
  long double r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

}  // namespace

double VvMath::Round(double x) {
  if (!std::isfinite(x)) return x;
  return static_cast<double>(RoundHalfEven(x));
}

double VvMath::Round(double x, std::int32_t digits) {
  if (digits < -20 || digits > 20) throw ERangeError(u"Range check error");
  if (!std::isfinite(x)) return x;
  long double factor = PowerOfTen(digits < 0 ? -digits : digits);
  // Round(0.125, 2) scales to 12.5, which ties to 12, giving 0.12. Round(25, -1) scales to 2.5,
  // which ties to 2, giving 20.
  if (digits >= 0) return static_cast<double>(RoundHalfEven(static_cast<long double>(x) * factor) / factor);
  return static_cast<double>(RoundHalfEven(static_cast<long double>(x) / factor) * factor);
}

double VvMath::Floor(double x) { return std::floor(x); }
double VvMath::Ceiling(double x) { return std::ceil(x); }
double VvMath::Truncate(double x) { return std::trunc(x); }

double VvMath::Modulus(double a, double b) {
  // Each step rounded to double, as on every unit: the x87 keeps them wider otherwise, and
  // the fraction steps that use the remainder then take another path.
  const volatile double q = a / b;
  const volatile double r = (q - std::trunc(q)) * b;
  return r;
}

double VvMath::Exp(double x) {
  // Past either cutoff the result is HUGE_VAL or 0 without calling std::exp.
  if (x > 709.782712893384) return HUGE_VAL;
  if (x < -745.1332191019411) return 0;
  return std::exp(x);
}

std::u16string VvMath::FloatToStrGeneral(std::int32_t precision, std::int32_t digits,
                                         const platform::TFormatSettings& fs, double value) {
  std::u16string s = TFloatText::General(value, precision, digits, fs);
  // Only an E followed by a digit gets a '+', so "1.5E10" becomes "1.5E+10" and "E-5" stays as it
  // is.
  std::size_t e = s.find(u'E');
  if (e != std::u16string::npos && e + 1 < s.size() && s[e + 1] >= u'0' && s[e + 1] <= u'9')
    s.insert(e + 1, 1, u'+');
  return s;
}

bool IsInfinity(double x) { return std::isinf(x); }

int CompareToValues(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareToValues(std::uint8_t a, std::uint8_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
int CompareToValues(std::uint16_t a, std::uint16_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareToValues(double a, double b) {
  // For 1e6 and 1e6 + 1e-7 the tolerance is 1e-6, so the result is 0. Near zero the floor of 1e-12
  // applies instead.
  double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

}  // namespace vv
