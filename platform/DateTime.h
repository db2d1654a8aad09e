// Day-number dates: days counted from 30 December 1899 (day 0), the fraction is the time of day.
// Before day 0 the time of day is a fraction beyond the day, away from 0: -1.25 is
// 29 December 1899 06:00.
#pragma once
#include <cstdint>

namespace platform {

using TDateTime = double;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// False (and `out` untouched) for an impossible date such as 29 February of a common year.
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& minute, int& second, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime d);

// Clock: local date and time; tests replace it.
TDateTime Now();
TDateTime Today();
int CurrentYear();
using ClockFunction = TDateTime (*)();
// Replaces the clock (nullptr restores the system clock).
void SetClock(ClockFunction now);
// The present moment in UTC: the system's own, or the replaced clock's read through the time
// zone (a local time in the hour repeated when clocks go back is ambiguous: it is not
// converted back unless a test replaced the clock).
TDateTime NowUtc();
// Minutes local time is ahead of UTC at this moment; false when the system cannot tell.
bool TryLocalOffsetFromUtc(int& minutes);

}  // namespace platform
