#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

#include "Source/Core/FormatWorkbook.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Biff8/WorkbookLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/ValueRecords.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

std::int64_t Size(const TBaseRecord* record) { return record != nullptr ? record->TotalSize() : 0; }

constexpr std::int32_t FlagRecordsSize = 6 * 6;  // BACKUP, HIDEOBJ, 1904, PRECISION, REFRESHALL, USESELFS

bool Hashing(const TSaveData* saveData) { return saveData != nullptr && saveData->Hashing; }

}  // namespace

void TGlobalRecordSaver::SaveCountry(TBaseRecord* record) const {
  if (record != nullptr) {
    record->SaveToStream(Writer, SaveData, 0);
    return;
  }
  Writer.WriteHeader(TCountryRecord::RecordId, 4);
  Writer.Write16(1);
  Writer.Write16(1);
}

TWorkbookGlobals::TWorkbookGlobals(IFormatWorkbook* owner) : Owner(owner), Theme(std::make_unique<TThemeRecord>()) {}

void TWorkbookGlobals::ReplaceFontZero(const TVvFont& font) {
  if (Fonts.Get_Count() == 0) {
    Fonts.Add(new TFontRecord(font));
  } else {
    Fonts.Set_Item(0, new TFontRecord(font));
  }
}

void TWorkbookGlobals::SetColorPalette(std::int32_t position, TUIColor color) {
  if (!Palette) Palette = TPaletteRecord::CreateStandard();
  Palette->SetColor(position, color);
}

std::int32_t TWorkbookGlobals::AddStyleFormat(const TVvFormat& format, const std::u16string& name) {
  const std::int32_t index = StyleList.GetStyle(name);
  if (index >= 0 && index < StyleXF.Get_Count()) {
    auto* xf = new TXFRecord(format, index == 0, *this, false);
    StyleXF.Set_Item(index, xf);
    CellXF.UpdateChangedStyleInCellXF(index, xf, false);
    return index;
  }
  return StyleXF.Add(new TXFRecord(format, false, *this, false));
}

void TWorkbookGlobals::ApplyXFExtensions(const TBaseRecordLoader& loader, const TWorkbookLoader& workbookLoader) {
  if (XFMap == nullptr || workbookLoader.XFExts.empty() || loader.XFExtMode == 1) return;
  if (workbookLoader.XFCRCCount != loader.XFCount || workbookLoader.XFCRCValue != loader.XFCrc) return;
  XFMap->AddExt(workbookLoader.XFExts, *this);
}

std::unique_ptr<TWindow1Record>& TWorkbookGlobals::AddNewWindow1() {
  Window1.emplace_back();
  return Window1.back();
}

void TWorkbookGlobals::LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  SetBOF(std::move(bof));
  TWorkbookLoader workbookLoader;
  loader.SetWorkbookLoader(&workbookLoader);
  try {
    while (!HasEOF()) loader.LoadRecord(true);
  } catch (...) {
    loader.SetWorkbookLoader(nullptr);
    throw;
  }
  loader.SetWorkbookLoader(nullptr);
  ApplyXFExtensions(loader, workbookLoader);
  EnsureRequiredRecords(false);
  StyleList.AddBiff8Outlines();
}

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

void TWorkbookGlobals::Set_HasMacro(bool value) {
  if (value && !ObProj) ObProj = std::make_unique<TxBaseRecord>(0x00D3, TBytes{});
  if (!value) {
    ObProj.reset();
    ObNoMacros.reset();
  }
}

void TWorkbookGlobals::Set_WindowOptions(std::uint8_t options) {
  TWindow1Record& window = *Window1.front();
  window.Set_Options(static_cast<std::uint16_t>((window.Get_Options() & ~0x3B) | (options & 0x3B)));
}

std::int32_t TWorkbookGlobals::Get_MultithreadRecalc() const {
  // MTRSETTINGS: future-record header (12 bytes), multithreaded flag, manual count flag, count.
  if (!MTRSettings) return -1;
  return MTRSettings->Get_DataSize() >= 24 ? static_cast<std::int32_t>(MTRSettings->GetCardinal(20)) : -1;
}

bool TWorkbookGlobals::Get_CheckCompatibility() const {
  // COMPAT12: future-record header (12 bytes), then the no-compatibility-check flag.
  return !Compat12 || Compat12->Get_DataSize() < 16 || Compat12->GetCardinal(12) == 0;
}

void TWorkbookGlobals::SetSheetName(std::int32_t sheet, std::u16string_view name) {
  const std::u16string valid = TSheetNameList::MakeValidSheetName(name);
  BoundSheets.SheetNames.Rename(GetSheetName(sheet), valid);
  BoundSheets.BoundSheets.SetSheetName(sheet, valid);
}

std::int32_t TWorkbookGlobals::RecalcVersion() const { return Owner != nullptr ? Owner->Get_RecalcVersion() : 0; }

bool TWorkbookGlobals::SavesMacroRecords() const { return Owner == nullptr || !Owner->HasMacroXlsm(); }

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

