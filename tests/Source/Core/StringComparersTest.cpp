/*
 * Tests three string comparers. The case-sensitive and case-insensitive ordinal ones compare the
 * stored UTF-16 bytes, and the insensitive one folds case by lowering. The third folds only ASCII
 * letters, by raising them. Compare results are raw differences, so Sign reduces them to -1, 0 or
 * 1 for the table.
 */
#include "Source/Core/StringComparers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace vv {
namespace {

int Sign(int r) { return (r > 0) - (r < 0); }

TEST(TVvOrdinalStringComparer, ComparesStoredBytes) {
  const auto* cs = TVvStringComparer::Ordinal();
  const auto* ci = TVvIStringComparer::Ordinal();
  const struct {
    const TVvOrdinalStringComparer* comparer;
    std::u16string a, b;
    int sign;
  } cases[] = {
      {cs, u"a", u"B", 1},
      {ci, u"a", u"B", -1},
      {cs, u"ab", u"abc", -1},
      {cs, u"", u"", 0},
      {ci, u"ABC", u"abc", 0},
      {ci, u"_", u"A", -1},  // lower-cased: '_' sorts before 'a'
      // The low byte of a code unit comes first: U+0100 (00 01) sorts before U+00FF (FF 00).
      {cs, u"\u0100", u"\u00FF", -1},
      {cs, u"\u0201", u"\u0102", -1},
  };
  // In the last case, U+0201 is stored as 01 02 and U+0102 as 02 01, so the first bytes decide.
  for (const auto& c : cases)
    EXPECT_EQ(Sign(c.comparer->Compare(c.a, c.b)), c.sign) << platform::N(c.a) << " / " << platform::N(c.b);
  // Compare returns the difference of the first differing units: 'a' minus 'B' = 31. When one
  // string is a prefix of the other, it returns only -1.
  EXPECT_EQ(cs->Compare(u"a", u"B"), 0x61 - 0x42);
  EXPECT_EQ(cs->Compare(u"ab", u"abc"), -1);
}

TEST(TVvOrdinalStringComparer, EqualityAndHashAgree) {
  const auto* ci = StringComparer::OrdinalIgnoreCase();
  // The framework-style accessors hand back the same instances as the Vv comparers.
  EXPECT_EQ(ci, TVvIStringComparer::Ordinal());
  EXPECT_EQ(StringComparer::InvariantCulture(), TVvStringComparer::Ordinal());
  // This comparer also folds letters outside ASCII, and strings it calls equal hash alike.
  EXPECT_TRUE(ci->Equals(u"Sheet\u00C9", u"sHEET\u00E9"));
  EXPECT_EQ(ci->GetHashCode(u"Sheet\u00C9"), ci->GetHashCode(u"sHEET\u00E9"));
  EXPECT_FALSE(TVvStringComparer::Ordinal()->Equals(u"a", u"A"));
  // Case-sensitive hashing is exactly VereVadHash.
  EXPECT_EQ(TVvStringComparer::Ordinal()->GetHashCode(u"Abc"), VereVadHash(u"Abc"));
}

TEST(TCaseInsensitiveStringComparer, FoldsOnlyAsciiLetters) {
  const auto* c = TCaseInsensitiveStringComparer::Instance();
  EXPECT_EQ(c->Compare(u"Sheet1", u"SHEET1"), 0);
  EXPECT_TRUE(c->Equals(u"abc", u"ABC"));
  EXPECT_TRUE(c->Equals(u"Quiz", u"QUIZ"));  // both ends of a-z fold
  EXPECT_EQ(c->GetHashCode(u"Quiz"), c->GetHashCode(u"QUIZ"));
  EXPECT_FALSE(c->Equals(u"\u00C9", u"\u00E9"));
  EXPECT_EQ(c->Compare(u"a", u"b"), -1);
  EXPECT_EQ(c->Compare(u"ab", u"a"), 1);
  // 'a' is folded up to 'A', so the result is 0x5F - 0x41 = 30.
  EXPECT_EQ(c->Compare(u"_", u"a"), u'_' - u'A');  // '_' lies between 'Z' and 'a'
  EXPECT_EQ(c->GetHashCode(u"sheet1"), c->GetHashCode(u"SHEET1"));
  // The hash is taken of the upper-cased text.
  EXPECT_EQ(c->GetHashCode(u"sheet1"), HashCoder::Hash(u"SHEET1"));
}

}  // namespace
}  // namespace vv
