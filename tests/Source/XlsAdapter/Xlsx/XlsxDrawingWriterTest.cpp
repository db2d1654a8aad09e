/*
 * Checks the theme part TXlsxDrawingWriter writes and the package TThemePackageWriter builds for a
 * theme record. ThemePart writes a theme through a full package writer, closes it and reads back
 * xl/theme/theme1.xml; Element cuts one a: element out of that text, and kPh, Ph and Gs build the
 * expected placeholder colours and gradient stops. The tests cover the default Office theme, each
 * colour kind and transform, custom style lists and fonts, and empty scheme names, and the last
 * one opens a theme record's data as a zip package.
 */
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ShellQuote.h"

#include "Source/Core/VereVadException.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "Source/XlsAdapter/Xlsx/ThemePackageWriter.h"
#include "platform/Text.h"
#include "Source/XlsAdapter/Xlsx/PackageEntry.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

using vvtest::Entry;

using T = TColorTransformType;

// The theme part the workbook writer makes for a workbook of one sheet.
std::string ThemePart(const TTheme& theme) {
  TMemoryStream out;
  {
    // A real package stream is used here, so the theme is a zip entry; Close finishes the package
    // before Entry reads it.
    TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
    TXlsxDrawingWriter(w, theme, 1).WriteTheme(false);
    w.Close();
  }
  return Entry(out, u"xl/theme/theme1.xml");
}

// The text from the start tag of `name` to its end tag (or to the end of an empty element).
std::string Element(const std::string& xml, const std::string& name) {
  // Only the first occurrence is used, and its end is the first matching end tag after it.
  const std::size_t start = xml.find("<a:" + name);
  if (start == std::string::npos) return {};
  const std::size_t close = xml.find("</a:" + name + ">", start);
  const std::size_t selfClosed = xml.find("/>", start);
  const std::size_t open = xml.find('>', start);
  // If the first "/>" after the start closes the first ">", the start tag closes itself and is the
  // whole element.
  if (selfClosed + 1 == open) return xml.substr(start, open + 1 - start);
  // Otherwise the text runs through the end tag: 5 is the length of "</a:" plus ">", so for
  // clrScheme it takes close + 9 + 5 - start characters.
  return xml.substr(start, close + name.size() + 5 - start);
}

