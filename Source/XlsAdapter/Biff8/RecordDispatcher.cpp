/*
 * Routes each record the BIFF8 loader reads to its place in the model. Dispatch first keeps a
 * custom view's records together, then an embedded chart's, then takes the few records that go to
 * the same place anywhere, and sends the rest to LoadIntoWorkbook while the globals load or to
 * LoadIntoSheet for the current sheet. Cell records go through LoadCellIntoSheet, which converts
 * XF indexes with CellXF, and the records right after a formula are joined to it by
 * LoadFormulaFollower. Per-sheet state such as the last id, the open conditional format and the
 * shared formulas lives in info_, which PushCurrentSheet saves and resets and PopCurrentSheet
 * restores, so each sheet load must sit between a push and a pop.
 */
#include "Source/XlsAdapter/Biff8/RecordDispatcher.h"

#include "Source/Core/RichString.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/Biff8/WorkbookLoader.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/Model/Cell.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/FormulaRecord.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/PageSetupRecords.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/Records/RowRecord.h"
#include "Source/XlsAdapter/Records/RecordHeader.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/Records/ValueRecords.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Highest zero-based column a BIFF8 sheet allows, 256 columns in all; cell records past it make
// the file invalid.
constexpr std::int32_t MaxBiff8Col = 255;

// Raises adapter message 4, used here for malformed record order and out-of-range values; being
// noreturn, callers need no code after it.
[[noreturn]] void FileInvalid() { XlsMessages::ThrowException(4); }

// In the globals these ids join the pivot-cache records; in a sheet they join its pivot views.
bool IsPivotCacheId(std::int32_t id) {
  switch (id) {
    case 0x00CD: case 0x00DC: case 0x0864: case 0x0881: case 0x00D0: case 0x00D1: case 0x00D2:
    case 0x00D5: case 0x00E3:
      return true;
    default:
      return false;
  }
}

// Handled exactly like the pivot-cache ids in both places: globals pivot-cache list, sheet pivot
// views.
bool IsPivotSheetId(std::int32_t id) {
  switch (id) {
    case 0x00B1: case 0x00B2: case 0x00B4: case 0x00B5: case 0x00B6: case 0x00C5: case 0x00F0:
    case 0x00F1: case 0x00F2: case 0x00F4: case 0x00F5: case 0x00F7: case 0x00FB: case 0x0100:
    case 0x080A:
      return true;
    default:
      return false;
  }
}

// Record kinds whose only place is a sheet's cell store.
bool IsSheetOnlyId(std::int32_t id) {
  // Met among the globals, any of these makes LoadIntoWorkbook reject the file; in a sheet the
  // cell code or the sheet switch takes them.
  switch (id) {
    case 0x0006: case 0x0406: case 0x0203: case 0x027E: case 0x0205: case 0x0201: case 0x00FD:
    case 0x0204: case 0x00D6: case 0x00BD: case 0x00BE: case 0x001C: case 0x0208: case 0x0200:
    case 0x023E: case 0x007D:
      return true;
    default:
      return false;
  }
}

// The body is moved into the new record, so the caller's body is left moved-from.
template <class R>
std::unique_ptr<R> Make(std::int32_t id, TBytes& body) {
  return std::make_unique<R>(id, std::move(body));
}

// Keeps a record uninterpreted with its body and continuation chain; CreateUnknownRecord makes ids
// above 0x1000 chart records.
TxBaseRecord* Raw(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain) {
  return TXlsRecordLoader::CreateUnknownRecord(id, std::move(body), chain);
}

// The same raw record, wrapped for the single-record slots that hold a unique_ptr.
std::unique_ptr<TxBaseRecord> RawSlot(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain) {
  return std::unique_ptr<TxBaseRecord>(Raw(id, body, chain));
}

// HEADERFOOTER of the sheet itself sets the even and first-page texts and the flags; HEADER
// and FOOTER, read before it, keep the default texts. A custom view's record changes nothing.
void LoadHeaderFooterExt(const TBytes& body, THeaderAndFooter& hf) {
  THeaderAndFooter ext;
  // On a failed parse hf is left exactly as it was.
  if (!THeaderFooterExtRecord::Parse(body, ext)) return;
  // Moved over first because the assignment below would otherwise drop them.
  ext.DefaultHeader = std::move(hf.DefaultHeader);
  ext.DefaultFooter = std::move(hf.DefaultFooter);
  hf = std::move(ext);
}

}  // namespace

