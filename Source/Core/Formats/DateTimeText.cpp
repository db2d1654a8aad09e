/*
 * Forwards date-time rendering to the platform formatter, and uses the "c" pattern for short date
 * and long time whenever no pattern is given.
 */
#include "Source/Core/Formats/DateTimeText.h"

#include "platform/Format.h"

namespace vv {

std::u16string TDateTimeText::FormatDateTime(std::u16string_view pattern, double dateTime,
                                             const platform::TFormatSettings& fs) {
  // An empty pattern falls back to "c", so it renders the same text as DateTimeToStr.
  return platform::FormatDateTime(pattern.empty() ? std::u16string_view(u"c") : pattern, dateTime, fs);
}

std::u16string TDateTimeText::DateTimeToStr(double dateTime, const platform::TFormatSettings& fs) {
  return platform::FormatDateTime(u"c", dateTime, fs);
}

}  // namespace vv
