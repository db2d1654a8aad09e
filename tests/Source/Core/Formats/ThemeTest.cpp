/*
 * Exercises the theme model with GoogleTest: the default colour, font and format schemes of a
 * created theme, how IsStandard tells the default theme from a changed one, deep cloning, colour
 * slot bounds, script fonts and theme-reference typefaces, and the default fill and line styles,
 * including replacing their placeholder colour with a real one. Each test builds its own theme,
 * scheme or style list, so no state is shared between tests. Several tests are table-driven: each
 * row or change lambda is applied to a fresh object, and the row's index or label is streamed into
 * the failure message.
 */
#include "Source/Core/Formats/Theme.h"

#include <gtest/gtest.h>

#include <functional>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/Formats/FormatsTestHelpers.h"
#include "Source/TestWorkbook.h"

using namespace vv;
using K = TColorTransformType;

namespace {

// TTheme_Create returns a populated theme, not an empty one: twelve scheme colours, two theme
// fonts with 30 scripts each, and a format scheme whose three style lists start empty.
TEST(ThemeTest, DefaultThemeContent) {
  const ITheme theme = TTheme_Create();
  EXPECT_EQ(theme->Name, u"Office Theme");
  EXPECT_EQ(theme->ThemeVersion, 124226);
  const auto& colors = *theme->Elements()->ColorScheme();
  EXPECT_EQ(colors.Name, u"Office");
  const std::uint32_t expected[] = {0xFFFFFFFF, 0xFF000000, 0xFFEEECE1, 0xFF1F497D, 0xFF4F81BD, 0xFFC0504D,
                                    0xFF9BBB59, 0xFF8064A2, 0xFF4BACC6, 0xFFF79646, 0xFF0000FF, 0xFF800080};
  ASSERT_EQ(colors.Colors().size(), 12u);
  // ToColor is given nullptr, so each slot is resolved with no workbook. That includes slots 0 and
  // 1, which are stored as system colours rather than RGB, as the next two checks show.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(colors.GetItem(i).ToColor(nullptr).ToArgb(), expected[i]) << i;
  EXPECT_EQ(colors.GetItem(0), TDrawingColor::FromSystem(28));
  EXPECT_EQ(colors.GetItem(1), TDrawingColor::FromSystem(30));
  const auto& fonts = *theme->Elements()->FontScheme();
  EXPECT_EQ(fonts.Name, u"Office");
  EXPECT_EQ(fonts.MajorFont().Latin.Typeface, u"Cambria");
  EXPECT_EQ(fonts.MinorFont().Latin.Typeface, u"Calibri");
  EXPECT_EQ(fonts.MinorFont().Latin.CharSet, 1);
  // An empty east-Asian typeface stays the empty string; no fallback typeface is put in its place.
  EXPECT_EQ(fonts.MajorFont().EastAsian.Typeface, u"");
  // The 30 scripts are listed one by one, with their typefaces, in DefaultScriptTypefaces.
  EXPECT_EQ(fonts.MajorFont().GetFontScripts().size(), 30u);
  EXPECT_EQ(fonts.MajorFont().GetFont(u"Jpan"), u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
  EXPECT_EQ(fonts.MajorFont().GetFont(u"Khmr"), u"MoolBoran");
  EXPECT_EQ(fonts.MinorFont().GetFont(u"Khmr"), u"DaunPenh");
  EXPECT_EQ(fonts.MinorFont().GetFont(u"Viet"), u"Arial");
  EXPECT_EQ(fonts.MinorFont().GetFontScripts().back(), u"Geor");
  const auto& formats = *theme->Elements()->FormatScheme();
  EXPECT_EQ(formats.Name, u"Office");
  // Summing the three counts checks in one assertion that the fill, line and background fill lists
  // all start empty.
  EXPECT_EQ(formats.FillStyleList().Count() + formats.LineStyleList().Count() + formats.BkFillStyleList().Count(), 0);
  // The effect style list is held as raw text, and it is empty by default.
  EXPECT_EQ(formats.EffectStyleList().Text, u"");
}

// Every script typeface of the default major and minor fonts, in the order they are written.
TEST(ThemeFontsTest, DefaultScriptTypefaces) {
  // One row per script: its tag and the typeface expected from the major font and from the minor
  // font.
  struct Row {
    const char16_t* script;
    const char16_t* major;
    const char16_t* minor;
  };
  const Row rows[] = {
      {u"Jpan", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
      {u"Hang", u"\uB9D1\uC740 \uACE0\uB515", u"\uB9D1\uC740 \uACE0\uB515"},
      {u"Hans", u"\u5B8B\u4F53", u"\u5B8B\u4F53"},
      {u"Hant", u"\u65B0\u7D30\u660E\u9AD4", u"\u65B0\u7D30\u660E\u9AD4"},
      {u"Arab", u"Times New Roman", u"Arial"},
      {u"Hebr", u"Times New Roman", u"Arial"},
      {u"Thai", u"Tahoma", u"Tahoma"},
      {u"Ethi", u"Nyala", u"Nyala"},
      {u"Beng", u"Vrinda", u"Vrinda"},
      {u"Gujr", u"Shruti", u"Shruti"},
      {u"Khmr", u"MoolBoran", u"DaunPenh"},
      {u"Knda", u"Tunga", u"Tunga"},
      {u"Guru", u"Raavi", u"Raavi"},
      {u"Cans", u"Euphemia", u"Euphemia"},
      {u"Cher", u"Plantagenet Cherokee", u"Plantagenet Cherokee"},
      {u"Yiii", u"Microsoft Yi Baiti", u"Microsoft Yi Baiti"},
      {u"Tibt", u"Microsoft Himalaya", u"Microsoft Himalaya"},
      {u"Thaa", u"MV Boli", u"MV Boli"},
      {u"Deva", u"Mangal", u"Mangal"},
      {u"Telu", u"Gautami", u"Gautami"},
      {u"Taml", u"Latha", u"Latha"},
      {u"Syrc", u"Estrangelo Edessa", u"Estrangelo Edessa"},
      {u"Orya", u"Kalinga", u"Kalinga"},
      {u"Mlym", u"Kartika", u"Kartika"},
      {u"Laoo", u"DokChampa", u"DokChampa"},
      {u"Sinh", u"Iskoola Pota", u"Iskoola Pota"},
      {u"Mong", u"Mongolian Baiti", u"Mongolian Baiti"},
      {u"Viet", u"Times New Roman", u"Arial"},
      {u"Uigh", u"Microsoft Uighur", u"Microsoft Uighur"},
      {u"Geor", u"Sylfaen", u"Sylfaen"},
  };
  // A default-constructed scheme already holds the default fonts, so no factory call is needed.
  const TThemeFontScheme scheme;
  const std::vector<std::u16string> majorScripts = scheme.MajorFont().GetFontScripts();
  const std::vector<std::u16string> minorScripts = scheme.MinorFont().GetFontScripts();
  // These are ASSERTs, not EXPECTs, because the loop below indexes both script lists by the row
  // index and must not read past their ends.
  ASSERT_EQ(majorScripts.size(), std::size(rows));
  ASSERT_EQ(minorScripts.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // Comparing by index checks the order too: both fonts must list their scripts in the same
    // order as the table.
    EXPECT_EQ(majorScripts[i], row.script) << i;
    EXPECT_EQ(minorScripts[i], row.script) << i;
    EXPECT_EQ(scheme.MajorFont().GetFont(row.script), row.major) << i;
    EXPECT_EQ(scheme.MinorFont().GetFont(row.script), row.minor) << i;
  }
}

// IsStandard is checked step by step while parts of the theme are changed and then put back.
TEST(ThemeTest, StandardTest) {
  const ITheme theme = TTheme_Create();
  EXPECT_TRUE(theme->IsStandard());
  theme->Name = u"Other";
  theme->Elements()->ColorScheme()->SetItem(4, TDrawingColor::FromRgb(1, 2, 3));
  EXPECT_TRUE(theme->IsStandard());  // version 124226 decides
  // With version 0, the name and colour changes made above now count, so the theme stops being
  // standard.
  theme->ThemeVersion = 0;
  EXPECT_FALSE(theme->IsStandard());
  // Putting the theme name back is not enough, because slot 4 still holds the changed colour.
  theme->Name = u"Office Theme";
  EXPECT_FALSE(theme->IsStandard());
  // Reset restores the default colours. With those and the default name, version 0 is accepted as
  // standard.
  theme->Elements()->ColorScheme()->Reset();
  EXPECT_TRUE(theme->IsStandard());
  // The scheme name comparison is case-sensitive: the lower-case form of the default name fails.
  theme->Elements()->ColorScheme()->Name = u"office";
  EXPECT_FALSE(theme->IsStandard());
  // Reset also restores the scheme name, and the true result after the list edits below depends on
  // that.
  theme->Elements()->ColorScheme()->Reset();

  // Colors() hands out a mutable reference to the slot list, so its length can be changed
  // directly.
  auto& colors = theme->Elements()->ColorScheme()->Colors();
  colors.pop_back();
  // Eleven colours are not standard.
  EXPECT_FALSE(theme->IsStandard());
  colors.push_back(TThemeColorScheme::StandardColors(11));
  colors.push_back(TThemeColorScheme::StandardColors(11));
  // Thirteen colours are not standard either, even though the added entry is the default for slot
  // 11.
  EXPECT_FALSE(theme->IsStandard());
  colors.pop_back();
  // Back at twelve entries, with the default colour last, the theme is standard again.
  EXPECT_TRUE(theme->IsStandard());

  // Line and effect styles take no part; a fourth fill style does.
  auto& formats = *theme->Elements()->FormatScheme();
  formats.LineStyleList().Add(TLineStyleList::GetDefaultLineStyle(5));
  formats.EffectStyleList().Text = u"<a:effectStyleLst/>";
  EXPECT_TRUE(theme->IsStandard());
  // Index 3 of the default fill styles is a no-fill (see DefaultsAndStandardTest).
  for (int i = 0; i < 4; ++i) formats.FillStyleList().Add(TFillStyleList::GetDefaultFillStyle(i));
  EXPECT_FALSE(theme->IsStandard());
}

// Once the version is 0, the names of the theme and its schemes and both fill lists decide.
TEST(ThemeTest, StandardTestOfNamesAndFillLists) {
  // A label for the failure message, the change applied to a fresh theme, and the IsStandard
  // result expected after it.
  struct Case {
    const char* what;
    std::function<void(TTheme&)> change;
    bool standard;
  };
  const Case cases[] = {
      {"unchanged", [](TTheme&) {}, true},
      {"theme name", [](TTheme& t) { t.Name = u"Office theme"; }, false},
      {"font scheme name", [](TTheme& t) { t.Elements()->FontScheme()->Name = u"office"; }, false},
      {"format scheme name", [](TTheme& t) { t.Elements()->FormatScheme()->Name = u"office"; }, false},
      {"background defaults",
       [](TTheme& t) {
         // A background list holding exactly the three default background fills is still accepted
         // as standard.
         for (int i = 0; i < 3; ++i)
           t.Elements()->FormatScheme()->BkFillStyleList().Add(TFillStyleList::GetDefaultBkFillStyle(i));
       },
       true},
      {"background fill changed",
       [](TTheme& t) { t.Elements()->FormatScheme()->BkFillStyleList().Add(std::make_shared<TNoFill>()); }, false},
      {"background default as a fill",
       [](TTheme& t) {
         // A null first entry is allowed. The default background fill at index 1 still fails,
         // because the plain fill list is checked against the fill defaults (compare
         // IsStandard(false) and IsStandard(true) in DefaultsAndStandardTest).
         t.Elements()->FormatScheme()->FillStyleList().Add(nullptr);
         t.Elements()->FormatScheme()->FillStyleList().Add(TFillStyleList::GetDefaultBkFillStyle(1));
       },
       false},
  };
  for (const Case& c : cases) {
    const ITheme theme = TTheme_Create();
    // Version 0 stops the version from making the theme standard by itself, so only the case's
    // change decides.
    theme->ThemeVersion = 0;
    c.change(*theme);
    EXPECT_EQ(theme->IsStandard(), c.standard) << c.what;
  }
}

// Clone copies the elements but not the theme's name or version. The copy therefore fails
// IsStandard while its elements alone still pass.
TEST(ThemeTest, CloneIsDeepAndNotStandard) {
  const ITheme theme = TTheme_Create();
  theme->Elements()->FormatScheme()->FillStyleList().Add(TFillStyleList::GetDefaultFillStyle(0));
  const ITheme copy = theme->Clone();
  EXPECT_EQ(copy->Name, u"");
  EXPECT_EQ(copy->ThemeVersion, 0);
  EXPECT_FALSE(copy->IsStandard());
  EXPECT_TRUE(copy->Elements()->IsStandard());
  // Different scheme pointers show that the copy owns its own colour scheme.
  EXPECT_NE(copy->Elements()->ColorScheme(), theme->Elements()->ColorScheme());
  copy->Elements()->ColorScheme()->SetItem(2, TDrawingColor::FromRgb(0, 0, 0));
  copy->Elements()->FontScheme()->MajorFont().AddFont(u"Arab", u"Other");
  // After the copy's colours and fonts are changed, the source's elements are still standard, so
  // no scheme object is shared.
  EXPECT_TRUE(theme->Elements()->IsStandard());
  EXPECT_EQ(copy->Elements()->FormatScheme()->FillStyleList().Count(), 1);
  // The fill style entry is cloned as well; the two lists do not share one object.
  EXPECT_NE(copy->Elements()->FormatScheme()->FillStyleList().Item(0),
            theme->Elements()->FormatScheme()->FillStyleList().Item(0));
}

TEST(ThemeTest, ColourSlots) {
  TThemeColorScheme scheme;
  // StandardColors returns Transparent for the indices 12 and -1 instead of failing.
  EXPECT_EQ(TThemeColorScheme::StandardColors(12), TDrawingColor::Transparent());
  EXPECT_EQ(TThemeColorScheme::StandardColors(-1), TDrawingColor::Transparent());
  // GetItem raises a core error for the same out-of-range slots, and CoreMessageOf is given 163 as
  // the expected message number.
  for (int slot : {-1, 12}) vvtest::CoreMessageOf([&] { scheme.GetItem(slot); }, 163);
  // SetItem refuses a colour that refers to a theme slot, and slot 0 keeps its system colour
  // afterwards.
  vvtest::CoreMessageOf([&] { scheme.SetItem(0, TDrawingColor::FromTheme(3)); }, 166);
  EXPECT_EQ(scheme.GetItem(0), TDrawingColor::FromSystem(28));
  // The range check follows the current length of Colors(): after shrinking the list to 5 entries,
  // slot 5 is rejected too.
  scheme.Colors().resize(5);
  vvtest::CoreMessageOf([&] { scheme.GetItem(5); }, 163);
}

TEST(ThemeFontsTest, AddingAndRemovingScripts) {
  auto font = TThemeFontScheme::CreateDefaultMajorFont();
  // Adding a script that already exists replaces its typeface in place: Arab stays at index 4 and
  // the count stays 30.
  font->AddFont(u"Arab", u"Other");
  EXPECT_EQ(font->GetFontScripts()[4], u"Arab");
  EXPECT_EQ(font->GetFont(u"Arab"), u"Other");
  EXPECT_EQ(font->GetFontScripts().size(), 30u);
  // An empty typeface removes the script. Hebr moves up to index 4, and GetFont returns empty for
  // the removed script.
  font->AddFont(u"Arab", u"");
  EXPECT_EQ(font->GetFontScripts().size(), 29u);
  EXPECT_EQ(font->GetFontScripts()[4], u"Hebr");
  EXPECT_EQ(font->GetFont(u"Arab"), u"");
  // An unknown script with an empty typeface is appended rather than ignored.
  font->AddFont(u"Zzzz", u"");
  EXPECT_EQ(font->GetFontScripts().back(), u"Zzzz");

  // Equals ignores the order in which scripts were added, and equal fonts give equal hash codes.
  TThemeFont a, b;
  a.AddFont(u"Jpan", u"X");
  a.AddFont(u"Hang", u"Y");
  b.AddFont(u"Hang", u"Y");
  b.AddFont(u"Jpan", u"X");
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  // The same script with a different typeface breaks equality.
  b.AddFont(u"Jpan", u"Z");
  EXPECT_FALSE(a.Equals(&b));
  // A script that only the other font holds makes them differ too.
  b.AddFont(u"Jpan", u"X");
  b.AddFont(u"Thai", u"T");
  EXPECT_FALSE(a.Equals(&b));
}

TEST(ThemeFontsTest, SchemeStandardTest) {
  TThemeFontScheme scheme;
  EXPECT_TRUE(scheme.IsStandard());
  // Removing a script from the major font (giving it an empty typeface) still leaves the scheme
  // standard.
  scheme.MajorFont().AddFont(u"Viet", u"");
  EXPECT_TRUE(scheme.IsStandard());
  // A script that the default major font does not have makes the scheme non-standard.
  scheme.MajorFont().AddFont(u"Xxxx", u"Arial");
  EXPECT_FALSE(scheme.IsStandard());
  // Passing nullptr to SetMajorFont restores the default major font, so the scheme is standard
  // again.
  scheme.SetMajorFont(nullptr);
  EXPECT_TRUE(scheme.IsStandard());
  // Typeface comparison is case-sensitive, so a lower-case Latin typeface fails.
  scheme.MinorFont().Latin.Typeface = u"calibri";
  EXPECT_FALSE(scheme.IsStandard());
  // The minor font is restored the same way before the next change.
  scheme.SetMinorFont(nullptr);
  scheme.MinorFont().AddFont(u"Khmr", u"MoolBoran");  // the major font's typeface
  EXPECT_FALSE(scheme.IsStandard());
}

// Every text font of both theme fonts takes part: its typeface, panose, pitch family and character set.
TEST(ThemeFontsTest, SchemeStandardTestOfTextFonts) {
  // A label, a single change applied to a fresh scheme, and the IsStandard result expected after
  // it.
  struct Case {
    const char* what;
    std::function<void(TThemeFontScheme&)> change;
    bool standard;
  };
  const Case cases[] = {
      {"major east-Asian typeface", [](TThemeFontScheme& s) { s.MajorFont().EastAsian.Typeface = u"MS Gothic"; }, false},
      {"major complex-script typeface", [](TThemeFontScheme& s) { s.MajorFont().ComplexScript.Typeface = u"Arial"; }, false},
      {"minor east-Asian typeface", [](TThemeFontScheme& s) { s.MinorFont().EastAsian.Typeface = u"MS Gothic"; }, false},
      {"minor complex-script character set", [](TThemeFontScheme& s) { s.MinorFont().ComplexScript.CharSet = 0; }, false},
      {"major Latin panose", [](TThemeFontScheme& s) { s.MajorFont().Latin.Panose = u"02040503050406030204"; }, false},
      {"minor Latin pitch family", [](TThemeFontScheme& s) { s.MinorFont().Latin.PitchFamily = 34; }, false},
      {"major Latin typeface the minor's", [](TThemeFontScheme& s) { s.MajorFont().Latin.Typeface = u"Calibri"; }, false},
  };
  // Each case gets a fresh scheme, so only one text-font attribute differs at a time.
  for (const Case& c : cases) {
    TThemeFontScheme scheme;
    c.change(scheme);
    EXPECT_EQ(scheme.IsStandard(), c.standard) << c.what;
  }
}

// Typefaces starting with +mj- or +mn- refer to the major or minor theme font. TypefaceName
// resolves them through the workbook it is given and returns the raw typeface when given nullptr.
TEST(ThemeFontsTest, ThemeReferences) {
  vvtest::TTestWorkbook wb;
  struct Case {
    const char16_t* typeface;
    TFontScheme scheme;
    const char16_t* shown;
  };
  // +mn-ea resolves to the empty minor east-Asian typeface. +mj- and +mj-xx are still marked Major
  // but stay unresolved, and a plain name has scheme None.
  for (const Case c : {Case{u"+mj-lt", TFontScheme::Major, u"Cambria"}, Case{u"+mn-lt", TFontScheme::Minor, u"Calibri"},
                       Case{u"+mn-ea", TFontScheme::Minor, u""}, Case{u"+mj-", TFontScheme::Major, u"+mj-"},
                       Case{u"+mj-xx", TFontScheme::Major, u"+mj-xx"}, Case{u"Arial", TFontScheme::None, u"Arial"}}) {
    const auto text = TThemeTextFont::Create(c.typeface, u"", 0, 1);
    EXPECT_EQ(text.Get_Scheme(), c.scheme);
    EXPECT_EQ(text.TypefaceName(&wb), c.shown);
    EXPECT_EQ(text.TypefaceName(nullptr), c.typeface);
  }
  // Without a workbook, GetThemeFontFromTypeFace returns a false value even for a valid reference.
  EXPECT_FALSE(TThemeTextFont::Create(u"+mj-lt", u"", 0, 1).GetThemeFontFromTypeFace(nullptr));
}

TEST(ThemeFillStylesTest, DefaultsAndStandardTest) {
  const auto none = TFillStyleList::GetDefaultFillStyle(3);
  EXPECT_EQ(none->FillStyleType(), TFillStyleType::NoFill);
  // The out-of-range index -1 falls back to a no-fill, the same type as index 3.
  EXPECT_EQ(TFillStyleList::GetDefaultFillStyle(-1)->FillStyleType(), TFillStyleType::NoFill);
  const IFillStyle fill1 = TFillStyleList::GetDefaultFillStyle(1);
  const auto* gradient = dynamic_cast<const TGradientFill*>(fill1.get());
  ASSERT_NE(gradient, nullptr);
  ASSERT_EQ(gradient->GradientStops().size(), 3u);
  EXPECT_EQ(gradient->GradientStops()[1].Position(), 0.35);
  // The middle stop of default fill 1 is the placeholder colour carrying the Tint and SatMod
  // transforms listed here.
  EXPECT_EQ(gradient->GradientStops()[1].Color,
            PlaceholderColor({TColorTransform::Create(K::Tint, 0.37), TColorTransform::Create(K::SatMod, 3)}));
  const auto* linear = dynamic_cast<const TDrawingLinearGradient*>(gradient->GradientDef());
  ASSERT_NE(linear, nullptr);
  EXPECT_EQ(linear->Angle, 270);
  EXPECT_TRUE(linear->Scaled);
  const IFillStyle bk1 = TFillStyleList::GetDefaultBkFillStyle(1);
  const auto* bk = dynamic_cast<const TGradientFill*>(bk1.get());
  const auto* path = dynamic_cast<const TDrawingPathGradient*>(bk->GradientDef());
  ASSERT_NE(path, nullptr);
  // Background style 1 is a path gradient whose fill-to rectangle reaches outside the unit square
  // (top -0.8, bottom 1.8).
  EXPECT_EQ(path->FillToRect.GetValue(), TDrawingRelativeRect::Create(0.5, -0.8, 0.5, 1.8));
  EXPECT_EQ(bk->GradientStops()[1].Color.Transforms().size(), 3u);

  TFillStyleList fills;
  // An empty list is standard.
  EXPECT_TRUE(fills.IsStandard(false));
  fills.Add(TFillStyleList::GetDefaultFillStyle(0));
  // A null entry does not make the list non-standard.
  fills.Add(nullptr);
  fills.Add(TFillStyleList::GetDefaultFillStyle(2));
  EXPECT_TRUE(fills.IsStandard(false));
  // Adding a fourth entry makes the list non-standard.
  fills.Add(TFillStyleList::GetDefaultFillStyle(3));
  EXPECT_FALSE(fills.IsStandard(false));

  TFillStyleList bkAtOne;
  bkAtOne.Add(nullptr);
  bkAtOne.Add(TFillStyleList::GetDefaultBkFillStyle(1));
  // The argument chooses which defaults to compare against. The default background fill at index 1
  // passes only against the background defaults (true).
  EXPECT_FALSE(bkAtOne.IsStandard(false));
  EXPECT_TRUE(bkAtOne.IsStandard(true));
  // Reading past the end of the list throws EArgumentOutOfRangeException.
  EXPECT_THROW(bkAtOne.Item(2), EArgumentOutOfRangeException);
  // Clone keeps a null entry as null.
  EXPECT_EQ(bkAtOne.Clone()->Item(0), nullptr);
}

// GetRealFillStyle replaces the placeholder colour of a default style with the colour it is given.
// A solid default becomes a plain solid fill, and each gradient stop keeps its transforms on top
// of the new colour.
TEST(ThemeFillStylesTest, ReplacingThePlaceholder) {
  TFillStyleList fills;
  fills.Add(TFillStyleList::GetDefaultFillStyle(0));
  fills.Add(TFillStyleList::GetDefaultFillStyle(2));
  const TDrawingColor red = TDrawingColor::FromRgb(255, 0, 0);
  const auto solid = fills.GetRealFillStyle(0, red);
  EXPECT_TRUE(solid->Equals(std::make_shared<TSolidFill>(red).get()));
  const IFillStyle real = fills.GetRealFillStyle(1, red);
  const auto* gradient = dynamic_cast<const TGradientFill*>(real.get());
  ASSERT_NE(gradient, nullptr);
  EXPECT_EQ(gradient->GradientStops()[0].Position(), 0);
  // Stop 0 is red with Shade 0.51 and SatMod 1.3, the same transforms default fill 2 carries on
  // its placeholder (see DefaultGradientStops).
  EXPECT_EQ(gradient->GradientStops()[0].Color,
            red.AddTransform({TColorTransform::Create(K::Shade, 0.51), TColorTransform::Create(K::SatMod, 1.3)}));
  EXPECT_NE(gradient->GradientDef(), nullptr);
}

TEST(ThemeFillStylesTest, OrderAndEquality) {
  const auto solid = std::make_shared<TSolidFill>(PlaceholderColor());
  const auto none = std::make_shared<TNoFill>();
  // Between a solid fill and a no-fill, CompareTo returns -1 in both directions.
  EXPECT_EQ(solid->CompareTo(none.get()), -1);
  EXPECT_EQ(none->CompareTo(solid.get()), -1);
  auto stops = [](double a, double b) {
    return std::vector{TDrawingGradientStop::Create(TDrawingColor::FromRgb(1, 1, 1), a),
                       TDrawingGradientStop::Create(TDrawingColor::FromRgb(2, 2, 2), b)};
  };
  const TGradientFill ab({}, true, TFlipMode::None, stops(0, 1), nullptr);
  const TGradientFill ba({}, true, TFlipMode::None, stops(1, 0), nullptr);
  EXPECT_FALSE(ab.Equals(&ba));
  // Stops are compared in order, so positions 0,1 sort before 1,0.
  EXPECT_LT(ab.CompareTo(&ba), 0);
  const TGradientFill withDef({}, true, TFlipMode::None, stops(0, 1), std::make_unique<TDrawingLinearGradient>(90, false));
  // A missing gradient definition compared with a present one gives -1 in both directions.
  EXPECT_EQ(ab.CompareTo(&withDef), -1);
  EXPECT_EQ(withDef.CompareTo(&ab), -1);
  EXPECT_TRUE(withDef.Equals(withDef.Clone().get()));
  const TGradientFill scaled({}, true, TFlipMode::None, stops(0, 1), std::make_unique<TDrawingLinearGradient>(90, true));
  // The Scaled flag of the linear gradient is part of equality.
  EXPECT_FALSE(withDef.Equals(&scaled));
  const TSolidFill dark(TDrawingColor::FromRgb(1, 1, 1)), darker(TDrawingColor::FromRgb(2, 2, 2));
  EXPECT_FALSE(dark.Equals(&darker));
  EXPECT_EQ(withDef.GetHashCode(), withDef.Clone()->GetHashCode());

  // A position just above 1 or just below 0 raises message 5, so a stop's position must lie within
  // 0 to 1.
  vvtest::CoreMessageOf([] { TDrawingGradientStop::Create(PlaceholderColor(), 1.0000001); }, 5);
  vvtest::CoreMessageOf([] { TDrawingGradientStop::Create(PlaceholderColor(), -0.0001); }, 5);
  // GetValue on an empty Nullable throws.
  EXPECT_THROW(Nullable<TDrawingRelativeRect>().GetValue(), Exception);
}

TEST(ThemeLineStylesTest, Defaults) {
  const auto l0 = TLineStyleList::GetDefaultLineStyle(0);
  const auto l1 = TLineStyleList::GetDefaultLineStyle(1);
  const auto l2 = TLineStyleList::GetDefaultLineStyle(2);
  EXPECT_EQ(l0->Width().GetValue(), 9525);
  EXPECT_EQ(l1->Width().GetValue(), 25400);
  EXPECT_EQ(l2->Width().GetValue(), 38100);
  EXPECT_EQ(l0->Dashing().GetValue(), TLineDashing::Solid);
  EXPECT_EQ(l0->LineCap().GetValue(), TLineCap::Flat);
  EXPECT_TRUE(l0->Join().GetIsNull());
  // l1 and l2 differ only in width: l2's fill, rebuilt with l1's width and pen settings, equals
  // l1.
  EXPECT_FALSE(l1->Equals(l2.get()));
  const TLineStyle l2AtWidth1(l2->Fill(), 25400, TPenAlignment::Center, TLineCap::Flat, TCompoundLineType::Single,
                              TLineDashing::Solid);
  EXPECT_TRUE(l1->Equals(&l2AtWidth1));
  // Default index 3 is a no-fill line with width 0 and no pen alignment set.
  const auto l3 = TLineStyleList::GetDefaultLineStyle(3);
  EXPECT_EQ(l3->Width().GetValue(), 0);
  EXPECT_EQ(l3->Fill()->FillStyleType(), TFillStyleType::NoFill);
  EXPECT_TRUE(l3->PenAlign().GetIsNull());
  // LineText turns enum values into their text form, for example DashSys into sysDash.
  EXPECT_EQ(std::u16string(LineText(TLineDashing::DashSys)), u"sysDash");
  EXPECT_EQ(std::u16string(LineText(TArrowLen(TLineArrow::GetNone().Len))), u"med");
}

TEST(ThemeLineStylesTest, OrderCloneAndPlaceholder) {
  const TLineStyle bare(std::make_shared<TSolidFill>(PlaceholderColor()));
  // Built from a fill alone, a line style leaves its width unset.
  EXPECT_TRUE(bare.Width().GetIsNull());
  EXPECT_EQ(bare.CompareTo(TLineStyleList::GetDefaultLineStyle(0).get()), -1);
  const TLineStyle sysDash(nullptr, 100, {}, {}, {}, TLineDashing::DashSys);
  const TLineStyle dot(nullptr, 100, {}, {}, {}, TLineDashing::DotGEL);
  // The dashing value decides the order when the other fields match.
  EXPECT_LT(sysDash.CompareTo(&dot), 0);
  EXPECT_GT(dot.CompareTo(&sysDash), 0);
  // With no fill there is nothing to replace, so ReplacePhClr returns null.
  EXPECT_EQ(sysDash.ReplacePhClr(TDrawingColor::FromRgb(1, 2, 3)), nullptr);
  // An absent fill sorts after a present one.
  const TLineStyle filled(std::make_shared<TSolidFill>(PlaceholderColor()), 100);
  const TLineStyle unfilled(nullptr, 100);
  EXPECT_EQ(unfilled.CompareTo(&filled), 1);
  EXPECT_EQ(filled.CompareTo(&unfilled), -1);
  const auto def = TLineStyleList::GetDefaultLineStyle(0);
  const auto clone = def->Clone();
  // The clone's fill is a new object that is equal in value to the original's fill.
  EXPECT_NE(clone->Fill(), def->Fill());
  EXPECT_TRUE(clone->Fill()->Equals(def->Fill().get()));
  EXPECT_TRUE(clone->Equals(def.get()));
  TLineStyleList lines;
  lines.Add(def);
  // GetRealFillStyle on a line list returns the line's fill with the placeholder colour replaced
  // by red.
  const IFillStyle real = lines.GetRealFillStyle(0, TDrawingColor::FromRgb(255, 0, 0));
  const auto* red = dynamic_cast<const TSolidFill*>(real.get());
  ASSERT_NE(red, nullptr);
  // The expected ARGB applies Shade 0.95 to pure red first and SatMod 1.05 second; the order of
  // the two transforms matters.
  EXPECT_EQ(red->Color().ToColor(nullptr).ToArgb(), TColorTransform::Create(K::SatMod, 1.05)
                                                        .Transform(TColorTransform::Create(K::Shade, 0.95).Transform(TUIColor::Create(0xFFFF0000)))
                                                        .ToArgb());
}

}  // namespace

namespace {

// Every stop of the default gradient styles: position, then the placeholder's transforms.
TEST(ThemeFillStylesTest, DefaultGradientStops) {
  // One expected stop: its position and the transforms on the placeholder colour.
  struct TStop {
    double position;
    std::vector<TColorTransform> transforms;
  };
  // Shorthand for building a colour transform of the given kind and value.
  auto t = [](K kind, double v) { return TColorTransform::Create(kind, v); };
  struct Case {
    IFillStyle fill;
    std::vector<TStop> stops;
  };
  const Case cases[] = {
      {TFillStyleList::GetDefaultFillStyle(1),
       {{0, {t(K::Tint, 0.5), t(K::SatMod, 3)}}, {0.35, {t(K::Tint, 0.37), t(K::SatMod, 3)}},
        {1, {t(K::Tint, 0.15), t(K::SatMod, 3.5)}}}},
      {TFillStyleList::GetDefaultFillStyle(2),
       {{0, {t(K::Shade, 0.51), t(K::SatMod, 1.3)}}, {0.8, {t(K::Shade, 0.93), t(K::SatMod, 1.3)}},
        {1, {t(K::Shade, 0.94), t(K::SatMod, 1.35)}}}},
      {TFillStyleList::GetDefaultBkFillStyle(1),
       {{0, {t(K::Tint, 0.4), t(K::SatMod, 3.5)}}, {0.4, {t(K::Tint, 0.45), t(K::Shade, 0.99), t(K::SatMod, 3.5)}},
        {1, {t(K::Shade, 0.2), t(K::SatMod, 2.55)}}}},
      {TFillStyleList::GetDefaultBkFillStyle(2), {{0, {t(K::Tint, 0.8), t(K::SatMod, 3)}}, {1, {t(K::Shade, 0.3), t(K::SatMod, 2)}}}},
  };
  for (const Case& c : cases) {
    const auto* gradient = dynamic_cast<const TGradientFill*>(c.fill.get());
    ASSERT_NE(gradient, nullptr);
    // Every default gradient rotates with the shape, has no tile rectangle and no flip.
    EXPECT_TRUE(gradient->RotateWithShape());
    EXPECT_TRUE(gradient->TileRect().GetIsNull());
    EXPECT_EQ(gradient->Flip(), TFlipMode::None);
    ASSERT_EQ(gradient->GradientStops().size(), c.stops.size());
    for (std::size_t i = 0; i < c.stops.size(); ++i) {
      EXPECT_EQ(gradient->GradientStops()[i].Position(), c.stops[i].position);
      // In DefaultsAndStandardTest the same stop of default fill 1 equals PlaceholderColor with
      // these transforms, so both forms stand for the same colour.
      EXPECT_EQ(gradient->GradientStops()[i].Color, TDrawingColor::FromTheme(-1).AddTransform(c.stops[i].transforms));
    }
  }
  const IFillStyle bk2 = TFillStyleList::GetDefaultBkFillStyle(2);
  const auto* path = dynamic_cast<const TDrawingPathGradient*>(dynamic_cast<const TGradientFill*>(bk2.get())->GradientDef());
  ASSERT_NE(path, nullptr);
  // Background style 2 is a circular path gradient centred on the point 0.5, 0.5.
  EXPECT_EQ(path->Path, TPathShadeType::Circle);
  EXPECT_EQ(path->FillToRect.GetValue(), TDrawingRelativeRect::Create(0.5, 0.5, 0.5, 0.5));
  const IFillStyle fill2 = TFillStyleList::GetDefaultFillStyle(2);
  const auto* linear = dynamic_cast<const TDrawingLinearGradient*>(dynamic_cast<const TGradientFill*>(fill2.get())->GradientDef());
  ASSERT_NE(linear, nullptr);
  EXPECT_FALSE(linear->Scaled);
  EXPECT_EQ(std::u16string(FillText(TPathShadeType::Circle)), u"circle");
  // An out-of-range flip value of 7 gives the text none.
  EXPECT_EQ(std::u16string(FillText(TFlipMode(7))), u"none");
}

}  // namespace
