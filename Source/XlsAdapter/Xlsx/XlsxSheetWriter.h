// A worksheet part "/xl/worksheets/sheetN.xml": the used range, the sheet view, the default
// row and column sizes, the column runs and the cells.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// What the worksheet part is made of; nothing owned.
struct TXlsxSheetSource {
  TCellList* Cells = nullptr;
  const TColInfoList* Columns = nullptr;  // none: no cols element and the standard default width
  std::int32_t DefaultRowHeight = 255;    // twips
  bool TabSelected = false;
};

class TXlsxSheetWriter {
 public:
  // The worksheet part of the sheet-list position sheetNumber - 1, related from the workbook
  // with sheetNumber.
  static void WriteSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, std::int32_t sheetNumber);
  static void WriteActualSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);

 private:
  static void WriteDimension(TOpenXmlWriter& w, TCellList& cells);
  static void WriteSheetViews(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WriteSheetFormatPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WriteCols(TOpenXmlWriter& w, const TColInfoList& columns);
  static void WriteOneColumn(TOpenXmlWriter& w, const TColInfo& run, std::int32_t defaultWidth);
};

}  // namespace vv
