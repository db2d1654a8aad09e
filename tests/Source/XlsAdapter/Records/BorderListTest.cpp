/*
 * Tests TBorderList and TPatternList, which hand out shared positions for border and fill sets.
 * Add returns the position an equal set is looked up at, or appends one. AddForced appends even
 * when an equal set exists. MakeUnique folds a position onto the entry that lookups return, and
 * AddOrReplace changes an entry in place only while a single use holds it. Each test starts from
 * an empty list, so every asserted index follows from the order of the adds before it.
 */
#include "Source/XlsAdapter/Records/BorderList.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Records/RecordTestHelpers.h"

using vv::TBorderList;
using vv::TExcelColor;
using vv::TPatternList;
using vv::TVvBorders;
using vv::TVvBorderStyle;
using vv::TVvFillPattern;
using vv::TVvPatternStyle;

namespace {

// Box sets the four sides to one style and colour but leaves the diagonal at None, which the first
// test relies on.
TVvBorders Box(TVvBorderStyle style, std::int32_t colorIndex = 8) {
  TVvBorders b = TVvBorders::Create();
  b.SetAllBorders(style, TExcelColor::FromIndex(colorIndex));
  return b;
}

// Gives a solid fill with the foreground colour set and the background left at its default.
TVvFillPattern Solid(std::int32_t colorIndex) {
  TVvFillPattern f = TVvFillPattern::Create();
  f.Pattern = TVvPatternStyle::Solid;
  f.FgColor = TExcelColor::FromIndex(colorIndex);
  return f;
}

TEST(BorderListTest, EqualSetsShareAnEntry) {
  TBorderList list;
  EXPECT_EQ(list.Add(TVvBorders::Create()), 0);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Thin)), 1);
  // None lines with other colours and automatic colours of another kind are the same set.
  TVvBorders same = Box(TVvBorderStyle::Thin);
  same.Diagonal.Color = TExcelColor::FromIndex(40);
  EXPECT_EQ(list.Add(same), 1);
  EXPECT_EQ(list.UseCount(1), 2u);
  // Items returns a copy, so editing it leaves entry 1 unchanged, as the next check shows.
  TVvBorders item = list.Items(1);
  item.Left.Style = TVvBorderStyle::Thick;
  EXPECT_NE(list.Items(1).Left.Style, item.Left.Style);
  EXPECT_EQ(list.Count(), 2);
}

TEST(BorderListTest, ForcedEntriesAndFolding) {
  TBorderList list;
  for (auto style : {TVvBorderStyle::None, TVvBorderStyle::Thin, TVvBorderStyle::Medium, TVvBorderStyle::Dashed})
    list.Add(Box(style));
  // The list is None, Thin, Medium, Dashed and Dotted at positions 0 to 4, and the forced Dashed
  // goes to 5.
  list.Add(Box(TVvBorderStyle::Dotted));
  list.AddForced(Box(TVvBorderStyle::Dashed));
  EXPECT_EQ(list.Count(), 6);
  // The forced entry is the one lookups find from now on, so the equal set at 3 is no longer
  // returned.
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Dashed)), 5);
  EXPECT_EQ(list.UseCount(5), 2u);
  // Folding 3 moves its one use onto 5, so 5 goes from 2 uses to 3 and 3 drops to 0.
  EXPECT_EQ(list.MakeUnique(3), 5);
  EXPECT_EQ(list.UseCount(3), 0u);
  EXPECT_EQ(list.UseCount(5), 3u);
  // A position with no duplicate folds onto itself.
  EXPECT_EQ(list.MakeUnique(1), 1);
  EXPECT_EQ(list.MakeUnique(0), 0);
}

