/*
 * Checks the UTF-16 string helpers. Positions are zero-based; the substring and edit helpers clamp
 * out-of-range starts and counts instead of throwing, while the surrogate helpers throw.
 * Comparisons and searches take an integer kind: in these cases 0 and 4 compare code units
 * exactly, 1 and 5 ignore ASCII letter case, and 3 also folds accented letters in whole-string
 * equality. Splitting, the packed switch key, Unicode character classes and surrogate pairs are
 * covered too, and Narrow converts result vectors so that failures print readably.
 */
#include "Source/Core/VvStrings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

std::vector<std::string> Narrow(const std::vector<std::u16string>& v) {
  std::vector<std::string> r;
  for (const auto& s : v) r.push_back(N(s));
  return r;
}

TEST(VvStringsTest, SubstringsInsertRemovePad) {
  // A start past the end gives empty text, and a negative start reads from 0.
  EXPECT_EQ(N(Substring0(u"abc", 5)), "");
  EXPECT_EQ(N(Substring0(u"abc", 1)), "bc");
  EXPECT_EQ(N(Substring0(u"abc", -2)), "abc");
  EXPECT_EQ(N(Substring0(u"abc", 1, 10)), "bc");
  EXPECT_EQ(N(Substring0(u"abcdef", -2, 3)), "abc");  // the length is not reduced
  // A negative length, or a start at the end, gives empty text.
  EXPECT_EQ(N(Substring0(u"abc", 1, -1)), "");
  EXPECT_EQ(N(Substring0(u"abc", 3, 1)), "");
  EXPECT_EQ(N(String_Insert(u"abc", 1, u"XY")), "aXYbc");
  // Inserting past the end appends; removing clamps the count and ignores a start past the end.
  EXPECT_EQ(N(String_Insert(u"abc", 9, u"!")), "abc!");
  EXPECT_EQ(N(String_Remove(u"abcdef", 2, 2)), "abef");
  EXPECT_EQ(N(String_Remove(u"abcdef", 4, 10)), "abcd");
  EXPECT_EQ(N(String_Remove(u"abc", 7, 1)), "abc");
  // Replacement scans left to right without overlap, so "aaa" becomes "b" + "a"; an empty pattern
  // leaves the text as is.
  EXPECT_EQ(N(String_Replace(u"aaa", u"aa", u"b")), "ba");
  EXPECT_EQ(N(String_Replace(u"abc", u"", u"x")), "abc");
  EXPECT_EQ(N(PadLeft(u"7", 3, u'0')), "007");
  // Padding never shortens the text, and a negative width does nothing.
  EXPECT_EQ(N(PadLeft(u"1234", 3, u'0')), "1234");
  EXPECT_EQ(N(PadLeft(u"x", -1, u'0')), "x");
  EXPECT_EQ(N(IntToString(-12)), "-12");
  EXPECT_TRUE(String_IsNullOrEmpty(u""));
}

TEST(VvStringsTest, EqualsAndCompareByKind) {
  // Kinds 5 and 1 ignore case; kinds 4 and 0 do not.
  EXPECT_TRUE(String_Equals(u"ABC", u"abc", 5));
  EXPECT_TRUE(String_Equals(u"ABC", u"abc", 1));
  EXPECT_FALSE(String_Equals(u"ABC", u"abc", 4));
  EXPECT_FALSE(String_Equals(u"ABC", u"abc", 0));
  EXPECT_FALSE(String_Equals(u"\u00C9", u"\u00E9", 5));  // only ASCII letters fold
  EXPECT_TRUE(String_Equals(u"\u00C9", u"\u00E9", 3));   // locale folding
  EXPECT_FALSE(String_Equals(u"a", u"a", 6));
  EXPECT_TRUE(String_Equals(u"\t", u"\t", 6));           // control characters compare exactly
  EXPECT_FALSE(String_Equals(u"\t", u"\t ", 5));

  EXPECT_LT(String_Compare(u"a", u"B", 1), 0);
  // Kind 4 orders by code unit, and 'a' (0x61) is above 'B' (0x42); kinds 1 and 2 put "a" first.
  EXPECT_GT(String_Compare(u"a", u"B", 4), 0);
  EXPECT_LT(String_Compare(u"a", u"B", 2), 0);
  EXPECT_LT(String_Compare(u"a", u"A", 2), 0);  // lower case first among case variants
  EXPECT_EQ(String_Compare(u"a", u"A", 3), 0);
  // A shorter prefix sorts first, here with -1.
  EXPECT_EQ(String_Compare(u"ab", u"abc", 4), -1);
  EXPECT_EQ(String_Compare(u"x", u"y", 9), 0);
  EXPECT_EQ(String_Compare(u"\x01", u"\x03", 9), -2);
  // Compares 3 characters from index 2 of the first string and index 0 of the second, "ABC"
  // against "abc", which are equal only when case is ignored.
  EXPECT_EQ(String_Compare(u"xxABC", 2, u"abcyy", 0, 3, 5), 0);
  EXPECT_NE(String_Compare(u"xxABC", 2, u"abcyy", 0, 3, 4), 0);
}

