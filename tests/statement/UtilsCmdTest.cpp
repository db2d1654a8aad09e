/*
 * Tests the helpers of statement/utils_cmd: choosing one of two texts, the larger of two integers,
 * joining texts with a delimiter and an optional per-item prepare function, and an FNV-1a hash
 * given as decimal text.
 */
#include "statement/utils_cmd.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

using namespace statement;

namespace {
// Used as the TPrepareFunction, so join must apply it to each item before adding delimiters.
std::u16string Quote(std::u16string_view s) { return u"\"" + std::u16string(s) + u"\""; }
}  // namespace

TEST(UtilsCmd, IifAndMax) {
  EXPECT_EQ(iif(true, u"a", u"b"), u"a");
  EXPECT_EQ(iif(false, u"a", u"b"), u"b");
  EXPECT_EQ(mymaxint(-1, -5), -1);
  EXPECT_EQ(mymaxint(3, 7), 7);
}

TEST(UtilsCmd, JoinPutsTheDelimiterOnlyBetweenTexts) {
  struct Case { TStrings list; TPrepareFunction prepare; std::u16string expected; } cases[] = {
      {{u"a", u"b", u""}, nullptr, u"a,b,"},
      {{}, nullptr, u""},
      {{u"x"}, Quote, u"\"x\""},
      {{u"x", u"y"}, Quote, u"\"x\",\"y\""},
  };
  for (const Case& c : cases) {
    // Seeding with "stale" shows join replaces the output; the empty-list case would still read
    // "stale" if it appended.
    std::u16string result = u"stale";
    join(u",", c.list, c.prepare, result);
    EXPECT_EQ(result, c.expected);
  }
}

TEST(UtilsCmd, FNV1aHashOverUtf8Bytes) {
  struct Case { std::u16string text; std::u16string hash; } cases[] = {
      {u"", u"2166136261"},
      {u"a", u"3826002220"},
      {u"foobar", u"3214735720"},  // 0xBF9CF968
  };
  for (const Case& c : cases) EXPECT_EQ(FNV1aHash(c.text), c.hash) << platform::N(c.text);
  EXPECT_NE(FNV1aHash(u"\u00E9"), FNV1aHash(u"e"));
  // Since é is one UTF-16 unit but two UTF-8 bytes, equal hashes show the hash runs over the UTF-8
  // bytes.
  EXPECT_EQ(FNV1aHash(u"\u00E9"), FNV1aHash(platform::U("\xC3\xA9")));
}