std::int32_t RecordDispatcher::CellXF(std::int32_t biff8Index) const {
  // Without a loader or an XF map the BIFF8 index passes through unchanged; otherwise the map
  // gives the cell-format index.
  const TBiff8XFMap* map = loader_ != nullptr ? loader_->XFMap : nullptr;
  return map != nullptr ? map->GetCellXF2007(biff8Index) : biff8Index;
}

void RecordDispatcher::PushCurrentSheet(TVereVadObject* sheet) {
  TSheet* typed = nullptr;
  if (sheet != nullptr) {
    typed = dynamic_cast<TSheet*>(sheet);
    // A non-null object that is not a TSheet raises message 0 before anything is pushed, so the
    // two stacks stay paired.
    if (typed == nullptr) XlsMessages::ThrowException(0);
  }
  // Sheet and info are pushed together and PopCurrentSheet pops both; the new sheet starts from an
  // empty TLoaderInfo, with no last id, no shared formulas and no open view or condition.
  sheetStack_.Push(currentSheet_);
  currentSheet_ = typed;
  infoStack_.Push(info_);
  info_ = TLoaderInfo();
}

void RecordDispatcher::PopCurrentSheet() {
  // Restores the enclosing sheet and the state it had before the matching push.
  currentSheet_ = sheetStack_.Pop();
  info_ = infoStack_.Pop();
}

void RecordDispatcher::Dispatch(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain, TRCX* rcx,
                                bool inGlobals) {
  // Every branch below writes into the globals, so they must be set.
  if (globals_ == nullptr) XlsMessages::ThrowException(0);
  // Checked first: while a view is open, every record, chart and calc records included, goes into
  // the sheet's custom views.
  if (!inGlobals && info_.InCustomView) {
    // A view runs to its USERSVIEWEND: one that the sheet's end cuts off would take in every
    // record after it, and the end of the stream again and again.
    if (id == 0x000A) FileInvalid();
    currentSheet_->CustomViews.Add(Raw(id, body, chain));
    // The closing record is stored in the view before the flag drops, so the view keeps both its
    // ends.
    if (id == 0x01AB) info_.InCustomView = false;  // USERSVIEWEND
    return;
  }
  // Tried before the shared records so that none of a chart's records, EOF included, reaches the
  // sheet or the calc settings.
  if (!inGlobals && currentSheet_ != nullptr && LoadEmbeddedChart(id, body, chain)) return;
  // Calc settings and the write-access record are taken the same way in globals and sheets.
  if (LoadAnywhere(id, body, chain)) return;
  if (inGlobals) {
    LoadIntoWorkbook(id, body, chain);
    return;
  }
  // A sheet record needs both a sheet and a cell position; either missing makes the file invalid.
  if (currentSheet_ == nullptr || rcx == nullptr) FileInvalid();
  LoadIntoSheet(id, body, chain, *rcx);
}

// A chart drawn on a worksheet is a BOF ... EOF section of its own right after its OBJ. Its
// records, EOF included, stay with the drawing: its EOF does not end the sheet, and its page
// setup does not replace the sheet's.
bool RecordDispatcher::LoadEmbeddedChart(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain) {
  constexpr std::int32_t BofId = 0x0809, EofId = 0x000A, ObjId = 0x005D;
  // Outside a chart only a BOF straight after an OBJ opens one; LastId is still the previous
  // record's id because the loader sets it after dispatch. Example: OBJ, BOF, BOF, EOF, EOF gives
  // depths 1, 2, 1, 0, and the last EOF still goes to the drawing because the test runs before the
  // decrement.
  if (info_.EmbeddedDepth == 0 && (id != BofId || info_.LastId != ObjId)) return false;
  if (id == BofId) ++info_.EmbeddedDepth;
  if (id == EofId) --info_.EmbeddedDepth;
  currentSheet_->Drawing.Add(Raw(id, body, chain));
  return true;
}

