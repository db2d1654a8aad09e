// Conversions between numbers and text with an explicit culture choice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/SysExceptions.h"
#include "platform/FormatSettings.h"

namespace vv {

// Raised by the To... conversions for text that is no number ("'x' is not a valid ...").
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Raised for a value outside the range of the result.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

class Convert {
 public:
  // Culture choice: 1 selects TVereVadFormatSettings::Current(), any other value the invariant one.
  static constexpr std::int32_t CurrentCulture = 1;
  static constexpr std::int32_t InvariantCulture = 0;

  // 15 significant digits: general fixed form when the value is 0 or 0.001 < |x| < 1e14,
  // else "#.##############E+00" ("1E-03", "1.5E+20").
  static std::u16string ToString(std::int32_t culture, double value);
  static std::u16string ToString(double value) { return ToString(InvariantCulture, value); }
  // As ToString, with 17 digits when 15 do not read back as the same value.
  static std::u16string ToStringRoundtrip(std::int32_t culture, double value);
  static std::u16string ToString(std::int32_t value, std::int32_t culture);
  static std::u16string ToString(std::int64_t value);
  static std::u16string ToString(std::int32_t value) { return ToString(static_cast<std::int64_t>(value)); }
  static std::u16string ToString(std::uint32_t value) { return ToString(static_cast<std::int64_t>(value)); }

  // Strict text-to-float in the chosen culture; raises EConvertError.
  static double ToDouble(std::u16string_view text, std::int32_t culture);
  // Raise EConvertError on invalid text, ERangeError out of range.
  static std::int32_t ToInt32(std::u16string_view text);
  static std::int64_t ToInt64(std::u16string_view text);
  // Nearest integer, ties to even; raise ERangeError out of range (and for NaN).
  static std::int32_t ToInt32(double value);
  static std::int64_t ToInt64(double value);

  // Date-time text in the current culture, without a current-date default for times.
  static bool TryToDateTimeCurrentCulture(std::u16string_view text, double& dateTime);
  static bool TryToDateTimeCurrentCultureExact(std::u16string_view text, const std::vector<std::u16string>& formats,
                                               double& dateTime);
  // Date-time text in the invariant culture; raises EConvertError.
  static double ToISODateTime(std::u16string_view text);
};

// Integer text: optional leading blanks, optional sign, decimal digits; nothing after them.
bool TryParse(std::u16string_view text, std::int32_t& value);
bool TryParse(std::u16string_view text, std::int64_t& value);

class VvMisc {
 public:
  static bool TryParse(std::u16string_view text, std::int32_t& value) { return vv::TryParse(text, value); }
  static bool TryParse(std::u16string_view text, std::int64_t& value) { return vv::TryParse(text, value); }
  // Hexadecimal digits only; raises EConvertError on invalid text or overflow.
  static std::int64_t HexToNumber(std::u16string_view text);
  static double DecimalFromOACurrency(std::int64_t value) { return static_cast<double>(value) / 10000.0; }
};

// Reads a float in the culture's form; thousands separators are accepted only where they group
// digits by threes. Never raises.
bool TryStrToFloatEx(std::u16string_view text, double& value, const platform::TFormatSettings& fs);
// Removes thousands separators that stand where a group of three digits starts, counting back
// from the decimal separator (or the end); others stay.
std::u16string RemoveThousands(char16_t thousandSeparator, char16_t decimalSeparator, std::u16string_view text);

class TRegionalSettings {
 public:
  static platform::TFormatSettings CurrentCulture();
  static platform::TFormatSettings InvariantCulture();
};

// Whole days from b to a, truncated toward zero (negative when a is earlier).
std::int32_t DaysBetweenSign(double a, double b);

}  // namespace vv
