/*
 * Checks the XML that TXlsxFontReaderWriter::WriteFont and TXlsxColorReaderWriter::WriteColor
 * produce by writing into an in-memory part and comparing the text exactly. FontElement wraps any
 * write call in one named element, and FontXml cuts away the font tags so a case compares only the
 * children. Make fills in the font fields a case does not care about. The cases fix both the order
 * of the child elements and which ones are left out.
 */
#include "Source/XlsAdapter/Xlsx/XlsxFontReaderWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "Source/XlsAdapter/Xlsx/XlsxColorReaderWriter.h"

namespace vv {
namespace {

// The element as written, with what `write` puts inside it.
template <typename Write>
std::string FontElement(const char16_t* name, Write write) {
  TMemoryStream s;
  // The writer is built without a stream; CreatePart then sends its output into s, which is read
  // only after Flush.
  TOpenXmlWriter w(nullptr, TOpenXmlNamespaces::GetNamespaces(false), false);
  w.CreatePart(s, false);
  w.WriteStartElement(name, false);
  write(w);
  w.WriteEndElement();
  w.Flush();
  return std::string(s.Memory().begin(), s.Memory().end());
}

std::string FontXml(const TVvFont& font, bool nameElement = true) {
  const std::string xml =
      FontElement(u"font", [&](TOpenXmlWriter& w) { TXlsxFontReaderWriter::WriteFont(w, font, nameElement); });
  // "<font>" is 6 characters and "</font>" is 7, so substr(6, size - 13) keeps only the children.
  // This works because, as the expected strings show, nothing is written around the element.
  return xml.substr(6, xml.size() - 13);  // without <font> and </font>
}

// size20 is in twentieths of a point, as the cases show: 200 is written as sz 10, 210 as 10.5 and
// 220 as 11.
TVvFont Make(std::int32_t size20, const TExcelColor& color, TVvFontStyles style = TVvFontStyles::None,
             TVvUnderline underline = TVvUnderline::None, std::u16string name = u"Arial", std::uint8_t family = 0,
             std::uint8_t charSet = 0, TFontScheme scheme = TFontScheme::None) {
  return TVvFont::Create(std::move(name), size20, color, style, underline, family, charSet, scheme);
}

TEST(TXlsxFontReaderWriter, WritesEveryPartInOrder) {
  const TExcelColor automatic = TExcelColor::Automatic();
  // With default styles, the automatic colour and the name follow sz; a zero family, a zero
  // charset and scheme None add no element.
  const std::string tail = "<color auto=\"1\" /><name val=\"Arial\" />";
  const struct {
    TVvFont font;
    std::string xml;
  } cases[] = {
      {Make(200, automatic), "<sz val=\"10\" />" + tail},
      {Make(210, automatic, TVvFontStyles::Bold | TVvFontStyles::Italic), "<b /><i /><sz val=\"10.5\" />" + tail},
      {Make(200, automatic, TVvFontStyles::All), "<b /><i /><strike /><condense /><extend /><outline /><shadow />"
                                                  "<vertAlign val=\"subscript\" /><sz val=\"10\" />" + tail},
      {Make(200, automatic, TVvFontStyles::Superscript, TVvUnderline::Single),
       "<u /><vertAlign val=\"superscript\" /><sz val=\"10\" />" + tail},
      {Make(200, automatic, TVvFontStyles::None, TVvUnderline::Double), "<u val=\"double\" /><sz val=\"10\" />" + tail},
      {Make(200, automatic, TVvFontStyles::None, TVvUnderline::SingleAccounting),
       "<u val=\"singleAccounting\" /><sz val=\"10\" />" + tail},
      {Make(200, automatic, TVvFontStyles::None, TVvUnderline::DoubleAccounting),
       "<u val=\"doubleAccounting\" /><sz val=\"10\" />" + tail},
      {Make(220, TExcelColor::FromTheme(1, -0.25), TVvFontStyles::None, TVvUnderline::None, u"Calibri", 2, 161,
            TFontScheme::Minor),
       "<sz val=\"11\" /><color tint=\"-0.25\" theme=\"1\" /><name val=\"Calibri\" /><family val=\"2\" />"
       "<charset val=\"161\" /><scheme val=\"minor\" />"},
      {Make(200, TExcelColor::FromIndex(10), TVvFontStyles::None, TVvUnderline::None, u"", 0, 0, TFontScheme::Major),
       "<sz val=\"10\" /><color indexed=\"17\" /><scheme val=\"major\" />"},
      {Make(200, automatic, TVvFontStyles::None, TVvUnderline::None, u"Arial", 0, 1),
       "<sz val=\"10\" />" + tail + "<charset val=\"1\" />"},
  };
  // An empty name writes no name element. A non-zero charset is written after the name even when
  // the family is zero.
  for (const auto& c : cases) EXPECT_EQ(FontXml(c.font), c.xml);
  // With nameElement false the name is written as rFont, the form the shared-strings tests expect
  // inside rich-text runs.
  EXPECT_EQ(FontXml(Make(200, automatic), false), "<sz val=\"10\" /><color auto=\"1\" /><rFont val=\"Arial\" />");
}

// WriteColor is checked through the same FontElement helper, using a bare c element.
TEST(TXlsxColorReaderWriter, RgbColoursCarryAlpha) {
  // A colour held without its alpha byte is written opaque too.
  for (const TExcelColor& color : {TExcelColor::FromArgb(0, 0, 255), TExcelColor::FromArgb(0x0000FF)})
    EXPECT_EQ(FontElement(u"c", [&](TOpenXmlWriter& w) { TXlsxColorReaderWriter::WriteColor(w, color); }),
              "<c rgb=\"FF0000FF\" />");
}

}  // namespace
}  // namespace vv
