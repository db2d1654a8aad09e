#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, Utf8RoundTrip) {
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  std::u16string u = Utf8ToUtf16(s);
  EXPECT_EQ(u, u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(u), s);
  bool ok = true;
  EXPECT_EQ(Utf8ToUtf16("\xC3(", &ok), u"\uFFFD(");
  EXPECT_FALSE(ok);
}

TEST(Text, TrimAndCase) {
  EXPECT_EQ(Trim(u"\t a b \r\n"), u"a b");
  EXPECT_EQ(UpperCase(u"stra\u00DFe \u00E9"), u"STRA\u00DFE \u00C9");
  EXPECT_TRUE(SameText(u"D\u00C9BIT", u"d\u00E9bit"));
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
}