bool RecordDispatcher::LoadAnywhere(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& /*chain*/) {
  // Returns true only when it took the record; the continuation chain of these ids is not used.
  TCalcOptions& calc = globals_->CalcOptions;
  switch (id) {
    case 0x000C: calc.CalcCount = TWordRecord::Value(body); return true;
    case 0x000D: calc.CalcMode = static_cast<std::int16_t>(TWordRecord::Value(body)); return true;
    case 0x000E: globals_->PrecisionAsDisplayed = TWordRecord::Value(body) != 1; return true;
    case 0x000F: calc.RefModeA1 = TBoolRecord::Value(body); return true;
    case 0x0010: calc.Delta = TDoubleRecord::Value(body); return true;
    case 0x0011: calc.Iteration = TBoolRecord::Value(body); return true;
    case 0x005F: calc.SaveRecalc = TBoolRecord::Value(body); return true;
    case 0x005C: globals_->FileEncryption.WriteAccess = Make<TWriteAccessRecord>(id, body); return true;
    default: return false;
  }
}

void RecordDispatcher::LoadIntoWorkbook(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain) {
  TWorkbookGlobals& g = *globals_;
  // Cell and sheet-layout records have no place in the globals.
  if (IsSheetOnlyId(id)) FileInvalid();
  // Pivot ids and three more are kept raw, in the order met, with the pivot caches.
  if (IsPivotCacheId(id) || IsPivotSheetId(id) || id == 0x0051 || id == 0x0052 || id == 0x01B5) {
    g.PivotCacheRecords.Add(Raw(id, body, chain));
    return;
  }
  // A contiguous id range kept together as metadata records.
  if (id >= 0x0884 && id <= 0x088A) {
    g.MetaDataRecords.Add(Raw(id, body, chain));
    return;
  }
  switch (id) {
    case 0x000A: g.SetEOF(Make<TEOFRecord>(id, body)); return;
    case 0x0012: g.WorkbookProtection.Protect = Make<TProtectRecord>(id, body); return;
    case 0x0013: g.WorkbookProtection.Password = Make<TPasswordRecord>(id, body); return;
    case 0x0019: g.WorkbookProtection.WindowProtect = Make<TWindowProtectRecord>(id, body); return;
    case 0x01AF: g.WorkbookProtection.Prot4Rev = Make<TProt4RevRecord>(id, body); return;
    case 0x01BC: g.WorkbookProtection.Prot4RevPass = Make<TProt4RevPassRecord>(id, body); return;
    case 0x005B: g.FileEncryption.SetFileSharing(RawSlot(id, body, chain)); return;
    case 0x0086: g.FileEncryption.SetWriteProt(RawSlot(id, body, chain)); return;
    // All four ids share the references list, in file order.
    case 0x0017: case 0x0023: case 0x0223: case 0x01AE: g.References.Add(Raw(id, body, chain)); return;
    case 0x0018: case 0x0894: g.Names.Add(Raw(id, body, chain)); return;
    case 0x0022: g.Dates1904 = TBoolRecord::Value(body); return;
    case 0x0040: g.Backup = TBoolRecord::Value(body); return;
    case 0x008D: g.HideObj = TWordRecord::Value(body); return;
    case 0x0160: g.UsesELFs = TBoolRecord::Value(body); return;
    case 0x01B7: g.RefreshAll = TBoolRecord::Value(body); return;
    case 0x0031: g.Fonts.Add(new TFontRecord(id, body)); return;
    case 0x041E: g.FormatList.SetBucket(std::make_unique<TFormatRecord>(body)); return;
    case 0x00E0:
      // XF records need the XF map the load created; without it the file is invalid.
      if (g.XFMap == nullptr) FileInvalid();
      g.XFMap->Add(new TXFRecord(id, body, g, g.XFMap.get()));
      return;
    case 0x0293: g.StyleList.Add(new TStyleRecord(body, g.XFMap.get())); return;
    case 0x0892: g.StyleList.AddStyleEx(TStyleExRecord(std::move(body))); return;
    case 0x087C: {
      // The count and CRC are kept only when the workbook loader is a TWorkbookLoader; with
      // another loader, or none, the record is dropped.
      const TXFCRCRecord crc(id, body);
      if (auto* loading = dynamic_cast<TWorkbookLoader*>(workbookLoader_)) {
        loading->XFCRCCount = crc.Count();
        loading->XFCRCValue = crc.Crc();
      }
      return;
    }
    case 0x087D:
      // XF extensions likewise collect on a TWorkbookLoader and are dropped otherwise.
      if (auto* loading = dynamic_cast<TWorkbookLoader*>(workbookLoader_))
        loading->XFExts.push_back(std::make_unique<TXFExtRecord>(std::move(body)));
      return;
    case 0x088D: g.DXFs.Add(Raw(id, body, chain)); return;
    case 0x088E: case 0x088F: case 0x0890: g.TableStyles.Add(Raw(id, body, chain)); return;
    // Bound sheet entries, whose offsets MoveToSheet later seeks to; 0x013D adds tab ids to the
    // same list.
    case 0x0085: g.BoundSheets.AddFromFile(new TBoundSheetRecord(id, std::move(body))); return;
    case 0x013D: g.BoundSheets.AddTabIdFromFile(TxBaseRecord(id, std::move(body))); return;
    case 0x00FC: {
      // The shared string table is loaded together with its continuation chain, both moved in;
      // cell records refer to it later by index.
      TxBaseRecord sst(id, std::move(body), std::move(chain));
      g.SST.Load(sst);
      return;
    }
    // Each window record adds a new window slot rather than replacing one.
    case 0x003D: g.AddNewWindow1() = Make<TWindow1Record>(id, body); return;
    case 0x0092: g.Palette = Make<TPaletteRecord>(id, body); return;
    case 0x105C: g.ClrtClient = RawSlot(id, body, chain); return;
    case 0x0042: g.CodePage = Make<TCodePageRecord>(id, body); return;
    case 0x008C: g.Country = Make<TCountryRecord>(id, body); return;
    case 0x00D3: g.ObProj = RawSlot(id, body, chain); return;
    case 0x00DA: g.BookBool = Make<TBookBoolRecord>(id, body); return;
    case 0x00DE: g.OleSize = RawSlot(id, body, chain); return;
    case 0x01BA: g.CodeName = RawSlot(id, body, chain); return;
    case 0x01BD: g.ObNoMacros = RawSlot(id, body, chain); return;
    case 0x01C0: g.Excel9File = Make<TExcel9FileRecord>(id, body); return;
    case 0x01C1: g.RecalcId = Make<TRecalcIdRecord>(id, body); return;
    case 0x080B: g.WOpt = RawSlot(id, body, chain); return;
    case 0x0863: g.BookExt = RawSlot(id, body, chain); return;
    case 0x0896: g.Theme = std::make_unique<TThemeRecord>(std::move(body), std::move(chain)); return;
    case 0x088C: g.Compat12 = RawSlot(id, body, chain); return;
    case 0x0897: g.GUIDTypeLib = RawSlot(id, body, chain); return;
    case 0x089A: g.MTRSettings = RawSlot(id, body, chain); return;
    case 0x089B: g.CompressPictures = RawSlot(id, body, chain); return;
    case 0x08A3: g.ForceFullCalculation = RawSlot(id, body, chain); return;
    // The body is not needed; the record's presence alone marks a template.
    case 0x0060: g.IsTemplate = true; return;
    case 0x00E1:
      // Records between the interface header and end reach InterfaceRecords through the default
      // branch below.
      g.InInterfaceBlock = true;
      g.FileEncryption.InterfaceRecords.Add(new TInterfaceHdrRecord(id, std::move(body)));
      return;
    case 0x00E2:
      g.FileEncryption.InterfaceRecords.Add(new TInterfaceEndRecord(id, std::move(body)));
      // Cleared only after the end record is added, so the end stays in the same list.
      g.InInterfaceBlock = false;
      return;
    case 0x00EB: g.DrawingGroup.Add(Raw(id, body, chain)); return;
    case 0x0866: g.HeaderImages.Add(Raw(id, body, chain)); return;
    case 0x009A: case 0x009C: case 0x0898: g.FnGroupRecords.Add(new TFnGroupRecord(id, std::move(body))); return;
    case 0x01B9: g.LelRecords.Add(Raw(id, body, chain)); return;
    case 0x00B8: case 0x00B9: g.RoutingRecords.Add(Raw(id, body, chain)); return;
    case 0x01A9: g.UserViews.Add(Raw(id, body, chain)); return;
    case 0x0813: g.RtdRecords.Add(Raw(id, body, chain)); return;
    case 0x0801: g.WebPubRecords.Add(Raw(id, body, chain)); return;
    case 0x0876: g.DConnRecords.Add(Raw(id, body, chain)); return;
    case 0x0867: g.FeatHdrRecords.Add(Raw(id, body, chain)); return;
    default:
      // Unknown ids follow an open interface block, else go to OtherRecords, keeping their place
      // in the save order.
      if (g.InInterfaceBlock) {
        g.FileEncryption.InterfaceRecords.Add(Raw(id, body, chain));
      } else {
        g.OtherRecords.Add(Raw(id, body, chain));
      }
      return;
  }
}

