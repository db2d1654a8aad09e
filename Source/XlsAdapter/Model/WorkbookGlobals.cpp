/*
 * Holds the globals section of the workbook. Loading reads records through a TWorkbookLoader until
 * EOF, then applies XF extensions, adds any missing required records and gives each XF its own
 * border and pattern. Sheet insertion and deletion edit the BOUNDSHEET list and shift the sheet
 * numbers stored in sheet-local NAME records and in EXTERNSHEET entries that point into this
 * workbook. Several options live in lazily created records (BOOKBOOL and future records such as
 * MTRSETTINGS). SaveSection writes the records in a fixed order, and SectionSize adds up the same
 * records in the same order; sheetIndex -1 means the whole workbook, while another index writes
 * that sheet's BOUNDSHEET only and a default WINDOW1.
 */
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

#include <algorithm>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Biff8/WorkbookLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Records/CodeNameRecord.h"
#include "Source/XlsAdapter/Records/ValueRecords.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Gives 0 for an absent optional record, so SectionSize can add every optional record without
// testing it first.
std::int64_t Size(const TBaseRecord* record) { return record != nullptr ? record->TotalSize() : 0; }

// Counts the six flag records that SaveSection always writes, at 6 bytes each, whatever their
// values.
constexpr std::int32_t FlagRecordsSize = 6 * 6;  // BACKUP, HIDEOBJ, 1904, PRECISION, REFRESHALL, USESELFS

// Ids of records kept as raw TxBaseRecord bodies, or built here as future records.
constexpr std::int32_t ExternSheetId = 0x0017;
constexpr std::int32_t NameId = 0x0018;
constexpr std::int32_t SupBookId = 0x01AE;
constexpr std::int32_t Compat12Id = 0x088C;
constexpr std::int32_t MTRSettingsId = 0x089A;
constexpr std::int32_t CompressPicturesId = 0x089B;
constexpr std::int32_t ForceFullCalculationId = 0x08A3;

// A future record of size bytes: its header repeats the id, the rest is zero.
std::unique_ptr<TxBaseRecord> FutureRecord(std::int32_t id, std::size_t size) {
  // The body must hold at least the two id bytes; the callers here pass 16 or 24.
  TBytes body(size, 0);
  body[0] = static_cast<std::uint8_t>(id);
  body[1] = static_cast<std::uint8_t>(id >> 8);
  return std::make_unique<TxBaseRecord>(id, std::move(body));
}

// The 32-bit flag after the 12-byte future-record header; false without the record.
bool FutureFlag(const TxBaseRecord* record) {
  // For example, a 16-byte COMPAT12 holding 1 at offset 12 reads as true; a record shorter than 16
  // bytes reads as false.
  return record != nullptr && record->Get_DataSize() >= 16 && record->GetCardinal(12) != 0;
}

// Set: the record, made when missing, holds 1; cleared: the record goes.
void SetFutureFlag(std::unique_ptr<TxBaseRecord>& record, std::int32_t id, bool value) {
  // Clearing drops the record, so SectionSize then counts 0 bytes for it.
  if (!value) {
    record.reset();
    return;
  }
  // A record too short to hold the flag is replaced by a zeroed one, and its other bytes are lost.
  if (!record || record->Get_DataSize() < 16) record = FutureRecord(id, 16);
  record->SetCardinal(12, 1);
}

// Without save data the SST is sized and written without hashing.
bool Hashing(const TSaveData* saveData) { return saveData != nullptr && saveData->Hashing; }

}  // namespace

// SaveCountry writes the loaded COUNTRY when there is one; otherwise it writes a 4-byte body of
// two 16-bit values of 1. DefaultCountrySize in SectionSize has to equal this header plus body.
void TGlobalRecordSaver::SaveCountry(TBaseRecord* record) const {
  if (record != nullptr) {
    record->SaveToStream(Writer, SaveData, 0);
    return;
  }
  Writer.WriteHeader(TCountryRecord::RecordId, 4);
  Writer.Write16(1);
  Writer.Write16(1);
}

// Theme is created at once, so SaveSection and SectionSize dereference it without checking.
TWorkbookGlobals::TWorkbookGlobals(IFormatWorkbook* owner) : Owner(owner), Theme(std::make_unique<TThemeRecord>()) {}

