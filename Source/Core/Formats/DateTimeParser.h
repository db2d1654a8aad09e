// Culture-guided reading of date and time text ("15/03/2024", "2024-03-15 10:20:30.250",
// "Friday, 15 March 2024", "2:30 PM") through fixed pattern tables.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "Source/Core/VereVadFormatSettings.h"

namespace vv {

// The parts of a culture the parser reads.
struct DateTimeFormatInfo {
  std::u16string DayMonthOrderPattern;
  std::u16string ShortDatePattern;
  std::u16string AMDesignator;
  std::u16string PMDesignator;
  std::u16string TimeSeparator;
  std::u16string DateSeparator;
  std::array<std::u16string, 12> MonthNames;
  std::array<std::u16string, 12> AbbreviatedMonthNames;
  std::array<std::u16string, 7> DayNames;  // Sunday first
  std::array<std::u16string, 7> AbbreviatedDayNames;

  static DateTimeFormatInfo Create(const TVereVadFormatSettings& culture);
  static DateTimeFormatInfo Create(const platform::TFormatSettings& settings);
  // The info of the settings as they are now, built again only when they changed since the
  // last call on this thread. Valid until the next call.
  static const DateTimeFormatInfo& Current(const platform::TFormatSettings& settings);
  // True when the info was built from settings equal to these in every part it reads.
  bool Matches(const platform::TFormatSettings& settings) const;
  static const DateTimeFormatInfo& InvariantInfo();
};

// Style flags.
enum TDateTimeStyles : int {
  AllowLeadingWhite = 1,
  AllowTrailingWhite = 2,
  AllowInnerWhite = 4,
  NoCurrentDateDefault = 8,
};

class TDateTimeParser {
 public:
  // Raises EConvertError when the text is no date or time.
  static platform::TDateTime Parse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles);
  static bool TryParse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles,
                       platform::TDateTime& result);
  // Exact matching against the given patterns only; on failure result is 1 January of year 1.
  static bool TryParseExact(std::u16string_view text, const std::vector<std::u16string>& patterns,
                            const TVereVadFormatSettings& culture, int styles, platform::TDateTime& result);
  static bool CoreParse(std::u16string_view text, const TVereVadFormatSettings& culture, int styles,
                        platform::TDateTime& result, bool raiseErrors);
  // The date pattern list chosen by the culture's order of year, month and day.
  static const std::vector<std::u16string>& YearMonthDayFormats(const DateTimeFormatInfo& info);
  // Matches one pattern pair; `incomplete` is set when text of another kind was left over.
  static bool _DoParse(std::u16string_view text, std::u16string_view firstPattern,
                       std::u16string_view secondPattern, bool exact, platform::TDateTime& result,
                       const DateTimeFormatInfo& info, int styles, bool& incomplete);

  // The smallest date-time: 1 January of year 1.
  static platform::TDateTime MinValue();
};

}  // namespace vv