void RecordDispatcher::LoadIntoSheet(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain,
                                     TRCX& rcx) {
  TSheet& s = *currentSheet_;
  // Any record that cannot follow a formula breaks the link, so a later follower is not joined to
  // an old formula.
  if (!TFormulaRecord::IsFollowerId(id)) info_.LastFormula = nullptr;
  // Cells first; followers next, since LoadFormulaFollower returns false when no formula is open
  // and the record then falls to the switch.
  if (LoadCellIntoSheet(id, body, chain.get(), rcx)) return;
  if (TFormulaRecord::IsFollowerId(id) && LoadFormulaFollower(id, body, chain)) return;
  // In a sheet, pivot ids and 0x00B0 become pivot views.
  if (IsPivotCacheId(id) || IsPivotSheetId(id) || id == 0x00B0) {
    s.PivotViews.Add(Raw(id, body, chain));
    return;
  }
  switch (id) {
    case 0x000A: s.SetEOF(Make<TEOFRecord>(id, body)); return;
    case 0x0200: s.Dimensions = RawSlot(id, body, chain); return;
    case 0x0080: s.SheetGlobals.Guts = Make<TGutsRecord>(id, body); return;
    case 0x0225: s.SheetGlobals.DefRowHeight = Make<TDefaultRowHeightRecord>(id, body); return;
    case 0x0097: s.SheetGlobals.Sync = RawSlot(id, body, chain); return;
    case 0x0098: s.SheetGlobals.Lpr = RawSlot(id, body, chain); return;
    case 0x002A: s.SheetGlobals.PrintHeaders = TBoolRecord::Value(body); return;
    case 0x002B: s.SheetGlobals.PrintGridLines = TBoolRecord::Value(body); return;
    case 0x0082: s.SheetGlobals.GridSet = TBoolRecord::Value(body); return;
    case 0x0081:
      s.SheetGlobals.WsBool = TWsBoolRecord::GetData(body);
      // A dialog sheet turns off both standard-width flags of the column info.
      if (s.SheetGlobals.WsBool.Dialog) {
        s.ColInfo.UsesStandardWidth = false;
        s.ColInfo.DefaultWidthIsOneChar = false;
      }
      return;
    case 0x001A: s.SheetGlobals.VPageBreaks.AddBiff8Record(body); return;
    case 0x001B: s.SheetGlobals.HPageBreaks.AddBiff8Record(body); return;
    case 0x0014: s.PageSetup.HeaderAndFooter.SetAllHeaders(TPageHeaderFooterRecord::Text(body)); return;
    case 0x0015: s.PageSetup.HeaderAndFooter.SetAllFooters(TPageHeaderFooterRecord::Text(body)); return;
    case 0x089C: LoadHeaderFooterExt(body, s.PageSetup.HeaderAndFooter); return;
    case 0x0026: s.PageSetup.LeftMargin = TDoubleRecord::Value(body); return;
    case 0x0027: s.PageSetup.RightMargin = TDoubleRecord::Value(body); return;
    case 0x0028: s.PageSetup.TopMargin = TDoubleRecord::Value(body); return;
    case 0x0029: s.PageSetup.BottomMargin = TDoubleRecord::Value(body); return;
    case 0x0083: s.PageSetup.HCenter = TBoolRecord::Value(body); return;
    case 0x0084: s.PageSetup.VCenter = TBoolRecord::Value(body); return;
    case 0x0033: s.PageSetup.PrintSize = TWordRecord::Value(body); return;
    case 0x00A1: s.PageSetup.SetSetup(Make<TSetupRecord>(id, body)); return;
    case 0x004D: s.PageSetup.SetPls(RawSlot(id, body, chain)); return;
    case 0x007D:
      // Five words at offsets 0 to 8; only the fourth, at offset 6, is treated as an XF index and
      // goes through CellXF.
      s.ColInfo.AddBiff8Record(BitOps::GetWord(body, 0), BitOps::GetWord(body, 2), BitOps::GetWord(body, 4),
                               CellXF(BitOps::GetWord(body, 6)), BitOps::GetWord(body, 8));
      return;
    case 0x0055: s.ColInfo.SetDefColWidthChars(TWordRecord::Value(body)); return;
    case 0x0099: s.ColInfo.SetStandardWidth(TWordRecord::Value(body)); return;
    case 0x023E: s.Window.Window2 = std::make_unique<TWindow2Record>(body, id); return;
    case 0x0041: s.Window.Pane = Make<TPaneRecord>(id, body); return;
    case 0x00A0: s.Window.Scl = RawSlot(id, body, chain); return;
    case 0x088B: s.Window.Plv = RawSlot(id, body, chain); return;
    case 0x001D: s.Window.Selection.AddBiff8Record(Make<TBiff8SelectionRecord>(id, body)); return;
    case 0x003D: return;  // a sheet's WINDOW1 is the workbook's business
    case 0x0012: case 0x0013: case 0x0063: case 0x00DD: s.ProtectionRecords.Add(Raw(id, body, chain)); return;
    case 0x0867: case 0x0868: s.FeatRecords.Add(Raw(id, body, chain)); return;
    case 0x0871: case 0x0872: case 0x0878: case 0x0877: case 0x087E: s.Feat11Records.Add(Raw(id, body, chain)); return;
    case 0x0090: case 0x0874: case 0x009D: case 0x009E: case 0x009B: case 0x0895:
      s.SortAndFilter.Add(Raw(id, body, chain));
      return;
    case 0x01BA: s.CodeName = RawSlot(id, body, chain); return;
    case 0x0862: s.SheetExt = std::make_unique<TSheetExtRecord>(id, std::move(body), std::move(chain)); return;
    case 0x00E9: s.BgPic = RawSlot(id, body, chain); return;
    case 0x0418: s.BigNameRecords.Add(Raw(id, body, chain)); return;
    case 0x0801: s.WebPubRecords.Add(Raw(id, body, chain)); return;
    case 0x00AE: case 0x00AF: s.Scenarios.Add(Raw(id, body, chain)); return;
    case 0x013F: s.RRSortRecords.Add(Raw(id, body, chain)); return;
    case 0x015F: s.LRng = RawSlot(id, body, chain); return;
    case 0x0050: case 0x0051: case 0x0052: case 0x01B5: s.DConn.Add(Raw(id, body, chain)); return;
    case 0x01AD: s.QueryTables.Add(Raw(id, body, chain)); return;
    case 0x0061: s.Set_International(true); return;
    case 0x01AA:
      // Opens a custom view: Dispatch sends every following record to CustomViews until the view's
      // end record.
      info_.InCustomView = true;
      s.CustomViews.Add(Raw(id, body, chain));
      return;
    case 0x00EC: case 0x0866: case 0x001C: s.Drawing.Add(Raw(id, body, chain)); return;
    case 0x005D: case 0x01B6:  // OBJ and TXO belong to the drawing before them
      // A sheet whose drawing is still empty has nothing for them to belong to, so the file is
      // invalid.
      if (s.Drawing.Get_Count() == 0) FileInvalid();
      s.Drawing.Add(Raw(id, body, chain));
      return;
    case 0x01B0: case 0x0879: case 0x087B:
      // These open a conditional format, which the records of the next case need.
      info_.InCondFmt = true;
      s.RangeRecords.Add(Raw(id, body, chain));
      return;
    case 0x01B1: case 0x087A:
      // Without an opened format the record raises message 33.
      if (!info_.InCondFmt) XlsMessages::ThrowException(33);
      s.RangeRecords.Add(Raw(id, body, chain));
      return;
    case 0x0800:
      // Must come straight after a 0x01B8 record; LastId still holds the previous record's id
      // here.
      if (info_.LastId != 0x01B8) FileInvalid();
      s.RangeRecords.Add(Raw(id, body, chain));
      return;
    case 0x01B8: case 0x01B2: case 0x01BE: s.RangeRecords.Add(Raw(id, body, chain)); return;
    case 0x00E5: s.MergedCells.Add(Raw(id, body, chain)); return;
    // Unknown sheet records are kept raw in file order.
    default: s.OtherRecords.Add(Raw(id, body, chain)); return;
  }
}

