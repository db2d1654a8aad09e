// Opens damaged .xls files, virtually or not, and inserts, copies, clears and deletes sheets
// before saving: every failure must be an exception.
//
// Input: the file's bytes; the last byte picks virtual reading, the sheet a virtual read starts
// with (counted from the last) and after how many cells it stops.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace {

using namespace vv;

void SetUpVirtualReading(TXlsFile& file, std::uint8_t policy, std::int32_t& cells) {
  file.VirtualMode = (policy & 1) != 0;
  file.VirtualCellStartReading = [policy](TExcelFile&, TVirtualCellStartReadingEventArgs& e) {
    const std::size_t pick = (policy >> 1) & 3;
    if (pick > 0 && pick <= e.SheetNames.size()) e.NextSheet = e.SheetNames[e.SheetNames.size() - pick];
  };
  file.VirtualCellRead = [policy, &cells](TExcelFile&, TVirtualCellReadEventArgs& e) {
    if (++cells > (policy >> 3) * 8 + 4) e.Cancel = true;
  };
}

void EditSheets(TXlsFile& file) {
  file.InsertAndCopySheets(1, file.Get_SheetCount() + 1, 1);
  file.InsertAndCopySheets(0, 1, 1);
  if (file.Get_SheetCount() > 3) {
    file.Set_ActiveSheet(3);
    file.DeleteSheet(1);
  }
  file.ClearSheet();
  file.Set_SheetName(u"Edited");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TMemoryStream input;
  input.Write(data, static_cast<std::int64_t>(size));
  input.SetPosition(0);
  TXlsFile file;
  std::int32_t cells = 0;
  SetUpVirtualReading(file, data[size - 1], cells);
  try {
    file.Open(input);
  } catch (const std::exception&) {
    return 0;
  }
  try {
    EditSheets(file);
    TMemoryStream output;
    file.Save(output, TFileFormats::Xls, u'\t');
  } catch (const std::exception&) {
  }
  return 0;
}
