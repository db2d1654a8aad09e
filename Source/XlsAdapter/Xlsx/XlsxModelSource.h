// What an .xlsx save of a workbook of the model hands the part writers: its globals' lists,
// windows and options, and each sheet's cells, columns, window and page setup.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Xlsx/XlsxRecordWriter.h"

namespace vv {

class TXlsxModelSource {
 public:
  // The source refers into the workbook and the properties, which must outlive it.
  // recalcVersion and needsRecalc are the entry object's options.
  static TXlsxSaveSource Make(TWorkbook& workbook, TFileProps& props, std::int32_t recalcVersion, bool needsRecalc);

  // A text of the workbook's property sets: summary identifiers as they are, document-summary
  // identifiers above 0xFFFF; "" when missing.
  using TOleProperty = std::function<std::u16string(std::uint32_t id)>;
  static TCoreFileProps CoreFromOle2(const TOleProperty& property);
  static TExtendedFileProps ExtendedFromOle2(const TOleProperty& property);

 private:
  static TXlsxWorkbookSource WorkbookOf(TWorkbook& workbook, std::int32_t recalcVersion, bool needsRecalc);
  static TXlsxSheetSource SheetOf(TSheet& sheet);
};

}  // namespace vv