TEST(BorderListTest, ReplacingTheSetOfOneFormat) {
  TBorderList list;
  list.Add(TVvBorders::Create());
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Thin)), 1);
  // Used once: changed in place, and found there afterwards.
  EXPECT_EQ(list.AddOrReplaceBorder(1, Box(TVvBorderStyle::Thick)), 1);
  EXPECT_EQ(list.Items(1).Left.Style, TVvBorderStyle::Thick);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Thick)), 1);
  // Used twice now: the change goes elsewhere and one use stays.
  EXPECT_EQ(list.AddOrReplaceBorder(1, Box(TVvBorderStyle::Double)), 2);
  EXPECT_EQ(list.UseCount(1), 1u);
  EXPECT_EQ(list.Items(1).Left.Style, TVvBorderStyle::Thick);
  // Position 0 of a border list can change in place.
  EXPECT_EQ(list.AddOrReplaceBorder(0, Box(TVvBorderStyle::Hair)), 0);
  // The empty set is no longer at 0 once 0 holds Hair, so it is appended at 3.
  EXPECT_EQ(list.Add(TVvBorders::Create()), 3);
}

TEST(BorderListTest, ReplacingInPlaceKeepsTheLookupCanonical) {
  TBorderList list;
  for (auto style : {TVvBorderStyle::None, TVvBorderStyle::Thin, TVvBorderStyle::Medium, TVvBorderStyle::Dashed,
                     TVvBorderStyle::Dotted})
    list.Add(Box(style));
  list.AddForced(Box(TVvBorderStyle::Dashed));
  // Position 3 is a duplicate of the canonical 5: replacing it leaves dashed sets found at 5.
  EXPECT_EQ(list.AddOrReplaceBorder(3, Box(TVvBorderStyle::Thick)), 3);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Dashed)), 5);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Thick)), 3);
  // Taking the value of another entry makes the replaced position the canonical one.
  EXPECT_EQ(list.AddOrReplaceBorder(4, Box(TVvBorderStyle::Medium)), 4);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Medium)), 4);
  EXPECT_EQ(list.MakeUnique(2), 4);
  EXPECT_EQ(list.Add(Box(TVvBorderStyle::Dotted)), 6);
  EXPECT_EQ(list.Count(), 7);
}

TEST(PatternListTest, RequiredFills) {
  TPatternList empty;
  // Fills the list up to two entries with Gray125 at position 1. A second call adds nothing, and
  // an existing entry 0 is kept as it is.
  empty.EnsureRequiredFills();
  ASSERT_EQ(empty.Count(), 2);
  EXPECT_EQ(empty.Items(0).Pattern, TVvPatternStyle::None);
  EXPECT_EQ(empty.Items(1).Pattern, TVvPatternStyle::Gray125);
  empty.EnsureRequiredFills();
  EXPECT_EQ(empty.Count(), 2);
  TPatternList one;
  one.Add(Solid(3));
  one.EnsureRequiredFills();
  ASSERT_EQ(one.Count(), 2);
  EXPECT_EQ(one.Items(0).Pattern, TVvPatternStyle::Solid);
  EXPECT_EQ(one.Items(1).Pattern, TVvPatternStyle::Gray125);
}

TEST(PatternListTest, FixedEntriesAndGradients) {
  TPatternList list;
  list.EnsureRequiredFills();
  // Entry 1 is never changed in place nor folded.
  EXPECT_EQ(list.AddOrReplacePattern(1, Solid(5)), 2);
  EXPECT_EQ(list.Items(1).Pattern, TVvPatternStyle::Gray125);
  EXPECT_EQ(list.MakeUnique(1), 1);
  // Entry 2 has a single use, so it takes Solid(6) in place.
  EXPECT_EQ(list.AddOrReplacePattern(2, Solid(6)), 2);
  // Solid fills differing only in background share an entry.
  TVvFillPattern other = Solid(6);
  other.BgColor = TExcelColor::FromIndex(9);
  EXPECT_EQ(list.Add(other), 2);

  TVvFillPattern gradient = TVvFillPattern::Create();
  gradient.Pattern = TVvPatternStyle::Gradient;
  // A Gradient pattern with no gradient object is refused with adapter error 84 when it is added.
  EXPECT_EQ(vvtest::AdapterMessageOf([&] { list.Add(gradient); }, 84),
            "If you specify a Gradient pattern style, then you need to ensure Pattern.Gradient property is not null.");
  gradient.SetGradient(std::make_shared<vv::TExcelGradient>());
  EXPECT_EQ(list.Add(gradient), 3);
}

}  // namespace
