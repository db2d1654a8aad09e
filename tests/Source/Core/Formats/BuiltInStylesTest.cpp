#include "Source/Core/Formats/BuiltInStyles.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(BuiltInStyles, Names) {
  const struct {
    std::int32_t Id, Level;
    const char16_t* Name;
  } cases[] = {{0, 0, u"Normal"},         {1, 0, u"RowLevel_1"},   {2, 6, u"ColLevel_7"},
               {7, 0, u"Currency [0]"},    {16, 0, u"Heading 1"},   {34, 0, u"20% - Accent2"},
               {52, 0, u"60% - Accent6"},  {53, 3, u"Explanatory Text"}, {60, 0, u"INTERNAL__60"}};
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
    std::int32_t level = 99;
    EXPECT_EQ(TBuiltInStyles::GetIdAndLevel(c.Name, level), c.Id);
    if (c.Id >= 0) {
      EXPECT_EQ(level, c.Level);
    }
  }
}

TEST(BuiltInStyles, EveryNameReadsBackToItsId) {
  for (std::int32_t id = 0; id < TBuiltInStyles::Count; ++id) {
    std::int32_t level;
    EXPECT_EQ(TBuiltInStyles::GetIdAndLevel(TBuiltInStyles::GetName(id, 4), level), id);
    if (id == 1 || id == 2) {
      EXPECT_EQ(level, 4);
    }
  }
}

TEST(BuiltInStyles, Categories) {
  const std::int32_t cases[][2] = {{0, 1}, {1, 2}, {3, 5}, {12, 4}, {15, 3}, {25, 3}, {26, 1}, {29, 4}, {53, 2},
                                   {54, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(TBuiltInStyles::GetCategory(c[0]), c[1]) << c[0];
}

TEST(BuiltInStyles, Definitions) {
  TVvFormat base = TVvFormat::CreateStandard2007();
  base.IsStyle = true;
  auto same = [](const TVvFormat& a, const TVvFormat& b) {
    return a.Font == b.Font && a.Borders == b.Borders && a.FillPattern == b.FillPattern && a.Format == b.Format &&
           a.VAlignment == b.VAlignment && a.Locked == b.Locked && a.IsStyle == b.IsStyle;
  };
  EXPECT_TRUE(same(TBuiltInStyles::GetDefaultStyle(1, 3), base));
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(0), base));
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(70), base));
  EXPECT_TRUE(TBuiltInStyles::GetInternalNameDef(-1).IsNull());

  TVvFormat good = base;
  good.Font.Color = TExcelColor::FromArgb(0xFF006100);
  good.FillPattern.Pattern = TVvPatternStyle::Solid;
  good.FillPattern.FgColor = TExcelColor::FromArgb(0xFFC6EFCE);
  EXPECT_TRUE(same(TBuiltInStyles::GetInternalNameDef(26), good));

  const TVvFormat heading2 = TBuiltInStyles::GetInternalNameDef(17);
  EXPECT_EQ(heading2.Font.Size20, 260);
  EXPECT_TRUE(HasStyle(heading2.Font.Style, TVvFontStyles::Bold));
  EXPECT_EQ(heading2.Borders.Bottom.Style, TVvBorderStyle::Thick);
  EXPECT_EQ(heading2.Borders.Bottom.Color, TExcelColor::FromTheme(4, 0.499984740745262));

  const TVvFormat link = TBuiltInStyles::GetInternalNameDef(9);
  EXPECT_EQ(link.Font.Color, TExcelColor::FromTheme(11));
  EXPECT_EQ(link.Font.Underline, TVvUnderline::Single);
  EXPECT_FALSE(link.Locked);
  EXPECT_EQ(link.VAlignment, TVVvAlignment::Top);

  const TVvFormat accent = TBuiltInStyles::GetInternalNameDef(48);  // 60% - Accent5
  EXPECT_EQ(accent.Font.Color, TExcelColor::FromTheme(0));
  EXPECT_EQ(accent.FillPattern.FgColor, TExcelColor::FromTheme(8, 0.399975585192419));
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(30).FillPattern.FgColor, TExcelColor::FromTheme(4, 0.799981688894314));

  const TVvFormat title = TBuiltInStyles::GetInternalNameDef(15);
  EXPECT_EQ(title.Font.Name, u"Cambria");
  EXPECT_EQ(title.Font.Scheme, TFontScheme::Major);
  const TVvFormat check = TBuiltInStyles::GetInternalNameDef(23);
  EXPECT_EQ(check.Borders.Left.Style, TVvBorderStyle::Double);
  EXPECT_EQ(check.Font.Color, TExcelColor::FromTheme(0));
  EXPECT_EQ(TBuiltInStyles::GetInternalNameDef(6).Format, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
}

}  // namespace
}  // namespace vv
