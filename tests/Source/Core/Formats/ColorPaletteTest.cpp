/*
 * Checks the standard colour palette and the nearest-colour search in Lab space: the table against
 * a data file, exact and inexact matches, how ties break, the used-entries mode that picks free
 * entries to replace, and the test workbook's own lookup. Positions are 1-based, one more than the
 * entry index.
 */
#include "Source/Core/Formats/ColorPalette.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Source/Core/SysExceptions.h"
#include "Source/TestWorkbook.h"

using vv::TColorPalette;
using vv::TLabColor;
using vv::TUIColor;

namespace {

// Lab values of the standard entries in entry order, so the list index plus one is the position.
std::vector<TLabColor> StandardLabs() {
  std::vector<TLabColor> labs;
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i) labs.push_back(TColorPalette::StandardLab(i));
  return labs;
}

TEST(ColorPaletteTest, StandardPaletteMatchesThePublishedTable) {
  std::ifstream in(BM_TEST_DATA "/formats/biff8_palette.txt");
  ASSERT_TRUE(in);
  std::string line;
  std::int32_t rows = 0;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with '#' are skipped.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    int code, r, g, b;
    row >> code >> r >> g >> b;
    // The file lists colour codes, and code 8 is entry 0.
    const std::int32_t entry = code - 8;
    EXPECT_EQ(TColorPalette::StandardColor(entry), TUIColor::FromArgb(r, g, b)) << "code " << code;
    // The packed entry holds red in the low byte, then green, then blue.
    EXPECT_EQ(TColorPalette::StandardEntry(entry), std::uint32_t(r | g << 8 | b << 16)) << "code " << code;
    ++rows;
  }
  EXPECT_EQ(rows, 56);
  EXPECT_EQ(TColorPalette::StandardEntry(2), 0x000000FFu);
  EXPECT_EQ(TColorPalette::StandardEntry(55), 0x00333333u);
}

TEST(ColorPaletteTest, ExactMatchesGiveTheirFirstPosition) {
  const auto labs = StandardLabs();
  struct Case {
    std::uint32_t rgb;
    std::int32_t position;
  };
  // 000080 is held at positions 11 and 25; FF00FF at 7 and 26.
  for (const Case c : {Case{0xFF000000, 1}, Case{0xFFFFFFFF, 2}, Case{0xFF000080, 11}, Case{0xFFFF00FF, 7},
                       Case{0xFF0066CC, 23}, Case{0xFF333333, 56}}) {
    // A colour held twice reports its lower position.
    EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(c.rgb)).Position, c.position) << std::hex << c.rgb;
  }
}

TEST(ColorPaletteTest, NearestOfInexactColours) {
  const auto labs = StandardLabs();
  EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(0xFFFE0101)).Position, 3);
  EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(0xFF010101)).Position, 1);
  EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(0xFF323232)).Position, 56);
}

TEST(ColorPaletteTest, ATieGoesToTheLowestPosition) {
  // A palette of two greys with a colour at the same Lab distance from both.
  const TLabColor grey = TLabColor::Create(TUIColor::Create(0xFF808080));
  TLabColor below = grey, above = grey;
  // Moving L the same amount both ways puts the grey at equal distance from each.
  below.LabL -= 10;
  above.LabL += 10;
  const std::vector<TLabColor> labs = {above, below};
  // Both orders give position 1, so a tie goes to whichever entry comes first.
  EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(0xFF808080)).Position, 1);
  const std::vector<TLabColor> swapped = {below, above};
  EXPECT_EQ(TColorPalette::Nearest(swapped, TUIColor::Create(0xFF808080)).Position, 1);
}

TEST(ColorPaletteTest, UsedEntriesPass) {
  const auto labs = StandardLabs();
  // Indexed by position, so 57 slots cover positions 1 to 56 and slot 0 goes unused.
  std::vector<bool> used(57, false);
  // An exact match is marked used and not replaced.
  EXPECT_EQ(TColorPalette::Nearest(labs, TUIColor::Create(0xFFFF0000), &used).Position, 3);
  EXPECT_FALSE(TColorPalette::Nearest(labs, TUIColor::Create(0xFFFF0000), &used).Replace);
  EXPECT_TRUE(used[3]);
  // Near-red goes to the nearest free entry, never 1 or 2 nor the used red.
  const auto near = TColorPalette::Nearest(labs, TUIColor::Create(0xFFFE0101), &used);
  EXPECT_TRUE(near.Replace);
  EXPECT_GT(near.Position, 3);
  EXPECT_TRUE(used[near.Position]);
  // Near-black would be position 1, which is never given away.
  const auto dark = TColorPalette::Nearest(labs, TUIColor::Create(0xFF010101), &used);
  EXPECT_TRUE(dark.Replace);
  EXPECT_GT(dark.Position, 2);
  // With every entry used, the plain nearest entry is the answer.
  std::vector<bool> full(57, true);
  const auto none = TColorPalette::Nearest(labs, TUIColor::Create(0xFFFE0101), &full);
  EXPECT_EQ(none.Position, 3);
  EXPECT_FALSE(none.Replace);
  // Near-white would be position 2, which is kept as well.
  std::vector<bool> fresh(57, false);
  const auto light = TColorPalette::Nearest(labs, TUIColor::Create(0xFFFEFEFE), &fresh);
  EXPECT_TRUE(light.Replace);
  EXPECT_GT(light.Position, 2);
  std::vector<bool> tooShort(2, false);
  // A used vector too short for the palette's positions is refused.
  EXPECT_THROW(TColorPalette::Nearest(labs, TUIColor::Create(0xFFFE0101), &tooShort), vv::EArgumentOutOfRangeException);
}

TEST(ColorPaletteTest, TestWorkbookSearchesItsOwnPalette) {
  vvtest::TTestWorkbook wb;
  EXPECT_EQ(wb.NearestColorIndex(TUIColor::Create(0xFF00FF00)), 4);
  wb.Palette[40] = TUIColor::Create(0xFF123456);
  // The workbook palette is 0-based, so entry 40 is reported as position 41.
  EXPECT_EQ(wb.NearestColorIndex(TUIColor::Create(0xFF123456)), 41);
}

}  // namespace
