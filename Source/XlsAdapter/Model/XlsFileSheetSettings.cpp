/*
 * Passes the active sheet's tab colour, landscape flag, printer driver settings and whole-sheet
 * outline collapsing to the sheet object, each after CheckOpen.
 */
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace vv {

TExcelColor TXlsFile::Get_SheetTabColor() const {
  CheckOpen();
  return ActiveSheetObject().GetSheetTabColor();
}

void TXlsFile::Set_SheetTabColor(const TExcelColor& value) {
  CheckOpen();
  ActiveSheetObject().SetSheetTabColor(value, this);
}

bool TXlsFile::Get_PrintLandscape() const {
  CheckOpen();
  return ActiveSheetObject().Get_PrintLandscape();
}

void TXlsFile::Set_PrintLandscape(bool value) {
  CheckOpen();
  ActiveSheetObject().Set_PrintLandscape(value);
}

TPrinterDriverSettings TXlsFile::GetPrinterDriverSettings() const {
  CheckOpen();
  return ActiveSheetObject().Get_PrinterDriverSettings();
}

void TXlsFile::SetPrinterDriverSettings(const TPrinterDriverSettings& settings) {
  CheckOpen();
  ActiveSheetObject().Set_PrinterDriverSettings(settings);
}

void TXlsFile::CollapseOutlineRows(std::int32_t level, TCollapseChildrenMode mode) {
  CheckOpen();
  // Levels run from 1 to 8. Any mode other than DontModify turns the sheet's flag on, and the
  // mode's integer value is passed as well.
  CheckRange(level, 1, 8, u"level");
  ActiveSheetObject().CollapseOutlineRows(level, mode != TCollapseChildrenMode::DontModify, static_cast<std::int32_t>(mode));
}

void TXlsFile::CollapseOutlineCols(std::int32_t level, TCollapseChildrenMode mode) {
  CheckOpen();
  CheckRange(level, 1, 8, u"level");
  ActiveSheetObject().CollapseOutlineCols(level, mode != TCollapseChildrenMode::DontModify, static_cast<std::int32_t>(mode));
}

}  // namespace vv