bool RecordDispatcher::LoadCellIntoSheet(std::int32_t id, const TBytes& body, const TContinueRecord* chain,
                                         TRCX& rcx) {
  TCellList& cells = currentSheet_->Cells;
  switch (id) {
    // Single-cell ids break out to the shared code below; multi-cell and row records are handled
    // whole here.
    case 0x0203: case 0x027E: case 0x0205: case 0x0201: case 0x00FD: case 0x0204: case 0x00D6: case 0x0006:
      break;
    case 0x00BD: case 0x00BE: LoadMulCellIntoSheet(id, body); return true;
    case 0x0208: {
      std::unique_ptr<TRowRecord> row(TRowRecord::FromBody(body));
      // A row's XF goes through CellXF only when the row is formatted; the row number is the
      // body's first word.
      if (row->IsFormatted()) row->Set_XF(CellXF(row->Get_XF()));
      cells.AddRowRecord(BitOps::GetWord(body, 0), std::move(row));
      return true;
    }
    default: return false;
  }
  // Column at offset 2 and XF at offset 4 are common to every single-cell record; the loader set
  // rcx.Row from offset 0.
  rcx.Col = BitOps::GetWord(body, 2);
  rcx.XF = CellXF(BitOps::GetWord(body, 4));
  if (rcx.Col > MaxBiff8Col) FileInvalid();
  TCell cell;
  switch (id) {
    case 0x0203: cell = TCell(rcx.Col, rcx.XF, TNumberRecord::FromBody(body)); break;
    case 0x027E: cell = TCell(rcx.Col, rcx.XF, TRKRecord::FromBody(body)); break;
    case 0x0205: cell = TCell(rcx.Col, rcx.XF, TBoolErrRecord::FromBody(body)); break;
    case 0x0201: cell = TCell::CreateBlank(rcx.Col, rcx.XF); break;
    case 0x0006: {
      TFormulaRecord* formula = TFormulaRecord::FromBody(body, chain);
      std::uint16_t sharedRow = 0, sharedCol = 0;
      // When the formula points at a shared formula already seen in this sheet, MixShared combines
      // it at this cell; an unknown anchor is left for a following SHRFMLA to fill through
      // LoadFormulaFollower.
      if (formula->PointsAt(sharedRow, sharedCol)) {
        const auto shared = info_.SharedFormulas.find(TSharedFormula::Key(sharedRow, sharedCol));
        if (shared != info_.SharedFormulas.end()) formula->MixShared(shared->second, rcx.Row, rcx.Col);
      }
      cell = TCell(rcx.Col, rcx.XF, formula);
      // Added here with an early return because the formula and its position must also be kept for
      // the followers.
      cells.AddRecord(cell, rcx.Row);
      info_.LastFormula = formula;
      info_.LastFormulaRow = rcx.Row;
      info_.LastFormulaCol = rcx.Col;
      return true;
    }
    case 0x00FD: {
      const std::int64_t index = BitOps::GetCardinal(body, 6);
      // The string index is a 32-bit value at offset 6; anything above 0x7FFFFFFF would turn
      // negative as int32, so it is rejected.
      if (index > 0x7FFFFFFF) FileInvalid();
      cell = TCell(rcx.Col, rcx.XF, globals_->SST.AttachToSST(static_cast<std::int32_t>(index)));
      break;
    }
    // The remaining ids, 0x0204 and 0x00D6, are text cells built by LoadLabel.
    default: cell = TCell(rcx.Col, rcx.XF, LoadLabel(id, body)); break;
  }
  cells.AddRecord(cell, rcx.Row);
  return true;
}

