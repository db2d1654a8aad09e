// Money amounts as banks write them: currency codes and signs, credit and debit
// markers, trailing minus, parentheses, "." or "," as the decimal separator.
// Reads the process-wide decimal separator at the moment of the call; never throws.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace statement {

// The value of `text`, or 0 when it does not read.
double ConvertAmount(std::u16string_view text);

// True when `text` reads as an amount; on failure `value` is 0. `skipTrimming`
// keeps the leading and trailing characters that are not part of a number.
bool TryConvertAmount(std::u16string_view text, double& value, bool skipTrimming);

// "0." with `decimals` zeros (at most 13), ";-", and the same again: 2 gives "0.00;-0.00".
void PrepareAmountFormat(std::uint8_t decimals, std::u16string& format);

}  // namespace statement