// Font 0 is overwritten in place; on an empty list it becomes the first font.
void TWorkbookGlobals::ReplaceFontZero(const TVvFont& font) {
  if (Fonts.Get_Count() == 0) {
    Fonts.Add(new TFontRecord(font));
  } else {
    Fonts.Set_Item(0, new TFontRecord(font));
  }
}

void TWorkbookGlobals::SetColorPalette(std::int32_t position, TUIColor color) {
  // The palette is first created as the standard one, so setting a single colour leaves the others
  // at their standard values.
  if (!Palette) Palette = TPaletteRecord::CreateStandard();
  Palette->SetColor(position, color);
}

// AddStyleFormat rebuilds an existing named style in place and updates the cell XFs that use it;
// an unknown name appends a new style XF. Either way it returns the style XF index.
std::int32_t TWorkbookGlobals::AddStyleFormat(const TVvFormat& format, const std::u16string& name) {
  // A style XF is always built as a style, whatever the format says.
  TVvFormat style = format.Clone();
  style.IsStyle = true;
  const std::int32_t index = StyleList.GetStyle(name);
  // Only an index inside StyleXF counts as an existing style; any other result from GetStyle falls
  // through to an append.
  if (index >= 0 && index < StyleXF.Get_Count()) {
    auto* xf = new TXFRecord(style, index == 0, *this, false);
    StyleXF.Set_Item(index, xf);
    CellXF.UpdateChangedStyleInCellXF(index, xf, false);
    return index;
  }
  return StyleXF.Add(new TXFRecord(style, false, *this, false));
}

void TWorkbookGlobals::ApplyXFExtensions(const TBaseRecordLoader& loader, const TWorkbookLoader& workbookLoader) {
  // Extensions apply only when the XF count and CRC recorded with them match the XFs actually
  // loaded. Otherwise the XFEXT data belongs to a different XF list and is ignored.
  if (XFMap == nullptr || workbookLoader.XFExts.empty() || loader.XFExtMode == 1) return;
  if (workbookLoader.XFCRCCount != loader.XFCount || workbookLoader.XFCRCValue != loader.XFCrc) return;
  XFMap->AddExt(workbookLoader.XFExts, *this);
}

// The new slot is null and the caller fills it; EnsureRequiredRecords later replaces any slot
// still left null.
std::unique_ptr<TWindow1Record>& TWorkbookGlobals::AddNewWindow1() {
  Window1.emplace_back();
  return Window1.back();
}

void TWorkbookGlobals::LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  SetBOF(std::move(bof));
  TWorkbookLoader workbookLoader;
  // The loader points at a local TWorkbookLoader. The catch unregisters it before rethrowing, so
  // the loader is never left holding a destroyed object.
  loader.SetWorkbookLoader(&workbookLoader);
  try {
    while (!HasEOF()) loader.LoadRecord(true);
  } catch (...) {
    loader.SetWorkbookLoader(nullptr);
    throw;
  }
  loader.SetWorkbookLoader(nullptr);
  // Extensions are applied before EnsureRequiredRecords adds default XFs, because the CRC check
  // compares against the XFs as loaded.
  ApplyXFExtensions(loader, workbookLoader);
  EnsureRequiredRecords(false);
  StyleList.AddBiff8Outlines();
  MakeXFUnique();
}

// Loading passes false because SetBOF has already installed the section's BOF.
void TWorkbookGlobals::EnsureRequiredRecords(bool createBof) {
  if (createBof && BOF == nullptr) BOF.reset(TBOFRecord::CreateEmptyWorkbook(-1, -1));
  if (EOF_ == nullptr) EOF_ = std::make_unique<TEOFRecord>();
  if (Window1.empty()) Window1.push_back(std::make_unique<TWindow1Record>());
  for (auto& window : Window1)
    if (window == nullptr) window = std::make_unique<TWindow1Record>();
  CellXF.EnsureMinimumCellXFs(*this);
  TXFRecordList::EnsureMinimumStyles(*this);
  if (Fonts.Get_Count() == 0) Fonts.Add(new TFontRecord(TVvFont::Create()));
}

void TWorkbookGlobals::MakeXFUnique() {
  MakeXFUnique(CellXF);
  MakeXFUnique(StyleXF);
}

