// Colours and themes through the entry object: the workbook's own palette, nearest colours and
// the theme.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/Formats/ThemeFonts.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "XlsFileXlrd.h"

namespace {

using vv::TUIColor;
using vv::TXlsFile;
using vvtest::MessageOf;

vv::TBytes SaveColorsToMemory(TXlsFile& file) {
  // Saving to a memory stream lets the tests search the bytes without writing a file.
  vv::TMemoryStream out;
  file.Save(out, vv::TFileFormats::Xls, u'\t');
  return out.Memory();
}

TEST(XlsFileColors, AChangedPaletteIsSavedAndAnswersNearestColours) {
  TXlsFile file;
  file.NewFile(1);
  const TUIColor teal = TUIColor::FromArgb(0x12, 0x34, 0x56);
  EXPECT_FALSE(file.PaletteContainsColor(teal));
  // A new file holds the standard palette, including its last standard colour, while teal is not
  // in it.
  EXPECT_TRUE(file.PaletteContainsColor(vv::TColorPalette::StandardColor(vv::TColorPalette::Count - 1)));
  // The version starts at 0 and becomes nonzero once the palette is changed.
  EXPECT_EQ(0, file.GetColorPaletteVersion());
  file.SetColorPalette(10, teal);
  EXPECT_EQ(teal, file.GetColorPalette(10));
  EXPECT_TRUE(file.PaletteContainsColor(teal));
  EXPECT_NE(0, file.GetColorPaletteVersion());
  EXPECT_EQ(10, file.NearestColorIndex(teal));
  // Positions run 1 to 56, while StandardColor counts from 0: position 1 holds black.
  EXPECT_EQ(TUIColor::FromArgb(0, 0, 0), file.GetColorPalette(1));
  // Positions 0 and 57 lie just outside 1 to 56.
  for (const std::int32_t position : {0, 57})
    EXPECT_EQ("The index \"" + std::to_string(position) +
                  "\" of the property \"Palette Color Index\" is not in the range 1-56",
              MessageOf([&] { file.SetColorPalette(position, teal); }));

  // A font in the new colour is written with its palette index.
  vv::TVvFormat format = file.GetFormat(0);
  format.Font.Color = vv::TExcelColor::FromIndex(10);
  file.SetCellValue(1, 1, vv::TCellValue(1.0), file.AddFormat(format));
  const auto facts = vvtest::XlrdFacts(file, "palette");
  // xlrd reports position 10 as palette 17, seven further on, with 0x12, 0x34 and 0x56 shown as
  // 18, 52 and 86; only the changed entry is listed.
  EXPECT_EQ(std::vector<std::string>({"palette 17: (18, 52, 86)"}), vvtest::FactsStarting(facts, "palette"));
  EXPECT_EQ(1u, vvtest::FactsStarting(facts, "sheet 1 cell 1,1 1.0 fmt=General font=Arial,200,w400,i0,c17").size());
  // Position 56, the top of the range, is accepted.
  file.SetColorPalette(56, teal);
  EXPECT_EQ(teal, file.GetColorPalette(56));
}

// Whether the saved bytes hold a PALETTE record header (id 0x0092, 226 bytes of body).
bool SavesPalette(TXlsFile& file) {
  const vv::TBytes bytes = SaveColorsToMemory(file);
  // The four bytes are the record id and the body length, each as a little-endian 16-bit value,
  // searched for anywhere in the saved bytes.
  const std::uint8_t header[] = {0x92, 0x00, vv::TPaletteRecord::BodySize, 0x00};
  return std::search(bytes.begin(), bytes.end(), std::begin(header), std::end(header)) != bytes.end();
}

TEST(XlsFileColors, APaletteSetBackToTheStandardOneIsNotSaved) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(SavesPalette(file));
  file.SetColorPalette(10, TUIColor::FromArgb(1, 2, 3));
  EXPECT_TRUE(SavesPalette(file));
  // Position 10 holds StandardColor(9), so writing that back makes the palette standard again.
  file.SetColorPalette(10, vv::TColorPalette::StandardColor(9));
  EXPECT_FALSE(SavesPalette(file));
}

