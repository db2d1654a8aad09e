/*
 * Checks the built-in style table: names by id and outline level, reading names back to id and
 * level, the category of each id, and the format each id defines. Definitions are compared against
 * the standard 2007 format marked as a style, plus the changes each case expects.
 */
#include "Source/Core/Formats/BuiltInStyles.h"

#include <gtest/gtest.h>

#include <optional>

namespace vv {
namespace {

TEST(BuiltInStyles, Names) {
  const struct {
    std::int32_t Id, Level;
    const char16_t* Name;
  } cases[] = {{0, 0, u"Normal"},         {1, 0, u"RowLevel_1"},   {2, 6, u"ColLevel_7"},
               {7, 0, u"Currency [0]"},    {16, 0, u"Heading 1"},   {34, 0, u"20% - Accent2"},
               {52, 0, u"60% - Accent6"},  {53, 3, u"Explanatory Text"}, {60, 0, u"INTERNAL__60"}};
  // Ids 1 and 2 append the level plus one to their names; an id past the named ones gets an
  // INTERNAL__ name.
  for (const auto& c : cases) EXPECT_EQ(TBuiltInStyles::GetName(c.Id, c.Level), c.Name) << c.Id;
}

TEST(BuiltInStyles, IdAndLevelOfNames) {
  const struct {
    const char16_t* Name;
    std::int32_t Id, Level;
  } cases[] = {{u" heading 1 ", 16, 0}, {u"rowlevel_3", 1, 2},     {u"COLLEVEL_9", 2, 8}, {u"RowLevel_0", -1, 0},
               {u"RowLevel_10", -1, 0}, {u"INTERNAL__60", -1, 0}, {u"", 0, 0},          {u"normal", 0, 0},
               {u"\tgood\n", 26, 0},    {u"60% - accent6", 52, 0}, {u"Heading 5", -1, 0}, {u"Nörmal", -1, 0}};
  for (const auto& c : cases) {
    // Starts at 99 so a level never written shows up; it is checked only when an id is found.
    std::int32_t level = 99;
    // Names are trimmed of blanks, tabs and newlines and matched without regard to case; the level
    // suffix must be 1 to 9 and comes back minus one, unknown names give -1, and an empty name
    // gives 0.
    EXPECT_EQ(TBuiltInStyles::GetIdAndLevel(c.Name, level), c.Id);
    if (c.Id >= 0) {
      EXPECT_EQ(level, c.Level);
    }
  }
}

TEST(BuiltInStyles, EveryNameReadsBackToItsId) {
  for (std::int32_t id = 0; id < TBuiltInStyles::Count; ++id) {
    std::int32_t level;
    // Each id's name, built with level 4, must read back to that id, and the row and column level
    // ids must also return level 4.
    EXPECT_EQ(TBuiltInStyles::GetIdAndLevel(TBuiltInStyles::GetName(id, 4), level), id);
    if (id == 1 || id == 2) {
      EXPECT_EQ(level, 4);
    }
  }
}

TEST(BuiltInStyles, Categories) {
  const std::int32_t cases[][2] = {{0, 1}, {1, 2}, {3, 5}, {12, 4}, {15, 3}, {25, 3}, {26, 1}, {29, 4}, {53, 2},
                                   {54, 0}, {-1, 0}};
  // Each pair is an id and its expected category; ids outside the table, as 54 and -1, give 0.
  for (const auto& c : cases) EXPECT_EQ(TBuiltInStyles::GetCategory(c[0]), c[1]) << c[0];
}

TEST(BuiltInStyles, Definitions) {
  TVvFormat base = TVvFormat::CreateStandard2007();
  base.IsStyle = true;
  // Compares only the fields the definitions set, not the whole format.
  auto same = [](const TVvFormat& a, const TVvFormat& b) {
    return a.Font == b.Font && a.Borders == b.Borders && a.FillPattern == b.FillPattern && a.Format == b.Format &&
           a.VAlignment == b.VAlignment && a.Locked == b.Locked && a.IsStyle == b.IsStyle;
  };
  // The level does not change what a row level style defines.
  EXPECT_TRUE(same(TBuiltInStyles::GetDefaultStyle(1, 3), base));
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(0), base));
  // Id 0 and an id past the table both give the base, while -1 gives a null format.
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(70), base));
  EXPECT_TRUE(TBuiltInStyles::GetInternalNameDef(-1).IsNull());

  TVvFormat good = base;
  good.Font.Color = TExcelColor::FromArgb(0xFF006100);
  good.FillPattern.Pattern = TVvPatternStyle::Solid;
  good.FillPattern.FgColor = TExcelColor::FromArgb(0xFFC6EFCE);
  // 26 is the id "good" maps to above; it differs from the base only in font colour and a solid
  // fill.
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(26), good));

  const TVvFormat heading2 = TBuiltInStyles::GetInternalNameDef(17);
  EXPECT_EQ(heading2.Font.Size20, 260);
  EXPECT_TRUE(HasStyle(heading2.Font.Style, TVvFontStyles::Bold));
  EXPECT_EQ(heading2.Borders.Bottom.Style, TVvBorderStyle::Thick);
  EXPECT_EQ(heading2.Borders.Bottom.Color, TExcelColor::FromTheme(4, 0.499984740745262));

  const TVvFormat link = TBuiltInStyles::GetInternalNameDef(9);
  EXPECT_EQ(link.Font.Color, TExcelColor::FromTheme(11));
  EXPECT_EQ(link.Font.Underline, TVvUnderline::Single);
  // Id 9 changes protection and vertical alignment as well as the font.
  EXPECT_FALSE(link.Locked);
  EXPECT_EQ(link.VAlignment, TVVvAlignment::Top);

  const TVvFormat accent = TBuiltInStyles::GetInternalNameDef(48);  // 60% - Accent5
  EXPECT_EQ(accent.Font.Color, TExcelColor::FromTheme(0));
  EXPECT_EQ(accent.FillPattern.FgColor, TExcelColor::FromTheme(8, 0.399975585192419));
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(30).FillPattern.FgColor, TExcelColor::FromTheme(4, 0.799981688894314));

  const TVvFormat title = TBuiltInStyles::GetInternalNameDef(15);
  EXPECT_EQ(title.Font.Name, u"Cambria");
  EXPECT_EQ(title.Font.Scheme, TFontScheme::Major);
  EXPECT_EQ(title.Font.Size20, 360);
  EXPECT_EQ(title.Font.Color, TExcelColor::FromTheme(3));
  EXPECT_TRUE(HasStyle(title.Font.Style, TVvFontStyles::Bold));
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(8).Font.Color, TExcelColor::FromTheme(10));
  const TVvFontStyles explanatory = TBuiltInStyles::GetInternalNameDef(53).Font.Style;
  EXPECT_TRUE(HasStyle(explanatory, TVvFontStyles::Italic));
  EXPECT_FALSE(HasStyle(explanatory, TVvFontStyles::Bold));
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(53).Font.Color, TExcelColor::FromArgb(0xFF7F7F7F));
  const TVvFormat check = TBuiltInStyles::GetInternalNameDef(23);
  EXPECT_EQ(check.Borders.Left.Style, TVvBorderStyle::Double);
  EXPECT_EQ(check.Font.Color, TExcelColor::FromTheme(0));
  // Number formats are kept as written, with backslash-escaped parentheses and a quoted dash.
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(6).Format, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
  const struct {
    std::int32_t Id;
    const char16_t* Format;
  } formats[] = {
      {3, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
      {4, u"_(\"$\"\\ * #,##0.00_);_(\"$\"\\ * \\(#,##0.00\\);_(\"$\"\\ * \"-\"??_);_(@_)"},
      {5, u""},
      {7, u"_(\"$\"\\ * #,##0_);_(\"$\"\\ * \\(#,##0\\);_(\"$\"\\ * \"-\"_);_(@_)"},
  };
  // Id 5 defines an empty format string.
  for (const auto& f : formats) EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(f.Id).Format, f.Format) << f.Id;
}