// MakeUnique may give a different border or pattern index. Only XFs whose indices change are
// rewritten, and the change runs inside InvalidateCache so the list refreshes what it holds for
// item i.
void TWorkbookGlobals::MakeXFUnique(TXFRecordList& list) {
  for (std::int32_t i = 0; i < list.Get_Count(); ++i) {
    TXFRecord* xf = list.Get_Item(i);
    const std::int32_t border = Borders.MakeUnique(xf->BorderIndex);
    const std::int32_t pattern = Patterns.MakeUnique(xf->PatternIndex);
    if (border == xf->BorderIndex && pattern == xf->PatternIndex) continue;
    list.InvalidateCache(i, [&] {
      xf->BorderIndex = border;
      xf->PatternIndex = pattern;
    });
  }
}

// With deleted 0 the reference check can only fail on a continued EXTERNSHEET. The new BOUNDSHEETs
// take consecutive positions and are named from message 46, then later references move up by
// count.
void TWorkbookGlobals::InsertSheets(std::int32_t position, std::int32_t count, std::uint16_t optionFlags,
                                    TSheetInfo& /*sheetInfo*/) {
  CheckSheetReferences(position, 0);
  const std::u16string prefix = XlsMessages::GetString(46);
  for (std::int32_t k = 0; k < count; ++k) BoundSheets.InsertSheet(position + k, optionFlags, prefix);
  ShiftSheetReferences(position, count);
}

// Deleting at the same position count times works because each deletion moves the next sheet into
// that position.
void TWorkbookGlobals::DeleteSheets(std::int32_t position, std::int32_t count, TSheetInfo& /*sheetInfo*/) {
  if (Get_HasMacro()) XlsMessages::ThrowException(47);
  CheckSheetReferences(position, count);
  for (std::int32_t k = 0; k < count; ++k) BoundSheets.DeleteSheet(position);
  ShiftSheetReferences(position, -count);
}

// Any change to the sheets is refused while an EXTERNSHEET spans CONTINUE records. A deletion is
// refused when a sheet-local NAME sits on a deleted sheet. For example, deleting 1 sheet at
// position 2 fails for a name whose word at offset 8 is 3.
void TWorkbookGlobals::CheckSheetReferences(std::int32_t position, std::int32_t deleted) const {
  for (std::int32_t i = 0; i < References.Get_Count(); ++i) {
    const auto* record = dynamic_cast<const TxBaseRecord*>(References.Get_Item(i));
    if (record != nullptr && record->Id == ExternSheetId && record->Continue)
      throw EVereVadNotSupportedException(u"InsertSheets");
  }
  for (std::int32_t i = 0; i < Names.Get_Count(); ++i) {
    const auto* name = dynamic_cast<const TxBaseRecord*>(Names.Get_Item(i));
    if (name == nullptr || name->Id != NameId || name->Get_DataSize() < 10) continue;
    const std::int32_t sheet = name->GetWord(8) - 1;  // names local to a sheet count it from 1
    if (sheet >= position && sheet < position + deleted) throw EVereVadNotSupportedException(u"DeleteSheets");
  }
}

void TWorkbookGlobals::ShiftSheetReferences(std::int32_t position, std::int32_t delta) {
  // Global names store 0 at offset 8, which gives sheet -1, so they are never shifted. For
  // example, inserting 2 sheets at 1 turns the stored value 2 into 4. On deletion, names on
  // deleted sheets were already refused, so only names after the deleted range move.
  for (std::int32_t i = 0; i < Names.Get_Count(); ++i) {
    auto* name = dynamic_cast<TxBaseRecord*>(Names.Get_Item(i));
    if (name == nullptr || name->Id != NameId || name->Get_DataSize() < 10) continue;
    const std::int32_t sheet = name->GetWord(8) - 1;
    if (sheet >= position) name->SetWord(8, static_cast<std::uint16_t>(sheet + delta + 1));
  }
  // EXTERNSHEET entries (supporting book, first sheet, last sheet) that point into this workbook.
  std::int32_t supBook = 0;
  // The self-referencing SUPBOOK must come before the EXTERNSHEET in References to be found. If
  // there is none, selfBook stays -1, which no 16-bit book index can equal.
  std::int32_t selfBook = -1;
  for (std::int32_t i = 0; i < References.Get_Count(); ++i) {
    auto* record = dynamic_cast<TxBaseRecord*>(References.Get_Item(i));
    if (record == nullptr) continue;
    if (record->Id == SupBookId) {
      if (record->Get_DataSize() == 4 && record->GetWord(2) == 0x0401) selfBook = supBook;
      ++supBook;
    } else if (record->Id == ExternSheetId && record->Get_DataSize() >= 2) {
      // The entry count is capped by the bytes present. For example, a 20-byte body allows at most
      // (20-2)/6 = 3 entries, even if its count word says more.
      const std::int32_t entries = std::min<std::int32_t>(record->GetWord(0), (record->Get_DataSize() - 2) / 6);
      for (std::int32_t e = 0; e < entries; ++e)
        if (record->GetWord(2 + 6 * e) == selfBook) ShiftSheetRange(*record, 4 + 6 * e, position, delta);
    }
  }
}

