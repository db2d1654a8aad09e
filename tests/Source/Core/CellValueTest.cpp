/*
 * Checks the cell value type: equality across kinds, typed accessors that throw on the wrong kind,
 * hashes that agree with equality, the order of kinds when sorting, and text rendering. Each test
 * builds values through the constructors and factory functions, then compares them through ==,
 * CompareCellValues, GetHashCode or the ToString family.
 */
#include "Source/Core/CellValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Source/Core/VereVadException.h"

namespace vv {
namespace {

TEST(CellValueTest, EqualityNeedsTheSameKind) {
  EXPECT_EQ(TCellValue(true), TCellValue(true));
  EXPECT_NE(TCellValue(true), TCellValue(1.0));
  EXPECT_NE(TCellValue(1.0), TCellValue::FromDateTime(1.0));
  // An integer and a double of the same size compare equal, so both build the same numeric kind,
  // unlike a DateTime of equal value.
  EXPECT_EQ(TCellValue(std::int64_t{3}), TCellValue(3.0));
  // The text is the same but the font runs differ, and that alone makes the rich strings unequal.
  EXPECT_NE(TCellValue(TRichString(u"ab", {{0, TVvFont::Create()}})), TCellValue(TRichString(u"ab", {{0, TVvFont::Null()}})));
  EXPECT_EQ(TCellValue::FromError(7), TCellValue::FromError(7));
  EXPECT_EQ(TCellValue::Empty(), TCellValue());
}

TEST(CellValueTest, AccessorsRefuseOtherKinds) {
  EXPECT_EQ(TCellValue::FromError(7).AsError(), 7);
  // The message must name both the kind held and the kind asked for; ADD_FAILURE flags an accessor
  // that returns instead of throwing.
  try {
    (void)TCellValue::FromDateTime(1).AsNumber();
    ADD_FAILURE();
  } catch (const EVereVadCoreException& e) {
    const std::u16string text = e.Message();
    EXPECT_NE(text.find(u"contains a DateTime"), std::u16string::npos);
    EXPECT_NE(text.find(u"converted to Number"), std::u16string::npos);
  }
  EXPECT_THROW((void)TCellValue(1.0).AsString(), EVereVadCoreException);
  EXPECT_THROW((void)TCellValue(u"x").AsBoolean(), EVereVadCoreException);
  EXPECT_THROW((void)TCellValue().AsError(), EVereVadCoreException);
}

TEST(CellValueTest, HashesAgreeWithEquality) {
  // The empty value hashes to the fixed seed 17.
  EXPECT_EQ(TCellValue().GetHashCode(), 17);
  const TCellValue pairs[][2] = {{TCellValue(2.5), TCellValue(2.5)},
                                 {TCellValue(u"abc"), TCellValue(std::u16string(u"abc"))},
                                 {TCellValue(false), TCellValue(false)},
                                 {TCellValue(0.0), TCellValue(-0.0)}};
  for (const auto& p : pairs) {
    ASSERT_EQ(p[0], p[1]);
    EXPECT_EQ(p[0].GetHashCode(), p[1].GetHashCode());
  }
}

TEST(CellValueTest, SortsNumbersStringsBooleansErrorsThenEmpty) {
  const std::vector<TCellValue> expected = {TCellValue(5.0), TCellValue(u"a"), TCellValue(true),
                                            TCellValue::FromError(7), TCellValue()};
  std::vector<TCellValue> values = expected;
  std::reverse(values.begin(), values.end());
  // Each arrangement that next_permutation yields under the Kind ordering is stable-sorted by
  // CompareCellValues and must come back as expected, so the result cannot depend on input
  // position.
  do {
    std::vector<TCellValue> sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TCellValue& a, const TCellValue& b) { return TCellValue::CompareCellValues(a, b) < 0; });
    EXPECT_EQ(sorted, expected);
  } while (std::next_permutation(values.begin(), values.end(), [](const TCellValue& a, const TCellValue& b) {
    return a.Kind() < b.Kind();
  }));
  // A plain code-unit comparison would put "ABD" first, since 'A' precedes 'a'; -1 shows the first
  // letters tie whatever their case, and 'c' before 'D' decides.
  EXPECT_EQ(TCellValue::CompareCellValues(TCellValue(u"abc"), TCellValue(u"ABD")), -1);
  EXPECT_EQ(TCellValue::CompareCellValues(TCellValue(false), TCellValue(true)), -1);
  // Booleans sort after numbers and after strings, even false, the smaller boolean.
  EXPECT_EQ(TCellValue::CompareCellValues(TCellValue(false), TCellValue(5.0)), 1);
  EXPECT_EQ(TCellValue::CompareCellValues(TCellValue(false), TCellValue(u"a")), 1);
  // A formula without a last value sorts as an empty value, whichever side it is on.
  const TCellValue formula = TCellValue::FromFormula(u"=A1");
  for (const TCellValue& other : expected) {
    SCOPED_TRACE(static_cast<int>(other.Kind()));
    EXPECT_EQ(TCellValue::CompareCellValues(formula, other), TCellValue::CompareCellValues(TCellValue(), other));
    EXPECT_EQ(TCellValue::CompareCellValues(other, formula), TCellValue::CompareCellValues(other, TCellValue()));
  }
}

TEST(CellValueTest, RenderingsByKind) {
  const struct {
    TCellValue value;
    const char16_t* invariant;
  } cases[] = {
      {TCellValue(2.5), u"2.5"},
      {TCellValue(), u""},
      {TCellValue::FromDateTime(41110.75), u"07/20/2012 18:00:00"},
      {TCellValue::FromDateTime(41110), u"07/20/2012"},  // no time part at midnight
      {TCellValue(false), u"FALSE"},
      {TCellValue::FromError(0x2A), u"#N/A"},
  };
  // The kind is printed on failure to show which case broke.
  for (const auto& c : cases) EXPECT_EQ(c.value.ToStringInvariant(), c.invariant) << static_cast<int>(c.value.Kind());
  EXPECT_EQ(TCellValue().ToSimpleString(), u"");
  const TRichString rich(u"ab", {{1, TVvFont::Create()}});
  // ToString keeps the font runs, while ToSimpleString drops them and keeps the bare text.
  EXPECT_EQ(TCellValue(rich).ToString(), rich);
  EXPECT_EQ(TCellValue(rich).ToSimpleString(), u"ab");
}

}  // namespace
}  // namespace vv
