/*
 * Checks the colour conversions against fixed expectations: the packed ARGB word of TUIColor and
 * its platform and system colours, the HSL form with its normalising factory, ordering and tint
 * arithmetic, the sRGB transfer functions and byte rounding of TScRGBColor, and Lab components and
 * distances of TLabColor. Each test builds colours through the public factories and compares
 * either exact ARGB words or doubles within a stated tolerance. Several tests chain conversions,
 * such as RGB to HSL and back, so a drift in any one step shows up as a changed byte.
 */
#include "Source/Core/Formats/ColorSpaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Source/Core/Formats/UIColor.h"

using vv::THSLColor;
using vv::TLabColor;
using vv::TScRGBColor;
using vv::TUIColor;

namespace {

TEST(UIColorTest, EmptyColourAndBitConversions) {
  // The empty colour and an explicitly created 0x00FFFFFF share the same ARGB word but differ in
  // IsEmpty, so emptiness is kept apart from the packed value.
  EXPECT_EQ(TUIColor::Empty().ToArgb(), 0x00FFFFFFu);
  EXPECT_EQ(TUIColor::Empty().A(), 0);
  EXPECT_TRUE(TUIColor::Empty().IsEmpty());
  EXPECT_FALSE(TUIColor::Create(0x00FFFFFF).IsEmpty());
  // BgrToRgb swaps the low and high bytes, 0x112233 becoming 0x332211, and leaves alpha at 0.
  EXPECT_EQ(TUIColor::BgrToRgb(0x00112233).ToArgb(), 0x00332211u);
  // A 64-bit argument keeps only its low 32 bits: 0x1234567890 becomes 0x34567890.
  EXPECT_EQ(TUIColor::Create(0x1234567890LL).ToArgb(), 0x34567890u);
}

TEST(UIColorTest, PlatformColours) {
  struct Case {
    std::uint32_t platform;
    std::uint32_t argb;
  };
  // A word with a zero top byte is read as BGR and made opaque, 0x00332211 giving 0xFF112233 and
  // 0x000000FF giving opaque red; words with top byte 0xFF map to fixed colours.
  for (const Case c : {Case{0x000000FF, 0xFFFF0000}, Case{0xFF000005, 0xFFFFFFFF}, Case{0xFF000040, 0xFFFFFFFF},
                       Case{0xFF000006, 0xFF646464}, Case{0xFF00001A, 0xFF0066CC}, Case{0x00332211, 0xFF112233}}) {
    EXPECT_EQ(TUIColor::FromPlatform(c.platform).ToArgb(), c.argb) << std::hex << c.platform;
  }
  // A top byte of 0x1F matches neither form and gives the empty colour.
  EXPECT_TRUE(TUIColor::FromPlatform(0x1FFFFFFF).IsEmpty());
}

TEST(UIColorTest, SystemColoursSharingAnEntry) {
  // These system colours share one table entry, so they compare equal as well as giving the same
  // ARGB.
  EXPECT_EQ(vv::TUISystemColors::ControlDarkDark(), vv::TUISystemColors::ButtonShadow());
  EXPECT_EQ(vv::TUISystemColors::ControlDarkDark().ToArgb(), 0xFFA0A0A0u);
  EXPECT_EQ(vv::TUISystemColors::ControlLight(), vv::TUISystemColors::ControlLightLight());
  EXPECT_EQ(vv::TUISystemColors::WindowFrame().ToArgb(), 0xFF646464u);
}

TEST(HSLColorTest, FromAndToRgb) {
  struct Case {
    std::uint32_t rgb;
    double hue, sat, lum;
  };
  // Worked case 0x336699: max 0.6 and min 0.2 give lum 0.4 and sat 0.4/0.8 = 0.5; blue is the
  // largest channel, so hue is 240 + 60 * (0.2 - 0.4) / 0.4 = 210. A grey has hue and sat 0.
  for (const Case c : {Case{0xFF808080, 0, 0, 128 / 255.0}, Case{0xFFFF0000, 0, 1, 0.5}, Case{0xFF00FF00, 120, 1, 0.5},
                       Case{0xFF0000FF, 240, 1, 0.5}, Case{0xFFFF00FF, 300, 1, 0.5}, Case{0xFF4F81BD, 212.7273, 0.454545, 0.525490},
                       Case{0xFF9BBB59, 79.5918, 0.418803, 0.541176}, Case{0xFF336699, 210, 0.5, 0.4}}) {
    const THSLColor h = THSLColor::Create(TUIColor::Create(c.rgb));
    EXPECT_NEAR(h.Hue(), c.hue, 0.05) << std::hex << c.rgb;
    EXPECT_NEAR(h.Sat(), c.sat, 1e-4) << std::hex << c.rgb;
    EXPECT_NEAR(h.Lum(), c.lum, 1e-4) << std::hex << c.rgb;
    // Rebuilding from the three components must give back the very same bytes, not just a near
    // colour.
    EXPECT_EQ(THSLColor::Create(h.Hue(), h.Sat(), h.Lum()).ToColor().ToArgb(), c.rgb) << std::hex << c.rgb;
  }
}

TEST(HSLColorTest, ArgumentsAreNormalised) {
  // Hue wraps modulo 360, so -30 gives 330, 360 gives 0 and 735 gives 15.
  EXPECT_DOUBLE_EQ(THSLColor::Create(-30, 1, 0.5).Hue(), 330);
  EXPECT_DOUBLE_EQ(THSLColor::Create(360, 1, 0.5).Hue(), 0);
  EXPECT_NEAR(THSLColor::Create(720 + 15, 1, 0.5).Hue(), 15, 1e-9);
  // Hues far out of range and not numbers at all end up inside 0-360 at once; a hue just
  // below 0 wraps to 360 in doubles, which is 0 again.
  for (double hue : {-1e300, 1e300, -std::numeric_limits<double>::infinity(), std::nan(""), -1e-20}) {
    const double h = THSLColor::Create(hue, 1, 0.5).Hue();
    EXPECT_TRUE(h >= 0 && h < 360) << hue;
  }
  // Sat and lum are clamped to 0-1; with lum 0 any hue and sat give opaque black.
  const THSLColor clamped = THSLColor::Create(0, 2, -1);
  EXPECT_EQ(clamped.Sat(), 1);
  EXPECT_EQ(clamped.Lum(), 0);
  EXPECT_EQ(clamped.ToColor().ToArgb(), 0xFF000000u);
}

TEST(HSLColorTest, OrderIsHueThenSaturationThenLuminance) {
  struct Case {
    THSLColor lower, higher;
  };
  // Hue decides first: the first lower colour has the higher sat and lum, yet hue 10 sorts before
  // 20.
  for (const Case& c : {Case{THSLColor::Create(10, 1, 0.2), THSLColor::Create(20, 0, 0.1)},
                        Case{THSLColor::Create(10, 0.4, 0.9), THSLColor::Create(10, 0.5, 0.1)},
                        Case{THSLColor::Create(10, 0.5, 0.3), THSLColor::Create(10, 0.5, 0.4)}}) {
    EXPECT_LT(c.lower.CompareTo(c.higher), 0) << c.higher.Sat() << " " << c.higher.Lum();
    EXPECT_GT(c.higher.CompareTo(c.lower), 0);
    EXPECT_FALSE(c.lower == c.higher);
  }
}

TEST(HSLColorTest, TintsOfLuminance) {
  struct Case {
    double lum, tint, result;
  };
  // A negative tint scales lum down, 0.5 * (1 - 0.25) = 0.375; a positive one moves it toward 1,
  // 0.5 * 0.6 + 0.4 = 0.7. Results stay in 0-1, and the lum 1.2 case gives 0.5 because lum is
  // taken as 1 before halving.
  for (const Case c : {Case{0.5, -0.25, 0.375}, Case{0.5, 0.4, 0.7}, Case{0.5, 1.5, 1}, Case{0.5, -1, 0},
                       Case{0.5, 0, 0.5}, Case{1.2, -0.5, 0.5}}) {
    EXPECT_DOUBLE_EQ(THSLColor::ApplyTint(c.lum, c.tint), c.result) << c.lum << " " << c.tint;
  }
  // GetTint inverts ApplyTint, giving a positive tint for a target above lum and a negative one
  // below it.
  EXPECT_NEAR(THSLColor::GetTint(0.5, 0.7), 0.4, 1e-12);
  EXPECT_NEAR(THSLColor::GetTint(0.5, 0.375), -0.25, 1e-12);
  EXPECT_EQ(THSLColor::GetTint(0.5, 0.5), 0);
  // A target beyond 0-1 with lum already at that bound gives no tint.
  EXPECT_EQ(THSLColor::GetTint(1, 1.5), 0);
  EXPECT_EQ(THSLColor::GetTint(0, -2), 0);
}

// Tinted colours whose channels lie a last bit off a tie between two bytes (1.5 for 000003
// lightened by 0.5): each build must give the bytes of plain double arithmetic, which fused
// multiply-adds would move to the other byte.
TEST(HSLColorTest, TintedChannelsNearATieKeepTheirBytes) {
  struct Case {
    std::uint32_t rgb;
    double tint;
    std::uint32_t tinted;
  };
  for (const Case c : {Case{0xFF000003, 0.5, 0xFF0101FF}, Case{0xFF00004B, 0.7, 0xFF7D7DFF},
                       Case{0xFF000087, 0.3, 0xFF0000F7}, Case{0xFF0000B4, 0.35, 0xFF2828FF},
                       Case{0xFF00034E, -0.5, 0xFF000127}}) {
    const THSLColor h = THSLColor::Create(TUIColor::Create(c.rgb));
    // The tint is applied to the HSL lum alone; hue and sat pass through unchanged.
    const TUIColor tinted = THSLColor::Create(h.Hue(), h.Sat(), THSLColor::ApplyTint(h.Lum(), c.tint)).ToColor();
    EXPECT_EQ(tinted.ToArgb(), c.tinted) << std::hex << c.rgb << " " << c.tint;
  }
}

TEST(HSLColorTest, DistanceSquared) {
  // Equal hue and value give zero distance.
  EXPECT_DOUBLE_EQ(THSLColor::DistanceSquared(10, 0.5, 10, 0.5), 0);
  // Opposite hues of equal value: sin 0, a + b apart.
  const double b = std::pow(0.5, 0.2);
  EXPECT_NEAR(THSLColor::DistanceSquared(0, 0.5, 180, 0.5), 32 * 4 * b * b, 1e-9);
  EXPECT_NEAR(THSLColor::DistanceSquared(0, 0.5, 90, 0.5), 100 * b * b + 32 * b * b, 1e-9);
}

TEST(ScRGBColorTest, TransferFunctionsAndRounding) {
  EXPECT_NEAR(TScRGBColor::SRGBtoRGB(TScRGBColor::RGBtoSRGB(0.5)), 0.5, 1e-12);
  // Below the knee of the sRGB curve both functions are linear with slope 12.92, one dividing by
  // it and the other multiplying.
  EXPECT_DOUBLE_EQ(TScRGBColor::RGBtoSRGB(0.04), 0.04 / 12.92);
  EXPECT_DOUBLE_EQ(TScRGBColor::SRGBtoRGB(0.003), 12.92 * 0.003);
  // To255 clamps to 0-255 before rounding.
  EXPECT_EQ(TScRGBColor::To255(1.2), 255);
  EXPECT_EQ(TScRGBColor::To255(-0.1), 0);
  // Halves round to even: 127.5 gives 128 and 126.5 gives 126.
  EXPECT_EQ(TScRGBColor::To255(127.5 / 255), 128);
  EXPECT_EQ(TScRGBColor::To255(126.5 / 255), 126);
  // Bytes round-trip exactly through the linear form for black, white and two mid colours.
  for (std::uint32_t rgb : {0xFF000000u, 0xFFFFFFFFu, 0xFF336699u, 0xFF808080u})
    EXPECT_EQ(TScRGBColor::Create(TUIColor::Create(rgb)).ToColor().ToArgb(), rgb);
}

TEST(LabColorTest, KnownValues) {
  const TLabColor white = TLabColor::Create(TUIColor::FromArgb(255, 255, 255));
  // The tolerances on a and b are wider than on L.
  EXPECT_NEAR(white.LabL, 100, 1e-3);
  EXPECT_NEAR(white.LabA, 0, 0.02);
  EXPECT_NEAR(white.LabB, 0, 0.3);
  const TLabColor black = TLabColor::Create(TUIColor::FromArgb(0, 0, 0));
  EXPECT_NEAR(black.LabL, 0, 1e-9);
  const TLabColor red = TLabColor::Create(TUIColor::FromArgb(255, 0, 0));
  EXPECT_NEAR(red.LabL, 53.24, 0.05);
  EXPECT_NEAR(red.LabA, 80.09, 0.2);
  EXPECT_NEAR(red.LabB, 67.20, 0.3);
  // The Lab colour keeps the source byte channels next to its Lab components.
  EXPECT_EQ(red.Red, 255);
  EXPECT_DOUBLE_EQ(TLabColor::DistanceSquared(red, red), 0);
  // White and black differ only in L, by 100, so the squared distance is about 10000.
  EXPECT_NEAR(TLabColor::DistanceSquared(white, black), 100 * 100, 1);
}

TEST(LabColorTest, DistanceCountsEachAxis) {
  struct Case {
    double l, a, b, distance;
  };
  for (const Case c : {Case{3, 0, 0, 9}, Case{0, -4, 0, 16}, Case{0, 0, 5, 25}, Case{1, 2, -2, 9}}) {
    // Default-constructed colours sit at Lab 0,0,0, so the distance is just the squared target.
    TLabColor from, to;
    to.LabL = c.l;
    to.LabA = c.a;
    to.LabB = c.b;
    // No square root is taken: (1, 2, -2) gives 1 + 4 + 4 = 9.
    EXPECT_DOUBLE_EQ(TLabColor::DistanceSquared(from, to), c.distance) << c.l << " " << c.a << " " << c.b;
  }
}

}  // namespace
