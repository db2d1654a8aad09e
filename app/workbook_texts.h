// How the converter reads a workbook back: the rows of its active sheet as the cells
// display. The workbook engine supplies the implementation; tests install their own.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Row by row, each row's cell texts from column A on.
using TSheetRows = std::vector<std::vector<std::u16string>>;

class IWorkbookTexts {
 public:
  virtual ~IWorkbookTexts() = default;
  // Opens the workbook file and gives its active sheet from row 1 to the last used row;
  // each row holds its cells from column A to its last used cell, each as its number
  // format displays it, and a row without cells is empty. Throws std::exception when the
  // file cannot be read as a workbook.
  virtual TSheetRows ActiveSheetRows(std::u16string_view fileName) = 0;
};

// The reader installed for the process; null when none is.
IWorkbookTexts* WorkbookTexts();
// Installs a reader (null removes it) and gives the one installed before.
IWorkbookTexts* SetWorkbookTexts(IWorkbookTexts* reader);

}  // namespace app
