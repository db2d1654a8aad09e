#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <string>

#include "platform/CodePage.h"
#include "platform/FormatSettings.h"

using namespace platform;

// The suites' expected values are written for the neutral locale: en-US formats, the Windows-1252
// code page, English system messages. CTest runs every test program in it, whatever locale the
// caller has set; a program run by hand takes the shell's.
TEST(SuiteLocale, TestsRunInTheNeutralLocale) {
  EXPECT_EQ(CultureFromEnvironment(), u"en-US");
  EXPECT_EQ(AnsiCodePage(), 1252);
  // What the window shows once its toolkit has taken the locale from the environment.
  if (locale_t system = ::newlocale(LC_ALL_MASK, "", nullptr)) {
    EXPECT_EQ(std::string(::strerror_l(ENOENT, system)), "No such file or directory");
    ::freelocale(system);
  }
}
