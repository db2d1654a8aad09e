/*
 * Checks TDrawingColor and TColorTransform: how each transform kind changes an ARGB colour, how
 * system, preset, RGB and theme colours resolve, which codes the factories reject, the theme
 * placeholder replacement, ordering, equality and hashing, and the mapping of system colours to
 * BIFF8 codes and names. Resolving a theme colour needs a workbook; the test workbook supplies a
 * theme whose entry 4 is 0xFF4F81BD. Transforms attached to a colour are applied after its base
 * colour is resolved.
 */
#include "Source/Core/Formats/DrawingColor.h"

#include <gtest/gtest.h>

#include "Source/Core/Formats/FormatsTestHelpers.h"
#include "Source/TestWorkbook.h"

using vv::TColorTransform;
using vv::TColorTransformType;
using vv::TDrawingColor;
using vv::TUIColor;
using K = vv::TColorTransformType;

namespace {

// Applies a single transform of the given kind and value to an ARGB word.
std::uint32_t Resolve(std::uint32_t argb, K kind, double value) {
  return TColorTransform::Create(kind, value).Transform(TUIColor::Create(argb)).ToArgb();
}

TEST(DrawingColorTest, TransformsTable) {
  struct Case {
    std::uint32_t in;
    K kind;
    double value;
    std::uint32_t out;
  };
  // Shade and the channel mods work in linear light: byte 0x80 is about 0.216 linear, halved
  // 0.108, encoded back about 92, 0x5C. Gamma encodes the byte as if it were linear (0x80 to 0xBC)
  // and InvGamma decodes it (0x80 to 0x37). Alpha values are fractions of 255, 0.6 giving 0x99;
  // offsets and mods that leave 0-1 are clamped, as AlphaOff 0.75 on 0x80 giving 0xFF. HSL kinds
  // set, add to or scale hue, sat and lum: Lum 0.25 on red gives 0x800000.
  const Case cases[] = {
      {0xFF808080, K::LumMod, 0.5, 0xFF404040},
      {0xFF808080, K::Shade, 0.5, 0xFF5C5C5C},
      {0x80808080, K::Shade, 0.5, 0x805C5C5C},  // linear kinds keep the alpha
      {0xFF808080, K::Tint, 0.5, 0xFFCDCDCD},
      {0xFF000000, K::Tint, 0, 0xFFFFFFFF},
      {0xFFFFFFFF, K::Inv, 0, 0xFF000000},
      {0xFFFF0000, K::Comp, 0, 0xFF00FFFF},
      {0xFFFF0000, K::Gray, 0, 0xFF808080},
      {0xFF336699, K::Alpha, 0.5, 0x80336699},
      {0xFF336699, K::Alpha, 0.6, 0x99336699},
      {0x80336699, K::AlphaOff, 0.75, 0xFF336699},
      {0x80336699, K::AlphaOff, -1, 0x00336699},
      {0x80336699, K::AlphaMod, 3, 0xFF336699},
      {0xFFFF0000, K::Hue, 120, 0xFF00FF00},
      {0xFFFF0000, K::HueOff, 240, 0xFF0000FF},
      {0xFF0000FF, K::HueOff, 200, 0xFFFF0000},  // 440 is clamped to 360, which wraps to 0
      {0xFF00FF00, K::HueMod, 2, 0xFF0000FF},
      {0xFF0000FF, K::HueMod, 2, 0xFF00FF00},  // 480 wraps to 120: only hueOff is clamped
      {0xFFFF0000, K::Sat, 0, 0xFF808080},
      {0xFFBF4040, K::SatOff, 0.5, 0xFFFF0000},
      {0xFFFF0000, K::SatMod, 0.5, 0xFFBF4040},
      {0xFFFF0000, K::Lum, 0.25, 0xFF800000},
      {0xFFFF0000, K::LumOff, 0.25, 0xFFFF8080},
      {0xFF000000, K::Red, 1, 0xFFFF0000},
      {0xFF000000, K::GreenOff, 1, 0xFF00FF00},
      {0xFF808080, K::BlueMod, 0, 0xFF808000},
      {0xFF808080, K::RedMod, 0.5, 0xFF5C8080},
      {0xFF808080, K::Gamma, 0, 0xFFBCBCBC},
      {0xFF336699, K::Gamma, 0, 0xFF7CAACB},
      {0xFF808080, K::InvGamma, 0, 0xFF373737},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Resolve(c.in, c.kind, c.value), c.out) << "kind " << int(c.kind) << " on " << std::hex << c.in;
}

TEST(DrawingColorTest, ResolvingKinds) {
  vvtest::TTestWorkbook wb;
  // System and preset colours resolve without a workbook.
  EXPECT_EQ(TDrawingColor::FromSystem(28).ToColor(nullptr).ToArgb(), 0xFFFFFFFFu);
  EXPECT_EQ(TDrawingColor::FromSystem(30).ToColor(nullptr).ToArgb(), 0xFF000000u);
  EXPECT_EQ(TDrawingColor::FromPreset(71).ToColor(nullptr).ToArgb(), 0xFFD3D3D3u);
  EXPECT_EQ(TDrawingColor::FromPreset(140).ToColor(nullptr).ToArgb(), 0xFF9ACD32u);
  // An RGB colour given with zero alpha is stored opaque.
  EXPECT_EQ(TDrawingColor::FromColor(TUIColor::Create(0x00123456)).ToColor(nullptr).ToArgb(), 0xFF123456u);
  EXPECT_EQ(TDrawingColor::Transparent().ToColor(nullptr).ToArgb(), 0x00000000u);
  // Without a workbook a theme colour has nothing to resolve against and comes out empty.
  EXPECT_TRUE(TDrawingColor::FromTheme(4).ToColor(nullptr).IsEmpty());
  EXPECT_EQ(TDrawingColor::FromTheme(4).ToColor(&wb).ToArgb(), 0xFF4F81BDu);
  const auto darker = TDrawingColor::FromTheme(4).AddTransform({TColorTransform::Create(K::LumMod, 0.5)});
  // LumMod 0.5 halves the HSL lum of 0x4F81BD, giving 0x254061.
  EXPECT_EQ(darker.ToColor(&wb).ToArgb(), 0xFF254061u);
  // A theme entry that is itself a theme colour cannot be resolved.
  wb.Theme->Elements()->ColorScheme()->Colors()[4] = TDrawingColor::FromTheme(5);
  vvtest::CoreMessageOf([&] { TDrawingColor::FromTheme(4).ToColor(&wb); }, 0);
}

TEST(DrawingColorTest, KindChecks) {
  // Preset 0 and 141 and system 0 and 31 are rejected, while preset 140 and system 30 resolve
  // above.
  EXPECT_EQ(vvtest::CoreMessageOf([] { TDrawingColor::FromPreset(0); }, 163),
            "The value is invalid for TExcelColor.Preset. It must be a member of the enumeration, and not be \"None\".");
  vvtest::CoreMessageOf([] { TDrawingColor::FromPreset(141); }, 163);
  vvtest::CoreMessageOf([] { TDrawingColor::FromSystem(0); }, 163);
  vvtest::CoreMessageOf([] { TDrawingColor::FromSystem(31); }, 163);
  // Theme -1 is accepted; it is the placeholder that ReplacePhClr replaces.
  EXPECT_EQ(TDrawingColor::FromTheme(-1).Theme(), -1);
  // Reading Theme from an RGB colour raises rather than returning a default.
  EXPECT_EQ(vvtest::CoreMessageOf([] { TDrawingColor::FromRgb(1, 2, 3).Theme(); }, 161),
            "Cannot read property \"TDrawingColor.Theme\". The class contains a color of type \"RGB\" and the property "
            "\"TDrawingColor.Theme\" is only valid when ColorType is of kind \"Theme\".");
  EXPECT_EQ(TDrawingColor::FromRgb(1, 2, 3).RGB().ToArgb(), 0xFF010203u);
  // A colour without alpha is stored opaque, so it equals the same opaque colour.
  const TDrawingColor clear = TDrawingColor::FromColor(TUIColor::Create(0x00123456));
  EXPECT_EQ(clear.RGB().ToArgb(), 0xFF123456u);
  EXPECT_EQ(clear, TDrawingColor::FromRgb(0x12, 0x34, 0x56));
}

TEST(DrawingColorTest, ReplacingThePlaceholder) {
  const auto ph = TDrawingColor::FromTheme(-1).AddTransform({TColorTransform::Create(K::LumMod, 0.75)});
  const auto replaced = ph.ReplacePhClr(TDrawingColor::FromTheme(4));
  EXPECT_EQ(replaced, TDrawingColor::FromTheme(4).AddTransform({TColorTransform::Create(K::LumMod, 0.75)}));
  const auto base = TDrawingColor::FromRgb(1, 2, 3).AddTransform({TColorTransform::Create(K::Alpha, 0.5)});
  // The base keeps its own transforms first, then gains the placeholder's: Alpha stays at index 0
  // and LumMod follows.
  EXPECT_EQ(ph.ReplacePhClr(base).Transforms().size(), 2u);
  EXPECT_EQ(ph.ReplacePhClr(base).Transforms()[0].Kind, K::Alpha);
  // A placeholder without transforms is replaced by the base as it is.
  EXPECT_EQ(TDrawingColor::FromTheme(-1).ReplacePhClr(base), base);
  // A colour that is not the placeholder is left unchanged.
  EXPECT_EQ(TDrawingColor::FromTheme(2).ReplacePhClr(base), TDrawingColor::FromTheme(2));
}

TEST(DrawingColorTest, OrderEqualityAndHash) {
  const auto plain = TDrawingColor::FromRgb(10, 20, 30);
  const auto one = plain.AddTransform({TColorTransform::Create(K::Tint, 0.5)});
  const auto two = plain.AddTransform({TColorTransform::Create(K::Tint, 0.5), TColorTransform::Create(K::Shade, 0.5)});
  EXPECT_FALSE(plain == one);
  // The hash leaves out the transforms, so these unequal colours share one.
  EXPECT_EQ(plain.GetHashCode(), one.GetHashCode());
  EXPECT_LT(plain.CompareTo(one), 0);
  // A shorter transform list sorts first.
  EXPECT_LT(one.CompareTo(two), 0);
  // Lists of one length compare element by element: kind first, then value.
  const auto lighter = plain.AddTransform({TColorTransform::Create(K::Tint, 0.75)});
  const auto shaded = plain.AddTransform({TColorTransform::Create(K::Shade, 0.5)});
  EXPECT_FALSE(one == lighter);
  EXPECT_LT(one.CompareTo(lighter), 0);
  EXPECT_GT(lighter.CompareTo(one), 0);
  EXPECT_FALSE(one == shaded);
  EXPECT_LT(one.CompareTo(shaded), 0);
  EXPECT_EQ(one, plain.AddTransform({TColorTransform::Create(K::Tint, 0.5)}));
  EXPECT_LT(TDrawingColor::FromRgb(10, 20, 30).CompareTo(TDrawingColor::FromRgb(10, 20, 31)), 0);
  // The colour kind is compared before the colour value.
  EXPECT_LT(TDrawingColor::FromPreset(1).CompareTo(TDrawingColor::FromRgb(0, 0, 0)), 0);  // kind 1 before kind 2
  // An empty transform list leaves the colour equal to the plain one.
  EXPECT_EQ(TDrawingColor::FromRgb(0, 0, 0).AddTransform({}), TDrawingColor::FromRgb(0, 0, 0));
}

TEST(DrawingColorTest, SystemColourCodesAndNames) {
  struct Case {
    std::int32_t code;
    const char* name;
  };
  for (const Case c : {Case{0x40, "windowText"}, Case{0x41, "window"}, Case{0x42, "windowFrame"},
                       Case{0x43, "buttonFace"}, Case{0x49, "scrollbar"}, Case{0x4E, "window"},
                       Case{0x50, "infoBackground"}}) {
    // Code 0x4E maps to the same "window" colour as 0x41.
    const TDrawingColor color = TDrawingColor::SysColorFromBiff8(c.code);
    EXPECT_EQ(platform::N(TDrawingColor::GetSystemColorName(color.System())), c.name) << c.code;
  }
  // Codes outside the table give the transparent colour rather than failing.
  for (std::int32_t code : {0x3F, 0x4A, 0x4F, 0x51}) EXPECT_EQ(TDrawingColor::SysColorFromBiff8(code), TDrawingColor::Transparent());
  // The listed codes round-trip; 0x4E is left out because its colour maps back to 0x41.
  for (std::int32_t code : {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x49, 0x50})
    EXPECT_EQ(TDrawingColor::SysColorToBiff8(TDrawingColor::SysColorFromBiff8(code).System()), code);
  // A system colour without a BIFF8 code gives -1.
  EXPECT_EQ(TDrawingColor::SysColorToBiff8(14), -1);
  // A system colour without a name gives an empty string.
  EXPECT_EQ(TDrawingColor::GetSystemColorName(12), u"");
  EXPECT_EQ(platform::N(TDrawingColor::GetPresetColorName(71)), "ltGray");
  EXPECT_TRUE(TDrawingColor::GetSystemColor(0).IsEmpty());
  EXPECT_TRUE(TDrawingColor::GetPresetColor(141).IsEmpty());
}

}  // namespace
