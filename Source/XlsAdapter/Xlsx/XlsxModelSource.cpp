/*
 * Builds the flat source structures an .xlsx save reads from the loaded BIFF model. Make fills a
 * TXlsxSaveSource from the workbook globals and each sheet, WorkbookOf collects the workbook-level
 * settings, and SheetOf collects the settings of one sheet. Raw records are read by byte offset
 * after a length check, and a missing or too-short record leaves its field unset. Many fields are
 * pointers into the workbook and its sheets, so a source is valid only while they exist. SheetOf
 * also calls FixGuts on the sheet, so building a source changes the model.
 */
#include "Source/XlsAdapter/Xlsx/XlsxModelSource.h"

#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "Source/XlsAdapter/StrOps.h"

namespace vv {
namespace {

// PLV: future-record header (12 bytes), page-layout zoom (u16), flags (bit 0 page-layout view,
// bit 1 ruler shown, bit 2 white space hidden).
constexpr std::int32_t kPlvZoom = 12, kPlvFlags = 14;
// SYNC: row and column of the synchronised cell (u16 each).
// FILESHARING: read-only recommended (u16), reservation password hash (u16), user name.
constexpr std::int32_t kSharingName = 4, kSharingMinSize = 7;
constexpr std::int32_t kPaneSize = 9;

// A record counts as set only when it exists, is at least 2 bytes long, and its first word is
// exactly 1; any other value, such as 2, reads as false.
bool Flag(const TxBaseRecord* record) { return record && record->Get_DataSize() >= 2 && record->GetWord(0) == 1; }

std::optional<TXlsxPageLayoutView> PageLayoutViewOf(const TxBaseRecord* plv) {
  // The flags word ends at byte 16, so a shorter PLV gives no page-layout view.
  if (!plv || plv->Get_DataSize() < kPlvFlags + 2) return std::nullopt;
  const std::uint16_t flags = plv->GetWord(kPlvFlags);
  // The third value has the opposite sense to its bit: flags 0x5 give true, false, false, followed
  // by the zoom word.
  return TXlsxPageLayoutView{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) == 0, plv->GetWord(kPlvZoom)};
}

std::optional<TXlsxWorkbookProtection> ProtectionOf(const TWorkbookProtection& p) {
  // No protection is written unless at least one of the four records exists. A record that exists
  // with a 0 flag still produces an entry, with that lock false.
  if (!p.Protect && !p.WindowProtect && !p.Password && !p.Prot4Rev) return std::nullopt;
  TXlsxWorkbookProtection protection;
  // The hash is taken only from a password record of at least 2 bytes; otherwise PasswordHash
  // stays at its default.
  if (p.Password && p.Password->Get_DataSize() >= 2) protection.PasswordHash = p.Password->GetHash();
  protection.LockStructure = Flag(p.Protect.get());
  protection.LockWindows = Flag(p.WindowProtect.get());
  protection.LockRevision = Flag(p.Prot4Rev.get());
  return protection;
}

std::optional<TXlsxFileSharing> FileSharingOf(const TxBaseRecord* record) {
  if (!record || record->Get_DataSize() < 4) return std::nullopt;
  TXlsxFileSharing sharing;
  sharing.ReadOnlyRecommended = record->GetWord(0) != 0;
  sharing.PasswordHash = record->GetWord(2);
  // The user name is read from byte 4 only when the record has at least 7 bytes; byteCount is not
  // used afterwards.
  if (record->Get_DataSize() >= kSharingMinSize) {
    std::int64_t byteCount = 0;
    StrOps::GetSimpleString(true, record->Data, kSharingName, sharing.UserName, byteCount);
  }
  return sharing;
}

}  // namespace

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
  // Window protection is a workbook setting, copied onto every sheet source.
  const bool windowProtection = Flag(g.WorkbookProtection.WindowProtect.get());
  s.SST = &g.SST;
  if (g.Theme) s.Theme = g.Theme->Theme().get();
  s.Styles = {&g.FormatList, &g.Fonts,    &g.Patterns, &g.Borders, &g.StyleXF,
              &g.CellXF,     &g.StyleList, dynamic_cast<const TPaletteRecord*>(g.Palette.get())};
  for (std::int32_t i = 0; i < workbook.Sheets.Get_Count(); ++i) {
    TSheet* sheet = workbook.Sheets.Get_Item(i);
    // A null sheet still gets a default source, which keeps s.Sheets index-aligned with
    // workbook.Sheets.
    s.Sheets.push_back(sheet ? SheetOf(*sheet) : TXlsxSheetSource{});
    s.Sheets.back().WindowProtection = windowProtection;
  }
  s.FileProps = &props;
  for (const TXlsxBoundSheet& sheet : s.Workbook.Sheets)
    if ((sheet.Options & 0x03) == 0) s.DocProps.VisibleSheetNames.push_back(sheet.Name);
  // The lambda captures the globals by reference, so it must not be called after the workbook
  // globals are destroyed.
  s.Fonts = [&g](std::int32_t index) { return g.Fonts.GetFont(index); };
  return s;
}

