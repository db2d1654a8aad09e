#include "Source/Core/RichString.h"

#include <gtest/gtest.h>

#include "Source/TestWorkbook.h"

namespace vv {
namespace {

// A font told apart from the others by its size.
TVvFont F(std::int32_t n) {
  TVvFont font = TVvFont::Create();
  font.Size20 = 100 + n;
  return font;
}

TEST(RichStringTest, RawRunsAreSortedAndCarryTheIndexesAddFontGives) {
  const struct {
    std::int32_t fontsBefore;  // fonts F(100)... already in the workbook
    std::vector<TRTFRun> runs;
    TBytes expected;
    std::vector<TVvFont> fontsAfter;  // the fonts added
  } cases[] = {
      {0, {}, {}, {}},
      {0, {{3, F(2)}, {0, F(1)}}, {0, 0, 0, 0, 3, 0, 1, 0}, {F(1), F(2)}},
      // of runs at the same character the last stays; the others' fonts are not added
      {0, {{2, F(5)}, {0, F(1)}, {2, F(7)}, {0, F(9)}}, {0, 0, 0, 0, 2, 0, 1, 0}, {F(9), F(7)}},
      {0, {{0, F(1)}, {1, F(2)}, {2, F(1)}}, {0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0}, {F(1), F(2)}},
      {0, {{0x0102, F(1)}, {0x0101, F(2)}}, {1, 1, 0, 0, 2, 1, 1, 0}, {F(2), F(1)}},
      // the workbook's index: its list skips index 4
      {4, {{0, F(100)}, {1, F(3)}}, {0, 0, 0, 0, 1, 0, 5, 0}, {F(3)}},
  };
  for (const auto& c : cases) {
    vvtest::TTestWorkbook workbook;
    for (std::int32_t i = 0; i < c.fontsBefore; ++i) workbook.Fonts.push_back(F(100 + i));
    EXPECT_EQ(TRTFRun::ToRawByteArray(workbook, c.runs), c.expected);
    EXPECT_EQ(std::vector<TVvFont>(workbook.Fonts.begin() + c.fontsBefore, workbook.Fonts.end()), c.fontsAfter);
  }
  EXPECT_EQ(TRTFRun::IndexRunsToRawByteArray({{4, 1}, {0, 2}, {4, 3}}), (TBytes{0, 0, 2, 0, 4, 0, 3, 0}));
}

TEST(RichStringTest, RawRunsReadBackInFoursWithTheWorkbooksFonts) {
  vvtest::TTestWorkbook workbook;
  workbook.Fonts = {F(0), F(1), F(2), F(3), F(5)};
  const TBytes raw = {3, 0, 1, 0, 7, 0, 5, 0, 9, 9};
  EXPECT_EQ(TRTFRun::ToRTFRunArray(workbook, raw), (std::vector<TRTFRun>{{3, F(1)}, {7, F(5)}}));
  // Characters and font indexes past 255 take both bytes.
  workbook.Fonts.resize(300, F(9));
  workbook.Fonts[260] = F(260);
  EXPECT_EQ(TRTFRun::ToRTFRunArray(workbook, TBytes{2, 1, 5, 1}), (std::vector<TRTFRun>{{0x0102, F(260)}}));
}

TEST(RichStringTest, PiecesKeepTheRunInEffect) {
  const TRichString source(u"abcdef", {{0, F(1)}, {3, F(2)}});
  const struct {
    std::int32_t start, length;
    std::vector<TRTFRun> runs;
  } cases[] = {
      {2, 3, {{0, F(1)}, {1, F(2)}}},
      {3, 3, {{0, F(2)}}},
      {0, 2, {{0, F(1)}}},
      {4, 2, {{0, F(2)}}},
      {1, 2, {{0, F(1)}}},  // a run starting right after the piece is not taken
  };
  for (const auto& c : cases) {
    const TRichString piece(source.Value().substr(static_cast<std::size_t>(c.start), static_cast<std::size_t>(c.length)), source, c.start);
    EXPECT_EQ(piece.Runs(), c.runs) << c.start;
  }
  EXPECT_TRUE(TRichString(u"ab", TRichString(u"abc"), 0).Runs().empty());
}

TEST(RichStringTest, ConcatenationMovesTheSecondRuns) {
  const TRichString a(u"ab", {{1, F(4)}});
  const TRichString b(u"cd", {{0, F(5)}});
  EXPECT_EQ(a + b, TRichString(u"abcd", {{1, F(4)}, {2, F(5)}}));
  EXPECT_EQ(TRichString(u"", {{0, F(9)}}) + b, b);
  EXPECT_EQ(a + TRichString(), a);
}

TEST(RichStringTest, ReplaceCarriesRunsAcrossTheNewText) {
  const struct {
    TRichString text;
    std::u16string oldText, newText;
    bool ignoreCase;
    TRichString expected;
  } cases[] = {
      {TRichString(u"a\r\nb", {{3, F(1)}}), u"\r", u"", false, TRichString(u"a\nb", {{2, F(1)}})},
      {TRichString(u"xabcx"), u"ABC", u"-", true, TRichString(u"x-x")},
      {TRichString(u"xabcx"), u"ABC", u"-", false, TRichString(u"xabcx")},
      // a run at the occurrence moves to the new text; one inside it is dropped
      {TRichString(u"aXYb", {{0, F(1)}, {1, F(2)}, {2, F(3)}, {3, F(4)}}), u"XY", u"123", false,
       TRichString(u"a123b", {{0, F(1)}, {1, F(2)}, {4, F(4)}})},
      {TRichString(u"abab", {{2, F(7)}}), u"ab", u"c", false, TRichString(u"cc", {{1, F(7)}})},
      {TRichString(u"abc", {{1, F(2)}}), u"", u"z", false, TRichString(u"abc", {{1, F(2)}})},
      {TRichString(u""), u"a", u"b", false, TRichString()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text.Replace(c.oldText, c.newText, c.ignoreCase), c.expected);
}

}  // namespace
}  // namespace vv
