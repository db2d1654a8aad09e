// SpreadsheetML colour attributes (tint, rgb, theme, indexed, auto) of styles and rich text.
#pragma once
#include "Source/Core/Formats/ExcelColor.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

class TXlsxColorReaderWriter {
 public:
  // Into the caller's element: tint when not 0, then the kind's attribute; never nothing.
  static void WriteColor(TOpenXmlWriter& w, const TExcelColor& color);
};

}  // namespace vv
