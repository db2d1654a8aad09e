/*
 * Writes a font's SpreadsheetML child elements into the caller's open element. The style flags
 * come first as empty elements, then underline, vertical alignment, size and colour, and finally
 * name, family, charset and scheme when present. nameElement chooses name, used in the styles
 * part, or rFont, used in rich-text runs.
 */
#include "Source/XlsAdapter/Xlsx/XlsxFontReaderWriter.h"

#include "Source/XlsAdapter/Xlsx/XlsxColorReaderWriter.h"

namespace vv {

void TXlsxFontReaderWriter::WriteValElement(TOpenXmlWriter& w, std::u16string_view name, std::u16string_view value) {
  w.WriteStartElement(name, false);
  w.WriteAtt(u"val", value);
  w.WriteEndElement();
}

void TXlsxFontReaderWriter::WriteValElement(TOpenXmlWriter& w, std::u16string_view name, std::int32_t value) {
  w.WriteStartElement(name, false);
  w.WriteAtt(u"val", value);
  w.WriteEndElement();
}

void TXlsxFontReaderWriter::WriteFont(TOpenXmlWriter& w, const TVvFont& font, bool nameElement) {
  static constexpr struct {
    const char16_t* Name;
    TVvFontStyles Style;
  } kStyles[] = {{u"b", TVvFontStyles::Bold},         {u"i", TVvFontStyles::Italic},
                 {u"strike", TVvFontStyles::StrikeOut}, {u"condense", TVvFontStyles::Condense},
                 {u"extend", TVvFontStyles::Extend},    {u"outline", TVvFontStyles::Outline},
                 {u"shadow", TVvFontStyles::Shadow}};
  // Each style bit set on the font becomes an empty element, in table order; bits that are not set
  // write nothing.
  for (const auto& s : kStyles) {
    if (!HasStyle(font.Style, s.Style)) continue;
    w.WriteStartElement(s.Name, false);
    w.WriteEndElement();
  }
  WriteFontUnderline(w, font.Underline);
  WriteFontVertAlign(w, font.Style);
  w.WriteStartElement(u"sz", false);
  // Size20 is in twentieths of a point, so 220 writes sz val="11".
  w.WriteAtt(u"val", font.Size20 / 20.0);
  w.WriteEndElement();
  w.WriteStartElement(u"color", false);
  TXlsxColorReaderWriter::WriteColor(w, font.Color);
  w.WriteEndElement();
  // An empty name, a zero family or charset, and any scheme other than minor or major are left
  // out.
  if (!font.Name.empty()) WriteValElement(w, nameElement ? u"name" : u"rFont", font.Name);
  if (font.Family != 0) WriteValElement(w, u"family", font.Family);
  if (font.CharSet != 0) WriteValElement(w, u"charset", font.CharSet);
  if (font.Scheme == TFontScheme::Minor) WriteValElement(w, u"scheme", u"minor");
  if (font.Scheme == TFontScheme::Major) WriteValElement(w, u"scheme", u"major");
}

void TXlsxFontReaderWriter::WriteFontUnderline(TOpenXmlWriter& w, TVvUnderline underline) {
  switch (underline) {
    // A single underline is written as an empty u element without a val attribute.
    case TVvUnderline::Single:
      w.WriteStartElement(u"u", false);
      w.WriteEndElement();
      break;
    case TVvUnderline::Double: WriteValElement(w, u"u", u"double"); break;
    case TVvUnderline::SingleAccounting: WriteValElement(w, u"u", u"singleAccounting"); break;
    case TVvUnderline::DoubleAccounting: WriteValElement(w, u"u", u"doubleAccounting"); break;
    // None and any value not listed write no u element.
    default: break;
  }
}

void TXlsxFontReaderWriter::WriteFontVertAlign(TOpenXmlWriter& w, TVvFontStyles style) {
  // Subscript is tested first, so it wins when both bits are set.
  if (HasStyle(style, TVvFontStyles::Subscript))
    WriteValElement(w, u"vertAlign", u"subscript");
  else if (HasStyle(style, TVvFontStyles::Superscript))
    WriteValElement(w, u"vertAlign", u"superscript");
}

}  // namespace vv