TEST(VvStringsTest, Searches) {
  // The last argument is the kind: kind 5 finds "BC" at 4 from start 2, and kind 4 does not.
  EXPECT_EQ(IndexOf0(u"abcabc", u"BC", 2, 5), 4);
  EXPECT_EQ(IndexOf0(u"abcabc", u"BC", 2, 4), -1);
  EXPECT_EQ(IndexOf0(u"abcabc", u"bc", 0), 1);
  // An empty needle matches at the start position.
  EXPECT_EQ(IndexOf0(u"abc", u"", 0), 0);
  EXPECT_EQ(IndexOf0(u"abc", u"", 2, 4), 2);
  // A start at the end finds nothing.
  EXPECT_EQ(IndexOf0(u"abc", u"c", 3, 4), -1);
  // Only kind 3 matches é with É; kind 5 keeps them apart.
  EXPECT_EQ(IndexOf0(u"\u00E9t\u00E9", u"\u00C9", 3), 0);
  EXPECT_EQ(IndexOf0(u"\u00E9t\u00E9", u"\u00C9", 5), -1);
  // With a count, an occurrence must start inside the window but may run past it.
  EXPECT_EQ(IndexOf0(u"abcdef", u"cde", 1, 2, 4), 2);
  // The window here is start 1 with count 2, covering positions 1 and 2: "cde" starts at 2 and
  // matches, but "de" starts at 3 and does not.
  EXPECT_EQ(IndexOf0(u"abcdef", u"de", 1, 2, 4), -1);
  EXPECT_EQ(IndexOf0Invariant(u"aXa", u"X"), 1);

  // The three-argument form takes the kind last and searches the whole text; on the next line, a
  // start of 4 excludes the match at 4 because it ends at 5.
  EXPECT_EQ(LastIndexOf0(u"abcabc", u"bc", 4), 4);
  EXPECT_EQ(LastIndexOf0(u"abcabc", u"bc", 4, 4), 1);  // must end at or before 4
  EXPECT_EQ(LastIndexOf0(u"abcabc", u"BC", 5), 4);
  EXPECT_EQ(LastIndexOf0(u"abc", u"", 1, 4), 1);
  // A needle longer than the text is never found.
  EXPECT_EQ(LastIndexOf0(u"abc", u"abcd", 4), -1);

  // Any character of the set matches; a start of 2 skips the ';' at 1.
  EXPECT_EQ(IndexOfAny0(u"a;b,c", u",;"), 1);
  EXPECT_EQ(IndexOfAny0(u"a;b,c", u",;", 2), 3);
  EXPECT_EQ(IndexOfAny0(u"abc", u",", 0), -1);
  // A start of -1 searches backward from the end, and a start of 2 searches backward from there.
  EXPECT_EQ(LastIndexOfAny0(u"a;b,c", u",;", -1), 3);
  EXPECT_EQ(LastIndexOfAny0(u"a;b,c", u",;", 2), 1);
  EXPECT_EQ(LastIndexOfAny0(u"", u",", -1), -1);
}

TEST(VvStringsTest, StartsAndEndsWith) {
  // An empty prefix always matches, and a longer one never does.
  EXPECT_TRUE(StartsWith(u"abc", u""));
  EXPECT_FALSE(StartsWith(u"ab", u"abc"));
  EXPECT_TRUE(StartsWith(u"Sheet1", u"SHEET", 5));
  EXPECT_TRUE(StartsWith(u"Sheet1", u"SHEET", 3));
  EXPECT_FALSE(StartsWith(u"Sheet1", u"SHEET", 4));
  EXPECT_FALSE(StartsWith(u"\u00E9a", u"\u00C9", 3));  // kind 3 folds ASCII letters only here
  EXPECT_TRUE(EndsWith(u"book.XLSX", u".xlsx", 1));
  // The default kind is exact, so case matters.
  EXPECT_FALSE(EndsWith(u"book.XLSX", u".xlsx"));
  EXPECT_FALSE(EndsWith(u"x", u"xx", 5));
}

