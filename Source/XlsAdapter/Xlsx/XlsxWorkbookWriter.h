// The workbook part "/xl/workbook.xml": file version, workbook properties and protection, the
// windows, the sheets with their relationship ids, and the calculation settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Source/XlsAdapter/Records/CalcOptions.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

struct TXlsxBoundSheet {
  std::u16string Name;
  std::int32_t TabId = 1;
  std::int32_t Options = 0;  // 0x01 hidden, 0x02 very hidden
  std::int32_t Kind = 0;     // 4: a sheet without a part
};

struct TXlsxWorkbookProtection {
  std::uint32_t PasswordHash = 0;
  bool LockStructure = false;
  bool LockWindows = false;
  bool LockRevision = false;
};

struct TXlsxFileSharing {
  bool ReadOnlyRecommended = false;
  std::u16string UserName;
  std::uint16_t PasswordHash = 0;  // 0: no reservation password
};

// What the workbook part states, read from the workbook globals and the entry object's options.
struct TXlsxWorkbookSource {
  bool MacroEnabled = false;
  bool Template = false;  // the entry object's, from the name saved to
  bool StrictOpenXml = false;
  std::u16string FileVersionCodeName;
  std::optional<TXlsxFileSharing> FileSharing;  // none without a file-sharing record
  // workbookPr
  bool AutoCompressPictures = false;
  bool Backup = false;
  bool CheckCompatibility = true;
  std::u16string CodeName;
  bool Date1904 = false;
  std::int32_t ThemeVersion = 0;
  bool RefreshAllConnections = false;
  bool SaveExternalLinkValues = true;
  bool HideBordersOfUnselectedTables = false;
  std::int32_t ObjectsDisplay = 0;  // 1 placeholders, 2 none
  std::int32_t UpdateLinks = 0;     // 1 never, 2 always
  // None of the four protection records: no element.
  std::optional<TXlsxWorkbookProtection> Protection;
  std::vector<const TWindow1Record*> Windows;  // null slots are skipped
  std::vector<TXlsxBoundSheet> Sheets;
  // calcPr
  TCalcOptions Calc;
  std::int32_t RecalcVersion = 0;
  std::int64_t RecalcIdBuild = 0;  // of the RECALCID record, 0 without one
  std::int32_t FullCalcOnLoadMode = 0;
  bool FullCalcOnLoad = false;
  bool NeedsRecalc = false;
  bool PrecisionAsDisplayed = false;
  std::int32_t CalcThreadCount = -1;  // -1 without a multithreaded-calculation setting
  bool ForceFullCalc = false;
};

class TXlsxWorkbookWriter {
 public:
  static constexpr std::u16string_view WorkbookPart = u"/xl/workbook.xml";

  // The part and the package relationship to it, number 1.
  static void WriteWorkbook(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static std::u16string_view ContentType(bool macroEnabled, bool isTemplate);
  // The calcId a RecalcVersion option stands for; 0 writes none. Core message 0 above 7.
  static std::int64_t CalcId(std::int32_t recalcVersion, std::int64_t recalcIdBuild);

 private:
  static void WriteFileVersion(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteFileSharing(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteWorkbookPr(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteWorkbookProtection(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteBookViews(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteBookView(TOpenXmlWriter& w, const TWindow1Record& window,
                            const std::vector<TXlsxBoundSheet>& sheets);
  static void WriteBoundSheets(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
  static void WriteCalcPr(TOpenXmlWriter& w, const TXlsxWorkbookSource& source);
};

}  // namespace vv
