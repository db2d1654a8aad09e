// Rendering of date-times through date patterns with a culture's names and separators.
#pragma once
#include <string>
#include <string_view>

#include "platform/FormatSettings.h"

namespace vv {

class TDateTimeText {
 public:
  // Pattern letters (case-insensitive): d dd ddd dddd, ddddd (short date), dddddd (long date),
  // m mm mmm mmmm (minutes right after h or before s), yy yyyy, h hh, n nn, s ss, z zzz,
  // t (short time), tt (long time), am/pm, a/p, ampm, c (short date and long time);
  // "/" and ":" give the culture's separators; quoted text is literal. An "h" before an
  // AM/PM marker counts in 12 hours.
  static std::u16string FormatDateTime(std::u16string_view pattern, double dateTime,
                                       const platform::TFormatSettings& fs);
  static std::u16string ToShortDateString(const platform::TFormatSettings& fs, double dateTime) {
    return FormatDateTime(fs.ShortDateFormat, dateTime, fs);
  }
  static std::u16string ToShortTimeString(const platform::TFormatSettings& fs, double dateTime) {
    return FormatDateTime(fs.ShortTimeFormat, dateTime, fs);
  }
  // The default date-time text: short date, and the long time unless the time is midnight.
  static std::u16string DateTimeToStr(double dateTime, const platform::TFormatSettings& fs);
};

}  // namespace vv
