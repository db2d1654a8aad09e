#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::TTextLines;

TEST(TextLines, KeepsEachLineIncludingEmptyOnes) {
  const std::vector<std::u16string> source{u"", u"<OFX>", u"", u"a\u00E9", u""};
  const TTextLines lines(source);
  ASSERT_EQ(lines.size(), source.size());
  for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(lines[i], source[i]) << i;
  EXPECT_EQ(lines.Text(), u"<OFX>a\u00E9");
  EXPECT_EQ(lines.ToVector(), source);
  EXPECT_TRUE(TTextLines().empty());
}

TEST(TextLines, EqualityComparesTheSplitNotJustTheText) {
  TTextLines ab, a_b;
  ab.push_back(u"ab");
  a_b.push_back(u"a");
  a_b.push_back(u"b");
  EXPECT_EQ(ab.Text(), a_b.Text());
  EXPECT_FALSE(ab == a_b);
  EXPECT_TRUE(a_b == TTextLines(std::vector<std::u16string>{u"a", u"b"}));
  a_b.clear();
  EXPECT_TRUE(a_b.empty());
  EXPECT_EQ(a_b.Text(), u"");
}
