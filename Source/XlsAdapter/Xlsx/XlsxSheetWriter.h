// A worksheet part "/xl/worksheets/sheetN.xml": the sheet properties, the used range, the sheet
// view with its pane and selections, the default row and column sizes, the column runs, the
// cells and the page settings; then the printer-settings part it refers to.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/PaneRecord.h"
#include "Source/XlsAdapter/Records/Selection.h"
#include "Source/XlsAdapter/Records/SheetExtRecord.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/Window2Record.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// The page-layout view record of a sheet window.
struct TXlsxPageLayoutView {
  bool Active = false;  // the window shows the page-layout view
  bool ShowRuler = true;
  bool ShowWhiteSpace = true;
  std::int32_t Zoom = 0;  // 0: not set
};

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
  // sheetPr
  std::optional<TWsBool> Options{};  // none: no sync, transition, outline or fit-to-page settings
  std::u16string SyncRef{};          // A1 text of the sync cell; empty for none
  const TSheetExtRecord* SheetExt = nullptr;
  std::u16string CodeName{};
  // The window besides WINDOW2
  std::int32_t Zoom = 100;  // of the zoom record; 100 without one
  std::optional<TXlsxPageLayoutView> PageLayoutView{};
  const TPaneRecord* Pane = nullptr;
  const TSheetSelection* Selection = nullptr;
  // GUTS counts: highest outline level + 1, 0 without outline
  std::int32_t RowGuts = 0;
  std::int32_t ColGuts = 0;
  TPrinterDriverSettings PrinterSettings{};  // empty: no printer-settings part
};

class TXlsxSheetWriter {
 public:
  // The worksheet part of the sheet-list position sheetNumber - 1, related from the workbook
  // with sheetNumber.
  static void WriteSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, std::int32_t sheetNumber);
  static void WriteActualSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  // The parts the sheet part refers to, after it is complete: the printer driver's settings.
  static void WriteRelatedParts(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, std::u16string_view sheetUri,
                                std::int32_t sheetNumber);

  static constexpr std::u16string_view PrinterSettingsContentType =
      u"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings";
  // Relationship number of the printer-settings part from its sheet; hyperlinks, which the
  // model does not keep, would come first.
  static constexpr std::int32_t PrinterSettingsNumber = 1;

 private:
  static void WriteSheetPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WritePane(TOpenXmlWriter& w, const TWindow2Record& window, const TPaneRecord& pane);
  static void WriteSelections(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WriteDimension(TOpenXmlWriter& w, TCellList& cells);
  static void WriteSheetViews(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WriteSheetFormatPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WriteCols(TOpenXmlWriter& w, const TColInfoList& columns);
  static void WriteOneColumn(TOpenXmlWriter& w, const TColInfo& run, std::int32_t defaultWidth);
  static void WriteSheetView(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, const TWindow2Record& window);
  static void WritePrintOptions(TOpenXmlWriter& w, const TXlsxSheetSource& sheet);
  static void WritePageMargins(TOpenXmlWriter& w, const TPageSetup& setup);
  static void WritePageSetup(TOpenXmlWriter& w, const TSetupRecord& setup, bool printerSettings);
  static void WriteHeaderFooter(TOpenXmlWriter& w, const THeaderAndFooter& headerFooter);
};

}  // namespace vv