bool RecordDispatcher::LoadFormulaFollower(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain) {
  // Only a follower right after the formula, or after another of its followers, joins it.
  const bool follows = info_.LastFormula != nullptr &&
                       (info_.LastId == TFormulaRecord::Id || TFormulaRecord::IsFollowerId(info_.LastId));
  if (!follows) return false;
  // A shared formula goes into every formula that points at it, so that each cell stands on its
  // own when the one the SHRFMLA came after is overwritten or moved.
  std::uint16_t row = 0, col = 0;
  TSharedFormula shared;
  // A SHRFMLA becomes the shared formula only when it has no chain, parses, is anchored where the
  // last formula points and MixShared accepts it; else it is an ordinary follower. Example: a
  // formula pointing at (5,2) followed by a SHRFMLA anchored at (5,2) is mixed in, and the SHRFMLA
  // is stored under Key(5,2) for later formulas pointing there.
  if (id == TSharedFormula::Id && !chain && TSharedFormula::FromBody(body, shared) && info_.LastFormula->PointsAt(row, col) &&
      row == shared.Row && col == shared.Col &&
      info_.LastFormula->MixShared(shared, info_.LastFormulaRow, info_.LastFormulaCol)) {
    info_.SharedFormulas[TSharedFormula::Key(row, col)] = std::move(shared);
    return true;
  }
  // Any other follower stays with the formula, its body and chain moved in.
  info_.LastFormula->AddFollower(TxBaseRecord(id, std::move(body), std::move(chain)));
  return true;
}