TEST(XlsFileColors, NearestColorIndexWithAUsedArrayGivesAwayFreeEntries) {
  TXlsFile file;
  file.NewFile(1);
  // Exact matches are found and marked, whatever the array says.
  std::vector<bool> used(57, false);
  // StandardColor(2) sits at position 3, which is found, returned and marked used.
  EXPECT_EQ(3, file.NearestColorIndex(vv::TColorPalette::StandardColor(2), used));
  EXPECT_TRUE(used[3]);

  // Mark everything but entries 1, 2 and 40 used: a new colour can go only to 40.
  std::fill(used.begin(), used.end(), true);
  used[1] = used[2] = used[40] = false;
  const TUIColor odd = TUIColor::FromArgb(0x01, 0x02, 0x03);
  EXPECT_EQ(40, file.NearestColorIndex(odd, used));
  EXPECT_EQ(odd, file.GetColorPalette(40));
  EXPECT_TRUE(used[40]);
  // Position 1 is marked free yet keeps its standard colour.
  EXPECT_EQ(vv::TColorPalette::StandardColor(0), file.GetColorPalette(1));

  // Nothing free: the nearest entry answers and nothing changes.
  const TUIColor other = TUIColor::FromArgb(0x02, 0x02, 0x05);
  const std::int32_t version = file.GetColorPaletteVersion();
  // The colour close to odd returns position 40, and the unchanged version shows nothing was
  // written.
  EXPECT_EQ(40, file.NearestColorIndex(other, used));
  EXPECT_EQ(version, file.GetColorPaletteVersion());

  std::vector<bool> tooShort(2, false);
  // An array of two entries cannot cover the palette positions, and the call throws.
  EXPECT_THROW(file.NearestColorIndex(TUIColor::FromArgb(9, 9, 9), tooShort), std::exception);
}

TEST(XlsFileColors, UsedColoursAndOptimizing) {
  TXlsFile file;
  file.NewFile(1);
  vv::TVvFormat format = file.GetFormat(0);
  format.Font.Color = vv::TExcelColor::FromIndex(20);
  format.FillPattern.Pattern = vv::TVvPatternStyle::Solid;
  format.FillPattern.FgColor = vv::TExcelColor::FromArgb(0x10, 0x20, 0x30);
  file.SetCellValue(1, 1, vv::TCellValue(1.0), file.AddFormat(format));
  // One flag for each position 0 to 56; the font's position 20 is marked, while position 21 is
  // not.
  const std::vector<bool> used = file.Get_GetUsedPaletteColors();
  ASSERT_EQ(57u, used.size());
  EXPECT_TRUE(used[20]);
  EXPECT_FALSE(used[21]);
  vv::TVvFormat style = file.GetStyle(u"Normal");
  style.Font.Color = vv::TExcelColor::FromIndex(30);
  file.SetStyle(u"Mine", style);
  // A colour used only by a style counts as used too.
  EXPECT_TRUE(file.Get_GetUsedPaletteColors()[30]);

  const TUIColor fill = TUIColor::FromArgb(0x10, 0x20, 0x30);
  EXPECT_FALSE(file.PaletteContainsColor(fill));
  file.OptimizeColorPalette();
  // The fill colour, given as ARGB, gains a palette entry, while position 20, still in use by the
  // font, keeps its standard colour.
  EXPECT_TRUE(file.PaletteContainsColor(fill));
  EXPECT_EQ(vv::TColorPalette::StandardColor(19), file.GetColorPalette(20));

  // More new colours than free entries: the last entry, 56, takes one too.
  TXlsFile many;
  many.NewFile(1);
  // Sixty different fills are more than the palette's free entries.
  for (std::uint8_t i = 0; i < 60; ++i) {
    format.FillPattern.FgColor = vv::TExcelColor::FromArgb(0x11, 0x22, i);
    many.AddFormat(format);
  }
  many.OptimizeColorPalette();
  // With the free entries exhausted, position 56 is overwritten too.
  EXPECT_NE(vv::TColorPalette::StandardColor(55), many.GetColorPalette(56));
}

