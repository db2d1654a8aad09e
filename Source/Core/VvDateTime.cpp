/*
 * Converts engine date-time values to and from workbook serial numbers in the 1900 and 1904 date
 * systems. It also converts to and from 100-nanosecond file times and writes ISO 8601 text.
 * IsDateInvalid guards every serial conversion: ToOADate and FromOADate raise message 5 through
 * TVvMessages, while the Try forms return false. The millisecond helpers turn values before day 0,
 * whose fraction is a positive time of day, into a plain linear count and back.
 */
#include "Source/Core/VvDateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Source/Core/VvMessages.h"
#include "platform/DateTime.h"

namespace vv {

namespace {

constexpr double kOutsideMargin = 2924;
constexpr std::int64_t kMsPerDay = 86400000;
// Days from 1 January 1601 to 30 December 1899.
constexpr std::int64_t kFileTimeEpochDays = 109205;

// In the 1904 system 1462 is subtracted. In the 1900 system only values strictly between 1 and 61
// drop by one: 10 becomes 9, while 61 and 0.5 stay unchanged.
double ToSerial(bool dates1904, double dateTime) {
  if (dates1904) return dateTime - 1462;
  return dateTime > 1 && dateTime < 61 ? dateTime - 1 : dateTime;
}

// The reverse of ToSerial: a 1900 serial below 60 gains one, so 9 becomes 10 and 59.5 becomes
// 60.5.
double FromSerial(bool dates1904, double serial) {
  if (dates1904) return serial + 1462;
  return serial < 60 ? serial + 1 : serial;
}

// A date-time before day 0 keeps its time of day as a positive fraction (-1.25 is
// 29 December 1899 06:00); these convert to and from a plain count of milliseconds.
std::int64_t ToMilliseconds(double dateTime) {
  double whole = std::trunc(dateTime);
  // For -1.25, whole is -1 and the fraction is 0.25, so linear is -0.75, six hours after midnight
  // of day -1.
  double linear = dateTime >= 0 ? dateTime : whole + std::fabs(dateTime - whole);
  return static_cast<std::int64_t>(std::llround(linear * kMsPerDay));
}

double FromMilliseconds(std::int64_t ms) {
  // Floor division, so -64800000 ms gives day -1 and time 0.25. A negative day subtracts the time,
  // which gives -1.25 back.
  std::int64_t day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
  double time = static_cast<double>(ms - day * kMsPerDay) / kMsPerDay;
  return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

// Writes the last two decimal digits of v with a leading zero: 7 becomes "07", 123 becomes "23".
void Append2(std::u16string& s, int v) {
  s.push_back(static_cast<char16_t>(u'0' + v / 10 % 10));
  s.push_back(static_cast<char16_t>(u'0' + v % 10));
}

[[noreturn]] void ThrowInvalidDate(double value) {
  TVvMessages::ThrowException(5, u"Date", value, static_cast<int>(TVvDateTime::MinDate),
                              static_cast<int>(TVvDateTime::MaxDate));
}

}  // namespace

bool TVvDateTime::IsDateInvalid(bool dates1904, double value, int direction) {
  if (!std::isfinite(value)) return true;
  // Values far outside the range are rejected before conversion; the converted value must then lie
  // strictly between MinDate and MaxDate.
  if (value <= MinDate - kOutsideMargin || value >= MaxDate + kOutsideMargin) return true;
  double converted = direction < 0 ? ToSerial(dates1904, value) : FromSerial(dates1904, value);
  return !(converted > MinDate && converted < MaxDate);
}

double TVvDateTime::ToOADate(bool dates1904, double dateTime) {
  if (IsDateInvalid(dates1904, dateTime, -1)) ThrowInvalidDate(dateTime);
  return ToSerial(dates1904, dateTime);
}

double TVvDateTime::FromOADate(bool dates1904, double serial) {
  if (IsDateInvalid(dates1904, serial, 1)) ThrowInvalidDate(serial);
  return FromSerial(dates1904, serial);
}

bool TVvDateTime::TryToOADate(bool dates1904, double dateTime, double& serial) {
  if (IsDateInvalid(dates1904, dateTime, -1)) {
    // On failure the input is passed back unchanged, while TryFromOADate gives 0.
    serial = dateTime;
    return false;
  }
  serial = ToSerial(dates1904, dateTime);
  return true;
}

bool TVvDateTime::TryFromOADate(bool dates1904, double serial, double& dateTime) {
  if (IsDateInvalid(dates1904, serial, 1)) {
    dateTime = 0;
    return false;
  }
  dateTime = FromSerial(dates1904, serial);
  return true;
}

bool TVvDateTime::IsValidDate(bool dates1904, double serial) { return !IsDateInvalid(dates1904, serial, 1); }

double TVvDateTime::FromFileTimeUtc(std::int64_t fileTime) {
  // Whole milliseconds; the remainder below a millisecond is dropped.
  std::int64_t ms = fileTime / 10000 - kFileTimeEpochDays * kMsPerDay;
  // A file time of 109205 days' worth of 100-ns units gives 0 ms and so day 0.0.
  return FromMilliseconds(ms);
}

std::int64_t TVvDateTime::ToFileTimeUtc(double dateTime) {
  // Far outside any calendar (or not a number): held within what 64 bits of 100 ns can count.
  constexpr double kLimitDays = double(INT64_MAX / 10000 / kMsPerDay - kFileTimeEpochDays - 1);
  // NaN becomes the file-time origin, so it returns 0; clamping keeps the multiplication by 10000
  // within 64 bits.
  dateTime = std::isnan(dateTime) ? -double(kFileTimeEpochDays) : std::clamp(dateTime, -kLimitDays, kLimitDays);
  return (ToMilliseconds(dateTime) + kFileTimeEpochDays * kMsPerDay) * 10000;
}

std::u16string TVvDateTime::ToISO8601(double dateTime) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  platform::DecodeDate(std::trunc(dateTime), year, month, day);
  platform::DecodeTime(dateTime, hour, minute, second, msec);
  std::u16string s;
  // The year is written as two two-digit halves, so year 987 becomes "0987"; milliseconds are not
  // written.
  Append2(s, year / 100);
  Append2(s, year % 100);
  s.push_back(u'-');
  Append2(s, month);
  s.push_back(u'-');
  Append2(s, day);
  s.push_back(u'T');
  Append2(s, hour);
  s.push_back(u':');
  Append2(s, minute);
  s.push_back(u':');
  Append2(s, second);
  s.push_back(u'Z');
  return s;
}

}  // namespace vv