// The sheet range at offset (first, last) after sheets were inserted (delta > 0) or deleted at
// position. A range deleted whole points at no sheet (0xFFFF); one deleted in part shrinks.
void TWorkbookGlobals::ShiftSheetRange(TxBaseRecord& record, std::int32_t offset, std::int32_t position,
                                       std::int32_t delta) {
  // A range whose first or last word is 0xFFFE or 0xFFFF is left alone.
  constexpr std::int32_t NoSheet = 0xFFFF;
  std::int32_t first = record.GetWord(offset);
  std::int32_t last = record.GetWord(offset + 2);
  if (first >= 0xFFFE || last >= 0xFFFE) return;
  // On deletion deletedEnd is one past the deleted sheets, so deleting 2 at 3 gives 5. On
  // insertion it equals position. Traced for deleting 2 at 3: range 3..4 becomes 0xFFFF..0xFFFF,
  // 4..7 becomes 3..5, and 2..3 becomes 2..2. Inserting 2 at 1 turns 1..3 into 3..5.
  const std::int32_t deletedEnd = position - std::min(delta, 0);
  const auto moved = [&](std::int32_t sheet) {
    return sheet >= (delta > 0 ? position : deletedEnd) ? sheet + delta : sheet;
  };
  const auto deleted = [&](std::int32_t sheet) { return delta < 0 && sheet >= position && sheet < deletedEnd; };
  if (deleted(first) && deleted(last)) {
    first = last = NoSheet;
  } else {
    first = deleted(first) ? position : moved(first);
    last = deleted(last) ? position - 1 : moved(last);
  }
  record.SetWord(offset, static_cast<std::uint16_t>(first));
  record.SetWord(offset + 2, static_cast<std::uint16_t>(last));
}

void TWorkbookGlobals::Set_HasMacro(bool value) {
  // Enabling adds an empty OBPROJ only when none exists. Disabling removes both OBPROJ and
  // OBNOMACROS.
  if (value && !ObProj) ObProj = std::make_unique<TxBaseRecord>(0x00D3, TBytes{});
  if (!value) {
    ObProj.reset();
    ObNoMacros.reset();
  }
}

void TWorkbookGlobals::Set_WindowOptions(std::uint8_t options) {
  // Only bits 0x3B are taken from options; the window's other bits stay. For example, a window at
  // 0x04 given options 0xFF becomes 0x3F. This needs a non-null first WINDOW1, which
  // EnsureRequiredRecords provides.
  TWindow1Record& window = *Window1.front();
  window.Set_Options(static_cast<std::uint16_t>((window.Get_Options() & ~0x3B) | (options & 0x3B)));
}

std::u16string TWorkbookGlobals::Get_CodeName() const { return TCodeNameRecord::GetName(CodeName.get()); }

void TWorkbookGlobals::Set_CodeName(const std::u16string& name) { CodeName = TCodeNameRecord::Create(name); }

// BOOKBOOL is created only when a setter needs it; while it is absent the getters give the
// defaults (false, Ask).
void TWorkbookGlobals::EnsureBookBool() {
  if (!BookBool) BookBool = std::make_unique<TBookBoolRecord>();
}

void TWorkbookGlobals::Set_SaveExternalLinkValues(bool value) {
  EnsureBookBool();
  BookBool->Set_SaveExternalLinkValues(value);
}

bool TWorkbookGlobals::Get_HideBorderUnselLists() const {
  return BookBool && BookBool->GetFlag(TBookBoolRecord::HideBorderUnselLists);
}