TEST(VvStringsTest, CaseMapping) {
  // Kind 0 maps ASCII letters only, while kind 1 maps é as well; String_ToLower behaves the same
  // way with its flag.
  EXPECT_EQ(N(ToUpper(u"abc\u00E9", 0)), "ABC\u00E9");
  EXPECT_EQ(N(ToUpper(u"abc\u00E9", 1)), "ABC\u00C9");
  EXPECT_EQ(N(String_ToLower(u"ABC\u00C9")), "abc\u00C9");
  EXPECT_EQ(N(String_ToLower(u"ABC\u00C9", true)), "abc\u00E9");
  // ß has no one-character upper case, so it stays.
  EXPECT_EQ(N(String_ToUpperInvariant(u"stra\u00DFe")), "STRA\u00DFE");
  EXPECT_EQ(Char_ToUpper(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(Char_ToLowerInvariant(u'\u0130'), u'i');
}

TEST(VvStringsTest, StrSplit) {
  using V = std::vector<std::string>;
  // Each character of the separator string splits; empty fields are kept, and empty input gives
  // one empty field.
  EXPECT_EQ(Narrow(StrSplit(u"a,,b", u",")), (V{"a", "", "b"}));
  EXPECT_EQ(Narrow(StrSplit(u"", u",")), (V{""}));
  EXPECT_EQ(Narrow(StrSplit(u"a,b;c", u",;")), (V{"a", "b", "c"}));
  // An empty separator does not split unless the third argument is true, which splits on
  // whitespace.
  EXPECT_EQ(Narrow(StrSplit(u"a,b", u"")), (V{"a,b"}));
  EXPECT_EQ(Narrow(StrSplit(u",a,", u",", false)), (V{"", "a", ""}));
  // With true, empty fields are dropped except the last one, so a trailing separator still leaves
  // one empty field.
  EXPECT_EQ(Narrow(StrSplit(u"a b ", u"", true)), (V{"a", "b", ""}));
  EXPECT_EQ(Narrow(StrSplit(u"  a\t\tb", u"", true)), (V{"a", "b"}));
  EXPECT_EQ(Narrow(StrSplit(u"a,,b,", u",", true)), (V{"a", "b", ""}));
  EXPECT_EQ(Narrow(StrSplit(u"", u",", true)), (V{""}));
}

TEST(VvStringsTest, SwitchString) {
  // The low byte of each character is packed into 32 bits with the first character highest, so
  // "ab" is 0x61 << 8 | 0x62.
  EXPECT_EQ(SwitchString(u"ab"), 0x6162u);
  EXPECT_EQ(SwitchString(u""), 0u);
  EXPECT_EQ(SwitchString(u"abcd"), 0x61626364u);
  EXPECT_EQ(SwitchString(u"\u0141"), 0x41u);  // only the low byte counts
  // Five characters: the first one's shift wraps to 0.
  EXPECT_EQ(SwitchString(u"abcde"), 0x61u + 0x62636465u);
  // Here the two characters past the eighth change nothing.
  EXPECT_EQ(SwitchString(u"abcdefghij"), SwitchString(u"abcdefgh"));
}

TEST(VvStringsTest, CharacterClasses) {
  struct Case {
    char16_t c;
    bool digit, letter, white;
  } cases[] = {
      {u'7', true, false, false},       {u'\u0663', true, false, false},  // Arabic-Indic three
      {u'\u00B2', false, false, false},  // superscript two is no decimal digit
      {u'x', false, true, false},       {u'\u00E9', false, true, false},
      {u'\u4E2D', false, true, false},  {u'\u02B0', false, true, false},  // modifier letter
      {u'_', false, false, false},      {u' ', false, false, true},
      {u'\t', false, false, true},      {u'\u00A0', false, false, true},
      {u'\u3000', false, false, true},  {u'\u200B', false, false, false},
      {static_cast<char16_t>(0xD800), false, false, false},
  };
  // Digits are decimal digits in any script, and letters include CJK and modifier letters.
  // Whitespace includes the no-break and ideographic spaces but not the zero-width space, and a
  // lone surrogate is none of these.
  for (const auto& c : cases) {
    EXPECT_EQ(Char_IsDigit(c.c), c.digit) << static_cast<int>(c.c);
    EXPECT_EQ(Char_IsLetter(c.c), c.letter) << static_cast<int>(c.c);
    EXPECT_EQ(Char_IsLetterOrDigit(c.c), c.letter || c.digit) << static_cast<int>(c.c);
    EXPECT_EQ(Char_IsWhitespace(c.c), c.white) << static_cast<int>(c.c);
  }
}

TEST(VvStringsTest, Surrogates) {
  // s holds 'a' at 0, a surrogate pair at 1 and 2, and a lone high surrogate at 3, for a length of
  // 4.
  const std::u16string s = u"a\U0001F600" + std::u16string(1, static_cast<char16_t>(0xD800));
  EXPECT_FALSE(Char_IsSurrogatePair0(s, 0));
  EXPECT_TRUE(Char_IsSurrogatePair0(s, 1));
  EXPECT_FALSE(Char_IsSurrogatePair0(s, 3));  // a lone high surrogate at the end
  // An index at the length or below zero throws rather than returning false.
  EXPECT_THROW(Char_IsSurrogatePair0(s, 4), std::out_of_range);
  EXPECT_THROW(Char_IsSurrogatePair0(s, -1), std::out_of_range);
  // At a high surrogate the pair combines into one code point; any other unit converts as it is.
  EXPECT_EQ(Char_ConvertToUtf32(s, 1), U'\U0001F600');
  EXPECT_EQ(Char_ConvertToUtf32(s, 0), U'a');
  EXPECT_THROW(Char_ConvertToUtf32(s, 9), std::out_of_range);
  EXPECT_EQ(Char_ConvertFromUtf32(U'\U0001F600'), u"\U0001F600");
  EXPECT_EQ(Char_ConvertFromUtf32(U'z'), u"z");
  // Code points above 0x10FFFF and surrogate values cannot be encoded, so they throw.
  EXPECT_THROW(Char_ConvertFromUtf32(0x110000), std::out_of_range);
  EXPECT_THROW(Char_ConvertFromUtf32(0xD800), std::out_of_range);
}

}  // namespace
}  // namespace vv
