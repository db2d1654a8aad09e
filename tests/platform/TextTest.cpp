/*
 * Tests text helpers: UTF-8 and UTF-16 conversion both ways, with invalid input read as U+FFFD and
 * the optional ok flag cleared, then trimming, upper-casing and case-insensitive comparison.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, Utf8RoundTrip) {
  // One character of each UTF-8 length from one to four bytes; the four-byte one becomes a
  // surrogate pair in UTF-16.
  const std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
  std::u16string u = Utf8ToUtf16(s);
  EXPECT_EQ(u, u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(u), s);
  bool ok = true;
  // A lead byte missing its continuation becomes U+FFFD, and the next byte is still read.
  EXPECT_EQ(Utf8ToUtf16("\xC3(", &ok), u"\uFFFD(");
  EXPECT_FALSE(ok);
  // The first and last code point of each length.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } bounds[] = {{"\x7F", u"\u007F"},         {"\xC2\x80", u"\u0080"},           {"\xDF\xBF", u"\u07FF"},
                {"\xE0\xA0\x80", u"\u0800"}, {"\xEF\xBF\xBF", u"\uFFFF"},       {"\xF0\x90\x80\x80", u"\U00010000"},
                {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"}};
  for (const auto& b : bounds) {
    EXPECT_EQ(Utf8ToUtf16(b.utf8), b.utf16) << b.utf8;
    EXPECT_EQ(Utf16ToUtf8(b.utf16), b.utf8) << b.utf8;
  }
  // An overlong form is no character; a lone surrogate is written as U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF", &ok), u"\uFFFD\uFFFD");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Utf16ToUtf8(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
}

TEST(Text, TrimAndCase) {
  EXPECT_EQ(Trim(u"\t a b \r\n"), u"a b");
  // ß stays as it is rather than turning into SS.
  EXPECT_EQ(UpperCase(u"stra\u00DFe \u00E9"), u"STRA\u00DFE \u00C9");
  EXPECT_TRUE(SameText(u"D\u00C9BIT", u"d\u00E9bit"));
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  // A text that is a prefix of the other compares less, whatever the case.
  EXPECT_LT(CompareText(u"ab", u"ABC"), 0);
  EXPECT_GT(CompareText(u"abc", u"AB"), 0);
}
