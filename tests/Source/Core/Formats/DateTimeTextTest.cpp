/*
 * Checks the text that TDateTimeText produces for date-time doubles: pattern tokens, the culture's
 * separators and names, and weekday names. Values are day numbers plus a fraction of a day, built
 * by a helper from civil fields through the platform encoders. Each test compares the narrowed
 * output string with an exact expected text.
 */
#include "Source/Core/Formats/DateTimeText.h"

#include <gtest/gtest.h>

#include "Source/Core/VereVadFormatSettings.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

// Adds the encoded date and time of day; an invalid field records a test failure but still returns
// the sum.
double At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  double date = 0, time = 0;
  EXPECT_TRUE(platform::TryEncodeDate(y, mo, d, date));
  EXPECT_TRUE(platform::TryEncodeTime(h, mi, s, ms, time));
  return date + time;
}

TEST(DateTimeTextTest, PatternTokens) {
  const platform::TFormatSettings& inv = TVereVadFormatSettings::Invariant().Settings();
  // Friday 5 March 2021 at 14:07:09.045, chosen so every field has a distinct value and zero
  // padding shows.
  const double t = At(2021, 3, 5, 14, 7, 9, 45);
  struct Case {
    const char16_t* pattern;
    const char* expected;
  } cases[] = {
      {u"yyyy-mm-dd", "2021-03-05"},
      {u"d/m/yy", "5/3/21"},
      {u"MMM MMMM", "Mar March"},
      {u"hh:nn:ss.zzz", "14:07:09.045"},
      {u"h:mm", "14:07"},            // m after an hour means minutes
      {u"HH:mm:ss", "14:07:09"},
      {u"h:mm AMPM", "2:07 PM"},
      {u"hh am/pm", "02 pm"},
      {u"h A/P", "2 P"},
      {u"\"day\" d 'of' mmmm", "day 5 of March"},
      {u"ddddd", "03/05/2021"},
      {u"t", "14:07"},
      {u"tt", "14:07:09"},
      {u"yyyy!", "2021!"},
  };
  // Quoted text passes as literal, "nn" and "zzz" are minutes and milliseconds, "ddddd", "t" and
  // "tt" expand to the culture's short date, short time and long time, and an unknown "!" is
  // copied.
  for (const auto& c : cases) EXPECT_EQ(N(TDateTimeText::FormatDateTime(c.pattern, t, inv)), c.expected) << N(c.pattern);
  // Midnight in the 12-hour form prints 12, not 0.
  EXPECT_EQ(N(TDateTimeText::FormatDateTime(u"h AMPM", At(2021, 3, 5, 0, 0, 0), inv)), "12 AM");
}

TEST(DateTimeTextTest, CultureSeparatorsAndNames) {
  platform::TFormatSettings fs = TVereVadFormatSettings::Invariant().Settings();
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u'h';
  fs.ShortDateFormat = u"dd/MM/yyyy";
  fs.ShortTimeFormat = u"HH:mm";
  fs.LongMonthNames[2] = u"m\u00E4rz";
  const double t = At(2021, 3, 5, 9, 30, 0);
  EXPECT_EQ(N(TDateTimeText::ToShortDateString(fs, t)), "05.03.2021");
  EXPECT_EQ(N(TDateTimeText::ToShortTimeString(fs, t)), "09h30");
  EXPECT_EQ(N(TDateTimeText::FormatDateTime(u"d mmmm", t, fs)), "5 m\u00E4rz");
  // The time part carries seconds, so it does not come from the HH:mm short time format; each ":"
  // becomes the culture's "h".
  EXPECT_EQ(N(TDateTimeText::DateTimeToStr(t, fs)), "05.03.2021 09h30h00");
  // At midnight only the date is written.
  EXPECT_EQ(N(TDateTimeText::DateTimeToStr(At(2021, 3, 5, 0, 0, 0), fs)), "05.03.2021");
}

TEST(DateTimeTextTest, WeekdayNames) {
  const platform::TFormatSettings& inv = TVereVadFormatSettings::Invariant().Settings();
  // Day 44260 is Friday 5 March 2021.
  EXPECT_EQ(N(TDateTimeText::FormatDateTime(u"ddd dddd", 44260.25, inv)), "Fri Friday");
  // Day 0 is a Saturday.
  EXPECT_EQ(N(TDateTimeText::FormatDateTime(u"dddd", 0, inv)), "Saturday");
}

}  // namespace
}  // namespace vv
