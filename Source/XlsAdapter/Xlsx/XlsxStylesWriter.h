// The styles part "/xl/styles.xml": number formats, fonts, fills, borders, style and cell
// formats, named cell styles and a custom palette, as the workbook globals hold them.
#pragma once
#include <cstdint>
#include <string_view>

#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/XlsAdapter/Records/BorderList.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// The globals' lists the styles part is made of; none of them owned. A missing list counts as
// empty; a missing palette as the standard one.
struct TXlsxStylesSource {
  const TFormatRecordList* Formats = nullptr;
  const TFontRecordList* Fonts = nullptr;
  const TPatternList* Fills = nullptr;
  const TBorderList* Borders = nullptr;
  const TXFRecordList* StyleXFs = nullptr;
  const TXFRecordList* CellXFs = nullptr;
  const TStyleRecordList* Styles = nullptr;
  const TPaletteRecord* Palette = nullptr;
};

class TXlsxStylesWriter {
 public:
  static constexpr std::u16string_view StylesPart = u"/xl/styles.xml";
  static constexpr std::u16string_view StylesContentType =
      u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

  TXlsxStylesWriter(TOpenXmlWriter& writer, const TXlsxStylesSource& source) : w_(writer), s_(source) {}

  // The part, related from the workbook with number sheetCount + 2.
  void WriteStyles(std::int32_t sheetCount);

  // Font list position of a BIFF8 font index (no font 4); 0 beyond the list.
  static std::int32_t FixFont4(std::int32_t fontIndex, std::int32_t fontCount);

 private:
  void WriteNumFmts();
  void WriteFonts();
  void WriteFills();
  void WriteFill(const TVvFillPattern& fill);
  void WriteGradient(const TExcelGradient& gradient);
  void WriteColorElement(std::u16string_view name, const TExcelColor& color);
  void WriteBorders();
  void WriteBorder(const TVvBorders& borders);
  void WriteXFS(std::u16string_view name, const TXFRecordList* list, bool isStyle);
  void WriteXF(const TXFRecord& xf, bool isStyle);
  void WriteLinkedStyle(const TLinkedStyle& linked, bool isStyle);
  void WriteAlignment(const TXFRecord& xf);
  void WriteProtection(const TXFRecord& xf);
  void WriteCellStyles();
  void WriteColors();
  std::int32_t FontCount() const { return s_.Fonts ? s_.Fonts->Get_Count() : 0; }

  TOpenXmlWriter& w_;
  const TXlsxStylesSource& s_;
};

}  // namespace vv
