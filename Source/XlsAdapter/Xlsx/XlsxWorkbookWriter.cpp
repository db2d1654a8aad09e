/*
 * Writes the workbook part from a TXlsxWorkbookSource. It creates the part with a content type
 * chosen from the macro and template flags and relates it from the package with number 1. It then
 * writes file version, file sharing, properties, protection, book views, sheets and calculation
 * settings, in that order. All helpers are static and share only the writer and the source. Sheets
 * of kind 4 have no part: they are left out of the sheet list, and PartTab shifts window tab
 * positions so that only sheets with a part count.
 */
#include "Source/XlsAdapter/Xlsx/XlsxWorkbookWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Source/Core/VvMessages.h"

namespace vv {
namespace {

// A tab of the bound-sheet list as a position among the sheets that have a part: sheets without
// one (chart sheets) before it no longer count, and such a sheet itself gives the next sheet
// with a part, or the last one when none follows.
std::int32_t PartTab(const std::vector<TXlsxBoundSheet>& sheets, std::int32_t tab) {
  const auto hasPart = [](const TXlsxBoundSheet& sheet) { return sheet.Kind != 4; };
  const auto end = sheets.begin() + std::min<std::ptrdiff_t>(tab, std::ssize(sheets));
  // Example: with kinds [0, 4, 0, 0] and tab 2, one partless sheet comes before the tab, so the
  // result is 1. With tab 1, the chart itself, nothing partless comes before it, so the result is
  // also 1, the next sheet with a part.
  std::int32_t result = tab - static_cast<std::int32_t>(std::count_if(sheets.begin(), end, std::not_fn(hasPart)));
  // A tab at or past a run of partless sheets reaching the end falls back one place. For example,
  // kinds [0, 0, 4] with tab 2 give 2 - 1 = 1, the last sheet with a part. A result of 0 is not
  // lowered.
  if (end != sheets.end() && std::none_of(end, sheets.end(), hasPart) && result > 0) --result;
  return result;
}

}  // namespace

std::u16string_view TXlsxWorkbookWriter::ContentType(bool macroEnabled, bool isTemplate) {
  if (macroEnabled)
    return isTemplate ? u"application/vnd.ms-excel.template.macroEnabled.main+xml"
                      : u"application/vnd.ms-excel.sheet.macroEnabled.main+xml";
  return isTemplate ? u"application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"
                    : u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
}

// Version 0 gives 0, so no calcId is written, and version 1 takes the RECALCID record's build.
// Versions 2 to 7 index the table at version - 2; for example, version 3 reads its second entry.
// Anything else throws core message 0.
std::int64_t TXlsxWorkbookWriter::CalcId(std::int32_t recalcVersion, std::int64_t recalcIdBuild) {
  static constexpr std::int64_t kBuilds[] = {171027, 114210, 125725, 145621, 152511, 171027};  // versions 2-7
  if (recalcVersion == 0) return 0;
  if (recalcVersion == 1) return recalcIdBuild;
  if (recalcVersion < 0 || recalcVersion > 7) TVvMessages::ThrowException(0);
  return kBuilds[recalcVersion - 2];
}

void TXlsxWorkbookWriter::WriteWorkbook(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  w.CreatePart(WorkbookPart, ContentType(source.MacroEnabled, source.Template));
  // An empty source URI makes this a package-level relationship to the workbook part.
  w.CreateRelationshipFromUri(u"", w.Namespaces().OfficeDocumentRelType, 1);
  w.WriteStartDocument(u"workbook", true);
  if (source.StrictOpenXml) w.WriteAtt(u"conformance", u"strict");
  WriteFileVersion(w, source);
  WriteFileSharing(w, source);
  WriteWorkbookPr(w, source);
  WriteWorkbookProtection(w, source);
  WriteBookViews(w, source);
  WriteBoundSheets(w, source);
  WriteCalcPr(w, source);
  w.WriteEndDocument();
}

void TXlsxWorkbookWriter::WriteFileVersion(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  w.WriteStartElement(u"fileVersion");
  w.WriteAtt(u"appName", u"xl");
  // Fixed values; of this element, only codeName comes from the source.
  w.WriteAtt(u"rupBuild", u"4506");
  w.WriteAtt(u"lastEdited", u"4");
  w.WriteAtt(u"lowestEdited", u"4");
  w.WriteAtt(u"codeName", source.FileVersionCodeName);
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteFileSharing(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  if (!source.FileSharing) return;
  const TXlsxFileSharing& sharing = *source.FileSharing;
  w.WriteStartElement(u"fileSharing");
  w.WriteAtt(u"readOnlyRecommended", sharing.ReadOnlyRecommended, false);
  w.WriteAtt(u"userName", sharing.UserName);
  // Four hex digits; a zero hash writes no reservation password.
  if (sharing.PasswordHash != 0) w.WriteAttHex(u"reservationPassword", sharing.PasswordHash, 4);
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteWorkbookPr(TOpenXmlWriter& w, const TXlsxWorkbookSource& s) {
  w.WriteStartElement(u"workbookPr", false);
  // autoCompressPictures is written only when false and checkCompatibility only when true.
  if (!s.AutoCompressPictures) w.WriteAtt(u"autoCompressPictures", false);
  w.WriteAtt(u"backupFile", s.Backup, false);
  if (s.CheckCompatibility) w.WriteAtt(u"checkCompatibility", true);
  w.WriteAtt(u"codeName", s.CodeName);
  w.WriteAtt(u"date1904", s.Date1904, false);
  w.WriteAtt(u"defaultThemeVersion", s.ThemeVersion, 0);
  w.WriteAtt(u"refreshAllConnections", s.RefreshAllConnections, false);
  w.WriteAtt(u"saveExternalLinkValues", s.SaveExternalLinkValues, true);
  // The source stores the opposite flag, so it is inverted here.
  w.WriteAtt(u"showBorderUnselectedTables", !s.HideBordersOfUnselectedTables, true);
  // ObjectsDisplay and UpdateLinks values other than 1 or 2 write nothing.
  if (s.ObjectsDisplay == 1) w.WriteAtt(u"showObjects", u"placeholders");
  if (s.ObjectsDisplay == 2) w.WriteAtt(u"showObjects", u"none");
  if (s.UpdateLinks == 1) w.WriteAtt(u"updateLinks", u"never");
  if (s.UpdateLinks == 2) w.WriteAtt(u"updateLinks", u"always");
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteWorkbookProtection(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  if (!source.Protection) return;
  const TXlsxWorkbookProtection& p = *source.Protection;
  w.WriteStartElement(u"workbookProtection");
  if (p.PasswordHash != 0) w.WriteAttHex(u"workbookPassword", p.PasswordHash, 1);
  w.WriteAtt(u"lockStructure", p.LockStructure, false);
  w.WriteAtt(u"lockWindows", p.LockWindows, false);
  w.WriteAtt(u"lockRevision", p.LockRevision, false);
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteBookViews(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  w.WriteStartElement(u"bookViews");
  for (const TWindow1Record* window : source.Windows)
    if (window) WriteBookView(w, *window, source.Sheets);
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteBookView(TOpenXmlWriter& w, const TWindow1Record& window,
                                        const std::vector<TXlsxBoundSheet>& sheets) {
  const std::uint16_t options = window.Get_Options();
  // Window tab numbers count every bound sheet, while the written sheet list skips sheets without
  // a part, so both tab numbers are remapped.
  const std::int32_t activeTab = PartTab(sheets, window.Get_ActiveSheet());
  const std::int32_t firstSheet = PartTab(sheets, window.Get_FirstSheetVisible());
  w.WriteStartElement(u"workbookView", false);
  // Position 0 writes no attribute.
  if (activeTab > 0) w.WriteAtt(u"activeTab", activeTab);
  if (firstSheet > 0) w.WriteAtt(u"firstSheet", firstSheet);
  w.WriteAtt(u"xWindow", window.Get_xWin());
  w.WriteAtt(u"yWindow", window.Get_yWin());
  w.WriteAtt(u"windowWidth", window.Get_dxWin());
  w.WriteAtt(u"windowHeight", window.Get_dyWin());
  w.WriteAtt(u"tabRatio", window.Get_TabRatio(), 600);
  w.WriteAtt(u"minimized", (options & TWindow1Record::Minimized) != 0, false);
  w.WriteAtt(u"showHorizontalScroll", (options & TWindow1Record::HScroll) != 0, true);
  w.WriteAtt(u"showVerticalScroll", (options & TWindow1Record::VScroll) != 0, true);
  w.WriteAtt(u"showSheetTabs", (options & TWindow1Record::SheetTabs) != 0, true);
  w.WriteAtt(u"autoFilterDateGrouping", (options & 0x40) == 0, true);
  // Bit 0x04 is tested before Hidden, so it wins when both are set.
  if (options & 0x04)
    w.WriteAtt(u"visibility", u"veryHidden");
  else if (options & TWindow1Record::Hidden)
    w.WriteAtt(u"visibility", u"hidden");
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteBoundSheets(TOpenXmlWriter& w, const TXlsxWorkbookSource& source) {
  w.WriteStartElement(u"sheets");
  for (std::size_t i = 0; i < source.Sheets.size(); ++i) {
    const TXlsxBoundSheet& sheet = source.Sheets[i];
    // The index i still counts skipped sheets, so a written sheet's relationship id is its
    // position in the full list plus one. For example, the third bound sheet gets 3 even when the
    // second was skipped.
    if (sheet.Kind == 4) continue;
    w.WriteStartElement(u"sheet", false);
    w.WriteAtt(u"name", sheet.Name, false);
    w.WriteAtt(u"sheetId", sheet.TabId);
    w.WriteRelationship(u"id", static_cast<std::int32_t>(i) + 1);
    // Very hidden is tested first and wins when both bits are set.
    if (sheet.Options & 0x02)
      w.WriteAtt(u"state", u"veryHidden");
    else if (sheet.Options & 0x01)
      w.WriteAtt(u"state", u"hidden");
    w.WriteEndElement();
  }
  w.WriteEndElement();
}

void TXlsxWorkbookWriter::WriteCalcPr(TOpenXmlWriter& w, const TXlsxWorkbookSource& s) {
  const TCalcOptions& calc = s.Calc;
  w.WriteStartElement(u"calcPr");
  // A calcId of 0, from version 0 or a missing RECALCID build, is passed with default 0.
  w.WriteAtt(u"calcId", CalcId(s.RecalcVersion, s.RecalcIdBuild), std::int64_t(0));
  // CalcMode 0 gives manual, 2 or -1 give autoNoTable, and any other mode writes nothing.
  if (calc.CalcMode == 0) w.WriteAtt(u"calcMode", u"manual");
  if (calc.CalcMode == 2 || calc.CalcMode == -1) w.WriteAtt(u"calcMode", u"autoNoTable");
  // Mode 1 always forces fullCalcOnLoad, and mode 0 requires both NeedsRecalc and FullCalcOnLoad.
  // Any other mode never writes it.
  if (s.FullCalcOnLoadMode == 1 || (s.FullCalcOnLoadMode == 0 && s.NeedsRecalc && s.FullCalcOnLoad))
    w.WriteAtt(u"fullCalcOnLoad", true);
  if (!calc.RefModeA1) w.WriteAtt(u"refMode", u"R1C1");
  w.WriteAtt(u"iterate", calc.Iteration, false);
  w.WriteAtt(u"iterateCount", calc.CalcCount, 100);
  // iterateDelta is written only when it differs from 0.001 by more than 1E-19.
  if (std::fabs(calc.Delta - 0.001) > 1E-19) w.WriteAtt(u"iterateDelta", calc.Delta);
  if (s.PrecisionAsDisplayed) w.WriteAtt(u"fullPrecision", false);
  w.WriteAtt(u"calcOnSave", calc.SaveRecalc, true);
  // A count of 0 turns concurrent calculation off, and a positive count sets the manual thread
  // count. The -1 that means no setting writes neither.
  if (s.CalcThreadCount == 0) w.WriteAtt(u"concurrentCalc", false);
  if (s.CalcThreadCount > 0) w.WriteAtt(u"concurrentManualCount", s.CalcThreadCount);
  w.WriteAtt(u"forceFullCalc", s.ForceFullCalc, false);
  w.WriteEndElement();
}

}  // namespace vv