// Whole definitions of the styles with borders, fills or theme fonts: each is the base with
// exactly the listed font, borders and fill.
TEST(BuiltInStyles, DefinitionsWithBordersAndFills) {
  TVvFormat base = TVvFormat::CreateStandard2007();
  base.IsStyle = true;
  // rgb forces full alpha so the table can list plain six-digit colours; theme takes a slot and a
  // tint that defaults to 0.
  const auto rgb = [](std::uint32_t v) { return TExcelColor::FromArgb(0xFF000000u | v); };
  const auto theme = [](TThemeColor slot, double tint = 0) { return TExcelColor::FromTheme(slot, tint); };
  const auto line = [](TVvBorderStyle style, const TExcelColor& color) { return TVvOneBorder::Create(style, color); };
  struct Case {
    std::int32_t id;
    TExcelColor font;
    bool bold;
    std::int32_t size20;
    // sides sets the left and the right border together.
    TVvOneBorder top, bottom, sides;
    // An empty fill keeps the base fill; a set one makes the pattern solid with that colour.
    std::optional<TExcelColor> fill;
  };
  // The base's left border stands for no border.
  const TVvOneBorder none = base.Borders.Left;
  const TVvOneBorder thinGrey = line(TVvBorderStyle::Thin, rgb(0x7F7F7F));
  const TVvOneBorder thinNote = line(TVvBorderStyle::Thin, rgb(0xB2B2B2));
  const TVvOneBorder doubleDark = line(TVvBorderStyle::Double, rgb(0x3F3F3F));
  const Case cases[] = {
      {10, base.Font.Color, false, base.Font.Size20, thinNote, thinNote, thinNote, rgb(0xFFFFCC)},
      {11, rgb(0xFF0000), false, base.Font.Size20, none, none, none, {}},
      {16, theme(3), true, 300, none, line(TVvBorderStyle::Thick, theme(4)), none, {}},
      {18, theme(3), true, base.Font.Size20, none, line(TVvBorderStyle::Medium, theme(4, 0.399975585192419)), none, {}},
      {19, theme(3), true, base.Font.Size20, none, none, none, {}},
      {20, rgb(0x3F3F76), false, base.Font.Size20, thinGrey, thinGrey, thinGrey, rgb(0xFFCC99)},
      {21, rgb(0x3F3F3F), true, base.Font.Size20, line(TVvBorderStyle::Thin, rgb(0x3F3F3F)),
       line(TVvBorderStyle::Thin, rgb(0x3F3F3F)), line(TVvBorderStyle::Thin, rgb(0x3F3F3F)), rgb(0xF2F2F2)},
      {22, rgb(0xFA7D00), true, base.Font.Size20, thinGrey, thinGrey, thinGrey, rgb(0xF2F2F2)},
      {23, theme(0), true, base.Font.Size20, doubleDark, doubleDark, doubleDark, rgb(0xA5A5A5)},
      {24, rgb(0xFA7D00), false, base.Font.Size20, none, line(TVvBorderStyle::Double, rgb(0xFF8001)), none, {}},
      {25, base.Font.Color, true, base.Font.Size20, line(TVvBorderStyle::Thin, theme(4)),
       line(TVvBorderStyle::Double, theme(4)), none, {}},
      {27, rgb(0x9C0006), false, base.Font.Size20, none, none, none, rgb(0xFFC7CE)},
      {28, rgb(0x9C6500), false, base.Font.Size20, none, none, none, rgb(0xFFEB9C)},
      {29, theme(0), false, base.Font.Size20, none, none, none, theme(4)},
      {31, base.Font.Color, false, base.Font.Size20, none, none, none, theme(4, 0.599993896298105)},
      {33, theme(0), false, base.Font.Size20, none, none, none, theme(5)},
      {52, theme(0), false, base.Font.Size20, none, none, none, theme(9, 0.399975585192419)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TVvFormat expected = base;
    expected.Font.Color = c.font;
    // Bold is added to the base style flags rather than replacing them.
    if (c.bold) expected.Font.Style = expected.Font.Style | TVvFontStyles::Bold;
    expected.Font.Size20 = c.size20;
    expected.Borders.Top = c.top;
    expected.Borders.Bottom = c.bottom;
    expected.Borders.Left = expected.Borders.Right = c.sides;
    if (c.fill) {
      expected.FillPattern.Pattern = TVvPatternStyle::Solid;
      expected.FillPattern.FgColor = *c.fill;
    }
    const TVvFormat got = TBuiltInStyles::GetInternalNameDef(c.id);
    // Each part is compared on its own, so a failure names the part that differs.
    EXPECT_EQ(got.Font, expected.Font);
    EXPECT_EQ(got.Borders, expected.Borders);
    EXPECT_EQ(got.FillPattern, expected.FillPattern);
    EXPECT_EQ(got.Format, expected.Format);
  }
}

}  // namespace
}  // namespace vv
