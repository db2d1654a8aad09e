/*
 * Converts calendar dates to and from day numbers counted from 30 December 1899, with the time of
 * day as the fraction, and reads the present time. Encoding counts days from 0001-01-01 and
 * subtracts kDelta. Decoding peels off 400-, 100-, 4- and 1-year cycles. Now, Today, CurrentYear
 * and NowUtc read the clock stored in g_clock by SetClock, or the system's real-time clock through
 * the local zone when none is set.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {
// 0-based day count of 1899-12-30 from 0001-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDelta = 693593;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kUnixEpochDay = 25569;  // 1 January 1970

// Days from 0001-01-01 to 1 January of year y, counting Gregorian leap days. For y = 1901: 693500
// + 475 - 19 + 4 = 693960, which is kDelta + 2 + 365.
int64_t DaysBeforeYear(int64_t y) {
  --y;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Null while the system clock is in use.
ClockFunction g_clock = nullptr;

TDateTime SystemNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t t = ts.tv_sec;
  tm local{};
  localtime_r(&t, &local);
  TDateTime d = 0, tm_ = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, d);
  // A leap second (tm_sec 60) is read as 59, which TryEncodeTime accepts. Nanoseconds are
  // truncated to milliseconds.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                static_cast<int>(ts.tv_nsec / 1000000), tm_);
  return d + tm_;
}
}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The leap day counts only from March on.
  int64_t n = DaysBeforeYear(year) + kDaysBeforeMonth[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
  n += day - 1;
  out = static_cast<double>(n - kDelta);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  out = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
  return true;
}

void DecodeDate(TDateTime d, int& year, int& month, int& day) {
  // Truncation toward zero maps -1.25 to day -1 (29 December 1899), matching the rule that the
  // fraction counts away from zero.
  int64_t n = static_cast<int64_t>(std::trunc(d)) + kDelta;  // days since 0001-01-01
  if (n < 0) { year = 0; month = 0; day = 0; return; }
  int64_t y = n / 146097 * 400;
  n %= 146097;
  // The last day of a 400-year cycle (n = 146096) would give c = 4. The clamp keeps it as 31
  // December of the cycle's last year; r == 4 is the same case in a 4-year cycle.
  int64_t c = n / 36524; if (c == 4) c = 3;
  y += c * 100; n -= c * 36524;
  y += n / 1461 * 4; n %= 1461;
  int64_t r = n / 365; if (r == 4) r = 3;
  y += r; n -= r * 365;
  year = static_cast<int>(y + 1);
  month = 1;
  while (n >= DaysInMonth(year, month)) { n -= DaysInMonth(year, month); ++month; }
  day = static_cast<int>(n + 1);
}

void DecodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec) {
  // The fraction is taken by magnitude, so -1.25 gives 0.25, which is 06:00.
  double frac = std::fabs(d - std::trunc(d));
  int64_t ms = static_cast<int64_t>(std::llround(frac * 86400000.0));
  // Rounding a fraction just below 1 can reach a full day. The clamp yields 23:59:59.999 instead
  // of hour 24.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime d) {
  int64_t n = static_cast<int64_t>(std::trunc(d));
  // Day 0 (1899-12-30) was a Saturday.
  int64_t w = ((n + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

TDateTime Now() { return g_clock ? g_clock() : SystemNow(); }
TDateTime Today() { return std::floor(Now()); }
int CurrentYear() {
  int y, m, d;
  DecodeDate(Today(), y, m, d);
  return y;
}
void SetClock(ClockFunction now) { g_clock = now; }

namespace {
// Seconds (and a fraction of one) since 1 January 1970 as a day number; before day 0 the time
// of day counts away from 0, as everywhere else.
TDateTime FromUnixSeconds(int64_t seconds, double fraction) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  // Division truncates toward zero, so a negative rest borrows a day. For example, -1 second
  // becomes day 25568 at 86399/86400.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  days += kUnixEpochDay;
  const double time = (static_cast<double>(rest) + fraction) / kSecondsPerDay;
  // 06:00 on 29 December 1899 gives days = -1 and time = 0.25, so the result is -1.25.
  return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

// A local day number as UTC through the system's time zone, in whole seconds; the day number
// itself when the system cannot convert it.
TDateTime LocalToUtc(TDateTime local) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeDate(local, year, month, day);
  DecodeTime(local, hour, minute, second, msec);
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies. Milliseconds are dropped.
  t.tm_isdst = -1;
  const time_t utc = mktime(&t);
  if (utc == static_cast<time_t>(-1)) return local;
  return FromUnixSeconds(static_cast<int64_t>(utc), 0);
}
}  // namespace

TDateTime NowUtc() {
  if (g_clock) return LocalToUtc(g_clock());
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return FromUnixSeconds(static_cast<int64_t>(ts.tv_sec), ts.tv_nsec / 1e9);
}

bool TryLocalOffsetFromUtc(int& minutes) {
  const time_t t = time(nullptr);
  tm local{};
  if (t == static_cast<time_t>(-1) || !localtime_r(&t, &local)) return false;
  // tm_gmtoff is in seconds east of UTC, so 7200 gives 120.
  minutes = static_cast<int>(local.tm_gmtoff / 60);
  return true;
}

}  // namespace platform
