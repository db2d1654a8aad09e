// The sheetData of a worksheet part: rows with their heights and flags, and each cell with its
// format and value (numbers, booleans, errors, shared-string indexes).
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/Model/Cell.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

class TXlsxCellWriter {
 public:
  // Always a sheetData element. A row is written when it has a ROW record or cells, so cells
  // of a row never fixed up still reach the part. defaultRowHeight in twips.
  static void WriteSheetData(TOpenXmlWriter& w, const TCellList& cells, std::int32_t defaultRowHeight);
  static void WriteRow(TOpenXmlWriter& w, const TCellAndRowRecordList& row, std::int32_t rowIndex,
                       std::int32_t defaultRowHeight);
  static void WriteCell(TOpenXmlWriter& w, std::int32_t rowIndex, const TCell& cell);

 private:
  static void WriteRowAttributes(TOpenXmlWriter& w, const TRowRecord& record, std::int32_t defaultRowHeight);
  static void WriteValue(TOpenXmlWriter& w, const TCell& cell);
  // t="e" and the error's text; code is a known formula error value.
  static void WriteError(TOpenXmlWriter& w, std::uint8_t code);
};

}  // namespace vv
