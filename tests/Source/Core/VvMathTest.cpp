/*
 * Checks the numeric helpers: rounding half to even, both to whole numbers and to decimal digits,
 * modulus and the floor family, Exp at its overflow edges, general number formatting, and
 * comparison of values within a tolerance.
 */
#include "Source/Core/VvMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Source/Core/Convert.h"
#include "Source/Core/VereVadFormatSettings.h"
#include "platform/Text.h"

namespace vv {
namespace {

TEST(VvMathTest, RoundHalfToEven) {
  struct Case {
    double value;
    double expected;
  } cases[] = {{0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4},
               {2.4, 2},  {2.6, 3},   {-0.4, 0},  {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0}};
  // Values from 2^52 on have no fraction, so 1e300 and the odd 4503599627370497 (2^52 + 1) come
  // back unchanged.
  for (const auto& c : cases) EXPECT_EQ(VvMath::Round(c.value), c.expected) << c.value;
}

TEST(VvMathTest, RoundToDigits) {
  EXPECT_EQ(VvMath::Round(2.675, 2), 2.67);  // 2.675 is stored just below the tie
  EXPECT_EQ(VvMath::Round(0.125, 2), 0.12);  // an exact tie goes to even
  EXPECT_EQ(VvMath::Round(0.375, 2), 0.38);
  // Negative digit counts round to the left of the point; -1250 at -2 is a tie and goes to the
  // even hundred, -1200.
  EXPECT_EQ(VvMath::Round(1234.5678, -2), 1200);
  EXPECT_EQ(VvMath::Round(-1250, -2), -1200);
  EXPECT_EQ(VvMath::Round(1.23456789012, 8), 1.23456789);
  EXPECT_NO_THROW(VvMath::Round(1, 20));
  // Digit counts from -20 to 20 are accepted; anything further throws ERangeError.
  EXPECT_THROW(VvMath::Round(1, 21), ERangeError);
  EXPECT_THROW(VvMath::Round(1, -21), ERangeError);
}

TEST(VvMathTest, ModulusFloorExp) {
  // The remainder takes the sign of the dividend, so -7.5 gives -1.5, and a negative divisor
  // changes nothing.
  EXPECT_EQ(VvMath::Modulus(7.5, 2), 1.5);
  EXPECT_EQ(VvMath::Modulus(-7.5, 2), -1.5);
  EXPECT_EQ(VvMath::Modulus(7.5, -2), 1.5);
  EXPECT_EQ(VvMath::Floor(-1.5), -2);
  EXPECT_EQ(VvMath::Ceiling(-1.5), -1);
  EXPECT_EQ(VvMath::Truncate(-1.5), -1);
  // Exp overflows to infinity and underflows to 0 instead of throwing.
  EXPECT_TRUE(std::isinf(VvMath::Exp(710)));
  EXPECT_EQ(VvMath::Exp(-746), 0);
  EXPECT_DOUBLE_EQ(VvMath::Exp(1), std::exp(1.0));
  EXPECT_TRUE(IsInfinity(-HUGE_VAL));
  EXPECT_FALSE(IsInfinity(std::nan("")));
}

TEST(VvMathTest, FloatToStrGeneralSignsTheExponent) {
  const auto& inv = TVereVadFormatSettings::Invariant().Settings();
  EXPECT_EQ(platform::N(VvMath::FloatToStrGeneral(15, 0, inv, 1.5e10)), "15000000000");
  // With 5 significant digits, 1.5e10 cannot print in full and switches to exponent form with an
  // explicit sign.
  EXPECT_EQ(platform::N(VvMath::FloatToStrGeneral(5, 0, inv, 1.5e10)), "1.5E+10");
  EXPECT_EQ(platform::N(VvMath::FloatToStrGeneral(5, 2, inv, 1.5e-10)), "1.5E-10");
  EXPECT_EQ(platform::N(VvMath::FloatToStrGeneral(15, 0, inv, 0.25)), "0.25");
}

TEST(VvMathTest, CompareToValues) {
  // Doubles closer than a small tolerance count as equal: a relative gap of 1e-13 ties (1.0
  // against 1.0 + 1e-13, 1e20 against 1e20 + 1e7) while 1e-6 does not, and near zero 1e-12 ties
  // while 1e-11 does not. Integer overloads give -1, 0 or 1.
  EXPECT_EQ(CompareToValues(1.0, 1.0 + 1e-13), 0);
  EXPECT_EQ(CompareToValues(1.0, 1.000001), -1);
  EXPECT_EQ(CompareToValues(1.000001, 1.0), 1);
  EXPECT_EQ(CompareToValues(0.0, 1e-12), 0);
  EXPECT_EQ(CompareToValues(0.0, 1e-11), -1);
  EXPECT_EQ(CompareToValues(1e20, 1e20 + 1e7), 0);
  EXPECT_EQ(CompareToValues(std::int32_t{3}, std::int32_t{5}), -1);
  EXPECT_EQ(CompareToValues(std::uint8_t{5}, std::uint8_t{3}), 1);
  EXPECT_EQ(CompareToValues(std::uint16_t{7}, std::uint16_t{7}), 0);
}

}  // namespace
}  // namespace vv
