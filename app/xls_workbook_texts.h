// The workbook reader the converter installs: the engine's TXlsFile opens the file and each
// cell of the active sheet is shown through its number format.
#pragma once
#include "app/workbook_texts.h"

namespace app {

class TXlsWorkbookTexts : public IWorkbookTexts {
 public:
  TSheetRows ActiveSheetRows(std::u16string_view fileName) override;
};

}  // namespace app
