// Opens damaged .xls files through the entry object, as the Excel-to-IIF command does: every
// failure must be an exception, and a workbook that opens must show its cells and save again.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "Source/Core/Formats/VvNumberFormat.h"
#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace {

using namespace vv;

// The first rows and columns only, so that each input stays quick.
void ShowCells(TXlsFile& file) {
  const std::int32_t rows = std::min(file.GetRowCount(), 64);
  for (std::int32_t r = 1; r <= rows; ++r) {
    const std::int32_t cols = std::min(file.ColCountInRow(r), 32);
    for (std::int32_t c = 1; c <= cols; ++c) {
      std::int32_t xf = 0;
      const TCellValue value = file.GetCellValue(r, c, xf);
      TVvNumberFormat::FormatValue(value, file.GetFormat(xf).Format, &file);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream input;
  input.Write(data, static_cast<std::int64_t>(size));
  input.SetPosition(0);
  TXlsFile file;
  try {
    file.Open(input);
  } catch (const std::exception&) {
    return 0;
  }
  try {
    ShowCells(file);
    TMemoryStream output;
    file.Save(output, TFileFormats::Xls, u'\t');
  } catch (const std::exception&) {
  }
  return 0;
}