void TWorkbookGlobals::Set_HideBorderUnselLists(bool value) {
  EnsureBookBool();
  BookBool->SetFlag(TBookBoolRecord::HideBorderUnselLists, value);
}

TUpdateLinkOption TWorkbookGlobals::Get_UpdateLinks() const {
  return BookBool ? BookBool->Get_UpdateLinks() : TUpdateLinkOption::Ask;
}

void TWorkbookGlobals::Set_UpdateLinks(TUpdateLinkOption mode) {
  EnsureBookBool();
  BookBool->Set_UpdateLinks(mode);
}

std::int32_t TWorkbookGlobals::Get_MultithreadRecalc() const {
  // MTRSETTINGS: future-record header (12 bytes), multithreaded flag, manual count flag, count.
  if (!MTRSettings) return -1;
  // The count sits at offset 20, so a record shorter than 24 bytes reads as -1, like an absent
  // one.
  return MTRSettings->Get_DataSize() >= 24 ? static_cast<std::int32_t>(MTRSettings->GetCardinal(20)) : -1;
}

void TWorkbookGlobals::Set_MultithreadRecalc(std::int32_t threads) {
  // A negative value removes the record. Otherwise the multithreaded flag is set to 1 and the
  // manual-count flag to 1 only for a positive count; setting 4 stores 1, 1, 4, and setting 0
  // stores 1, 0, 0.
  if (threads < 0) {
    MTRSettings.reset();
    return;
  }
  if (!MTRSettings || MTRSettings->Get_DataSize() < 24) MTRSettings = FutureRecord(MTRSettingsId, 24);
  MTRSettings->SetCardinal(12, 1);
  MTRSettings->SetCardinal(16, threads > 0 ? 1 : 0);
  MTRSettings->SetCardinal(20, threads);
}

bool TWorkbookGlobals::Get_ForceFullRecalc() const { return FutureFlag(ForceFullCalculation.get()); }

void TWorkbookGlobals::Set_ForceFullRecalc(bool value) {
  SetFutureFlag(ForceFullCalculation, ForceFullCalculationId, value);
}

bool TWorkbookGlobals::Get_AutoCompressPictures() const { return FutureFlag(CompressPictures.get()); }

void TWorkbookGlobals::Set_AutoCompressPictures(bool value) {
  SetFutureFlag(CompressPictures, CompressPicturesId, value);
}

// The flag is inverted, so an absent COMPAT12 means the check is on.
bool TWorkbookGlobals::Get_CheckCompatibility() const {
  // COMPAT12: future-record header (12 bytes), then the no-compatibility-check flag.
  return !FutureFlag(Compat12.get());
}

// Turning the check on removes COMPAT12 altogether.
void TWorkbookGlobals::Set_CheckCompatibility(bool value) { SetFutureFlag(Compat12, Compat12Id, !value); }

void TWorkbookGlobals::SetSheetName(std::int32_t sheet, std::u16string_view name) {
  // GetSheetName runs before the BOUNDSHEET is changed, so the name list is given the old name to
  // replace.
  const std::u16string valid = TSheetNameList::MakeValidSheetName(name);
  BoundSheets.SheetNames.Rename(GetSheetName(sheet), valid);
  BoundSheets.BoundSheets.SetSheetName(sheet, valid);
}

std::int32_t TWorkbookGlobals::RecalcVersion() const { return Owner != nullptr ? Owner->Get_RecalcVersion() : 0; }

// OBPROJ and OBNOMACROS are left out when the owner reports HasMacroXlsm; without an owner they
// are kept.
bool TWorkbookGlobals::SavesMacroRecords() const { return Owner == nullptr || !Owner->HasMacroXlsm(); }

// Must match SaveRecalcId: version 0 writes nothing, version 1 writes the loaded record if there
// is one, and higher versions write a standard record built for that version.
std::int64_t TWorkbookGlobals::RecalcIdSize() const {
  const std::int32_t version = RecalcVersion();
  if (version == 0) return 0;
  if (version == 1) return Size(RecalcId.get());
  TRecalcIdRecord::GetBuildId(version);  // a version beyond the known ones fails here too
  return TRecalcIdRecord::StandardSize();
}

