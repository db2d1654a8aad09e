// Reading cell text as a number (with the percent, currency and exponent decorations it
// carries) or as a date, time or elapsed time.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

namespace vv {

// The decorations found around a number text.
struct TNumberFormat {
  bool HasPercent = false;
  bool HasCurrency = false;
  bool HasExp = false;

  // Fills the flags; numberText is the part of text without its percent sign.
  static TNumberFormat Create(std::u16string_view text, const platform::TFormatSettings& settings,
                              std::u16string_view& numberText);
  // The text without a leading or trailing percent sign (then trimmed), else the text.
  std::u16string_view CheckPercent(std::u16string_view text);
  void CheckCurrency(std::u16string_view text, const platform::TFormatSettings& settings);
};

// Culture: TVereVadFormatSettings::Current() when useCurrentCulture, else the invariant one.
bool ConvertToNumber(std::u16string_view text, bool useCurrentCulture, double& value, TNumberFormat& numberFormat);
bool ConvertToNumber(std::u16string_view text, bool useCurrentCulture, double& value);

// A date, time or elapsed time in the current culture, representable in both date systems.
bool ConvertDateToNumber(std::u16string_view text, platform::TDateTime& dateTime);
// With formats: exact matching against them instead of the built-in patterns.
bool ConvertDateToNumber(std::u16string_view text, const std::vector<std::u16string>& formats,
                         platform::TDateTime& dateTime);

// "30:15", "5:30.5", "1:02:03.5": hours, minutes and seconds beyond a day.
void CheckElapsedTime(std::u16string_view text, platform::TDateTime& dateTime, bool& ok);
bool CalcWithoutDecimals(std::u16string_view text, std::int64_t& value);
bool CalcWithDecimals(std::u16string_view text, double& value);

}  // namespace vv
