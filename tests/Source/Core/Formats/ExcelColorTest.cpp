/*
 * Checks TExcelColor across its indexed, automatic, RGB and theme kinds. It covers reading and
 * writing BIFF8 colour codes and extended colour structures, range and kind checks with their core
 * error messages, tint clamping, equality and hashing, and resolving to an ARGB through a test
 * workbook's palette and theme. It also covers the palette-code lookup with and without a
 * TColorIndexCache, and copying between workbooks. The tests read and edit a
 * vvtest::TTestWorkbook's palette directly, where Palette[n] holds Index n + 1, which is code n +
 * 8.
 */
#include "Source/Core/Formats/ExcelColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/Formats/FormatsTestHelpers.h"
#include "Source/TestWorkbook.h"

using vv::TAutomaticColor;
using vv::TColorIndexCache;
using vv::TColorType;
using vv::TExcelColor;
using vv::TUIColor;

namespace {

TEST(ExcelColorTest, Biff8CodesRoundTrip) {
  vvtest::TTestWorkbook wb;
  // Codes 0 to 63 all read as indexed colours. Codes below 8 map to code + 1 and the rest to code
  // - 7, so code 3 gives Index 4 and code 10 gives Index 3, and each writes back to its own code.
  for (std::int32_t code = 0; code <= 63; ++code) {
    const TExcelColor c = TExcelColor::FromBiff8ColorIndex(code);
    ASSERT_EQ(c.ColorType(), TColorType::Indexed) << code;
    EXPECT_EQ(c.Index(), code < 8 ? code + 1 : code - 7) << code;
    EXPECT_EQ(c.GetBiff8ColorIndex(&wb, vv::AutoFont), code) << code;
  }
  // Codes that read as automatic colours come back unchanged even with no workbook, whatever
  // default kind the caller passes.
  for (std::int32_t code : {0x40, 0x41, 0x4D, 0x4E, 0x4F, 0x51, 0x7F, 0x7FFF}) {
    const TExcelColor c = TExcelColor::FromBiff8ColorIndex(code);
    EXPECT_TRUE(c.IsAutomatic()) << code;
    EXPECT_EQ(c.GetBiff8ColorIndex(nullptr, vv::AutoForeground), code) << code;
  }
}

TEST(ExcelColorTest, Biff8CodesThatDoNotRoundTrip) {
  // 0x8010 gives Index 9, the same as code 0x10 (16 - 7), so it cannot be written back as 0x8010.
  EXPECT_EQ(TExcelColor::FromBiff8ColorIndex(0x8010).Index(), 9);
  const TExcelColor three = TExcelColor::FromBiff8ColorIndex(3);
  // A code below 8 is kept with a negative stored index, while Index reports the positive one.
  EXPECT_EQ(three.StoredIndex(), -4);
  EXPECT_EQ(three.Index(), 4);
  // An unknown code is automatic of kind 0 and writes back as the caller's default kind.
  const TExcelColor unknown = TExcelColor::FromBiff8ColorIndex(0x50);
  EXPECT_EQ(unknown.AutomaticFillType(), vv::AutoNone);
  EXPECT_EQ(unknown.GetBiff8ColorIndex(nullptr, vv::AutoFont), 0x7FFF);
  EXPECT_EQ(unknown.GetBiff8ColorIndex(nullptr, vv::AutoBackground), 0x41);
  // 0x7FFF, by contrast, reads as AutoFont, which is why it round-trips above.
  EXPECT_EQ(TExcelColor::FromBiff8ColorIndex(0x7FFF).AutomaticFillType(), vv::AutoFont);
}

TEST(ExcelColorTest, OutOfRangeIndexesBecomeAutomatic) {
  struct Case {
    std::int32_t index;
    TAutomaticColor kind;
  };
  // Only 1 to 56 stay indexed. 57 and 58 become the foreground and background automatic kinds, and
  // anything else, including 0 and negatives, becomes AutoNone.
  for (const Case c : {Case{57, vv::AutoForeground}, Case{58, vv::AutoBackground}, Case{0, vv::AutoNone},
                       Case{100, vv::AutoNone}, Case{-7, vv::AutoNone}}) {
    const TExcelColor color = TExcelColor::FromIndex(c.index);
    EXPECT_TRUE(color.IsAutomatic()) << c.index;
    EXPECT_EQ(color.AutomaticFillType(), c.kind) << c.index;
  }
  EXPECT_EQ(TExcelColor::FromIndex(56).Index(), 56);
}

TEST(ExcelColorTest, KindChecksAndTint) {
  // Reading Index from a non-indexed colour throws core error 161, whose message names the
  // property and the colour's actual kind.
  EXPECT_EQ(vvtest::CoreMessageOf([] { TExcelColor::FromArgb(0xFF112233).Index(); }, 161),
            "Cannot read property \"TExcelColor.Index\". The class contains a color of type \"RGB\" and the property "
            "\"TExcelColor.Index\" is only valid when ColorType is of kind \"Indexed\".");
  EXPECT_NE(vvtest::CoreMessageOf([] { TExcelColor::FromIndex(3).AutomaticFillType(); }, 161)
                .find("\"TExcelColor.Automatic\""),
            std::string::npos);
  // Theme numbers are checked at both ends: -1 and 12 are each refused with error 163.
  EXPECT_EQ(vvtest::CoreMessageOf([] { TExcelColor::FromTheme(-1); }, 163),
            "The value is invalid for TExcelColor.Theme. It must be a member of the enumeration, and not be \"None\".");
  vvtest::CoreMessageOf([] { TExcelColor::FromTheme(12); }, 163);
  // Out-of-range tints are clamped to -1 to 1 rather than refused.
  EXPECT_EQ(TExcelColor::FromTheme(3, 1.5).Tint(), 1);
  EXPECT_EQ(TExcelColor::FromTheme(3, -2).Tint(), -1);
  // A NaN tint is stored as 0, so ToColor returns the base colour unaltered.
  const TExcelColor nanTint = TExcelColor::FromArgb(0xFF336699, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(nanTint.Tint(), 0);
  vvtest::TTestWorkbook wb;
  EXPECT_EQ(nanTint.ToColor(&wb).ToArgb(), 0xFF336699u);
  // FromArgb keeps a given alpha byte, while the three-component form fills alpha with FF.
  EXPECT_EQ(TExcelColor::FromArgb(0x12345678).RGB(), 0x12345678u);
  EXPECT_EQ(TExcelColor::FromArgb(1, 2, 3).RGB(), 0xFF010203u);
}

TEST(ExcelColorTest, EqualityAndHash) {
  // Tints are compared with a tolerance: a difference of 1e-9 counts as equal and hashes alike,
  // one of 1e-4 does not.
  const TExcelColor a = TExcelColor::FromTheme(4, 0.3), b = TExcelColor::FromTheme(4, 0.300000001);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(TExcelColor::FromTheme(4, 0.3) == TExcelColor::FromTheme(4, 0.3001));
  // Code 2 also gives Index 3 (2 + 1), yet the colours differ, because equality looks at the
  // stored index, not at Index.
  EXPECT_FALSE(TExcelColor::FromIndex(3) == TExcelColor::FromBiff8ColorIndex(3 + 7 - 8));  // stored 3 vs -5
  // Automatic colours sort before RGB ones.
  EXPECT_LT(TExcelColor::Automatic().CompareTo(TExcelColor::FromArgb(0)), 0);
  // Plain equality tells automatic kinds apart. The AutomaticIsSame pair treats AutoNone and
  // AutoForeground as one for both equality and hashing, while still telling automatic from
  // indexed in either argument order.
  const TExcelColor autoNone = TExcelColor::FromAutomatic(vv::AutoNone), autoFg = TExcelColor::FromAutomatic(vv::AutoForeground);
  EXPECT_FALSE(autoNone == autoFg);
  EXPECT_TRUE(TExcelColor::EqualsAutomaticIsSame(autoNone, autoFg));
  EXPECT_EQ(TExcelColor::GetHashCodeAutomaticIsSame(autoNone), TExcelColor::GetHashCodeAutomaticIsSame(autoFg));
  EXPECT_FALSE(TExcelColor::EqualsAutomaticIsSame(autoNone, TExcelColor::FromIndex(1)));
  EXPECT_FALSE(TExcelColor::EqualsAutomaticIsSame(TExcelColor::FromIndex(1), autoNone));
  // A default-constructed colour equals Automatic().
  EXPECT_EQ(TExcelColor(), TExcelColor::Automatic());
}

TEST(ExcelColorTest, ToColor) {
  vvtest::TTestWorkbook wb;
  struct Case {
    TExcelColor color;
    const vvtest::TTestWorkbook* workbook;
    std::uint32_t argb;
  };
  // Indexed and theme colours are resolved through the workbook, while the automatic and RGB cases
  // pass none. An RGB alpha of 00 comes out as FF, and a -0.5 tint on FF0000 gives 800000.
  const Case cases[] = {
      {TExcelColor::FromIndex(1), &wb, 0xFF000000},
      {TExcelColor::FromIndex(10), &wb, 0xFF008000},
      {TExcelColor::FromAutomatic(vv::AutoBackground), nullptr, 0xFF646464},
      {TExcelColor::FromAutomatic(vv::AutoFont), nullptr, 0xFF000000},
      {TExcelColor::FromAutomatic(vv::AutoTooltipText), nullptr, 0xFF000000},
      {TExcelColor::FromAutomatic(vv::AutoChartNeutral), nullptr, 0xFF000000},
      {TExcelColor::FromArgb(0x00FF0000), nullptr, 0xFFFF0000},
      {TExcelColor::FromTheme(4), &wb, 0xFF4F81BD},
      {TExcelColor::FromTheme(0), &wb, 0xFFFFFFFF},
      {TExcelColor::FromTheme(1, 0.5), &wb, 0xFF808080},
      // Accent 1 lighter 40% and darker 25%, as the theme colour picker shows them.
      {TExcelColor::FromTheme(4, 0.4), &wb, 0xFF95B3D7},
      {TExcelColor::FromTheme(4, -0.25), &wb, 0xFF376092},
      {TExcelColor::FromArgb(0xFFFF0000, -0.5), nullptr, 0xFF800000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.color.ToColor(c.workbook).ToArgb(), c.argb) << std::hex << c.argb;
  // Without a workbook, theme and indexed colours resolve to an empty colour, while an automatic
  // colour takes the default the caller passes.
  EXPECT_TRUE(TExcelColor::FromTheme(4).ToColor(nullptr).IsEmpty());
  EXPECT_TRUE(TExcelColor::FromIndex(4).ToColor(nullptr).IsEmpty());
  EXPECT_EQ(TExcelColor::Automatic().ToColor(nullptr, TUIColor::Create(0xFF00FF00)).ToArgb(), 0xFF00FF00u);
}

TEST(ExcelColorTest, CodesOfRgbAndThemeColoursGoThroughThePalette) {
  vvtest::TTestWorkbook wb;
  // An RGB or theme colour is written as the code of the nearest palette entry: 00FF00 sits at
  // Palette[3], code 11, and alpha plays no part.
  EXPECT_EQ(TExcelColor::FromArgb(0xFF00FF00).GetBiff8ColorIndex(&wb, vv::AutoFont), 11);
  EXPECT_EQ(TExcelColor::FromArgb(0x0000FF00).GetBiff8ColorIndex(&wb, vv::AutoFont), 11);  // alpha ignored
  EXPECT_EQ(TExcelColor::FromArgb(0xFFFF0000, -0.5).GetBiff8ColorIndex(&wb, vv::AutoFont), 16);  // 800000
  EXPECT_EQ(TExcelColor::FromTheme(10).GetBiff8ColorIndex(&wb, vv::AutoFont), 12);  // 0000FF
  // Accent 1 (4F81BD, nearest 666699 at code 54) lightened by 0.4 is 95B3D7, nearest 99CCFF.
  EXPECT_EQ(TExcelColor::FromTheme(4, 0.4).GetBiff8ColorIndex(&wb, vv::AutoFont), 44);
  // Without a workbook there is no palette to search, and the call returns 0x00FFFFFF.
  EXPECT_EQ(TExcelColor::FromArgb(0xFF00FF00).GetBiff8ColorIndex(nullptr, vv::AutoFont), 0x00FFFFFF);
  EXPECT_EQ(TExcelColor::FromTheme(10).GetBiff8ColorIndex(nullptr, vv::AutoFont), 0x00FFFFFF);
}

TEST(ExcelColorTest, CacheFollowsPaletteAndThemeChanges) {
  vvtest::TTestWorkbook wb;
  TColorIndexCache cache;
  const TExcelColor green = TExcelColor::FromArgb(0xFF00FF00);
  // The second lookup goes through the filled cache and must agree with the first.
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, cache), 11);
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, cache), 11);
  // The palette entry changes under an unchanged version: the stored ARGB no longer matches.
  wb.Palette[3] = TUIColor::Create(0xFF000001);
  wb.Palette[40] = TUIColor::Create(0xFF00FF00);
  // Green has left Palette[3] and is now found at Palette[40], code 48, so a cached answer is
  // checked against the palette and not reused on the version alone.
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, cache), 48);
  const TExcelColor theme = TExcelColor::FromTheme(10);
  EXPECT_EQ(theme.GetBiff8ColorIndex(&wb, vv::AutoFont, cache), 12);
  // Changing theme entry 10 to FFFF00 moves its code from 12 to 13, so theme edits also change the
  // cached code.
  wb.Theme->Elements()->ColorScheme()->SetItem(10, vv::TDrawingColor::FromRgb(0xFF, 0xFF, 0));
  EXPECT_EQ(theme.GetBiff8ColorIndex(&wb, vv::AutoFont, cache), 13);
  // A null workbook takes precedence over a filled cache.
  EXPECT_EQ(theme.GetBiff8ColorIndex(nullptr, vv::AutoFont, cache), 0x00FFFFFF);
  // A cache filled by one colour does not answer for another.
  TColorIndexCache shared;
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, shared), 48);
  // Red, code 10, refills the shared cache; green must then be looked up again and still gives 48.
  EXPECT_EQ(TExcelColor::FromArgb(0xFFFF0000).GetBiff8ColorIndex(&wb, vv::AutoFont, shared), 10);
  // A new palette version with the colour at an earlier position gives that position, as a
  // lookup without the cache does, though the cached entry still holds the colour.
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, shared), 48);
  wb.Palette[1] = TUIColor::Create(0xFF00FF00);
  ++wb.PaletteVersion;
  // After Palette[1] becomes green and the version is bumped, the earlier position, code 9,
  // replaces the cached 48.
  EXPECT_EQ(green.GetBiff8ColorIndex(&wb, vv::AutoFont, shared), 9);
  // Palette and automatic colours keep their codes without a workbook.
  EXPECT_EQ(TExcelColor::FromIndex(3).GetBiff8ColorIndex(nullptr, vv::AutoFont, cache), 10);
  EXPECT_EQ(TExcelColor::Automatic().GetBiff8ColorIndex(nullptr, vv::AutoFont, cache), 0x7FFF);
}

