/*
 * Checks the culture tables and how a culture is chosen. FindCulture fills a TFormatSettings by
 * name, and FormatDateTime and FormatFloat are run against it to check long and short dates,
 * times, money and day-half markers. Other tests cover how names are matched, how SetCulture and
 * TFormatSettingsGuard restore the process-wide settings, and how CultureFromEnvironment picks a
 * culture from LC_ALL, LC_TIME, LC_NUMERIC and LANG. The environment test depends on
 * TEnvironmentGuard clearing those four variables before each case and putting their earlier
 * values back afterwards, so one case's settings never reach the next case or a later test.
 */
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/Format.h"
#include "platform/Text.h"

using namespace platform;

namespace {

// Sets the locale variables for one test and restores them afterwards.
class TEnvironmentGuard {
 public:
  // Saves each variable's value, or nullopt when it is unset, and then unsets it, so a case starts
  // with none of the four set and sets only those it names.
  TEnvironmentGuard() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      const char* v = std::getenv(kNames[i]);
      // The value is copied into a string because the pointer getenv returns may not survive the
      // setenv and unsetenv calls that follow.
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
      unsetenv(kNames[i]);
    }
  }
  // Puts each variable back with overwrite on, or unsets it if it was absent, so the environment
  // ends as it was before the guard.
  ~TEnvironmentGuard() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"};
  // Indexed in parallel with kNames, so its size must match that array's four names.
  std::optional<std::string> saved_[4];
};

}  // namespace

// Needs day numbers that count from 30 December 1899 (day 0, a Saturday) for the weekdays.
TEST(FormatSettings, LongDateFormats) {
  TDateTime tue = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 5, tue));
  // Pins the day-number origin: 45356 = 7 × 6479 + 3, so three days after a Saturday is a Tuesday.
  ASSERT_EQ(tue, 45356);
  struct Case { std::u16string_view name, longDate; } cases[] = {
      {u"en-US", u"Tuesday, March 5, 2024"},
      {u"en-GB", u"05 March 2024"},
      {u"de-DE", u"Dienstag, 5. M\u00E4rz 2024"},
      {u"fr-FR", u"mardi 5 mars 2024"},
      {u"es-ES", u"martes, 5 de marzo de 2024"},
      {u"it-IT", u"marted\u00EC 5 marzo 2024"},
      {u"nl-NL", u"dinsdag 5 maart 2024"},
      {u"pl-PL", u"wtorek, 5 marzec 2024"},
      {u"pt-BR", u"ter\u00E7a-feira, 5 de mar\u00E7o de 2024"},
      {u"ja-JP", u"2024\u5E743\u67085\u65E5"},
  };
  for (const Case& c : cases) {
    TFormatSettings fs;
    ASSERT_TRUE(FindCulture(c.name, fs)) << N(c.name);
    // "dddddd" expands to the culture's long date format, weekday name included.
    EXPECT_EQ(FormatDateTime(u"dddddd", tue, fs), c.longDate) << N(c.name);
  }
}

TEST(FormatSettings, CultureTable) {
  TDateTime tue = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 3, 5, tue));
  TDateTime morning = 0;
  ASSERT_TRUE(TryEncodeTime(9, 7, 5, 0, morning));
  // Adding the whole-day date to the time fraction gives 09:07:05 on that Tuesday.
  morning += tue;
  struct Case {
    std::u16string_view name, shortDate, money, shortTime, longTime;
    int currencyDecimals;
    std::u16string_view am, pm;
  } cases[] = {
      {u"en-US", u"3/5/2024", u"1,234.50", u"9:07 AM", u"9:07:05 AM", 2, u"AM", u"PM"},
      {u"en-GB", u"05/03/2024", u"1,234.50", u"09:07", u"09:07:05", 2, u"am", u"pm"},
      {u"de-DE", u"05.03.2024", u"1.234,50", u"09:07", u"09:07:05", 2, u"AM", u"PM"},
      {u"fr-FR", u"05/03/2024", u"1\u202F234,50", u"09:07", u"09:07:05", 2, u"AM", u"PM"},
      {u"es-ES", u"05/03/2024", u"1.234,50", u"9:07", u"9:07:05", 2, u"a. m.", u"p. m."},
      {u"it-IT", u"05/03/2024", u"1.234,50", u"09:07", u"09:07:05", 2, u"AM", u"PM"},
      {u"nl-NL", u"5-3-2024", u"1.234,50", u"09:07", u"09:07:05", 2, u"a.m.", u"p.m."},
      {u"pl-PL", u"05.03.2024", u"1\u00A0234,50", u"09:07", u"09:07:05", 2, u"AM", u"PM"},
      {u"pt-BR", u"05/03/2024", u"1.234,50", u"09:07", u"09:07:05", 2, u"AM", u"PM"},
      {u"ja-JP", u"2024/03/05", u"1,234.50", u"9:07", u"9:07:05", 0, u"\u5348\u524D", u"\u5348\u5F8C"},
  };
  for (const Case& c : cases) {
    TFormatSettings fs;
    ASSERT_TRUE(FindCulture(c.name, fs)) << N(c.name);
    EXPECT_EQ(fs.Name, c.name);
    EXPECT_EQ(FormatDateTime(u"ddddd", tue, fs), c.shortDate) << N(c.name);
    EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, fs), c.money) << N(c.name);
    EXPECT_EQ(FormatDateTime(u"t", morning, fs), c.shortTime) << N(c.name);
    EXPECT_EQ(FormatDateTime(u"tt", morning, fs), c.longTime) << N(c.name);
    EXPECT_EQ(fs.CurrencyDecimals, c.currencyDecimals) << N(c.name);
    EXPECT_EQ(FormatDateTime(u"AMPM", morning, fs), c.am) << N(c.name);
    // Adding 0.5 moves the time on half a day to 21:07:05, so the marker switches to the afternoon
    // one.
    EXPECT_EQ(FormatDateTime(u"AMPM", morning + 0.5, fs), c.pm) << N(c.name);
    // Every culture must fill all twelve month names and all seven day names, in both the long and
    // the short form.
    for (const auto& names : {fs.LongMonthNames, fs.ShortMonthNames})
      for (const std::u16string& m : names) EXPECT_FALSE(m.empty()) << N(c.name);
    for (const auto& names : {fs.LongDayNames, fs.ShortDayNames})
      for (const std::u16string& d : names) EXPECT_FALSE(d.empty()) << N(c.name);
    EXPECT_NE(fs.DecimalSeparator, fs.ThousandSeparator);
    EXPECT_FALSE(fs.CurrencyString.empty());
  }
}

