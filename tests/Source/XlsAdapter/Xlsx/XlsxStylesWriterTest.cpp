/*
 * Checks TXlsxStylesWriter by building style tables in vvtest::TOwnedGlobals, pointing a
 * TXlsxStylesSource at them and comparing the styles.xml that comes out. StylesPart writes the
 * part through a TOpenXmlWriter on a memory stream and closes that writer inside its own scope
 * before the package entry is read back. Between then cuts out one element range for exact
 * comparison. The cases cover the template workbook's formats, fonts, style formats and cell
 * styles; single cell formats with their alignment and protection children; and fills, borders, a
 * changed palette and the window background colour. The template output is also checked with
 * xmllint.
 */
#include "Source/XlsAdapter/Xlsx/XlsxStylesWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/XlsAdapter/Records/RecordFixtures.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"

namespace vv {
namespace {

TXlsxStylesSource SourceOf(vvtest::TOwnedGlobals& g, const TPaletteRecord* palette = nullptr) {
  // The braced list fills the source members in declaration order, so this order must follow
  // TXlsxStylesSource's; palette stays null unless one is passed.
  return {&g.FormatList, &g.Fonts, &g.Patterns, &g.Borders, &g.StyleXF, &g.CellXF, &g.StyleList,
          palette};
}

std::string StylesPart(const TXlsxStylesSource& source) {
  TMemoryStream out;
  {
    TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
    TXlsxStylesWriter(w, source).WriteStyles(1);
    // Close finishes the package before vvtest::Entry reads xl/styles.xml back from out.
    w.Close();
  }
  return vvtest::Entry(out, u"xl/styles.xml");
}

bool StylesXmlStartsWith(const std::string& text, const std::string& start) {
  // True only when text begins with start; an empty start always matches.
  return text.compare(0, start.size(), start) == 0;
}

// Returns from the first match of from through the first to after it, both included, or an empty
// string when from is absent. If to is missing, end is npos and the length wraps around, so substr
// runs to the end of the text.
std::string Between(const std::string& xml, const std::string& from, const std::string& to) {
  const std::size_t start = xml.find(from);
  if (start == std::string::npos) return {};
  const std::size_t end = xml.find(to, start);
  return xml.substr(start, end + to.size() - start);
}

TEST(TXlsxStylesWriter, WritesTheTemplateStyles) {
  vvtest::TOwnedGlobals g;
  vvtest::LoadTemplate(g);
  // The two reserved fills and one default border give fills count 2 and borders count 1.
  g.Patterns.EnsureRequiredFills();
  g.Borders.Add(TVvBorders::Create());
  g.StyleList.Add(new TStyleRecord(u"Mine", 0, -1, -1, true, false, 0));
  // "Mine" is written as a hidden user style with no builtinId; "Good" carries builtinId 26 with
  // customBuiltin="1".
  g.StyleList.Add(new TStyleRecord(u"Good", 0, 26, -1, false, true, 0));
  const std::string xml = StylesPart(SourceOf(g));

  // The part opens with the UTF-8 byte-order mark and a standalone declaration, then numFmts
  // listing 8 formats, the first numbered 5.
  EXPECT_TRUE(StylesXmlStartsWith(xml, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                                "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                "<numFmts count=\"8\"><numFmt numFmtId=\"5\" "));
  // Each format keeps its code: the currency and comma styles of the template point at them.
  EXPECT_EQ(Between(xml, "<numFmt numFmtId=\"5\"", "/>"),
            "<numFmt numFmtId=\"5\" formatCode=\"#,##0\\ &quot;\xE2\x82\xAC&quot;;\\-#,##0\\ &quot;\xE2\x82\xAC&quot;\" />");
  std::string fonts = "<fonts count=\"4\">";
  // All four template fonts are written identically: Arial, size 10, automatic colour.
  for (int i = 0; i < 4; ++i) fonts += "<font><sz val=\"10\" /><color auto=\"1\" /><name val=\"Arial\" /></font>";
  EXPECT_EQ(Between(xml, "<fonts", "</fonts>"), fonts + "</fonts>");
  EXPECT_EQ(Between(xml, "<fills", "</fills>"),
            "<fills count=\"2\"><fill><patternFill patternType=\"none\" /></fill>"
            "<fill><patternFill patternType=\"gray125\" /></fill></fills>");
  EXPECT_EQ(Between(xml, "<borders", "</borders>"),
            "<borders count=\"1\"><border><left /><right /><top /><bottom /><diagonal /></border></borders>");
  // The template has 20 style formats; the first has no apply attributes and refers to font,
  // format, fill and border 0.
  EXPECT_NE(xml.find("<cellStyleXfs count=\"20\"><xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" />"),
            std::string::npos);
  // A style format states the parts it leaves out, so applying Comma changes the number format alone.
  EXPECT_NE(xml.find("<xf applyFont=\"0\" applyFill=\"0\" applyBorder=\"0\" applyAlignment=\"0\" "
                     "applyProtection=\"0\" fontId=\"1\" numFmtId=\"43\" fillId=\"0\" borderId=\"0\" />"),
            std::string::npos);
  // Only one cell format exists, and it points at style format 0.
  EXPECT_EQ(Between(xml, "<cellXfs", "</cellXfs>"),
            "<cellXfs count=\"1\"><xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" /></cellXfs>");
  // Every style of the list in its order; outline styles carry their level.
  const std::string styles = Between(xml, "<cellStyles", "</cellStyles>");
  EXPECT_NE(styles.find("<cellStyles count=\"" + std::to_string(g.StyleList.Count()) + "\">"), std::string::npos);
  EXPECT_NE(styles.find("<cellStyle name=\"Comma [0]\" xfId=\"16\" builtinId=\"6\" />"), std::string::npos);
  EXPECT_NE(styles.find("<cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\" />"), std::string::npos);
  // A level-2 row outline style is written with iLevel 1, and RowLevel_1 further down has iLevel
  // 0.
  EXPECT_NE(styles.find("<cellStyle name=\"RowLevel_2\" xfId=\"3\" builtinId=\"1\" iLevel=\"1\" />"),
            std::string::npos);
  EXPECT_NE(styles.find("<cellStyle name=\"Mine\" xfId=\"0\" hidden=\"1\" />"), std::string::npos);
  EXPECT_NE(styles.find("<cellStyle name=\"Good\" xfId=\"0\" builtinId=\"26\" customBuiltin=\"1\" />"),
            std::string::npos);
  EXPECT_NE(styles.find("<cellStyle name=\"RowLevel_1\" xfId=\"1\" builtinId=\"1\" iLevel=\"0\" />"),
            std::string::npos);
  // With no palette given, dxfs is the last element and no colors element is written.
  EXPECT_NE(xml.find("</cellStyles><dxfs count=\"0\" /></styleSheet>"), std::string::npos);

  const auto dir = std::filesystem::temp_directory_path() / ("bm_styles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "styles.xml", std::ios::binary) << xml;
  // xmllint must parse the written part; a nonzero status fails the test.
  EXPECT_EQ(std::system(("xmllint --noout " + ShellQuote((dir / "styles.xml").string())).c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST(TXlsxStylesWriter, CellFormatAttributesAndChildren) {
  vvtest::TOwnedGlobals g;
  vvtest::LoadTemplate(g);
  // Each case below copies this first template cell format, changes the copy, and writes it as the
  // only cell format.
  const TXFRecord base(*g.CellXF.Get_Item(0));
  const struct {
    std::function<void(TXFRecord&)> change;
    const char* xml;
    // Fonts in the fresh globals of each case. Index 5 becomes fontId 4 when five fonts exist;
    // with four fonts, or with index 6, fontId falls back to 0.
    std::int32_t fonts = 4;
  } cases[] = {
      {[](TXFRecord& xf) { xf.FontIndex = 5; }, "<xf fontId=\"4\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" />", 5},
      {[](TXFRecord& xf) { xf.FontIndex = 5; }, "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" />"},
      {[](TXFRecord& xf) { xf.FontIndex = 6; }, "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" />"},
      {[](TXFRecord& xf) {
         xf.LinkedStyle.LinkedFont = false;
         xf.LinkedStyle.LinkedNumberFormat = false;
         xf.FormatIndex = 164;
         xf.Parent = 3;
         // Unlinking font and number format from the parent style adds applyNumberFormat and
         // applyFont. Parent 3 becomes xfId 3, and format 164 keeps its number.
         xf.QuotePrefix = true;
       },
       "<xf applyNumberFormat=\"1\" applyFont=\"1\" fontId=\"0\" numFmtId=\"164\" fillId=\"0\" borderId=\"0\" "
       "xfId=\"3\" quotePrefix=\"1\" />"},
      {[](TXFRecord& xf) {
         xf.HAlignment = THVvAlignment::CenterAcrossSelection;
         xf.VAlignment = TVVvAlignment::Top;
         xf.WrapText = true;
         xf.Indent = 2;
         // CenterAcrossSelection is written as centerContinuous, and a rotation of 90 as
         // textRotation 90.
         xf.Rotation = 90;
       },
       "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><alignment horizontal=\"centerContinuous\" "
       "vertical=\"top\" textRotation=\"90\" wrapText=\"1\" indent=\"2\" /></xf>"},
      {[](TXFRecord& xf) {
         xf.Locked = false;
         // locked="0" is written only when Locked is false; hidden="1" is written either way.
         xf.Hidden = true;
       },
       "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><protection hidden=\"1\" locked=\"0\" /></xf>"},
      {[](TXFRecord& xf) {
         xf.Locked = true;
         xf.Hidden = true;
       },
       "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><protection hidden=\"1\" /></xf>"},
      {[](TXFRecord& xf) {
         xf.HAlignment = THVvAlignment::Left;
         xf.VAlignment = TVVvAlignment::Justify;
         // JustLast is written as justifyLastLine="1" beside the justify vertical alignment.
         xf.JustLast = true;
       },
       "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><alignment horizontal=\"left\" "
       "vertical=\"justify\" justifyLastLine=\"1\" /></xf>"},
      {[](TXFRecord& xf) {
         xf.HAlignment = THVvAlignment::Distributed;
         xf.VAlignment = TVVvAlignment::Distributed;
         xf.ShrinkToFit = true;
         // IReadOrder 2 is written as readingOrder 2, after shrinkToFit.
         xf.IReadOrder = 2;
       },
       "<xf fontId=\"0\" numFmtId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><alignment horizontal=\"distributed\" "
       "vertical=\"distributed\" shrinkToFit=\"1\" readingOrder=\"2\" /></xf>"},
  };
  for (const auto& c : cases) {
    // Fresh globals per case hold only c.fonts default fonts and the one changed format, so
    // cellXfs count is always 1.
    vvtest::TOwnedGlobals h;
    h.AddFonts(c.fonts, TVvFont::Create());
    TXFRecord* xf = new TXFRecord(base);
    c.change(*xf);
    h.CellXF.Add(xf);
    TXlsxStylesSource source;
    source.Fonts = &h.Fonts;
    source.CellXFs = &h.CellXF;
    const std::string xml = StylesPart(source);
    EXPECT_EQ(Between(xml, "<cellXfs count=\"1\">", "</cellXfs>"),
              std::string("<cellXfs count=\"1\">") + c.xml + "</cellXfs>");
  }
}

TEST(TXlsxStylesWriter, FillsBordersAndACustomPalette) {
  vvtest::TOwnedGlobals g;
  // The two required fills come first, and the five added fills follow in the order added, giving
  // count 6.
  g.Patterns.EnsureRequiredFills();
  TVvFillPattern solid = TVvFillPattern::Create();
  solid.Pattern = TVvPatternStyle::Solid;
  solid.FgColor = TExcelColor::FromArgb(255, 0, 0);
  g.Patterns.Add(solid);
  TVvFillPattern gradient = TVvFillPattern::Create();
  auto linear = std::make_shared<TExcelLinearGradient>();
  linear->RotationAngle = 45;
  linear->Stops = std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromTheme(4), 0),
                                             TGradientStop::Create(TExcelColor::FromIndex(2), 1)};
  gradient.SetGradient(linear);
  g.Patterns.Add(gradient);
  TVvFillPattern gray = TVvFillPattern::Create();
  gray.Pattern = TVvPatternStyle::MediumGray;
  gray.FgColor = TExcelColor::FromArgb(0, 0, 255);
  gray.BgColor = TExcelColor::FromTheme(2);
  // Foreground and background are written as fgColor and bgColor children; the background keeps
  // its theme reference.
  g.Patterns.Add(gray);
  TVvFillPattern path = TVvFillPattern::Create();
  auto rect = std::make_shared<TExcelRectangularGradient>();
  rect->Top = 0.25;
  rect->Left = 0.5;
  rect->Bottom = 0.75;
  rect->Right = 1;
  rect->Stops = std::vector<TGradientStop>{TGradientStop::Create(TExcelColor::FromTheme(5), 0)};
  path.SetGradient(rect);
  // A rectangular gradient is written as type "path" with its four edges and its single stop.
  g.Patterns.Add(path);
  TVvBorders borders = TVvBorders::Create();
  borders.Left = TVvOneBorder::Create(TVvBorderStyle::Thin, TExcelColor::Automatic());
  borders.Diagonal = TVvOneBorder::Create(TVvBorderStyle::SlantDashDot, TExcelColor::FromTheme(1));
  // DiagBoth sets both diagonalDown and diagonalUp on the border element; sides left unset come
  // out as empty elements.
  borders.DiagonalStyle = TVvDiagonalBorder::DiagBoth;
  g.Borders.Add(borders);
  auto palette = TPaletteRecord::CreateStandard();
  // The first palette entry is changed, so indexedColors must start with FF123456.
  palette->SetColor(0, TUIColor::FromArgb(0x12, 0x34, 0x56));
  const std::string xml = StylesPart(SourceOf(g, palette.get()));

  EXPECT_EQ(Between(xml, "<fills", "</fills>"),
            "<fills count=\"6\"><fill><patternFill patternType=\"none\" /></fill>"
            "<fill><patternFill patternType=\"gray125\" /></fill>"
            "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\" /></patternFill></fill>"
            "<fill><gradientFill type=\"linear\" degree=\"45\"><stop position=\"0\"><color theme=\"4\" /></stop>"
            "<stop position=\"1\"><color indexed=\"9\" /></stop></gradientFill></fill>"
            "<fill><patternFill patternType=\"mediumGray\"><fgColor rgb=\"FF0000FF\" /><bgColor theme=\"2\" />"
            "</patternFill></fill>"
            "<fill><gradientFill type=\"path\" top=\"0.25\" left=\"0.5\" bottom=\"0.75\" right=\"1\">"
            "<stop position=\"0\"><color theme=\"5\" /></stop></gradientFill></fill></fills>");
  EXPECT_EQ(Between(xml, "<borders", "</borders>"),
            "<borders count=\"1\"><border diagonalDown=\"1\" diagonalUp=\"1\"><left style=\"thin\"><color auto=\"1\" />"
            "</left><right /><top /><bottom /><diagonal style=\"slantDashDot\"><color theme=\"1\" /></diagonal>"
            "</border></borders>");
  const std::string colors = Between(xml, "<colors>", "</colors>");
  EXPECT_TRUE(StylesXmlStartsWith(colors, "<colors><indexedColors><rgbColor rgb=\"FF123456\" />"));
  std::size_t count = 0;
  // Counts each rgbColor by searching again from one past the last match; 64 are expected in all.
  for (std::size_t at = colors.find("<rgbColor"); at != std::string::npos; at = colors.find("<rgbColor", at + 1))
    ++count;
  EXPECT_EQ(count, 64u);
  // The search starts past the first entry, so the changed colour must appear a second time among
  // the palette's 56 entries.
  EXPECT_NE(colors.find("<rgbColor rgb=\"FF123456\" />", 60), std::string::npos);  // again among the 56
}

// BIFF8 code 65 is the window's background (white): a solid fill of that colour, as gnumeric
// writes for every cell, must not read back as the black of a missing foreground.
TEST(TXlsxStylesWriter, AFillForegroundOfTheWindowBackgroundStaysWhite) {
  struct Case {
    TVvPatternStyle pattern;
    TExcelColor fg;
    const char* fill;
  };
  // Colour index 65 of the fill foregrounds below.
  const TExcelColor window = TExcelColor::FromBiff8ColorIndex(65);
  // Solid with the window colour or with an automatic foreground is written as indexed 65.
  // MediumGray with an automatic foreground writes no fgColor, a none pattern writes no colour at
  // all, and index 64 is written as auto.
  const Case cases[] = {
      {TVvPatternStyle::Solid, window, "<patternFill patternType=\"solid\"><fgColor indexed=\"65\" /></patternFill>"},
      {TVvPatternStyle::Solid, TExcelColor::Automatic(),
       "<patternFill patternType=\"solid\"><fgColor indexed=\"65\" /></patternFill>"},
      {TVvPatternStyle::MediumGray, window,
       "<patternFill patternType=\"mediumGray\"><fgColor indexed=\"65\" /></patternFill>"},
      {TVvPatternStyle::MediumGray, TExcelColor::Automatic(), "<patternFill patternType=\"mediumGray\" />"},
      {TVvPatternStyle::None, window, "<patternFill patternType=\"none\" />"},
      {TVvPatternStyle::Solid, TExcelColor::FromBiff8ColorIndex(64),
       "<patternFill patternType=\"solid\"><fgColor auto=\"1\" /></patternFill>"},
  };
  for (const Case& c : cases) {
    vvtest::TOwnedGlobals g;
    g.Patterns.EnsureRequiredFills();
    TVvFillPattern fill = TVvFillPattern::Create();
    fill.Pattern = c.pattern;
    fill.FgColor = c.fg;
    g.Patterns.Add(fill);
    // Each case uses fresh globals, so the tested fill is the third after the reserved ones; it
    // only has to appear somewhere in fills.
    const std::string fills = Between(StylesPart(SourceOf(g)), "<fills", "</fills>");
    EXPECT_NE(fills.find(std::string("<fill>") + c.fill + "</fill>"), std::string::npos) << c.fill << "\n" << fills;
  }
}

}  // namespace
}  // namespace vv