void TWorkbookGlobals::SaveRecalcId(IDataStream& writer, TSaveData* saveData) const {
  const std::int32_t version = RecalcVersion();
  if (version == 0) return;
  if (version == 1) {
    if (RecalcId) RecalcId->SaveToStream(writer, saveData, 0);
    return;
  }
  TRecalcIdRecord::SaveToStream(writer, version);
}

// sheetIndex -1 selects the whole-workbook layout in SaveSection.
void TWorkbookGlobals::SaveToStream(IDataStream& writer, TSaveData* saveData) { SaveSection(writer, saveData, -1); }

void TWorkbookGlobals::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& /*range*/,
                                         std::int32_t sheetIndex) {
  BoundSheets.TotalRangeSize(sheetIndex);  // checks the index before anything is written
  SaveSection(writer, saveData, sheetIndex);
}

std::int64_t TWorkbookGlobals::TotalSize(const TSaveData* saveData) { return SectionSize(saveData, -1); }

std::int64_t TWorkbookGlobals::TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& /*range*/,
                                              std::int32_t sheetIndex) {
  BoundSheets.TotalRangeSize(sheetIndex);
  return SectionSize(saveData, sheetIndex);
}

// SectionSize must follow this order record for record. Sheet offsets are computed from sizes
// before anything is written, so any change here has to be made there too.
void TWorkbookGlobals::SaveSection(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex) {
  CheckLoaded();
  const bool whole = sheetIndex < 0;
  if (saveData == nullptr) XlsMessages::ThrowException(0);  // the XF list records its save positions there
  const TGlobalRecordSaver saver{writer, saveData};
  BOF->SaveToStream(writer, saveData, 0);
  FileEncryption.SaveFirstPart(writer, saveData);
  // The TEMPLATE record goes between the two encryption parts.
  if (IsTemplate) TTemplateRecord::SaveNewRecord(writer);
  FileEncryption.SaveSecondPart(writer, saveData);
  saver.SaveRecord(CodePage.get());
  LelRecords.SaveToStream(writer, saveData, 0);
  TDSFRecord::SaveDSF(writer);
  saver.SaveRecord(Excel9File.get());
  // Tab ids are written only in a whole save.
  if (whole) BoundSheets.SaveTabIds(writer);
  if (SavesMacroRecords()) {
    saver.SaveRecord(ObProj.get());
    saver.SaveRecord(ObNoMacros.get());
  }
  saver.SaveRecord(CodeName.get());
  FnGroupRecords.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(OleSize.get());
  WorkbookProtection.SaveToStream(writer, saveData);
  // A range save writes one default WINDOW1 in place of the workbook's windows.
  if (whole) {
    for (const auto& window : Window1) saver.SaveRecord(window.get());
  } else {
    TWindow1Record().SaveToStream(writer, saveData, 0);
  }
  // These flag records are written on every save and are counted together by FlagRecordsSize.
  TBackupRecord::SaveRecord(writer, Backup);
  THideObjRecord::SaveRecord(writer, HideObj);
  T1904Record::SaveRecord(writer, Dates1904);
  TPrecisionRecord::SaveRecord(writer, PrecisionAsDisplayed);
  TRefreshAllRecord::SaveRecord(writer, RefreshAll);
  saver.SaveRecord(BookBool.get());
  Fonts.SaveToStream(writer, saveData, 0);
  FormatList.SaveToStream(writer, saveData, 0);
  // Style XFs are written together with the cell XFs and record their positions in saveData.
  StyleXF.SaveAllToStream(writer, *saveData, *this, CellXF);
  DXFs.SaveToStream(writer, saveData, 0);
  StyleList.SaveToStream(writer, saveData, 0);
  TableStyles.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(SavedPalette());
  saver.SaveRecord(ClrtClient.get());
  PivotCacheRecords.SaveToStream(writer, saveData, 0);
  RoutingRecords.SaveToStream(writer, saveData, 0);
  UserViews.SaveToStream(writer, saveData, 0);
  TUsesELFsRecord::SaveRecord(writer, UsesELFs);
  // A range save writes only the chosen sheet's BOUNDSHEET and leaves out the metadata records.
  if (whole) {
    BoundSheets.SaveToStream(writer, saveData);
    MetaDataRecords.SaveToStream(writer, saveData, 0);
  } else {
    BoundSheets.SaveRangeToStream(writer, saveData, sheetIndex);
  }
  saver.SaveRecord(MTRSettings.get());
  saver.SaveRecord(ForceFullCalculation.get());
  // Writes a default COUNTRY when none was loaded.
  saver.SaveCountry(Country.get());
  References.SaveToStream(writer, saveData, 0);
  Names.SaveToStream(writer, saveData, 0);
  RtdRecords.SaveToStream(writer, saveData, 0);
  SaveRecalcId(writer, saveData);
  // Header images and the drawing group are written only in a whole save.
  if (whole) {
    HeaderImages.SaveToStream(writer, saveData, 0);
    DrawingGroup.SaveToStream(writer, saveData, 0);
  }
  SST.SaveToStream(writer, Hashing(saveData));
  WebPubRecords.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(WOpt.get());
  saver.SaveRecord(BookExt.get());
  FeatHdrRecords.SaveToStream(writer, saveData, 0);
  DConnRecords.SaveToStream(writer, saveData, 0);
  // THEME is always written.
  Theme->SaveToStream(writer, saveData, 0);
  saver.SaveRecord(CompressPictures.get());
  saver.SaveRecord(Compat12.get());
  saver.SaveRecord(GUIDTypeLib.get());
  OtherRecords.SaveToStream(writer, saveData, 0);
  EOF_->SaveToStream(writer, saveData, 0);
}

