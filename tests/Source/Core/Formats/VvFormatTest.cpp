/*
 * Tests TVvFormat, the cell format value, and the flag sets that apply parts of one format to
 * another. It covers creating empty, null and standard formats, deep cloning, moving palette
 * colours between workbooks, and TVvApplyFormat copying only the parts whose flags are set.
 * Workbooks come from TTestWorkbook, so each test can change palette entries.
 */
#include "Source/Core/Formats/VvFormat.h"

#include <gtest/gtest.h>

#include <functional>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/Core/Formats/VvApplyFormat.h"
#include "Source/TestWorkbook.h"

namespace vv {
namespace {

TEST(VvFormat, CreateNullAndStandard) {
  // Create gives a non-null format with plain defaults (unlocked, top-aligned, pattern 0), unlike
  // CreateStandard2007.
  const TVvFormat plain = TVvFormat::Create();
  EXPECT_FALSE(plain.IsNull());
  EXPECT_FALSE(plain.Locked);
  EXPECT_EQ(plain.VAlignment, TVVvAlignment::Top);
  EXPECT_EQ(int(plain.FillPattern.Pattern), 0);
  EXPECT_EQ(plain.LinkedStyle, TLinkedStyle::Create());

  // Null differs from Create, and its font is null as well.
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
  // With no parent set, the format reports Normal.
  EXPECT_EQ(f.Get_NotNullParentStyle(), u"Normal");
  f.Parent = u"Heading 1";
  EXPECT_EQ(f.Get_NotNullParentStyle(), u"Heading 1");
}

TEST(VvFormat, CloneOwnsItsParts) {
  TVvFormat source = TVvFormat::CreateStandard2007();
  auto gradient = std::make_shared<TExcelLinearGradient>();
  gradient->Stops.emplace(std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromTheme(4), 0)});
  source.FillPattern.SetGradient(gradient);

  // Clone is deep: changing the copy's gradient stop, border and font leaves the source untouched.
  TVvFormat copy = source.Clone();
  copy.FillPattern.Gradient()->Stops->front().Color = TExcelColor::FromArgb(0xFF00FF00);
  copy.Borders.Left.Style = TVvBorderStyle::Thick;
  copy.Font.Name = u"Arial";
  EXPECT_EQ(source.FillPattern.Gradient()->Stops->front().Color, TExcelColor::FromTheme(4));
  EXPECT_EQ(source.Borders.Left.Style, TVvBorderStyle::None);
  EXPECT_EQ(source.Font.Name, u"Calibri");

  TVvFormat target = TVvFormat::Null();
  // CloneTo fills a Null target and gives it its own gradient object.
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

  // Fixing colours within one workbook leaves indexed colours as they are.
  TVvFormat same = f;
  same.FixColors(&source, &source);
  EXPECT_EQ(same.Font.Color, f.Font.Color);
  EXPECT_EQ(same.Borders.Diagonal.Color, f.Borders.Diagonal.Color);

  // Across workbooks, index 10, whose palette entry is Palette[9], differs in the destination, so
  // it becomes the source's RGB colour. Index 11 and theme colours stay as they are.
  f.FixColors(&source, &destination);
  EXPECT_EQ(f.Font.Color, TExcelColor::FromColor(source.Palette[9]));
  EXPECT_EQ(f.Borders.Diagonal.Color, TExcelColor::FromColor(source.Palette[9]));
  EXPECT_EQ(f.FillPattern.FgColor, TExcelColor::FromIndex(11));
  EXPECT_EQ(f.Borders.Top.Color, TExcelColor::FromTheme(5));
}

