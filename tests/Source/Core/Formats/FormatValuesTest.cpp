/*
 * Checks the value semantics of cell-format parts: fonts, border lines and border sets, pattern
 * and gradient fills, apply masks and linked styles, plus the SpreadsheetML names of border,
 * pattern, underline and scheme values. Most tests compare two values in both orders and, where
 * they are equal, also require equal hashes. Case tables pin down which fields count. For fonts
 * every field does, and automatic colour kinds differ. Border lines and fills ignore colours that
 * their style or pattern does not show.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/Core/Formats/LinkedStyle.h"
#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/Formats/FormatsTestHelpers.h"
#include "platform/FormatSettings.h"

using vv::TExcelColor;
using vv::TVvBorders;
using vv::TVvBorderStyle;
using vv::TVvFillPattern;
using vv::TVvFont;
using vv::TVvFontStyles;
using vv::TVvOneBorder;
using vv::TVvPatternStyle;

namespace {

TEST(VvFontTest, DefaultsNullAndEquality) {
  // Create() gives Arial at Size20 200 with the AutoFont colour and every other field off.
  const TVvFont def = TVvFont::Create();
  EXPECT_EQ(def, TVvFont::Create(u"Arial", 200, TExcelColor::FromAutomatic(vv::AutoFont), TVvFontStyles::None,
                                 vv::TVvUnderline::None, 0, 0, vv::TFontScheme::None));
  TVvFont lower = def;
  // Font names compare case-sensitively.
  lower.Name = u"arial";
  EXPECT_FALSE(lower == def);
  TVvFont other = def;
  // Unlike border lines, fonts tell AutoFont and AutoForeground apart.
  other.Color = TExcelColor::FromAutomatic(vv::AutoForeground);
  EXPECT_FALSE(other == def);
  EXPECT_TRUE(TVvFont::Null().IsNull());
  // Null() is marked by Size20 -1.
  EXPECT_EQ(TVvFont::Null().Size20, -1);
  EXPECT_FALSE(def.IsNull());
}

// Fonts that differ in any one field must not share a FONT record.
TEST(VvFontTest, EachFieldTellsFontsApart) {
  struct Case {
    const char* field;
    void (*change)(TVvFont&);
  };
  // Non-capturing lambdas convert to the plain function pointer held in Case.
  const Case cases[] = {
      {"Name", [](TVvFont& f) { f.Name = u"Tahoma"; }},
      {"Size20", [](TVvFont& f) { f.Size20 = 220; }},
      {"Color", [](TVvFont& f) { f.Color = TExcelColor::FromIndex(10); }},
      {"Style", [](TVvFont& f) { f.Style = TVvFontStyles::Italic; }},
      {"Underline", [](TVvFont& f) { f.Underline = vv::TVvUnderline::Double; }},
      {"Family", [](TVvFont& f) { f.Family = 2; }},
      {"CharSet", [](TVvFont& f) { f.CharSet = 1; }},
      {"Scheme", [](TVvFont& f) { f.Scheme = vv::TFontScheme::Minor; }},
  };
  const TVvFont def = TVvFont::Create();
  for (const Case& c : cases) {
    TVvFont changed = def;
    c.change(changed);
    EXPECT_FALSE(changed == def) << c.field;
    // Both argument orders are checked, so equality must be symmetric.
    EXPECT_FALSE(def == changed) << c.field;
  }
}

TEST(VvFontTest, ApplyMask) {
  TVvFont target = TVvFont::Create(), source = TVvFont::Create();
  source.Name = u"Calibri";
  source.Style = TVvFontStyles::Bold | TVvFontStyles::Italic;
  source.Size20 = 240;
  auto mask = vv::TVvApplyFont::Create();
  EXPECT_TRUE(mask.IsEmpty());
  // An empty mask changes nothing, and Apply then returns false.
  EXPECT_FALSE(mask.Apply(target, source));
  // With only the Bold bit in StyleMask, the source's Italic is not copied, and Name, absent from
  // the mask, stays Arial.
  mask.StyleMask = TVvFontStyles::Bold;
  mask.Size20 = true;
  EXPECT_TRUE(mask.Apply(target, source));
  EXPECT_EQ(target.Style, TVvFontStyles::Bold);
  EXPECT_EQ(target.Size20, 240);
  EXPECT_EQ(target.Name, u"Arial");
  // Applying again changes nothing, so Apply reports false.
  EXPECT_FALSE(mask.Apply(target, source));
  // HasStyleBoldAndItalic is true with only Bold in the mask.
  EXPECT_TRUE(mask.HasStyleBoldAndItalic());
  EXPECT_FALSE(mask.HasStyleSubSuperscript());
  // Masks that differ only in which partial style bits they hold are equal and hash alike.
  auto italic = mask;
  italic.StyleMask = TVvFontStyles::Italic;
  EXPECT_EQ(italic, mask);
  EXPECT_EQ(italic.GetHashCode(), mask.GetHashCode());
  // All is a different mask from a single style bit.
  italic.StyleMask = TVvFontStyles::All;
  EXPECT_FALSE(italic == mask);
  EXPECT_TRUE(vv::TVvApplyFont::Null().IsNull());
}

TEST(VvBordersTest, LineEquality) {
  struct Case {
    TVvOneBorder a, b;
    bool equal;
  };
  const auto thin = TVvBorderStyle::Thin;
  // With style None a line's colour is ignored, automatic kinds count as one colour, and automatic
  // against indexed does not.
  const Case cases[] = {
      {{TVvBorderStyle::None, TExcelColor::FromIndex(3)}, {TVvBorderStyle::None, TExcelColor::FromIndex(9)}, true},
      {{thin, TExcelColor::FromAutomatic(vv::AutoNone)}, {thin, TExcelColor::FromAutomatic(vv::AutoForeground)}, true},
      {{thin, TExcelColor::Automatic()}, {thin, TExcelColor::FromIndex(8)}, false},
      {{thin, TExcelColor::FromIndex(8)}, {TVvBorderStyle::Medium, TExcelColor::FromIndex(8)}, false},
      {{thin, TExcelColor::FromIndex(8)}, {TVvBorderStyle::None, TExcelColor::FromIndex(8)}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    if (c.equal) {
      // Only equal pairs are required to hash alike.
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
}

// A set that differs from no borders in one line alone is another set.
TEST(VvBordersTest, EachLineTellsSetsApart) {
  const TVvOneBorder thin = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::Automatic());
  const TVvBorders none = TVvBorders::Create();
  // Pointers to members let one loop set each of the five lines in turn.
  for (TVvOneBorder TVvBorders::*line :
       {&TVvBorders::Left, &TVvBorders::Right, &TVvBorders::Top, &TVvBorders::Bottom, &TVvBorders::Diagonal}) {
    TVvBorders one = none;
    one.*line = thin;
    EXPECT_FALSE(one == none);
    EXPECT_FALSE(none == one);
    TVvBorders same = one;
    (same.*line).Color = TExcelColor::FromAutomatic(vv::AutoForeground);
    EXPECT_EQ(same, one);
    EXPECT_EQ(same.GetHashCode(), one.GetHashCode());
  }
}

TEST(VvBordersTest, SetsHasValueAndHash) {
  const TVvBorders created = TVvBorders::Create();
  const TVvBorders zero{};
  // Create() and zero initialisation compare and hash alike, yet only the zero one reports IsNull,
  // so IsNull plays no part in equality.
  EXPECT_EQ(created, zero);
  EXPECT_EQ(created.GetHashCode(), zero.GetHashCode());
  EXPECT_FALSE(created.IsNull());
  EXPECT_TRUE(zero.IsNull());
  TVvBorders boxed = created;
  boxed.SetAllBorders(TVvBorderStyle::Thin, TExcelColor::FromIndex(3));
  // SetAllBorders leaves the diagonal at None.
  EXPECT_EQ(boxed.Diagonal.Style, TVvBorderStyle::None);
  EXPECT_FALSE(boxed == created);
  TVvBorders diag = created;
  // DiagonalStyle alone makes the sets differ.
  diag.DiagonalStyle = vv::TVvDiagonalBorder::DiagUp;
  EXPECT_FALSE(diag == created);

  auto mask = vv::TVvApplyBorders::Create();
  mask.Left = true;
  TVvBorders target = created;
  // A mask with only Left copies the left line and leaves the right at None; Apply returns true
  // because the target changed.
  EXPECT_TRUE(mask.Apply(target, boxed));
  EXPECT_EQ(target.Left.Style, TVvBorderStyle::Thin);
  EXPECT_EQ(target.Right.Style, TVvBorderStyle::None);
  auto all = vv::TVvApplyBorders::Create();
  all.SetAllMembers(true);
  // SetAllMembers(true) gives the same mask as Create(true).
  EXPECT_EQ(all, vv::TVvApplyBorders::Create(true));
  EXPECT_FALSE(all == vv::TVvApplyBorders::Create());
}

TEST(VvFillPatternTest, EqualityAndHash) {
  auto fill = [](TVvPatternStyle pattern, TExcelColor fg, TExcelColor bg) {
    TVvFillPattern f = TVvFillPattern::Create();
    f.Pattern = pattern;
    f.FgColor = fg;
    f.BgColor = bg;
    return f;
  };
  const TExcelColor red = TExcelColor::FromIndex(3), blue = TExcelColor::FromIndex(5);
  struct Case {
    TVvFillPattern a, b;
    bool equal;
  };
  // Pattern None ignores both colours, Solid ignores only the background, Gray125 compares both,
  // and Gradient with no gradient set ignores both.
  const Case cases[] = {
      {fill(TVvPatternStyle::None, red, blue), fill(TVvPatternStyle::None, blue, red), true},
      {fill(TVvPatternStyle::Solid, red, red), fill(TVvPatternStyle::Solid, red, blue), true},
      {fill(TVvPatternStyle::Solid, red, red), fill(TVvPatternStyle::Solid, blue, red), false},
      {fill(TVvPatternStyle::Gray125, red, red), fill(TVvPatternStyle::Gray125, red, blue), false},
      {fill(TVvPatternStyle::Gray125, red, red), fill(TVvPatternStyle::Solid, red, red), false},
      {fill(TVvPatternStyle::Gradient, red, red), fill(TVvPatternStyle::Gradient, blue, blue), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
}

TEST(VvFillPatternTest, Gradients) {
  auto gradient = std::make_shared<vv::TExcelGradient>();
  gradient->Stops = std::vector{vv::TGradientStop::Create(TExcelColor::FromIndex(3), 0),
                                vv::TGradientStop::Create(TExcelColor::FromIndex(5), 1)};
  TVvFillPattern f = TVvFillPattern::Create();
  // SetGradient switches the pattern to Gradient and stores a copy rather than the caller's
  // pointer.
  f.SetGradient(gradient);
  EXPECT_EQ(f.Pattern, TVvPatternStyle::Gradient);
  ASSERT_NE(f.Gradient(), nullptr);
  EXPECT_NE(f.Gradient(), gradient);  // a clone
  TVvFillPattern g = f.Clone();
  EXPECT_EQ(f, g);
  EXPECT_EQ(f.GetHashCode(), g.GetHashCode());
  auto reversed = std::make_shared<vv::TExcelGradient>(*gradient);
  // Swapping the stop colours keeps the positions but must make the fills differ.
  std::swap((*reversed->Stops)[0].Color, (*reversed->Stops)[1].Color);
  g.SetGradient(reversed);
  EXPECT_FALSE(f == g);
  // Passing null clears the gradient but leaves the pattern at Gradient.
  g.SetGradient(nullptr);
  EXPECT_EQ(g.Pattern, TVvPatternStyle::Gradient);
  EXPECT_EQ(g.Gradient(), nullptr);
  // Gradient() returns null once the pattern is no longer Gradient, even though one was set.
  f.Pattern = TVvPatternStyle::Solid;
  EXPECT_EQ(f.Gradient(), nullptr);

  vv::TExcelGradient noStops;
  // A gradient without stops differs from one with stops, and the gradient type also counts.
  EXPECT_FALSE(noStops.Equals(gradient.get()));
  EXPECT_TRUE(noStops.Equals(&noStops));
  auto rect = noStops;
  rect.GradientType = vv::TGradientType::Rectangular;
  EXPECT_FALSE(rect.Equals(&noStops));
}

// Gradient fills that differ in one stop or in their geometry must not share a fill entry.
TEST(VvFillPatternTest, GradientsDifferingInOnePartAreOtherFills) {
  // Builds two-stop lists whose last position varies, so a single stop can be changed.
  auto stops = [](double last) {
    return std::vector{vv::TGradientStop::Create(TExcelColor::FromIndex(3), 0),
                       vv::TGradientStop::Create(TExcelColor::FromIndex(5), last)};
  };
  auto linear = [&](double angle, double last) {
    auto g = std::make_shared<vv::TExcelLinearGradient>();
    g->RotationAngle = angle;
    g->Stops = stops(last);
    return g;
  };
  auto path = [&](double top, double right) {
    auto g = std::make_shared<vv::TExcelRectangularGradient>();
    g->Top = top;
    g->Right = right;
    g->Stops = stops(1);
    return g;
  };
  auto fill = [](const vv::IExcelGradient& g) {
    TVvFillPattern f = TVvFillPattern::Create();
    f.SetGradient(g);
    return f;
  };
  struct Case {
    vv::IExcelGradient a, b;
    bool equal;
  };
  // Rotation angle, a stop position, the Top and Right of a rectangular gradient, and the gradient
  // kind each make fills differ.
  const Case cases[] = {
      {linear(45, 1), linear(45, 1), true},
      {linear(45, 1), linear(90, 1), false},
      {linear(45, 1), linear(45, 0.5), false},
      {path(0.5, 1), path(0.5, 1), true},
      {path(0.5, 1), path(0.25, 1), false},
      {path(0.5, 1), path(0.5, 0.75), false},
      {linear(0, 1), path(0, 0), false},
  };
  for (const Case& c : cases) {
    const TVvFillPattern a = fill(c.a), b = fill(c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
    if (c.equal) {
      EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    }
  }
}

TEST(VvFillPatternTest, StopPositionIsChecked) {
  platform::TFormatSettingsGuard culture;
  platform::SetCulture(u"en-US");  // the message writes the number as the culture does
  // Positions outside 0 to 1 throw core error 5, while 1 itself is accepted.
  EXPECT_EQ(vvtest::CoreMessageOf([] { vv::TGradientStop::Create(TExcelColor::Automatic(), 1.5); }, 5),
            "Invalid value for parameter \"Position\": 1.5 is not on the range 0 - 1");
  vvtest::CoreMessageOf([] { vv::TGradientStop::Create(TExcelColor::Automatic(), -0.01); }, 5);
  EXPECT_EQ(vv::TGradientStop::Create(TExcelColor::Automatic(), 1).Position(), 1);
}

TEST(LinkedStyleTest, AssignKeepsAutomaticLink) {
  vv::TLinkedStyle target = vv::TLinkedStyle::Create();
  vv::TLinkedStyle source{};
  source.LinkedFont = true;
  // Assign copies the link flags from source but the target keeps its AutomaticLink, so the two
  // match under SameData yet not under ==.
  target.Assign(source);
  EXPECT_TRUE(target.AutomaticLink);
  EXPECT_TRUE(target.LinkedFont);
  EXPECT_FALSE(target.LinkedFill);
  EXPECT_TRUE(target.SameData(source));
  EXPECT_FALSE(target == source);
}

}  // namespace

namespace {

TEST(FormatNamesTest, SpreadsheetMlNames) {
  // Values outside the enumeration fall back to "none", and Gradient has no pattern name, giving
  // an empty string.
  EXPECT_EQ(std::u16string(vv::BorderStyleName(TVvBorderStyle::None)), u"none");
  EXPECT_EQ(std::u16string(vv::BorderStyleName(TVvBorderStyle::SlantDashDot)), u"slantDashDot");
  EXPECT_EQ(std::u16string(vv::BorderStyleName(TVvBorderStyle(99))), u"none");
  EXPECT_EQ(std::u16string(vv::PatternStyleName(TVvPatternStyle{})), u"none");
  EXPECT_EQ(std::u16string(vv::PatternStyleName(TVvPatternStyle::Gray0625)), u"gray0625");
  EXPECT_EQ(std::u16string(vv::PatternStyleName(TVvPatternStyle::LightTrellis)), u"lightTrellis");
  EXPECT_EQ(std::u16string(vv::PatternStyleName(TVvPatternStyle::Gradient)), u"");
  EXPECT_EQ(std::u16string(vv::UnderlineName(vv::TVvUnderline::DoubleAccounting)), u"doubleAccounting");
  EXPECT_EQ(std::u16string(vv::FontSchemeName(vv::TFontScheme::Major)), u"major");
}

// Every line style and pattern by its number, as the styles part writes them.
TEST(FormatNamesTest, EveryBorderStyleAndPatternHasItsOwnName) {
  const char16_t* const borders[] = {u"none", u"thin", u"medium", u"dashed", u"dotted", u"thick", u"double", u"hair",
    u"mediumDashed", u"dashDot", u"mediumDashDot", u"dashDotDot", u"mediumDashDotDot", u"slantDashDot", u"none"};
  // The arrays are indexed by enumeration value. Border value 14, one past slantDashDot, gives
  // "none", pattern values 0 and 1 both give "none", and the last pattern value gives an empty
  // string.
  for (int i = 0; i < int(std::size(borders)); ++i)
    EXPECT_EQ(std::u16string(vv::BorderStyleName(TVvBorderStyle(i))), borders[i]) << i;
  const char16_t* const patterns[] = {u"none", u"none", u"solid", u"mediumGray", u"darkGray", u"lightGray",
    u"darkHorizontal", u"darkVertical", u"darkDown", u"darkUp", u"darkGrid", u"darkTrellis", u"lightHorizontal",
    u"lightVertical", u"lightDown", u"lightUp", u"lightGrid", u"lightTrellis", u"gray125", u"gray0625", u""};
  for (int i = 0; i < int(std::size(patterns)); ++i)
    EXPECT_EQ(std::u16string(vv::PatternStyleName(TVvPatternStyle(i))), patterns[i]) << i;
}

}  // namespace
