/*
 * Turns a double into its exact fixed-point text, then rounds that digit string in place, so no
 * binary rounding happens before the decimal cut. The constructor fills every field once; Digit,
 * Exponent and Significant only read digits_, with point_ splitting integer digits from decimals.
 */
#include "Source/Core/Formats/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace vv {

TExactDecimal::TExactDecimal(double v, int decimals, int maxSignificant) {
  lastNonZero_ = INT_MIN;
  // Zero, negatives, NaN and infinities stay zero: digits_ empty, zero_ true, lastNonZero_
  // INT_MIN.
  if (!(v > 0) || !std::isfinite(v)) return;
  // v = m * 2^(e - 53) with a 53-bit m: 53 - e fraction digits make the expansion exact.
  int e;
  std::frexp(v, &e);
  // Every double is a multiple of 2^-1074, so the 1100 cap drops no digit; from e = 53 up the
  // value is an integer and needs no decimals.
  int precision = std::clamp(53 - e, 0, 1100);
  char buf[1500];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
  std::string_view text(buf, res.ptr - buf);
  std::size_t dot = text.find('.');
  std::string_view ip = text.substr(0, dot);
  std::string_view fp = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
  digits_.reserve(ip.size() + fp.size() + 1);
  digits_.append(ip);
  digits_.append(fp);
  point_ = int(ip.size());
  std::size_t first = digits_.find_first_not_of('0');
  if (first == std::string::npos) return;
  // Keep digits up to whichever limit comes first. Example: 0.00123 with 4 decimals gives point_
  // 0, first 2, cut min(4, 17) = 4; the next digit '3' rounds down, leaving "0012" and
  // lastNonZero_ -4.
  long cut = std::min<long>(long(point_) + decimals, long(first) + maxSignificant);
  if (cut < 0) {
    digits_.clear();
    point_ = 0;
    return;
  }
  if (std::size_t(cut) < digits_.size()) {
    bool up = digits_[cut] >= '5';
    digits_.resize(cut);
    for (long i = cut - 1; up && i >= 0; --i) {
      if (digits_[i] == '9') {
        digits_[i] = '0';
      } else {
        ++digits_[i];
        up = false;
      }
    }
    // The carry ran past the first digit: 0.9996 to 3 decimals becomes "000", then "1000" with
    // point_ 1, which is 1.000.
    if (up) {
      digits_.insert(digits_.begin(), '1');
      ++point_;
    }
  }
  std::size_t last = digits_.find_last_not_of('0');
  if (last == std::string::npos) return;
  zero_ = false;
  lastNonZero_ = point_ - 1 - int(last);
}

char TExactDecimal::Digit(int place) const {
  long index = long(point_) - 1 - place;
  if (index < 0 || index >= long(digits_.size())) return '0';
  return digits_[index];
}

int TExactDecimal::Exponent() const {
  if (zero_) return 0;
  std::size_t first = digits_.find_first_not_of('0');
  return point_ - int(first);
}

std::string TExactDecimal::Significant() const {
  if (zero_) return {};
  std::size_t first = digits_.find_first_not_of('0');
  std::size_t last = digits_.find_last_not_of('0');
  return digits_.substr(first, last - first + 1);
}

}  // namespace vv
