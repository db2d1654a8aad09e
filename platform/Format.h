// Date and number formatting and number parsing with a culture record.
#pragma once
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"

namespace platform {

// Formats a date-time by a pattern. Letters (any case): yyyy/yy years; m/mm month
// (minutes right after an hour), mmm/mmmm month names; d/dd day, ddd/dddd day names,
// ddddd/dddddd short/long date format; h/hh hours, n/nn minutes, s/ss seconds, z/zzz
// milliseconds; t/tt short/long time format; c date and time; am/pm, a/p and ampm switch
// to 12 hours. "..." and '...' are literal, "/" the date and ":" the time separator.
// A date outside the years 1 to 9999 (or not a number) gives an empty text.
std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date, const TFormatSettings& fs);
std::u16string FormatDateTime(std::u16string_view pattern, TDateTime date);
// FormatDateTime appended to `out`.
void AppendDateTime(std::u16string& out, std::u16string_view pattern, TDateTime date, const TFormatSettings& fs);

// Formats a number by "positive;negative;zero" sections made of "0" (digit), "#" (optional
// digit), "," (grouping with the thousand separator), "." (the decimal separator),
// "E+0"/"E-0" exponents and literal text ("..." / '...' quoted). Halves round away from zero
// on the decimal value; a value that rounds to zero is formatted by the zero section (or
// the first) without a minus sign.
std::u16string FormatFloat(std::u16string_view pattern, double value, const TFormatSettings& fs);
std::u16string FormatFloat(std::u16string_view pattern, double value);
// FormatFloat appended to `out`.
void AppendFloat(std::u16string& out, std::u16string_view pattern, double value, const TFormatSettings& fs);

// The number of zeros after each point when `pattern` is "0.00;-0.00" with one to 15 of
// them; -1 for any other pattern.
int FixedDecimals(std::u16string_view pattern);
// Room FormatFixedFast needs.
constexpr size_t kFixedFastRoom = 32;
// AppendFloat of such a pattern with `decimals` zeros (at most 6) written to `out`, which
// has kFixedFastRoom bytes, with the given decimal separator; the end of the text. Null,
// and nothing written, for a value whose text only AppendFloat gives (a tie that the
// 15-digit rounding may move, a magnitude of 1e12 units or more, NaN, infinity).
char* FormatFixedFast(char* out, double value, int decimals, char decimalSeparator);

// Shortest decimal text that reads back as the same double, with the culture's decimal
// separator; at most 15 significant digits, exponent form for very large or small values.
std::u16string FloatToStr(double value, const TFormatSettings& fs);
std::u16string FloatToStr(double value);

// Reads a decimal number: blanks around it, an optional sign, digits with the culture's
// decimal separator, an optional exponent. No thousand separators. False for anything else.
bool TryStrToFloat(std::u16string_view s, double& value, const TFormatSettings& fs);
bool TryStrToFloat(std::u16string_view s, double& value);

// Whole number with optional sign (and "$" hexadecimal); false on overflow or other text.
bool TryStrToInt(std::u16string_view s, int& value);

}  // namespace platform
