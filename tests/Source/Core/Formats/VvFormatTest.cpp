#include "Source/Core/Formats/VvFormat.h"

#include <gtest/gtest.h>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/TestWorkbook.h"

namespace vv {
namespace {

TEST(VvFormat, CreateNullAndStandard) {
  const TVvFormat plain = TVvFormat::Create();
  EXPECT_FALSE(plain.IsNull());
  EXPECT_FALSE(plain.Locked);
  EXPECT_EQ(plain.VAlignment, TVVvAlignment::Top);
  EXPECT_EQ(int(plain.FillPattern.Pattern), 0);
  EXPECT_EQ(plain.LinkedStyle, TLinkedStyle::Create());

  EXPECT_TRUE(TVvFormat::Null().IsNull());
  EXPECT_TRUE(TVvFormat::Null().Font.IsNull());

  const TVvFormat standard = TVvFormat::CreateStandard2007();
  EXPECT_TRUE(standard.HasValue());
  EXPECT_TRUE(standard.Locked);
  EXPECT_EQ(standard.VAlignment, TVVvAlignment::Bottom);
  EXPECT_EQ(standard.FillPattern.Pattern, TVvPatternStyle::None);
  EXPECT_EQ(standard.Font.Name, u"Calibri");
  EXPECT_EQ(standard.Font.Size20, 220);
  EXPECT_EQ(standard.Font.Color, TExcelColor::FromTheme(1));
  EXPECT_EQ(standard.Font.Scheme, TFontScheme::Minor);
  EXPECT_EQ(standard.Font.Family, 2);
}

TEST(VvFormat, NotNullParentStyle) {
  TVvFormat f = TVvFormat::Create();
  EXPECT_EQ(f.Get_NotNullParentStyle(), u"Normal");
  f.Parent = u"Heading 1";
  EXPECT_EQ(f.Get_NotNullParentStyle(), u"Heading 1");
}

TEST(VvFormat, CloneOwnsItsParts) {
  TVvFormat source = TVvFormat::CreateStandard2007();
  auto gradient = std::make_shared<TExcelLinearGradient>();
  gradient->Stops.emplace(std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromTheme(4), 0)});
  source.FillPattern.SetGradient(gradient);

  TVvFormat copy = source.Clone();
  copy.FillPattern.Gradient()->Stops->front().Color = TExcelColor::FromArgb(0xFF00FF00);
  copy.Borders.Left.Style = TVvBorderStyle::Thick;
  copy.Font.Name = u"Arial";
  EXPECT_EQ(source.FillPattern.Gradient()->Stops->front().Color, TExcelColor::FromTheme(4));
  EXPECT_EQ(source.Borders.Left.Style, TVvBorderStyle::None);
  EXPECT_EQ(source.Font.Name, u"Calibri");

  TVvFormat target = TVvFormat::Null();
  source.CloneTo(target);
  EXPECT_TRUE(target.HasValue());
  EXPECT_NE(target.FillPattern.Gradient(), source.FillPattern.Gradient());
}

TEST(VvFormat, FixColorsMovesPaletteColoursThatDifferInTheDestination) {
  vvtest::TTestWorkbook source, destination;
  destination.Palette[9] = TUIColor::FromArgb(1, 2, 3);  // position 10 differs

  TVvFormat f = TVvFormat::Create();
  f.Font.Color = TExcelColor::FromIndex(10);
  f.FillPattern.FgColor = TExcelColor::FromIndex(11);
  f.Borders.Diagonal.Color = TExcelColor::FromIndex(10);
  f.Borders.Top.Color = TExcelColor::FromTheme(5);

  TVvFormat same = f;
  same.FixColors(&source, &source);
  EXPECT_EQ(same.Font.Color, f.Font.Color);
  EXPECT_EQ(same.Borders.Diagonal.Color, f.Borders.Diagonal.Color);

  f.FixColors(&source, &destination);
  EXPECT_EQ(f.Font.Color, TExcelColor::FromColor(source.Palette[9]));
  EXPECT_EQ(f.Borders.Diagonal.Color, TExcelColor::FromColor(source.Palette[9]));
  EXPECT_EQ(f.FillPattern.FgColor, TExcelColor::FromIndex(11));
  EXPECT_EQ(f.Borders.Top.Color, TExcelColor::FromTheme(5));
}

TEST(VvFormat, FlagSetsCompareAndHashByEveryFlag) {
  TVvApplyCellAlignment a = TVvApplyCellAlignment::Create(), b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.RelativeIndent = true;
  EXPECT_NE(a, b);
  EXPECT_NE(a.GetHashCode(), b.GetHashCode());
  TVvProtection p = TVvProtection::Create(), q{true, false}, r{false, true};
  EXPECT_NE(p, q);
  EXPECT_NE(q.GetHashCode(), r.GetHashCode());
}

}  // namespace
}  // namespace vv
