/*
 * Locates the parts of a fraction picture and computes the fraction shown for a magnitude. While a
 * picture is scanned, AddToNum, DoDiv, AddToDen and ParseFixedDen record positions in the section.
 * The Format methods then cut the integer, numerator, denominator and tail sub-pictures out of it.
 * Calc fills the integer part, numerator and denominator, either for a fixed denominator or by
 * continued fractions through CalcFraction.
 */
#include "Source/Core/Formats/Fraction.h"

#include <cmath>

#include "Source/Core/VvMath.h"

namespace vv {

void TFraction::AddToNum(int position) {
  if (numEnd_ >= 0 && position != numEnd_ + 1) {
    hasInteger_ = true;
    numStart_ = position;
  }
  if (numStart_ < 0) numStart_ = position;
  numEnd_ = position;
}

void TFraction::AddToDen(int position) {
  if (denStart_ < 0) {
    denStart_ = denEnd_ = position;
  } else if (position == denEnd_ + 1 && !IsFixed()) {
    denEnd_ = position;
  }
}

void TFraction::DoDiv(int position) {
  if (div_ < 0) div_ = position;
}

void TFraction::ParseFixedDen(std::u16string_view section, int& position, TFraction& f) {
  int p = position, n = int(section.size());
  double d = 0;
  while (p < n && p - position < 15 && section[p] >= u'0' && section[p] <= u'9') d = d * 10 + (section[p++] - u'0');
  // When no digit is read, the fraction and position stay unchanged.
  if (p == position) return;
  f.fixedDen_ = d;
  f.denStart_ = position;
  f.denEnd_ = p - 1;
  position = p;
}

double TFraction::MaxDen() const {
  int len = denEnd_ >= denStart_ && denStart_ >= 0 ? denEnd_ - denStart_ + 1 : 1;
  return std::pow(10.0, len) - 1;
}

std::u16string TFraction::FormatQuot() const {
  if (!hasInteger_ || numStart_ < start_) return {};
  return std::u16string(section_.substr(start_, numStart_ - start_));
}

std::u16string TFraction::FormatNum() const {
  int from = hasInteger_ ? numStart_ : start_;
  if (div_ < from) return {};
  return std::u16string(section_.substr(from, div_ - from));
}

std::u16string TFraction::FormatDen() const {
  if (denStart_ < 0 || denStart_ < div_) return {};
  // The fixed digits are replaced by one "#" that prints the denominator, so "?/16" gives "#".
  if (IsFixed()) return std::u16string(section_.substr(div_ + 1, denStart_ - div_ - 1)) + u"#";
  return std::u16string(section_.substr(div_ + 1, denEnd_ - div_));
}

std::u16string TFraction::FormatLast() const {
  if (denEnd_ < 0 || denEnd_ + 1 >= int(section_.size())) return {};
  return std::u16string(section_.substr(denEnd_ + 1));
}

void TFraction::Calc(double v) {
  if (IsFixed()) {
    denominator_ = fixedDen_;
    if (hasInteger_) {
      integer_ = std::floor(v);
      numerator_ = VvMath::Round((v - integer_) * fixedDen_);
      // Rounding can reach a whole: 2.99 over 16 gives 2 and 15.84, which rounds to 16 and is
      // carried to 3 and 0/16.
      if (numerator_ >= fixedDen_) {
        integer_ += 1;
        numerator_ -= fixedDen_;
      }
    } else {
      integer_ = 0;
      // Without an integer part the numerator may exceed the denominator: 2.5 over 4 gives 10/4.
      numerator_ = VvMath::Round(v * fixedDen_);
    }
    return;
  }
  MathUtils::CalcFraction(v, MaxDen(), hasInteger_, integer_, numerator_, denominator_);
  // A fraction part that reached a whole one is carried into the integer part (0.9999 is 1).
  if (hasInteger_ && numerator_ >= denominator_) {
    integer_ += 1;
    numerator_ = 0;
    denominator_ = 1;
  }
}

void MathUtils::CalcFraction(double value, double maxDen, bool hasIntegerPart, double& integerPart,
                             double& numerator, double& denominator) {
  double x = value;
  integerPart = 0;
  if (hasIntegerPart) {
    integerPart = std::floor(value);
    x = value - integerPart;
  }
  // h/k is the current convergent and h1/k1 the one before, starting from 1/0 and 0/1; each
  // partial quotient q gives h = q·h + h1 and k = q·k + k1.
  double a = x, b = 1, h = 1, k = 0, h1 = 0, k1 = 1;
  for (int guard = 0; guard < 64 && b != 0; ++guard) {
    double q = std::floor(a / b);
    double r = VvMath::Modulus(a, b);
    double nextK = k * q + k1;
    // The last convergent whose denominator fits is kept.
    if (nextK > maxDen) break;
    double nextH = h * q + h1;
    h1 = h;
    k1 = k;
    h = nextH;
    k = nextK;
    if (r == 0) break;
    a = b;
    b = r;
  }
  numerator = h;
  // k stays 0 only when even denominator 1 exceeds maxDen.
  denominator = k == 0 ? 1 : k;
}

}  // namespace vv