TBaseRowColRecord* RecordDispatcher::LoadLabel(std::int32_t id, const TBytes& body) {
  if (id == 0x0204) {
    std::u16string text;
    std::int64_t byteCount = 0;
    BitOps::GetWord(body, 6);  // the character count must be there
    // The string starts at offset 6 with its character count and becomes a shared string.
    StrOps::GetSimpleString(true, body, 6, text, byteCount);
    return globals_->SST.AddString(TRichString(std::move(text)));
  }
  // RSTRING: characters, then the run count and the runs (first character, font), 4 bytes each.
  const std::int64_t length = BitOps::GetWord(body, 6);
  // Offset 8 holds the string's option byte; a shorter body raises message 14.
  if (body.size() < 9) XlsMessages::ThrowException(14);
  const bool wide = (body[8] & TExcelString::WideChars) != 0;
  // Example: 3 narrow characters put the run count at 9 + 3 = 12 and the runs from 14; wide, the
  // count sits at 9 + 6 = 15.
  const std::int64_t runsAt = 9 + length * (wide ? 2 : 1);
  const std::int64_t runCount = BitOps::GetWord(body, runsAt);
  // With the count at 12, 3 runs need 12 + 2 + 12 = 26 bytes; a shorter body raises message 14.
  if (runsAt + 2 + 4 * runCount > static_cast<std::int64_t>(body.size())) XlsMessages::ThrowException(14);
  std::u16string text;
  text.reserve(static_cast<std::size_t>(length));
  for (std::int64_t i = 0; i < length; ++i)
    text.push_back(static_cast<char16_t>(wide ? BitOps::GetWord(body, 9 + 2 * i) : body[static_cast<std::size_t>(9 + i)]));
  std::vector<TExcelRun> runs;
  for (std::int64_t i = 0; i < runCount; ++i) {
    const std::int64_t at = runsAt + 2 + 4 * i;
    runs.push_back({BitOps::GetWord(body, at), BitOps::GetWord(body, at + 2)});
  }
  return globals_->SST.AddExcelString(TExcelString::Create(2, text, false, TExcelString::RunBytes(std::move(runs))));
}

