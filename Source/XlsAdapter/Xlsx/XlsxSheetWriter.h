// A worksheet part "/xl/worksheets/sheetN.xml": the used range, the sheet view, the default
// row and column sizes, the column runs and the cells.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/Window2Record.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// What the worksheet part is made of; nothing owned.
struct TXlsxSheetSource {
  TCellList* Cells = nullptr;
  const TColInfoList* Columns = nullptr;  // none: no cols element and the standard default width
  std::int32_t DefaultRowHeight = 255;    // twips
  bool TabSelected = false;               // without a window
  const TWindow2Record* Window = nullptr;
  bool WindowProtection = false;          // the workbook's
  const TPageSetup* PageSetup = nullptr;  // none: no margins, page setup or header and footer
  bool PrintHeadings = false;
  bool PrintGridLines = false;
  bool GridLinesSet = true;
  std::int32_t DefaultRowFlags = 0;  // 0x01 custom height, 0x02 zero height, 0x04/0x08 thick top/bottom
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
  static void WriteSheetView(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, const TWindow2Record& window);
  static void WritePrintOptions(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WritePageMargins(TOpenXmlWriter& w, const TPageSetup& setup);
  static void WritePageSetup(TOpenXmlWriter& w, const TSetupRecord& setup);
  static void WriteHeaderFooter(TOpenXmlWriter& w, const THeaderAndFooter& headerFooter);
};

}  // namespace vv
