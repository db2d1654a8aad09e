// Small helpers of the workbook model and writers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/CellValue.h"

namespace vv {

class VvUtils {
 public:
  // Removes one pair of surrounding quotes and reduces doubled quotes inside to one. A single
  // quote inside ends the quoted part; what follows is appended unchanged.
  static std::u16string UnQuote(std::u16string_view text, char16_t quote = u'\'');
  static bool CompareMem(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
  // False when either range runs past its array.
  static bool CompareMem(const std::vector<std::uint8_t>& a, std::int32_t indexA,
                         const std::vector<std::uint8_t>& b, std::int32_t indexB, std::int32_t count);
  // A missing array is smaller; then the shorter one; then element by element.
  static int CompareArray(const std::optional<std::vector<std::uint8_t>>& a,
                          const std::optional<std::vector<std::uint8_t>>& b);
  static int CompareArray(const std::optional<std::vector<std::u16string>>& a,
                          const std::optional<std::vector<std::u16string>>& b);
  // Rounded to 8 decimals, ties to even.
  static double RoundForCompare(double x);
  // A remainder with the sign of b.
  static double MathMod(double a, double b);
};

class VvConvert {
 public:
  // Empty for an empty value, "TRUE"/"FALSE" for a boolean, else the value's simple text.
  static std::u16string ToString(const TCellValue& value);
  static std::u16string ToStringWithArrays(const TCellValue& value) { return value.ToSimpleString(); }
  // "1", "true", "on" / "0", "false", "off" (exact); anything else raises core message 1.
  static bool ToXlsxBoolean(std::u16string_view text);
};

}  // namespace vv