TEST(ExcelColorTest, CopyBetweenWorkbooks) {
  vvtest::TTestWorkbook source, destination;
  // An indexed colour stays indexed when the destination palette holds the same colour at that
  // index.
  EXPECT_EQ(TExcelColor::FromIndex(10).Copy(&source, &destination), TExcelColor::FromIndex(10));
  destination.Palette[9] = TUIColor::Create(0xFF123456);
  // Once destination Palette[9], which is Index 10, differs, the copy becomes an RGB colour
  // holding the source palette's 008000.
  EXPECT_EQ(TExcelColor::FromIndex(10, 0.5).Copy(&source, &destination), TExcelColor::FromArgb(0xFF008000));
  // Theme colours copy unchanged.
  EXPECT_EQ(TExcelColor::FromTheme(3).Copy(&source, &destination), TExcelColor::FromTheme(3));
}

TEST(ExcelColorTest, ExtendedColourStructures) {
  // The structure holds a little-endian kind in bytes 0-1, a signed 16-bit tint in bytes 2-3
  // scaled by 32767, and the value in bytes 4-7. Kind 2 is RGB, and its zero fourth value byte
  // still yields alpha FF.
  const vv::TBytes rgb = {2, 0, 0xFF, 0x3F, 0x11, 0x22, 0x33, 0};  // tint 16383/32767
  const TExcelColor c = TExcelColor::FromBiff8(rgb);
  EXPECT_EQ(c.RGB(), 0xFF112233u);
  EXPECT_NEAR(c.Tint(), 0.49998, 1e-5);
  // Kind 3 is a theme colour: tint bytes 0x8000 read as -32768 and clamp to -1.
  EXPECT_EQ(TExcelColor::FromBiff8({3, 0, 0, 0x80, 5, 0, 0, 0}), TExcelColor::FromTheme(5, -1));
  // Kind 1 reads its value as a BIFF8 code, so 10 gives Index 3.
  EXPECT_EQ(TExcelColor::FromBiff8({1, 0, 0, 0x40, 10, 0, 0, 0}), TExcelColor::FromIndex(3));
  // Kind 0 is automatic whatever the value bytes hold, and an unknown kind such as 9 also falls
  // back to automatic.
  EXPECT_EQ(TExcelColor::FromBiff8({0, 0, 0, 0x40, 10, 0, 0, 0}), TExcelColor::Automatic());
  EXPECT_EQ(TExcelColor::FromBiff8({9, 0, 0, 0, 0, 0, 0, 0}), TExcelColor::Automatic());
  // A double tint at another offset, little-endian as in the file.
  vv::TBytes wide(16, 0);
  wide[14] = 0xD0;  // -0.25
  wide[15] = 0xBF;
  // The theme number sits at byte 4, as in the short form.
  wide[4] = 7;
  EXPECT_EQ(TExcelColor::FromBiff8(wide, 0, 8, 3, false, 4, 4), TExcelColor::FromTheme(7, -0.25));
  wide[14] = 0xF8;  // a quiet NaN
  wide[15] = 0x7F;
  // A NaN read from the bytes becomes a 0 tint, as it does through FromArgb.
  EXPECT_EQ(TExcelColor::FromBiff8(wide, 0, 8, 3, false, 4, 4).Tint(), 0);
  // A short structure is refused, not read past.
  EXPECT_THROW(TExcelColor::FromBiff8(vv::TBytes{2, 0, 0}), vv::EArgumentOutOfRangeException);
  EXPECT_THROW(TExcelColor::FromBiff8(vv::TBytes{3, 0, 0, 0}), vv::EArgumentOutOfRangeException);
}

}  // namespace