// Each flag of a partial change takes its own part from the source and no other; every flag
// together takes the whole format.
TEST(VvFormat, EachApplyFlagTakesItsOwnPart) {
  using F = const TVvFormat&;
  const TVvFormat target = TVvFormat::CreateStandard2007();
  TVvFormat source = TVvFormat::Create();
  source.Font = TVvFont::Create();
  source.Borders.SetAllBorders(TVvBorderStyle::Thin, TExcelColor::FromIndex(3));
  source.FillPattern = TVvFillPattern::Create();
  source.FillPattern.Pattern = TVvPatternStyle::Solid;
  source.FillPattern.BgColor = TExcelColor::FromIndex(5);
  source.Format = u"0.0";
  source.HAlignment = THVvAlignment::Right;
  source.VAlignment = TVVvAlignment::Center;
  source.Rotation = 45;
  source.WrapText = true;
  source.ShrinkToFit = true;
  source.Indent = 2;
  source.ReadingOrder = TVvReadingOrder::RightToLeft;
  source.Hidden = true;  // Locked differs: false here, true in the target
  source.Parent = u"Good";
  // Each row holds a label, a pointer to the flag in TVvApplyFormat, and an equality test for the
  // part that flag governs.
  const struct {
    const char* What;
    bool TVvApplyFormat::*Flag;
    std::function<bool(F, F)> Same;
  } parts[] = {
      {"fill", &TVvApplyFormat::FillPattern, [](F a, F b) { return a.FillPattern == b.FillPattern; }},
      {"number format", &TVvApplyFormat::Format, [](F a, F b) { return a.Format == b.Format; }},
      {"horizontal", &TVvApplyFormat::HAlignment, [](F a, F b) { return a.HAlignment == b.HAlignment; }},
      {"vertical", &TVvApplyFormat::VAlignment, [](F a, F b) { return a.VAlignment == b.VAlignment; }},
      {"rotation", &TVvApplyFormat::Rotation, [](F a, F b) { return a.Rotation == b.Rotation; }},
      {"wrap", &TVvApplyFormat::WrapText, [](F a, F b) { return a.WrapText == b.WrapText; }},
      {"shrink", &TVvApplyFormat::ShrinkToFit, [](F a, F b) { return a.ShrinkToFit == b.ShrinkToFit; }},
      {"indent", &TVvApplyFormat::Indent, [](F a, F b) { return a.Indent == b.Indent; }},
      {"reading order", &TVvApplyFormat::ReadingOrder, [](F a, F b) { return a.ReadingOrder == b.ReadingOrder; }},
      {"locked", &TVvApplyFormat::Locked, [](F a, F b) { return a.Locked == b.Locked; }},
      {"hidden", &TVvApplyFormat::Hidden, [](F a, F b) { return a.Hidden == b.Hidden; }},
      {"parent", &TVvApplyFormat::ParentStyle, [](F a, F b) { return a.Parent == b.Parent; }},
  };
  // Every part must differ between target and source first; otherwise a part could pass without
  // being copied.
  for (const auto& part : parts) ASSERT_FALSE(part.Same(target, source)) << part.What;

  EXPECT_TRUE(TVvApplyFormat().IsEmpty());
  for (const auto& applied : parts) {
    TVvApplyFormat apply;
    // Sets exactly one flag through the member pointer.
    apply.*applied.Flag = true;
    EXPECT_FALSE(apply.IsEmpty()) << applied.What;
    TVvFormat result = target.Clone();
    apply.Apply(result, source);
    for (const auto& part : parts)
      EXPECT_TRUE(part.Same(result, &part == &applied ? source : target)) << applied.What << " applied, " << part.What;
    // Font and borders have no row in the table, and none of these flags changes them.
    EXPECT_EQ(result.Font, target.Font) << applied.What;
    EXPECT_TRUE(result.Borders == target.Borders) << applied.What;
  }

  TVvApplyFormat all;
  // With every flag set, font and borders are copied too.
  all.SetAllMembers(true);
  TVvFormat result = target.Clone();
  all.Apply(result, source);
  for (const auto& part : parts) EXPECT_TRUE(part.Same(result, source)) << part.What;
  EXPECT_EQ(result.Font, source.Font);
  EXPECT_TRUE(result.Borders == source.Borders);
  all.SetAllMembers(false);
  EXPECT_TRUE(all.IsEmpty());
}

TEST(VvFormat, FlagSetsCompareAndHashByEveryFlag) {
  // The equality of these flag sets and their hash codes depend on every flag.
  TVvApplyCellAlignment a = TVvApplyCellAlignment::Create(), b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  b.RelativeIndent = true;
  EXPECT_NE(a, b);
  // Flipping a single flag changes the hash code here.
  EXPECT_NE(a.GetHashCode(), b.GetHashCode());
  TVvProtection p = TVvProtection::Create(), q{true, false}, r{false, true};
  EXPECT_NE(p, q);
  // q and r hold the same two values in swapped places, and their hash codes still differ.
  EXPECT_NE(q.GetHashCode(), r.GetHashCode());
}

}  // namespace
}  // namespace vv