TEST(FormatSettings, FindCultureAcceptsCaseUnderscoreAndBareLanguage) {
  // Matching ignores case, accepts "_" for "-", and maps a bare language to one region in the
  // table.
  struct Case { std::u16string_view asked, found; } cases[] = {
      {u"DE-de", u"de-DE"}, {u"pt_BR", u"pt-BR"}, {u"de", u"de-DE"}, {u"en", u"en-US"}, {u"ja", u"ja-JP"}};
  for (const Case& c : cases) {
    TFormatSettings fs;
    ASSERT_TRUE(FindCulture(c.asked, fs)) << N(c.asked);
    EXPECT_EQ(fs.Name, c.found);
  }
  TFormatSettings untouched;
  untouched.Name = u"keep";
  // "de-AT" fails even though "de" succeeds, so a region that is given is not dropped to try the
  // language alone; on every failure the settings passed in stay as they were.
  for (std::u16string_view unknown : {u"xx-YY", u"de-AT", u"", u"C"}) {
    EXPECT_FALSE(FindCulture(unknown, untouched)) << N(unknown);
    EXPECT_EQ(untouched.Name, u"keep");
  }
}

TEST(FormatSettings, SetCultureAndGuard) {
  {
    // Guards nest: each one saves the global settings when it is built and restores them when it
    // goes out of scope.
    TFormatSettingsGuard guard;
    SetCulture(u"fr-FR");
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    {
      TFormatSettingsGuard inner;
      // An unknown name does not fail; the global settings fall back to en-US.
      SetCulture(u"no-such");
      EXPECT_EQ(FormatSettings().Name, u"en-US");
      // This change is lost when the inner guard ends, as the checks after the block show.
      FormatSettings().DecimalSeparator = u'#';
    }
    EXPECT_EQ(FormatSettings().Name, u"fr-FR");
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  }
  // The invariant settings are separate from the global ones and stay unchanged by SetCulture.
  EXPECT_EQ(InvariantFormatSettings().Name, u"");
  EXPECT_EQ(InvariantFormatSettings().DecimalSeparator, u'.');
}

// The order is LC_ALL, then LC_TIME, then LC_NUMERIC, then LANG. A name the table lacks lets the
// next variable decide, unless it is in LC_ALL. "C", "POSIX" and an unknown LC_ALL stop the search
// and give en-US. Suffixes such as ".UTF-8" and "@euro" are dropped before the lookup.
TEST(FormatSettings, CultureFromEnvironmentByPrecedence) {
  struct Case {
    const char *all, *time, *numeric, *lang;
    std::u16string_view expected;
  } cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", nullptr, "ja_JP.UTF-8", u"de-DE"},
      {nullptr, "fr_FR.UTF-8", "it_IT", "ja_JP.UTF-8", u"fr-FR"},
      {nullptr, nullptr, "it_IT@euro", "ja_JP.UTF-8", u"it-IT"},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", u"ja-JP"},
      {nullptr, "en_DK.UTF-8", nullptr, "nl_NL.UTF-8", u"nl-NL"},  // an unknown name is passed over
      {nullptr, nullptr, "xx_XX.UTF-8", "nl_NL.UTF-8", u"nl-NL"},
      {"C.UTF-8", nullptr, nullptr, "nl_NL.UTF-8", u"en-US"},      // the neutral locale is not
      {"th_TH.UTF-8", nullptr, nullptr, "de_DE.UTF-8", u"en-US"},  // nor LC_ALL, which overrides the rest
      {"ar_SA.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", u"en-US"},
      {nullptr, "POSIX", "de_DE", "nl_NL.UTF-8", u"en-US"},
      {"", nullptr, nullptr, "POSIX", u"en-US"},
      {nullptr, nullptr, nullptr, nullptr, u"en-US"},
  };
  for (const Case& c : cases) {
    // Built anew on each pass, so every case starts from an environment with none of the four
    // variables set.
    TEnvironmentGuard env;
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.all}, {"LC_TIME", c.time}, {"LC_NUMERIC", c.numeric}, {"LANG", c.lang}};
    // Null entries stay unset rather than being set to an empty string.
    for (const auto& [name, value] : vars)
      if (value) setenv(name, value, 1);
    EXPECT_EQ(CultureFromEnvironment(), c.expected) << N(c.expected);
  }
}