void RecordDispatcher::LoadMulCellIntoSheet(std::int32_t id, const TBytes& body) {
  // Items of 0x00BD are an XF word plus a 4-byte RK value; items of 0x00BE are only an XF word.
  const std::int32_t itemSize = id == 0x00BD ? 6 : 2;
  const auto length = static_cast<std::int32_t>(body.size());
  // Row and first column take 4 bytes and 2 trailing bytes are not read, hence the 6. Example: 18
  // bytes with 6-byte items give (18 - 6) / 6 = 2 cells.
  if (length < 6 || (length - 6) % itemSize != 0) FileInvalid();
  const std::int32_t row = BitOps::GetWord(body, 0);
  const std::int32_t firstCol = BitOps::GetWord(body, 2);
  const std::int32_t count = (length - 6) / itemSize;
  // Empty records and runs that pass column 255 are invalid.
  if (count == 0 || firstCol + count - 1 > MaxBiff8Col) FileInvalid();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t at = 4 + i * itemSize;
    const std::int32_t xf = CellXF(BitOps::GetWord(body, at));
    // The RK value is passed unsigned so its bit pattern is kept.
    const TCell cell = id == 0x00BD ? TCell::FromRK(firstCol + i, xf, static_cast<std::uint32_t>(BitOps::GetCardinal(body, at + 2)))
                                    : TCell::CreateBlank(firstCol + i, xf);
    currentSheet_->Cells.AddRecord(cell, row);
  }
}

}  // namespace vv
