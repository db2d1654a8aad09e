/*
 * Checks text encodings looked up by code page. Each table case encodes a string, decodes its
 * bytes, and checks the byte and char counts and the preamble. Further tests cover the UTF-16
 * variant without a BOM, the range-checked helper calls and the lazily built decoder.
 */
#include "Source/Core/Encoding.h"

#include <gtest/gtest.h>

#include "Source/Core/EncodingHelper.h"
#include "Source/Core/LazyEncoding.h"
#include "Source/Core/SysExceptions.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(EncodingTest, CodePagesConvertBothWays) {
  const struct {
    std::int32_t codePage;
    std::u16string text;
    TBytes bytes, preamble;
  } cases[] = {
      {65001, u"a\u00E9\u20AC", {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, {}},
      {1200, u"a\u20AC", {'a', 0, 0xAC, 0x20}, {0xFF, 0xFE}},
      {1201, u"a\u20AC", {0, 'a', 0x20, 0xAC}, {0xFE, 0xFF}},
      {1252, u"a\u00E9\u20AC", {'a', 0xE9, 0x80}, {}},
      {1251, u"\u0416", {0xC6}, {}},
      {932, u"\u65E5", {0x93, 0xFA}, {}},
  };
  for (const auto& c : cases) {
    const auto e = TEncoding::GetEncoding(c.codePage);
    // GetEncoding must return an encoding that reports the code page asked for.
    EXPECT_EQ(e->CodePage(), c.codePage);
    EXPECT_EQ(e->GetBytes(c.text), c.bytes) << c.codePage;
    EXPECT_EQ(N(e->GetString(c.bytes.data(), c.bytes.size())), N(c.text)) << c.codePage;
    EXPECT_EQ(e->GetByteCount(c.text), c.bytes.size()) << c.codePage;
    EXPECT_EQ(e->GetCharCount(c.bytes.data(), c.bytes.size()), c.text.size()) << c.codePage;
    EXPECT_EQ(e->GetPreamble(), c.preamble) << c.codePage;
  }
}

TEST(EncodingTest, UnicodeWithoutBomHasNoPreambleAndOddBytesAreReplaced) {
  const TUnicodeEncodingNoBom e;
  EXPECT_TRUE(e.GetPreamble().empty());
  EXPECT_EQ(e.CodePage(), 1200);
  // Bytes come low byte first, as 0x00, 0x01 for U+0100 shows.
  EXPECT_EQ(e.GetBytes(u"\u0100"), (TBytes{0x00, 0x01}));
  const TBytes odd = {'a', 0, 'b'};
  // The lone trailing byte of an odd-length input becomes one U+FFFD, so the count is 2.
  EXPECT_EQ(e.GetString(odd.data(), odd.size()), u"a\uFFFD");
  EXPECT_EQ(e.GetCharCount(odd.data(), odd.size()), 2u);
  // A character the code page lacks becomes "?".
  EXPECT_EQ(TEncoding::GetEncoding(1252)->GetBytes(u"\u0416"), TBytes{'?'});
}

TEST(EncodingTest, HelperChecksRangesAndWritesAtTheCharIndex) {
  const TUTF8Encoding utf8;
  const TBytes bytes = {'x', 0xC3, 0xA9, 'y'};
  std::u16string chars(4, u'.');
  // The arguments are the byte start and count, then the char array and the index to write at; the
  // three bytes from index 1 decode to two chars placed at 1 and 2, and that count is returned.
  EXPECT_EQ(TEncodingHelper::GetCharsX(utf8, bytes, 1, 3, chars, 1), 2);
  EXPECT_EQ(chars, u".\u00E9y.");
  // A zero count at the very end of both arrays is allowed.
  EXPECT_EQ(TEncodingHelper::GetCharsX(utf8, bytes, 4, 0, chars, 4), 0);  // empty at the ends
  EXPECT_EQ(TEncodingHelper::GetCharCountX(utf8, bytes, 0, 3), 2);
  // Counting from char 1 for 2 chars covers the two-byte é and the one-byte b, 3 bytes in all.
  EXPECT_EQ(TEncodingHelper::GetByteCountX(utf8, u"a\u00E9b", 1, 2), 3);
  EXPECT_EQ(TEncodingHelper::WebName(utf8), u"utf-8");

  EXPECT_THROW(TEncodingHelper::GetCharsX(utf8, bytes, 0, 4, chars, 2), EArgumentOutOfRangeException);  // no room
  // Char index 5 lies past the 4-char array.
  EXPECT_THROW(TEncodingHelper::GetCharsX(utf8, bytes, 0, 1, chars, 5), EArgumentOutOfRangeException);
  // The byte range 2+3 runs past the 4 bytes.
  EXPECT_THROW(TEncodingHelper::GetCharsX(utf8, bytes, 2, 3, chars, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(TEncodingHelper::GetCharCountX(utf8, bytes, -1, 1), EArgumentOutOfRangeException);
  EXPECT_THROW(TEncodingHelper::GetCharCountX(utf8, bytes, 0, -1), EArgumentOutOfRangeException);
  EXPECT_THROW(TEncodingHelper::GetByteCountX(utf8, u"ab", 1, 2), EArgumentOutOfRangeException);
  EXPECT_EQ(chars, u".\u00E9y.");  // failed calls leave the array alone
}

TEST(EncodingTest, LazyEncodingDecodesUtf8) {
  const std::uint8_t utf8[] = {'a', 0xC3, 0xA9};
  EXPECT_EQ(LazyEncoding(65001).GetString(utf8, 3), u"a\u00E9");
}

}  // namespace
}  // namespace vv
