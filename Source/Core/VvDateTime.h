// Workbook date serials, FILETIME values and ISO 8601 texts.
#pragma once
#include <cstdint>
#include <string>

namespace vv {

// Date-times are days since 30 December 1899. Serials count from 1 January 1900 (with the
// phantom 29 February 1900 as serial 60) or, in the 1904 system, from 1 January 1904.
class TVvDateTime {
 public:
  static constexpr double MinDate = -657435;  // exclusive bounds of a valid date-time
  static constexpr double MaxDate = 2958466;

  // Raise core message 5 ("Date", value, bounds) when the result is no valid date.
  static double ToOADate(bool dates1904, double dateTime);
  static double FromOADate(bool dates1904, double serial);
  // False instead of raising (serial then holds the input; dateTime 0).
  static bool TryToOADate(bool dates1904, double dateTime, double& serial);
  static bool TryFromOADate(bool dates1904, double serial, double& dateTime);
  static bool IsValidDate(bool dates1904, double serial);
  // direction -1: date-time to serial; +1: serial to date-time.
  static bool IsDateInvalid(bool dates1904, double value, int direction);

  // 100-nanosecond units since 1 January 1601 (whole milliseconds kept).
  static double FromFileTimeUtc(std::int64_t fileTime);
  static std::int64_t ToFileTimeUtc(double dateTime);
  // "yyyy-mm-ddThh:nn:ssZ" of the value as it is.
  static std::u16string ToISO8601(double dateTime);
};

}  // namespace vv