void TWorkbookGlobals::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  CheckLoaded();
  if (saveData == nullptr) XlsMessages::ThrowException(0);  // the XF list records its save positions there
  const TGlobalRecordSaver saver{writer, saveData};
  BOF->SaveToStream(writer, saveData, 0);
  FileEncryption.SaveFirstPart(writer, saveData);
  if (IsTemplate) TTemplateRecord::SaveNewRecord(writer);
  FileEncryption.SaveSecondPart(writer, saveData);
  saver.SaveRecord(CodePage.get());
  LelRecords.SaveToStream(writer, saveData, 0);
  TDSFRecord::SaveDSF(writer);
  saver.SaveRecord(Excel9File.get());
  BoundSheets.SaveTabIds(writer);
  if (SavesMacroRecords()) {
    saver.SaveRecord(ObProj.get());
    saver.SaveRecord(ObNoMacros.get());
  }
  saver.SaveRecord(CodeName.get());
  FnGroupRecords.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(OleSize.get());
  WorkbookProtection.SaveToStream(writer, saveData);
  for (const auto& window : Window1) saver.SaveRecord(window.get());
  TBackupRecord::SaveRecord(writer, Backup);
  THideObjRecord::SaveRecord(writer, HideObj);
  T1904Record::SaveRecord(writer, Dates1904);
  TPrecisionRecord::SaveRecord(writer, PrecisionAsDisplayed);
  TRefreshAllRecord::SaveRecord(writer, RefreshAll);
  saver.SaveRecord(BookBool.get());
  Fonts.SaveToStream(writer, saveData, 0);
  FormatList.SaveToStream(writer, saveData, 0);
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
  BoundSheets.SaveToStream(writer, saveData);
  MetaDataRecords.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(MTRSettings.get());
  saver.SaveRecord(ForceFullCalculation.get());
  saver.SaveCountry(Country.get());
  References.SaveToStream(writer, saveData, 0);
  Names.SaveToStream(writer, saveData, 0);
  RtdRecords.SaveToStream(writer, saveData, 0);
  SaveRecalcId(writer, saveData);
  HeaderImages.SaveToStream(writer, saveData, 0);
  DrawingGroup.SaveToStream(writer, saveData, 0);
  SST.SaveToStream(writer, Hashing(saveData));
  WebPubRecords.SaveToStream(writer, saveData, 0);
  saver.SaveRecord(WOpt.get());
  saver.SaveRecord(BookExt.get());
  FeatHdrRecords.SaveToStream(writer, saveData, 0);
  DConnRecords.SaveToStream(writer, saveData, 0);
  Theme->SaveToStream(writer, saveData, 0);
  saver.SaveRecord(CompressPictures.get());
  saver.SaveRecord(Compat12.get());
  saver.SaveRecord(GUIDTypeLib.get());
  OtherRecords.SaveToStream(writer, saveData, 0);
  EOF_->SaveToStream(writer, saveData, 0);
}

std::int64_t TWorkbookGlobals::TotalSize(const TSaveData* saveData) {
  std::int64_t size = SectionMarkersSize();
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) size -= BOF->TotalSize();
  size += FileEncryption.TotalSize(saveData) + TTemplateRecord::GetSize(IsTemplate);
  size += Size(CodePage.get()) + LelRecords.Get_TotalSize() + TDSFRecord::StandardSize() + Size(Excel9File.get());
  size += BoundSheets.TabIdsTotalSize();
  if (SavesMacroRecords()) size += Size(ObProj.get()) + Size(ObNoMacros.get());
  size += Size(CodeName.get()) + FnGroupRecords.Get_TotalSize() + Size(OleSize.get());
  size += WorkbookProtection.TotalSize();
  for (const auto& window : Window1) size += Size(window.get());
  size += FlagRecordsSize + Size(BookBool.get());
  size += Fonts.Get_TotalSize() + FormatList.Get_TotalSize() + StyleXF.SizeWithXFExt(*this, CellXF);
  size += DXFs.Get_TotalSize() + StyleList.Get_TotalSize() + TableStyles.Get_TotalSize() + Size(SavedPalette()) + Size(ClrtClient.get());
  size += PivotCacheRecords.Get_TotalSize() + RoutingRecords.Get_TotalSize() + UserViews.Get_TotalSize();
  size += BoundSheets.TotalSize() + MetaDataRecords.Get_TotalSize();
  size += Size(MTRSettings.get()) + Size(ForceFullCalculation.get());
  size += Country ? Country->TotalSize() : DefaultCountrySize;
  size += References.Get_TotalSize() + Names.Get_TotalSize() + RtdRecords.Get_TotalSize() + RecalcIdSize();
  size += HeaderImages.Get_TotalSize() + DrawingGroup.Get_TotalSize() + SST.TotalSize(Hashing(saveData));
  size += WebPubRecords.Get_TotalSize() + Size(WOpt.get()) + Size(BookExt.get());
  size += FeatHdrRecords.Get_TotalSize() + DConnRecords.Get_TotalSize() + Theme->TotalSize();
  size += Size(CompressPictures.get()) + Size(Compat12.get()) + Size(GUIDTypeLib.get());
  return size + OtherRecords.Get_TotalSize();
}

}  // namespace vv