TEST(XlsFileColors, NearestThemeColourAndTheTheme) {
  TXlsFile file;
  file.NewFile(1);
  // Each slot's own colour maps back to that slot with a tint of 0; tint starts at 1 so that the 0
  // must come from the call.
  for (vv::TThemeColor slot : {2, 4, 9, 11}) {
    const TUIColor color = file.GetColorTheme(slot).ToColor(&file);
    double tint = 1;
    EXPECT_EQ(slot, file.NearestColorTheme(color, tint)) << slot;
    EXPECT_DOUBLE_EQ(0, tint) << slot;
  }
  // A lighter shade of an accent comes back as the accent with a positive tint.
  const vv::THSLColor accent = vv::THSLColor::Create(file.GetColorTheme(4).ToColor(&file));
  // The lighter colour keeps the accent's hue and saturation and applies a tint of 0.4 to its
  // luminance.
  const TUIColor lighter = vv::THSLColor::Create(accent.Hue(), accent.Sat(), vv::THSLColor::ApplyTint(accent.Lum(), 0.4)).ToColor();
  double tint = 0;
  EXPECT_EQ(4, file.NearestColorTheme(lighter, tint));
  // The 0.02 tolerance allows for rounding when the colour is turned into RGB.
  EXPECT_NEAR(0.4, tint, 0.02);
  // Greys lie as near the white slot 0 as the black slot 1: the one needing the smaller tint wins.
  EXPECT_EQ(1, file.NearestColorTheme(TUIColor::FromArgb(0x20, 0x20, 0x20), tint));
  EXPECT_GT(tint, 0);
  EXPECT_EQ(0, file.NearestColorTheme(TUIColor::FromArgb(0xE0, 0xE0, 0xE0), tint));
  EXPECT_LT(tint, 0);

  vv::ITheme theme = file.GetTheme();
  EXPECT_EQ(u"Office Theme", theme->Name);
  EXPECT_EQ(file.GetThemeNoClone().ThemeVersion, theme->ThemeVersion);
  EXPECT_NE(0, theme->ThemeVersion);
  theme->Name = u"Mine";
  theme->Elements()->ColorScheme()->SetItem(4, vv::TDrawingColor::FromRgb(1, 2, 3));
  // Editing the returned theme leaves the file's theme unchanged until SetTheme is called.
  EXPECT_NE(TUIColor::FromArgb(1, 2, 3), file.GetColorTheme(4).ToColor(&file));
  file.SetTheme(*theme);
  EXPECT_EQ(TUIColor::FromArgb(1, 2, 3), file.GetColorTheme(4).ToColor(&file));
  EXPECT_FALSE(file.GetThemeNoClone().IsStandard());
  EXPECT_EQ(u"Mine", file.GetTheme()->Name);

  std::unique_ptr<vv::TThemeFont> font = vv::TThemeFontScheme::CreateDefaultMinorFont();
  font->Latin.Typeface = u"Georgia";
  file.SetThemeFont(vv::TFontScheme::Minor, *font);
  EXPECT_EQ(u"Georgia", file.GetThemeFont(vv::TFontScheme::Minor)->Latin.Typeface);
  EXPECT_EQ(u"Georgia", file.GetThemeNoClone().Elements()->FontScheme()->MinorFont().Latin.Typeface);
  std::unique_ptr<vv::TThemeFont> major = vv::TThemeFontScheme::CreateDefaultMajorFont();
  major->Latin.Typeface = u"Impact";
  // Setting the major font leaves the minor font set earlier untouched.
  file.SetThemeFont(vv::TFontScheme::Major, *major);
  EXPECT_EQ(u"Impact", file.GetThemeFont(vv::TFontScheme::Major)->Latin.Typeface);
  EXPECT_EQ(u"Georgia", file.GetThemeFont(vv::TFontScheme::Minor)->Latin.Typeface);
  // The file must save without throwing once it holds the changed theme and fonts.
  SaveColorsToMemory(file);

  // A changed font makes the standard theme one to save.
  TXlsFile fresh;
  fresh.NewFile(1);
  // Changing a single theme font in a new file is enough to make its theme non-standard.
  fresh.SetThemeFont(vv::TFontScheme::Major, *major);
  EXPECT_FALSE(fresh.GetThemeNoClone().IsStandard());
}

}  // namespace
