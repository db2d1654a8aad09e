#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

using namespace platform;

TEST(DateTime, KnownSerials) {
  struct Case { int y, m, d; double serial; int weekday; } cases[] = {
      {1899, 12, 30, 0, 7}, {1900, 1, 1, 2, 2}, {1900, 3, 1, 61, 5}, {2000, 2, 29, 36585, 3},
      {2024, 3, 5, 45356, 3}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6}};
  for (const auto& c : cases) {
    double d = -1;
    ASSERT_TRUE(TryEncodeDate(c.y, c.m, c.d, d)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(d, c.serial) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(DayOfWeek(d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    EXPECT_EQ(y * 10000 + m * 100 + dd, c.y * 10000 + c.m * 100 + c.d);
  }
}

// Every day follows the day before it by exactly one and decodes as itself (through years 1
// to 2400, which hold every kind of leap year and the last day of each kind of century).
TEST(DateTime, DaysFollowOneAnother) {
  double previous = -693594;  // the day before 1 January 1
  for (int y = 1; y <= 2400; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= DaysInMonth(y, m); ++d) {
        double serial = 0;
        ASSERT_TRUE(TryEncodeDate(y, m, d, serial));
        ASSERT_EQ(serial, previous + 1) << y << "-" << m << "-" << d;
        int year = 0, month = 0, day = 0;
        DecodeDate(serial, year, month, day);
        ASSERT_EQ(year * 10000 + month * 100 + day, y * 10000 + m * 100 + d);
        previous = serial;
      }
}

TEST(DateTime, ImpossibleDatesFail) {
  double d = 123;
  for (auto [y, m, day] : {std::tuple{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}})
    EXPECT_FALSE(TryEncodeDate(y, m, day, d)) << y << "-" << m << "-" << day;
  EXPECT_EQ(d, 123);
  for (auto [h, mi, sec, ms] : {std::tuple{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}})
    EXPECT_FALSE(TryEncodeTime(h, mi, sec, ms, d)) << h << ":" << mi << ":" << sec << "." << ms;
  EXPECT_EQ(d, 123);
  ASSERT_TRUE(TryEncodeTime(23, 59, 59, 999, d));
  int h, mi, sec, ms;
  DecodeTime(d, h, mi, sec, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + sec * 1000 + ms, 235959999);
  // A time that rounds up to the next midnight stays in its own day.
  DecodeTime(45356.99999999999, h, mi, sec, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + sec * 1000 + ms, 235959999);
}

namespace {
double FixedNow() { return 45356.75; }
double Before1970() { return 25568.25; }  // 31 December 1969, 06:00
double Before1900() { return -18095.25; }  // 15 June 1850, 06:00
double After2038() { return 51302.25; }  // 15 June 2040, 06:00
double After2100() { return 73216.25; }  // 15 June 2100, 06:00
}  // namespace

TEST(DateTime, InjectedClock) {
  SetClock(FixedNow);
  EXPECT_EQ(Today(), 45356);
  EXPECT_EQ(CurrentYear(), 2024);
  int h, mi, s, ms;
  DecodeTime(Now(), h, mi, s, ms);
  EXPECT_EQ(h, 18);
  SetClock(nullptr);
}

// The injected clock's local time is taken to UTC through the time zone, also before 1970, and
// before day 0 the result keeps the day numbers' own form (time of day counted away from 0).
TEST(DateTime, InjectedClockInUtc) {
  const char* const old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC+2", 1);  // two hours west of Greenwich
  tzset();
  SetClock(FixedNow);
  EXPECT_DOUBLE_EQ(NowUtc(), 45356.75 + 2.0 / 24);
  SetClock(Before1970);
  EXPECT_DOUBLE_EQ(NowUtc(), 25568.25 + 2.0 / 24);
  SetClock(Before1900);
  EXPECT_DOUBLE_EQ(NowUtc(), -18095.25 - 2.0 / 24);  // 15 June 1850, 08:00 UTC
  // Past 19 January 2038, beyond a 32-bit time_t.
  SetClock(After2038);
  EXPECT_DOUBLE_EQ(NowUtc(), 51302.25 + 2.0 / 24);
  SetClock(After2100);
  EXPECT_DOUBLE_EQ(NowUtc(), 73216.25 + 2.0 / 24);
  SetClock(nullptr);
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
}
