#include "Source/XlsAdapter/Model/Sheet.h"

#include <algorithm>

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {
namespace {

std::int64_t Size(const TBaseRecord* record) { return record != nullptr ? record->TotalSize() : 0; }

void Save(TBaseRecord* record, IDataStream& writer, TSaveData* saveData) {
  if (record != nullptr) record->SaveToStream(writer, saveData, 0);
}

}  // namespace

TSheet::TSheet(TWorkbookGlobals* globals) : WorkbookGlobals(globals), ColInfo(true), Cells(globals, &ColInfo) {}

void TSheet::LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  SetBOF(std::move(bof));
  loader.PushCurrentSheet(this);
  try {
    TRCX rcx;
    while (!HasEOF()) loader.LoadRecord(&rcx, false);
    loader.EndReadingConditionalFormats();
  } catch (...) {
    loader.PopCurrentSheet();
    throw;
  }
  loader.PopCurrentSheet();
  EnsureRequiredRecords();
}

void TSheet::EnsureRequiredRecords() {
  if (BOF == nullptr) BOF.reset(TBOFRecord::CreateEmptyWorksheet(static_cast<std::int32_t>(Get_SheetType())));
  if (EOF_ == nullptr) EOF_ = std::make_unique<TEOFRecord>();
  SheetGlobals.EnsureRequiredRecords();
  PageSetup.EnsureRequiredRecords(Get_SheetType() == TSheetType::Chart);
  Window.EnsureRequiredRecords(static_cast<std::int32_t>(Get_SheetType()));
}

std::int32_t TSheet::CalcRowGuts() const {
  std::int32_t level = 0;
  for (std::int32_t row = 0; row < Cells.Get_Count(); ++row) level = std::max(level, Cells.RowOptions(row) & 7);
  return level;
}

std::int32_t TSheet::CalcGuts() const {
  std::int32_t level = 0;
  for (std::int32_t i = 0; i < ColInfo.Get_Count(); ++i) level = std::max(level, (ColInfo.ColumnAtPos(i)->Options >> 8) & 7);
  return level;
}

void TSheet::DeleteEmptyRowRecords() {
  const TDefaultRowHeightRecord* def = SheetGlobals.DefRowHeight.get();
  Cells.DeleteEmptyRowRecords(def != nullptr ? def->Get_Height() : 255, def != nullptr ? def->Get_Flags() : 0);
}

void TSheet::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  CheckLoaded();
  const bool dialog = Get_SheetType() == TSheetType::Dialog;
  const bool worksheet = Get_SheetType() == TSheetType::Worksheet;
  BOF->SaveToStream(writer, saveData, 0);
  if (Get_International()) TWordValueRecord<0x0061>::SaveRecord(writer, 0);
  WorkbookGlobals->CalcOptions.SaveToStream(writer);
  SheetGlobals.SaveToStream(*this, *this, writer, saveData);
  PageSetup.SaveToStream(writer, saveData);
  if (!dialog) Save(BgPic.get(), writer, saveData);
  BigNameRecords.SaveToStream(writer, saveData, 0);
  ProtectionRecords.SaveToStream(writer, saveData, 0);
  if (dialog) {
    ColInfo.SaveDefColWidth(writer);
  } else {
    ColInfo.SaveToStream(writer, saveData, nullptr);
  }
  if (worksheet) Scenarios.SaveToStream(writer, saveData, 0);
  if (!dialog) SortAndFilter.SaveToStream(writer, saveData, 0);
  Cells.SaveToStream(writer, saveData);
  Drawing.SaveToStream(writer, saveData, 0);
  if (worksheet) PivotViews.SaveToStream(writer, saveData, 0);
  if (!dialog) DConn.SaveToStream(writer, saveData, 0);
  Window.SaveToStream(writer, saveData, dialog);
  CustomViews.SaveToStream(writer, saveData, 0);
  if (!dialog) {
    RRSortRecords.SaveToStream(writer, saveData, 0);
    ColInfo.SaveStandardWidth(writer);
  }
  if (worksheet) {
    MergedCells.SaveToStream(writer, saveData, 0);
    Save(LRng.get(), writer, saveData);
    QueryTables.SaveToStream(writer, saveData, 0);
    RangeRecords.SaveToStream(writer, saveData, 0);
  }
  Save(CodeName.get(), writer, saveData);
  if (worksheet) WebPubRecords.SaveToStream(writer, saveData, 0);
  Save(SheetExt.get(), writer, saveData);
  FeatRecords.SaveToStream(writer, saveData, 0);
  Feat11Records.SaveToStream(writer, saveData, 0);
  OtherRecords.SaveToStream(writer, saveData, 0);
  EOF_->SaveToStream(writer, saveData, 0);
}

std::int64_t TSheet::TotalSheetSize(const TSaveData* saveData) {
  auto* data = const_cast<TSaveData*>(saveData);
  const bool dialog = Get_SheetType() == TSheetType::Dialog;
  const bool worksheet = Get_SheetType() == TSheetType::Worksheet;
  SheetGlobals.PrepareToSave(*this, *this);
  std::int64_t size = (Get_International() ? 6 : 0) + TCalcOptions::TotalSize();
  size += SheetGlobals.TotalSize() + PageSetup.TotalSize() + (dialog ? 0 : Size(BgPic.get()));
  size += BigNameRecords.Get_TotalSize() + ProtectionRecords.Get_TotalSize();
  size += dialog ? TDefColWidthRecord::StandardSize() : ColInfo.TotalSizeNoStdWidth(nullptr);
  if (worksheet) size += Scenarios.Get_TotalSize();
  if (!dialog) size += SortAndFilter.Get_TotalSize();
  size += Cells.TotalSizeAll() + Drawing.Get_TotalSize();
  if (worksheet) size += PivotViews.Get_TotalSize();
  if (!dialog) size += DConn.Get_TotalSize();
  size += Window.TotalSize(data, dialog) + CustomViews.Get_TotalSize();
  if (!dialog) size += RRSortRecords.Get_TotalSize() + ColInfo.StandardWidthSize();
  if (worksheet) {
    size += MergedCells.Get_TotalSize() + Size(LRng.get()) + QueryTables.Get_TotalSize();
    size += RangeRecords.Get_TotalSize() + WebPubRecords.Get_TotalSize();
  }
  size += Size(CodeName.get()) + Size(SheetExt.get());
  return size + FeatRecords.Get_TotalSize() + Feat11Records.Get_TotalSize() + OtherRecords.Get_TotalSize();
}

std::int64_t TSheet::TotalSize(const TSaveData* saveData) {
  std::int64_t size = SectionMarkersSize();
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) size -= BOF->TotalSize();
  return size + TotalSheetSize(saveData);
}

}  // namespace vv
