/*
 * Reads the active sheet row by row through the engine's TXlsFile and formats each cell with its
 * number format.
 */
#include "app/xls_workbook_texts.h"

#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace app {

TSheetRows TXlsWorkbookTexts::ActiveSheetRows(std::u16string_view fileName) {
  vv::TXlsFile file;
  file.Open(fileName);
  TSheetRows rows(static_cast<size_t>(file.GetRowCount()));
  // The file counts rows and columns from 1, so row r fills rows[r - 1].
  for (std::int32_t r = 1; r <= static_cast<std::int32_t>(rows.size()); ++r) {
    auto& row = rows[static_cast<size_t>(r - 1)];
    const std::int32_t cols = file.ColCountInRow(r);
    row.reserve(static_cast<size_t>(cols));
    for (std::int32_t c = 1; c <= cols; ++c) {
      std::int32_t xf = 0;
      // GetCellValue fills xf, which picks the cell's number format below.
      const vv::TCellValue value = file.GetCellValue(r, c, xf);
      row.push_back(vv::TVvNumberFormat::FormatValue(value, file.GetFormat(xf).Format, &file));
    }
  }
  return rows;
}

}  // namespace app
