/*
 * Checks quote removal, byte and array comparison, rounding for comparisons, floor-style modulo,
 * xlsx boolean parsing and the text of cell values. The last test sets the process-wide decimal
 * separator to a comma inside the scope of a TFormatSettingsGuard.
 */
#include "Source/Core/VvUtils.h"

#include <gtest/gtest.h>

#include "Source/Core/VvMessages.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

namespace vv {
namespace {

using platform::N;

TEST(VvUtilsTest, UnQuote) {
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"'it''s'", "it's"}, {u"'a'b", "ab"},   {u"abc", "abc"},     {u"'", "'"},
      {u"''", ""},          {u"'abc'", "abc"}, {u"'a''''b'", "a''b"}, {u"'x", ""},
      {u"'a'b'c'", "ab'c'"},
  };
  // With a leading quote, doubled quotes become one and the next single quote closes the quoted
  // part; whatever follows is appended as is, so "'a'b'c'" gives "ab'c'". An unclosed "'x" gives
  // empty text, a lone quote comes back as is, and text without a leading quote is unchanged.
  for (const auto& c : cases) EXPECT_EQ(N(VvUtils::UnQuote(c.text, u'\'')), c.expected) << N(c.text);
  EXPECT_EQ(N(VvUtils::UnQuote(u"\"q\"\"q\"", u'"')), "q\"q");
}

TEST(VvUtilsTest, CompareMemAndArrays) {
  using B = std::vector<std::uint8_t>;
  EXPECT_TRUE(VvUtils::CompareMem(B{}, B{}));
  // Arrays of different lengths never match.
  EXPECT_FALSE(VvUtils::CompareMem(B{1}, B{1, 2}));
  // Compares 2 bytes from offset 1 of the first array and offset 0 of the second; a range running
  // past either end, or a negative offset, gives false.
  EXPECT_TRUE(VvUtils::CompareMem(B{9, 1, 2}, 1, B{1, 2, 7}, 0, 2));
  EXPECT_FALSE(VvUtils::CompareMem(B{9, 1, 2}, 2, B{1, 2, 7}, 0, 2));  // runs past the first array
  EXPECT_FALSE(VvUtils::CompareMem(B{9, 1, 2}, -1, B{1, 2, 7}, 0, 1));

  using OB = std::optional<B>;
  // An absent array sorts before a present one, and a shorter array before a longer one regardless
  // of content; after that the elements decide.
  EXPECT_EQ(VvUtils::CompareArray(OB{}, OB{}), 0);
  EXPECT_EQ(VvUtils::CompareArray(OB{}, OB{B{}}), -1);
  EXPECT_EQ(VvUtils::CompareArray(OB{B{9}}, OB{B{1, 1}}), -1);
  EXPECT_EQ(VvUtils::CompareArray(OB{B{1, 3}}, OB{B{1, 2}}), 1);
  EXPECT_EQ(VvUtils::CompareArray(OB{B{1, 2}}, OB{B{1, 2}}), 0);
  using OS = std::optional<std::vector<std::u16string>>;
  // Strings compare by code unit, so "B" (0x42) precedes "a" (0x61).
  EXPECT_EQ(VvUtils::CompareArray(OS{{u"B"}}, OS{{u"a"}}), -1);  // ordinal
  EXPECT_EQ(VvUtils::CompareArray(OS{{u"a"}}, OS{}), 1);
}

TEST(VvUtilsTest, RoundingAndModulo) {
  // Values round to 8 decimals, which hides the binary error in 0.1 + 0.2.
  EXPECT_EQ(VvUtils::RoundForCompare(0.1 + 0.2), 0.3);
  EXPECT_EQ(VvUtils::RoundForCompare(1.000000005), 1.0);  // stored just below the tie
  EXPECT_EQ(VvUtils::RoundForCompare(-0.123456789), -0.12345679);
  // Unlike VvMath::Modulus, the result takes the divisor's sign: -7.5 mod 2 is 0.5, and 7.5 mod -2
  // is -0.5.
  EXPECT_EQ(VvUtils::MathMod(-7.5, 2), 0.5);
  EXPECT_EQ(VvUtils::MathMod(7.5, 2), 1.5);
  EXPECT_EQ(VvUtils::MathMod(7.5, -2), -0.5);
}

TEST(VvUtilsTest, ToXlsxBoolean) {
  // Only these exact lowercase spellings parse; "TRUE" throws code 1.
  for (const char16_t* t : {u"1", u"true", u"on"}) EXPECT_TRUE(VvConvert::ToXlsxBoolean(t));
  for (const char16_t* f : {u"0", u"false", u"off"}) EXPECT_FALSE(VvConvert::ToXlsxBoolean(f));
  try {
    VvConvert::ToXlsxBoolean(u"TRUE");
    FAIL() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), 1);
    EXPECT_EQ(N(e.Message()), "Invalid cell value: \"TRUE\"");
  }
}

TEST(VvUtilsTest, CellValueText) {
  platform::TFormatSettingsGuard guard;
  platform::FormatSettings().DecimalSeparator = u',';
  EXPECT_EQ(N(VvConvert::ToString(TCellValue::Empty())), "");
  EXPECT_EQ(N(VvConvert::ToString(TCellValue(true))), "TRUE");
  EXPECT_EQ(N(VvConvert::ToString(TCellValue(false))), "FALSE");
  // Numbers use the current decimal separator, here a comma.
  EXPECT_EQ(N(VvConvert::ToString(TCellValue(1.5))), "1,5");
  EXPECT_EQ(N(VvConvert::ToString(TCellValue(u"text"))), "text");
  EXPECT_EQ(N(VvConvert::ToStringWithArrays(TCellValue(2.25))), "2,25");
}

}  // namespace
}  // namespace vv
