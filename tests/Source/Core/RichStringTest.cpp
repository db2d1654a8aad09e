#include "Source/Core/RichString.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(RichStringTest, RawRunsAreSortedAndTheLastRunAtACharacterWins) {
  const struct {
    std::vector<TRTFRun> runs;
    TBytes expected;
  } cases[] = {
      {{}, {}},
      {{{0, 0x1234}}, {0, 0, 0x34, 0x12}},
      {{{3, 2}, {0, 1}}, {0, 0, 1, 0, 3, 0, 2, 0}},
      {{{2, 5}, {0, 1}, {2, 7}, {0, 9}}, {0, 0, 9, 0, 2, 0, 7, 0}},
      {{{0x0102, 1}, {0x0101, 2}, {0x0102, 3}}, {1, 1, 2, 0, 2, 1, 3, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(TRTFRun::ToRawByteArray(c.runs), c.expected);
}

TEST(RichStringTest, RawRunsReadBackInFours) {
  const TBytes raw = {3, 0, 7, 0, 9, 9};
  EXPECT_EQ(TRTFRun::ToRTFRunArray(raw), (std::vector<TRTFRun>{{3, 7}}));
}

TEST(RichStringTest, PiecesKeepTheRunInEffect) {
  const TRichString source(u"abcdef", {{0, 1}, {3, 2}});
  const struct {
    std::int32_t start, length;
    std::vector<TRTFRun> runs;
  } cases[] = {
      {2, 3, {{0, 1}, {1, 2}}},
      {3, 3, {{0, 2}}},
      {0, 2, {{0, 1}}},
      {4, 2, {{0, 2}}},
  };
  for (const auto& c : cases) {
    const TRichString piece(source.Value().substr(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.length)), source, c.start);
    EXPECT_EQ(piece.Runs(), c.runs) << c.start;
  }
  EXPECT_TRUE(TRichString(u"ab", TRichString(u"abc"), 0).Runs().empty());
}

TEST(RichStringTest, ConcatenationMovesTheSecondRuns) {
  const TRichString a(u"ab", {{1, 4}});
  const TRichString b(u"cd", {{0, 5}});
  EXPECT_EQ(a + b, TRichString(u"abcd", {{1, 4}, {2, 5}}));
  EXPECT_EQ(TRichString(u"", {{0, 9}}) + b, b);
  EXPECT_EQ(a + TRichString(), a);
}

TEST(RichStringTest, ReplaceCarriesRunsAcrossTheNewText) {
  const struct {
    TRichString text;
    std::u16string oldText, newText;
    bool ignoreCase;
    TRichString expected;
  } cases[] = {
      {TRichString(u"a\r\nb", {{3, 1}}), u"\r", u"", false, TRichString(u"a\nb", {{2, 1}})},
      {TRichString(u"xabcx"), u"ABC", u"-", true, TRichString(u"x-x")},
      {TRichString(u"xabcx"), u"ABC", u"-", false, TRichString(u"xabcx")},
      // a run at the occurrence moves to the new text; one inside it is dropped
      {TRichString(u"aXYb", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}), u"XY", u"123", false,
       TRichString(u"a123b", {{0, 1}, {1, 2}, {4, 4}})},
      {TRichString(u"abab", {{2, 7}}), u"ab", u"c", false, TRichString(u"cc", {{1, 7}})},
      {TRichString(u"abc", {{1, 2}}), u"", u"z", false, TRichString(u"abc", {{1, 2}})},
      {TRichString(u""), u"a", u"b", false, TRichString()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.Replace(c.oldText, c.newText, c.ignoreCase), c.expected);
}

}  // namespace
}  // namespace vv
