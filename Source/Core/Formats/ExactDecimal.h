// A non-negative finite double as decimal digits, rounded half away from zero on its exact
// decimal expansion.
#pragma once
#include <string>

namespace vv {

class TExactDecimal {
 public:
  // Rounds to `decimals` decimal places (negative: to tens, hundreds...) keeping at most
  // `maxSignificant` significant digits; digits past those read as "0".
  TExactDecimal(double magnitude, int decimals, int maxSignificant = 15);

  // The digit for 10^place, '0' outside the digits.
  char Digit(int place) const;
  // Number of digits before the decimal point (0 when the integer part is 0).
  int IntegerDigits() const { return point_; }
  // Place of the last non-zero digit (decimal places are negative); INT_MIN... when zero.
  int LastNonZeroPlace() const { return lastNonZero_; }
  bool IsZero() const { return zero_; }
  // Decimal exponent E with value = 0.d1d2... x 10^E; 0 for zero.
  int Exponent() const;
  // The significant digits without trailing zeros ("" for zero).
  std::string Significant() const;

 private:
  std::string digits_;  // integer digits then decimals, no leading integer zeros
  int point_ = 0;       // digits_[0 .. point_) is the integer part
  int lastNonZero_ = 0;
  bool zero_ = true;
};

}  // namespace vv