// Adds up the same records that SaveSection writes, with the same whole-save and range-save
// choices.
std::int64_t TWorkbookGlobals::SectionSize(const TSaveData* saveData, std::int32_t sheetIndex) {
  const bool whole = sheetIndex < 0;
  std::int64_t size = SectionMarkersSize();
  // When save data excludes the BOF, its bytes are removed from the count.
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) size -= BOF->TotalSize();
  size += FileEncryption.TotalSize(saveData) + TTemplateRecord::GetSize(IsTemplate);
  size += Size(CodePage.get()) + LelRecords.Get_TotalSize() + TDSFRecord::StandardSize() + Size(Excel9File.get());
  if (whole) size += BoundSheets.TabIdsTotalSize();
  if (SavesMacroRecords()) size += Size(ObProj.get()) + Size(ObNoMacros.get());
  size += Size(CodeName.get()) + FnGroupRecords.Get_TotalSize() + Size(OleSize.get());
  size += WorkbookProtection.TotalSize();
  if (whole) {
    for (const auto& window : Window1) size += Size(window.get());
  } else {
    size += TWindow1Record().TotalSize();
  }
  // FlagRecordsSize also covers USESELFS, which SaveSection writes further down.
  size += FlagRecordsSize + Size(BookBool.get());
  size += Fonts.Get_TotalSize() + FormatList.Get_TotalSize() + StyleXF.SizeWithXFExt(*this, CellXF);
  size += DXFs.Get_TotalSize() + StyleList.Get_TotalSize() + TableStyles.Get_TotalSize() + Size(SavedPalette()) + Size(ClrtClient.get());
  size += PivotCacheRecords.Get_TotalSize() + RoutingRecords.Get_TotalSize() + UserViews.Get_TotalSize();
  // The range case also checks the sheet index through BoundSheets.TotalRangeSize.
  size += whole ? BoundSheets.TotalSize() + MetaDataRecords.Get_TotalSize() : BoundSheets.TotalRangeSize(sheetIndex);
  size += Size(MTRSettings.get()) + Size(ForceFullCalculation.get());
  // Without a loaded COUNTRY, this counts the default record that SaveCountry writes.
  size += Country ? Country->TotalSize() : DefaultCountrySize;
  size += References.Get_TotalSize() + Names.Get_TotalSize() + RtdRecords.Get_TotalSize() + RecalcIdSize();
  if (whole) size += HeaderImages.Get_TotalSize() + DrawingGroup.Get_TotalSize();
  // Must use the same hashing choice as the SST write in SaveSection, or the sizes differ.
  size += SST.TotalSize(Hashing(saveData));
  size += WebPubRecords.Get_TotalSize() + Size(WOpt.get()) + Size(BookExt.get());
  size += FeatHdrRecords.Get_TotalSize() + DConnRecords.Get_TotalSize() + Theme->TotalSize();
  size += Size(CompressPictures.get()) + Size(Compat12.get()) + Size(GUIDTypeLib.get());
  return size + OtherRecords.Get_TotalSize();
}

}  // namespace vv
