/*
 * Tests the two shared format-setting views and a private copy. Current follows the process
 * settings from platform::FormatSettings live, and Invariant is fixed whatever the machine
 * culture. A constructed object keeps a snapshot instead. Each test holds a TFormatSettingsGuard
 * for its whole body while it changes the process settings.
 */
#include "Source/Core/VereVadFormatSettings.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(VereVadFormatSettingsTest, CurrentReadsTheProcessSettingsLive) {
  platform::TFormatSettingsGuard guard;
  const TVereVadFormatSettings& current = TVereVadFormatSettings::Current();
  platform::FormatSettings().DecimalSeparator = u',';
  // The change shows through a reference taken before it.
  EXPECT_EQ(current.Settings().DecimalSeparator, u',');
  // The converter forces "." while it writes; seen without re-creating anything.
  platform::FormatSettings().DecimalSeparator = u'.';
  EXPECT_EQ(TVereVadFormatSettings::Current().Settings().DecimalSeparator, u'.');
  // Current hands back one and the same object each time.
  EXPECT_EQ(&TVereVadFormatSettings::Current(), &current);
}

TEST(VereVadFormatSettingsTest, InvariantIgnoresTheMachineCulture) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u',';
  platform::FormatSettings().ThousandSeparator = u'.';
  platform::FormatSettings().CurrencyString.assign(1, u'\u20AC');
  const TVereVadFormatSettings& inv = TVereVadFormatSettings::Invariant();
  const platform::TFormatSettings& f = inv.Settings();
  // The invariant locale has an empty name.
  EXPECT_EQ(N(inv.LocaleName()), "");
  EXPECT_EQ(f.DecimalSeparator, u'.');
  EXPECT_EQ(f.ThousandSeparator, u',');
  // A generic currency sign, not the euro set on the process settings above.
  EXPECT_EQ(N(f.CurrencyString), "\u00A4");
  EXPECT_EQ(f.CurrencyFormat, 0);
  EXPECT_EQ(f.NegCurrFormat, 0);
  EXPECT_EQ(f.CurrencyDecimals, 2);
  EXPECT_EQ(f.DateSeparator, u'/');
  EXPECT_EQ(f.TimeSeparator, u':');
  EXPECT_EQ(f.ListSeparator, u',');
  EXPECT_EQ(N(f.ShortDateFormat), "MM/dd/yyyy");
  EXPECT_EQ(N(f.LongDateFormat), "dddd, dd MMMMM yyyy HH:mm:ss");
  EXPECT_EQ(N(f.ShortTimeFormat), "HH:mm");
  EXPECT_EQ(N(f.LongTimeFormat), "HH:mm:ss");
  EXPECT_EQ(N(f.TimeAMString), "AM");
  EXPECT_EQ(N(f.TimePMString), "PM");
  EXPECT_EQ(N(f.ShortMonthNames[0]), "Jan");
  EXPECT_EQ(N(f.LongMonthNames[11]), "December");
  EXPECT_EQ(N(f.ShortDayNames[0]), "Sun");
  EXPECT_EQ(N(f.LongDayNames[6]), "Saturday");
  // Two-digit years are placed with a window of 50.
  EXPECT_EQ(inv.TwoDigitYearCenturyWindow(), 50);
}

TEST(VereVadFormatSettingsTest, OwnCopyIsNotLive) {
  platform::TFormatSettingsGuard guard;
  TVereVadFormatSettings snapshot(u"xx-XX", platform::FormatSettings());
  char16_t before = snapshot.Settings().DecimalSeparator;
  // Picks whichever separator differs from the copied one, so the check works in any culture.
  platform::FormatSettings().DecimalSeparator = before == u',' ? u'.' : u',';
  EXPECT_EQ(snapshot.Settings().DecimalSeparator, before);
  // The locale name given to the constructor is kept as is.
  EXPECT_EQ(N(snapshot.LocaleName()), "xx-XX");
}

}  // namespace
}  // namespace vv
