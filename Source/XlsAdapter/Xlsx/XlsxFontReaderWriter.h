// A font's SpreadsheetML children, for the styles part's fonts and the rPr of rich-text runs.
#pragma once
#include "Source/Core/Formats/VvFont.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

class TXlsxFontReaderWriter {
 public:
  // Into the caller's element, every part of the font: styles b, i, strike, condense, extend,
  // outline, shadow; u; vertAlign; sz; color; name (or rFont when nameElement is false);
  // family and charset when not 0; scheme when set.
  static void WriteFont(TOpenXmlWriter& w, const TVvFont& font, bool nameElement);

 private:
  static void WriteFontUnderline(TOpenXmlWriter& w, TVvUnderline underline);
  static void WriteFontVertAlign(TOpenXmlWriter& w, TVvFontStyles style);
  static void WriteValElement(TOpenXmlWriter& w, std::u16string_view name, std::u16string_view value);
  static void WriteValElement(TOpenXmlWriter& w, std::u16string_view name, std::int32_t value);
};

}  // namespace vv
