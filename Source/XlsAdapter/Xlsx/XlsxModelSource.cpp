#include "Source/XlsAdapter/Xlsx/XlsxModelSource.h"

#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"

namespace vv {

TCoreFileProps TXlsxModelSource::CoreFromOle2(const TOleProperty& property) {
  return TCoreFileProps::FromOle2(property);
}

TExtendedFileProps TXlsxModelSource::ExtendedFromOle2(const TOleProperty& property) {
  return TExtendedFileProps::FromOle2(property);
}

TXlsxSaveSource TXlsxModelSource::Make(TWorkbook& workbook, TFileProps& props, std::int32_t recalcVersion,
                                       bool needsRecalc) {
  TWorkbookGlobals& g = *workbook.Globals;
  TXlsxSaveSource s;
  s.Workbook = WorkbookOf(workbook, recalcVersion, needsRecalc);
  s.SST = &g.SST;
  if (g.Theme) s.Theme = g.Theme->Theme().get();
  s.Styles = {&g.FormatList, &g.Fonts,    &g.Patterns, &g.Borders, &g.StyleXF,
              &g.CellXF,     &g.StyleList, dynamic_cast<const TPaletteRecord*>(g.Palette.get())};
  for (std::int32_t i = 0; i < workbook.Sheets.Get_Count(); ++i) {
    TSheet* sheet = workbook.Sheets.Get_Item(i);
    s.Sheets.push_back(sheet ? SheetOf(*sheet) : TXlsxSheetSource{});
  }
  s.FileProps = &props;
  for (const TXlsxBoundSheet& sheet : s.Workbook.Sheets)
    if ((sheet.Options & 0x03) == 0) s.DocProps.VisibleSheetNames.push_back(sheet.Name);
  s.Fonts = [&g](std::int32_t index) { return g.Fonts.GetFont(index); };
  return s;
}

TXlsxWorkbookSource TXlsxModelSource::WorkbookOf(TWorkbook& workbook, std::int32_t recalcVersion, bool needsRecalc) {
  TWorkbookGlobals& g = *workbook.Globals;
  TXlsxWorkbookSource s;
  s.Template = g.IsTemplate;
  s.Backup = g.Backup;
  s.Date1904 = g.Dates1904;
  s.RefreshAllConnections = g.RefreshAll;
  s.ObjectsDisplay = g.HideObj;
  s.PrecisionAsDisplayed = g.PrecisionAsDisplayed;
  if (g.Theme) s.ThemeVersion = g.Theme->Theme()->ThemeVersion;
  s.Calc = g.CalcOptions;
  s.RecalcVersion = recalcVersion;
  if (g.RecalcId) s.RecalcIdBuild = g.RecalcId->Get_RecalcId();
  s.NeedsRecalc = needsRecalc;
  for (const auto& window : g.Window1) s.Windows.push_back(window.get());
  const TBoundSheetRecordList& bound = g.BoundSheets.BoundSheets;
  for (std::int32_t i = 0; i < bound.Get_Count(); ++i) {
    const TBoundSheetRecord* record = bound.Get_Item(i);
    TSheet* sheet = i < workbook.Sheets.Get_Count() ? workbook.Sheets.Get_Item(i) : nullptr;
    s.Sheets.push_back({record->Get_SheetName(), static_cast<std::int32_t>(g.BoundSheets.GetTabId(i)),
                        record->Get_OptionFlags1() & 0x03,
                        sheet && sheet->Get_SheetType() == TSheetType::Worksheet ? 0 : 4});
  }
  return s;
}

TXlsxSheetSource TXlsxModelSource::SheetOf(TSheet& sheet) {
  TXlsxSheetSource s;
  s.Cells = &sheet.Cells;
  s.Columns = &sheet.ColInfo;
  s.DefaultRowHeight = sheet.Get_DefRowHeight();
  s.DefaultRowFlags = sheet.Get_DefRowFlags();
  s.Window = sheet.Window.Window2.get();
  s.TabSelected = sheet.Get_Selected();
  s.PageSetup = &sheet.PageSetup;
  s.PrintHeadings = sheet.SheetGlobals.PrintHeaders;
  s.PrintGridLines = sheet.SheetGlobals.PrintGridLines;
  s.GridLinesSet = sheet.SheetGlobals.GridSet;
  return s;
}

}  // namespace vv