TXlsxWorkbookSource TXlsxModelSource::WorkbookOf(TWorkbook& workbook, std::int32_t recalcVersion, bool needsRecalc) {
  TWorkbookGlobals& g = *workbook.Globals;
  TXlsxWorkbookSource s;
  s.AutoCompressPictures = g.Get_AutoCompressPictures();
  s.Backup = g.Backup;
  s.CheckCompatibility = g.Get_CheckCompatibility();
  if (g.CodeName && g.CodeName->Get_DataSize() >= 2) s.CodeName = g.Get_CodeName();
  s.Date1904 = g.Dates1904;
  s.RefreshAllConnections = g.RefreshAll;
  // A BOOKBOOL too short for its flags counts as none.
  if (const TBookBoolRecord* bookBool = g.BookBool.get(); bookBool && bookBool->Get_DataSize() >= 2) {
    s.SaveExternalLinkValues = bookBool->Get_SaveExternalLinkValues();
    s.HideBordersOfUnselectedTables = bookBool->GetFlag(TBookBoolRecord::HideBorderUnselLists);
    s.UpdateLinks = static_cast<std::int32_t>(bookBool->Get_UpdateLinks());
  }
  s.ObjectsDisplay = g.HideObj;
  s.PrecisionAsDisplayed = g.PrecisionAsDisplayed;
  s.CalcThreadCount = g.Get_MultithreadRecalc();
  s.ForceFullCalc = g.Get_ForceFullRecalc();
  if (g.Theme) s.ThemeVersion = g.Theme->Theme()->ThemeVersion;
  s.Calc = g.CalcOptions;
  s.RecalcVersion = recalcVersion;
  if (g.RecalcId) s.RecalcIdBuild = g.RecalcId->Get_RecalcId();
  s.NeedsRecalc = needsRecalc;
  s.FileSharing = FileSharingOf(g.FileEncryption.FileSharing.get());
  s.Protection = ProtectionOf(g.WorkbookProtection);
  for (const auto& window : g.Window1) s.Windows.push_back(window.get());
  const TBoundSheetRecordList& bound = g.BoundSheets.BoundSheets;
  for (std::int32_t i = 0; i < bound.Get_Count(); ++i) {
    const TBoundSheetRecord* record = bound.Get_Item(i);
    // When there are more BOUNDSHEET records than sheets, sheet is null, and such entries get 4 in
    // the last field like non-worksheets; only worksheets get 0.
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
  s.Options = sheet.SheetGlobals.WsBool;
  const TxBaseRecord* sync = sheet.SheetGlobals.Sync.get();
  // Both SYNC words are raised by one before the reference is formed, so a stored 0,0 becomes a
  // one-based address.
  if (sync && sync->Get_DataSize() >= 4) s.SyncRef = TCellAddress(sync->GetWord(0) + 1, sync->GetWord(2) + 1).CellRef();
  s.SheetExt = sheet.SheetExt.get();
  s.CodeName = sheet.Get_CodeName();
  s.Zoom = sheet.Get_Zoom();
  s.PageLayoutView = PageLayoutViewOf(sheet.Window.Plv.get());
  // A PANE too short to say where the split is counts as none.
  if (const TPaneRecord* pane = sheet.Window.Pane.get(); pane && pane->Get_DataSize() >= kPaneSize) s.Pane = pane;
  s.Selection = &sheet.Window.Selection;
  // FixGuts is called before the GUTS record is read, so the levels taken are those present after
  // it runs.
  sheet.FixGuts();
  // The outline levels are read only from a GUTS record of at least 8 bytes; otherwise RowGuts and
  // ColGuts keep their defaults.
  if (const TGutsRecord* guts = sheet.SheetGlobals.Guts.get(); guts && guts->Get_DataSize() >= 8) {
    s.RowGuts = guts->Get_RowLevel();
    s.ColGuts = guts->Get_ColLevel();
  }
  s.PrinterSettings = sheet.Get_PrinterDriverSettings();
  return s;
}

}  // namespace vv