// A default theme whose first fill style is a solid fill of the colour.
ITheme ThemeWithFillColor(const TDrawingColor& color) {
  ITheme theme = TTheme_Create();
  // In the default theme this list starts empty, so the added fill is written first and the writer
  // fills the positions after it from its defaults.
  theme->Elements()->FormatScheme()->FillStyleList().Add(std::make_shared<TSolidFill>(color));
  return theme;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The placeholder colour phClr, self-closed when it has no transforms.
const std::string kPh = "<a:schemeClr val=\"phClr\" />";

std::string Ph(const std::string& transforms) { return "<a:schemeClr val=\"phClr\">" + transforms + "</a:schemeClr>"; }

std::string Gs(const std::string& pos, const std::string& transforms) {
  return "<a:gs pos=\"" + pos + "\">" + Ph(transforms) + "</a:gs>";
}

TEST(TXlsxDrawingWriter, WritesTheDefaultTheme) {
  const std::string xml = ThemePart(*TTheme_Create());
  // The theme entry starts with a UTF-8 byte-order mark, unlike the parts rendered in memory with
  // CreatePart(s, false).
  EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
                     "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
                     "<a:themeElements><a:clrScheme name=\"Office\">"),
            std::string::npos);
  // dk1 and lt1 are system colours with their last RGB value; the other ten slots are plain RGB,
  // in this order.
  std::string colors = "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\" /></a:dk1>"
                       "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\" /></a:lt1>";
  const std::pair<const char*, const char*> rgb[] = {
      {"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"}, {"accent2", "C0504D"},
      {"accent3", "9BBB59"}, {"accent4", "8064A2"}, {"accent5", "4BACC6"}, {"accent6", "F79646"},
      {"hlink", "0000FF"},   {"folHlink", "800080"}};
  for (const auto& [slot, value] : rgb)
    colors += std::string("<a:") + slot + "><a:srgbClr val=\"" + value + "\" /></a:" + slot + ">";
  EXPECT_EQ(Element(xml, "clrScheme"), colors + "</a:clrScheme>");

  const std::string fonts = Element(xml, "fontScheme");
  // Only the start of the font scheme is fixed: the major font's Latin, East Asian and
  // complex-script entries, followed by script fonts.
  EXPECT_TRUE(StartsWith(fonts, "<a:fontScheme name=\"Office\"><a:majorFont><a:latin typeface=\"Cambria\" />"
                                "<a:ea typeface=\"\" /><a:cs typeface=\"\" /><a:font "))
      << fonts;
  EXPECT_NE(fonts.find("<a:minorFont><a:latin typeface=\"Calibri\" /><a:ea typeface=\"\" /><a:cs typeface=\"\" />"),
            std::string::npos);

  // With an empty list the writer gives three fill styles: a solid placeholder fill and two linear
  // gradients at 16200000 (270 degrees at 60000 per degree), one scaled and one not.
  EXPECT_EQ(Element(xml, "fillStyleLst"),
            "<a:fillStyleLst><a:solidFill>" + kPh + "</a:solidFill><a:gradFill rotWithShape=\"1\"><a:gsLst>" +
                Gs("0", "<a:tint val=\"50000\" /><a:satMod val=\"300000\" />") +
                Gs("35000", "<a:tint val=\"37000\" /><a:satMod val=\"300000\" />") +
                Gs("100000", "<a:tint val=\"15000\" /><a:satMod val=\"350000\" />") +
                "</a:gsLst><a:lin ang=\"16200000\" scaled=\"1\" /></a:gradFill><a:gradFill rotWithShape=\"1\"><a:gsLst>" +
                Gs("0", "<a:shade val=\"51000\" /><a:satMod val=\"130000\" />") +
                Gs("80000", "<a:shade val=\"93000\" /><a:satMod val=\"130000\" />") +
                Gs("100000", "<a:shade val=\"94000\" /><a:satMod val=\"135000\" />") +
                "</a:gsLst><a:lin ang=\"16200000\" scaled=\"0\" /></a:gradFill></a:fillStyleLst>");
  const auto ln = [](const std::string& width, const std::string& color) {
    return "<a:ln w=\"" + width + "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill>" + color +
           "</a:solidFill><a:prstDash val=\"solid\" /></a:ln>";
  };
  // Three default lines of widths 9525, 25400 and 38100, only the thinnest with a transformed
  // colour.
  EXPECT_EQ(Element(xml, "lnStyleLst"), "<a:lnStyleLst>" +
                                            ln("9525", Ph("<a:shade val=\"95000\" /><a:satMod val=\"105000\" />")) +
                                            ln("25400", kPh) + ln("38100", kPh) + "</a:lnStyleLst>");
  // Background fills are three as well, their gradients using circular paths.
  EXPECT_EQ(Element(xml, "bgFillStyleLst"),
            "<a:bgFillStyleLst><a:solidFill>" + kPh + "</a:solidFill><a:gradFill rotWithShape=\"1\"><a:gsLst>" +
                Gs("0", "<a:tint val=\"40000\" /><a:satMod val=\"350000\" />") +
                Gs("40000", "<a:tint val=\"45000\" /><a:shade val=\"99000\" /><a:satMod val=\"350000\" />") +
                Gs("100000", "<a:shade val=\"20000\" /><a:satMod val=\"255000\" />") +
                "</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"-80000\" r=\"50000\" b=\"180000\" />"
                "</a:path></a:gradFill><a:gradFill rotWithShape=\"1\"><a:gsLst>" +
                Gs("0", "<a:tint val=\"80000\" /><a:satMod val=\"300000\" />") +
                Gs("100000", "<a:shade val=\"30000\" /><a:satMod val=\"200000\" />") +
                "</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\" />"
                "</a:path></a:gradFill></a:bgFillStyleLst>");

  const std::string effects = Element(xml, "effectStyleLst");
  // The default effect list is written as stored text with its own tabs and CRLF breaks, unlike
  // the other lists; these checks pin the white space around it.
  EXPECT_NE(xml.find("</a:lnStyleLst>\t\t\t<a:effectStyleLst>\r\n\t\t\t\t<a:effectStyle>\r\n"), std::string::npos);
  EXPECT_NE(effects.find("\r\n\t\t\t\t\t\t<a:outerShdw blurRad=\"40000\" dist=\"20000\" dir=\"5400000\" "
                         "rotWithShape=\"0\">\r\n\t\t\t\t\t\t\t<a:srgbClr val=\"000000\">\r\n\t\t\t\t\t\t\t\t"
                         "<a:alpha val=\"38000\" />\r\n"),
            std::string::npos);
  EXPECT_NE(effects.find("<a:lightRig rig=\"threePt\" dir=\"t\">\r\n\t\t\t\t\t\t\t<a:rot lat=\"0\" lon=\"0\" "
                         "rev=\"1200000\" />\r\n\t\t\t\t\t\t</a:lightRig>"),
            std::string::npos);
  // The stored text ends with CRLF straight before the background list.
  EXPECT_NE(xml.find("</a:effectStyleLst>\r\n<a:bgFillStyleLst>"), std::string::npos);

  const auto dir = std::filesystem::temp_directory_path() / ("bm_theme_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "theme1.xml", std::ios::binary) << xml;
  // The part is checked with its byte-order mark, exactly as written.
  EXPECT_EQ(std::system(("xmllint --noout " + ShellQuote((dir / "theme1.xml").string())).c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST(TXlsxDrawingWriter, WritesEachColourKindAndTransform) {
  // HSL values scale as written: hue 120 degrees becomes 7200000 (× 60000), saturation 0.5 and
  // luminance 0.25 become 50000 and 25000 (× 100000).
  THSLColor hsl = THSLColor::Create(120, 0.5, 0.25);
  // The alpha byte 7F of the ARGB colour is dropped from srgbClr; theme 5 is accent2, counting
  // from dk1 at 0; transforms scale like colour values, so hueOff -30 gives -1800000, while comp
  // and invGamma take no value; ThemeColorNone gives the phClr placeholder.
  const struct {
    TDrawingColor color;
    const char* xml;
  } cases[] = {
      {TDrawingColor::FromColor(TUIColor::FromArgb(0x7F1F497D)), "<a:srgbClr val=\"1F497D\" />"},
      {TDrawingColor::FromTheme(5).AddTransform({{T::LumMod, 0.75}, {T::LumOff, 0.25}}),
       "<a:schemeClr val=\"accent2\"><a:lumMod val=\"75000\" /><a:lumOff val=\"25000\" /></a:schemeClr>"},
      {TDrawingColor::FromHSL(hsl).AddTransform({{T::Hue, 120}, {T::HueOff, -30}, {T::Comp, 0}, {T::InvGamma, 1}}),
       "<a:hslClr hue=\"7200000\" sat=\"50000\" lum=\"25000\"><a:hue val=\"7200000\" /><a:hueOff val=\"-1800000\" />"
       "<a:comp /><a:invGamma /></a:hslClr>"},
      {TDrawingColor::FromPreset(1), "<a:prstClr val=\"aliceBlue\" />"},
      {TDrawingColor::FromPreset(140), "<a:prstClr val=\"yellowGreen\" />"},
      {TDrawingColor::FromSystem(28), "<a:sysClr val=\"window\" lastClr=\"FFFFFF\" />"},
      {TDrawingColor::FromScRgb(TScRGBColor(1, 0.5, 0)), "<a:scrgbClr r=\"100000\" g=\"50000\" b=\"0\" />"},
      {TDrawingColor::FromTheme(ThemeColorNone).AddTransform({{T::Alpha, 0.1}}),
       "<a:schemeClr val=\"phClr\"><a:alpha val=\"10000\" /></a:schemeClr>"},
  };
  // Each colour is put in as the first fill style, and only the start of the fill list is
  // compared.
  for (const auto& c : cases) {
    const std::string fills = Element(ThemePart(*ThemeWithFillColor(c.color)), "fillStyleLst");
    EXPECT_TRUE(StartsWith(fills, std::string("<a:fillStyleLst><a:solidFill>") + c.xml + "</a:solidFill>")) << fills;
  }
  // This transform type is outside those the writer writes and raises EVereVadCoreException.
  TDrawingColor beyond = TDrawingColor::FromRgb(0, 0, 0).AddTransform({{static_cast<T>(28), 1}});
  EXPECT_THROW(ThemePart(*ThemeWithFillColor(beyond)), EVereVadCoreException);
}

TEST(TXlsxDrawingWriter, StyleListsFontsAndStoredEffects) {
  ITheme theme = TTheme_Create();
  const TThemeFormatScheme& formats = *theme->Elements()->FormatScheme();
  // The fill list gets one style; the writer adds defaults after it, the last being the unscaled
  // gradient looked for below.
  formats.FillStyleList().Add(std::make_shared<TNoFill>());
  formats.BkFillStyleList().Add(nullptr);  // an empty slot stands for the default
  formats.BkFillStyleList().Add(std::make_shared<TNoFill>());
  std::vector<TDrawingGradientStop> stops{TDrawingGradientStop::Create(TDrawingColor::FromRgb(1, 2, 3), 0.5)};
  // Relative rectangle values scale by 100000 and only the non-zero side is written, so 0.25
  // becomes tileRect t="25000"; a path gradient without a rectangle writes path="rect" with no
  // fillToRect.
  formats.BkFillStyleList().Add(std::make_shared<TGradientFill>(
      TDrawingRelativeRect::Create(0, 0.25, 0, 0), false, TFlipMode::XY, stops,
      std::make_unique<TDrawingPathGradient>(Nullable<TDrawingRelativeRect>(), TPathShadeType::Rect)));
  formats.BkFillStyleList().Add(std::make_shared<TSolidFill>(TDrawingColor::FromRgb(0, 0, 255)));
  // Every line setting but the cap is given: inset, triple, the dash, miter join, both arrow ends
  // and one stored extension written as is; the unset cap writes no cap attribute.
  formats.LineStyleList().Add(std::make_shared<TLineStyle>(
      std::make_shared<TNoFill>(), 100, Nullable<TPenAlignment>(TPenAlignment::Inset), Nullable<TLineCap>(),
      Nullable<TCompoundLineType>(TCompoundLineType::Triple), Nullable<TLineDashing>(TLineDashing::LongDashDotDotGEL),
      Nullable<TLineJoin>(TLineJoin::Miter),
      Nullable<TLineArrow>(TLineArrow::Create(TArrowStyle::Oval, TArrowLen::Large, TArrowWidth::Small)),
      Nullable<TLineArrow>(TLineArrow::Create(TArrowStyle::Triangle, TArrowLen::Small, TArrowWidth::Medium)),
      std::vector<std::u16string>{u"<a:extLst />"}));
  // With every setting unset and arrows of the None style, only the width and the fill are
  // written.
  formats.LineStyleList().Add(std::make_shared<TLineStyle>(
      std::make_shared<TNoFill>(), 200, Nullable<TPenAlignment>(), Nullable<TLineCap>(), Nullable<TCompoundLineType>(),
      Nullable<TLineDashing>(), Nullable<TLineJoin>(), Nullable<TLineArrow>(TLineArrow::GetNone()),
      Nullable<TLineArrow>(TLineArrow::GetNone()), std::vector<std::u16string>{}));
  // A stored effect list is written exactly in place of the default one, here with no white space
  // at all.
  formats.EffectStyleList().Text = u"<a:effectStyleLst><a:effectStyle><a:effectLst /></a:effectStyle>"
                                   u"</a:effectStyleLst>";
  TThemeFont& major = theme->Elements()->FontScheme()->MajorFont();
  // An empty typeface is still written as typeface="", next to the panose, pitch family and
  // charset.
  major.Latin = TThemeTextFont::Create(u"", u"020F0302020204030204", 34, 0);
  major.AddFont(u"Zzzz", u"");  // a script without a typeface still names one
  const std::string xml = ThemePart(*theme);

  const std::string fills = Element(xml, "fillStyleLst");
  EXPECT_TRUE(StartsWith(fills, "<a:fillStyleLst><a:noFill /><a:gradFill ")) << fills;
  // The fill list carries no line breaks, unlike the stored default effect list.
  EXPECT_EQ(std::count(fills.begin(), fills.end(), '\n'), 0);
  EXPECT_NE(fills.find("scaled=\"0\" /></a:gradFill></a:fillStyleLst>"), std::string::npos);  // default position 2
  const std::string bg = Element(xml, "bgFillStyleLst");
  EXPECT_EQ(bg, "<a:bgFillStyleLst><a:solidFill>" + kPh +
                    "</a:solidFill><a:noFill /><a:gradFill flip=\"xy\" rotWithShape=\"0\"><a:gsLst><a:gs pos=\"50000\">"
                    "<a:srgbClr val=\"010203\" /></a:gs></a:gsLst><a:path path=\"rect\" /><a:tileRect t=\"25000\" />"
                    "</a:gradFill><a:solidFill><a:srgbClr val=\"0000FF\" /></a:solidFill></a:bgFillStyleLst>");
  EXPECT_TRUE(StartsWith(Element(xml, "lnStyleLst"),
            "<a:lnStyleLst><a:ln w=\"100\" cmpd=\"tri\" algn=\"in\"><a:noFill /><a:prstDash val=\"lgDashDotDot\" />"
            "<a:miter /><a:headEnd type=\"oval\" w=\"sm\" len=\"lg\" /><a:tailEnd type=\"triangle\" w=\"med\" "
            "len=\"sm\" /><a:extLst /></a:ln><a:ln w=\"200\"><a:noFill /></a:ln>"));
  EXPECT_NE(xml.find("</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst /></a:effectStyle>"
                     "</a:effectStyleLst><a:bgFillStyleLst>"),
            std::string::npos);
  EXPECT_NE(xml.find("<a:majorFont><a:latin typeface=\"\" panose=\"020F0302020204030204\" pitchFamily=\"34\" charset=\"0\" />"),
            std::string::npos);
  EXPECT_NE(xml.find("<a:font script=\"Zzzz\" typeface=\"\" /></a:majorFont>"), std::string::npos);
}

// The colour and font schemes must name themselves, so an empty name is written as name="";
// the theme and the format scheme may leave theirs out.
TEST(TXlsxDrawingWriter, EmptySchemeNames) {
  ITheme theme = TTheme_Create();
  theme->Name.clear();
  theme->Elements()->ColorScheme()->Name.clear();
  theme->Elements()->FontScheme()->Name.clear();
  theme->Elements()->FormatScheme()->Name.clear();
  const std::string xml = ThemePart(*theme);
  EXPECT_NE(xml.find("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                     "<a:themeElements><a:clrScheme name=\"\"><a:dk1>"),
            std::string::npos)
      << xml.substr(0, 300);
  EXPECT_NE(xml.find("<a:fontScheme name=\"\"><a:majorFont>"), std::string::npos);
  EXPECT_NE(xml.find("<a:fmtScheme><a:fillStyleLst>"), std::string::npos);
}

TEST(TThemePackageWriter, ThemeRecordStoresTheThemeAsAPackage) {
  vvtest::TTestWorkbook workbook;
  // With this flag the package relationship id expected below is rId1.
  workbook.XlsxExtraCompatibility = true;
  TThemeRecord record;
  // Slot 4 is accent1, so the colour 1, 2, 3 appears there as 010203.
  record.Theme()->Elements()->ColorScheme()->SetItem(4, TDrawingColor::FromRgb(1, 2, 3));
  // Marks the record's data out of date before CalcData builds it.
  record.InvalidateData();
  TThemePackageWriter writer;
  record.CalcData(&workbook, &writer);
  ASSERT_TRUE(record.Data().has_value());
  const TBytes& data = *record.Data();
  ASSERT_GT(data.size(), std::size_t(TThemeRecord::HeaderSize));
  // The record data starts with a header of HeaderSize bytes; the rest is the zip package, copied
  // into its own stream for Entry.
  TMemoryStream package;
  package.WriteBuffer(data.data() + TThemeRecord::HeaderSize,
                      static_cast<std::int64_t>(data.size() - TThemeRecord::HeaderSize));

  // The theme manager part is an empty root element; the theme itself sits one folder up, reached
  // through the manager's relationships as ../theme1.xml.
  EXPECT_EQ(Entry(package, u"xl/theme/theme/themeManager.xml"),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>"
            "<a:themeManager xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" />");
  EXPECT_NE(Entry(package, u"_rels/.rels")
                .find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "officeDocument\" Target=\"xl/theme/theme/themeManager.xml\""),
            std::string::npos);
  EXPECT_NE(Entry(package, u"xl/theme/theme/_rels/themeManager.xml.rels")
                .find("Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" "
                      "Target=\"../theme1.xml\""),
            std::string::npos);
  EXPECT_NE(Entry(package, u"[Content_Types].xml")
                .find("PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.theme+xml\""),
            std::string::npos);
  EXPECT_NE(Entry(package, u"xl/theme/theme1.xml").find("<a:accent1><a:srgbClr val=\"010203\" /></a:accent1>"),
            std::string::npos);
}

}  // namespace
}  // namespace vv
