#include "Source/XlsAdapter/Model/Workbook.h"

#include <limits>

#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/Biff8/BinRecordLoader.h"
#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/WorkSheet.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b) {
  if (b > std::numeric_limits<std::int64_t>::max() - a) throw EIntOverflow(u"Integer overflow");
  return a + b;
}

}  // namespace

void TWorkbook::LoadFromStream(TBinRecordLoader& loader) {
  Loaded = false;
  Globals->InitBiff8X();
  loader.XFMap = Globals->XFMap.get();
  try {
    LoadSections(loader);
  } catch (...) {
    loader.XFMap = nullptr;
    Globals->DestroyBiff8X();
    throw;
  }
  loader.XFMap = nullptr;
  Globals->DestroyBiff8X();
  Loaded = true;
}

void TWorkbook::LoadSections(TBinRecordLoader& loader) {
  loader.ReadHeader();
  while (!loader.Get_Eof() && loader.HeaderId() != 0) {
    const std::uint16_t id = loader.HeaderId();
    std::unique_ptr<TBOFRecord> bof(loader.LoadBOFRecord());
    if (bof) {
      LoadSection(loader, std::move(bof));
      const std::int32_t announced = Globals->Get_SheetCount();
      if (announced > 0 && Sheets.Get_Count() >= announced) break;
    } else if (id != TEOFRecord::RecordId) {
      XlsMessages::ThrowException(4);
    }
  }
  if (Globals->BOF == nullptr) XlsMessages::ThrowException(4);  // no workbook globals
  Globals->SST.ClearIndexData();
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) Sheets.Get_Item(i)->DeleteEmptyRowRecords();
}

void TWorkbook::LoadSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  loader.CurrentSheetIndex = Sheets.Get_Count();
  switch (bof->Get_BOFType()) {
    case BOFWorkbookGlobals:
      Globals->LoadFromStream(loader, std::move(bof));
      Loaded = true;
      return;
    case BOFWorksheet: {
      TSheet* sheet = Sheets.Get_Item(Sheets.Add(new TWorkSheet(Globals.get())));
      sheet->LoadFromStream(loader, std::move(bof));
      return;
    }
    case BOFChart:
    case BOFMacroSheet:
    default: {
      const TSheetType type = bof->Get_BOFType() == BOFChart      ? TSheetType::Chart
                              : bof->Get_BOFType() == BOFMacroSheet ? TSheetType::Macro
                                                                    : TSheetType::Worksheet;
      TSheet* sheet = Sheets.Get_Item(Sheets.Add(new TRawSheet(Globals.get(), type)));
      sheet->LoadFromStream(loader, std::move(bof));
      return;
    }
  }
}

void TWorkbook::PrepareToSave(IThemePackageWriter* themeWriter) {
  FixTheme(themeWriter);
  Globals->StyleList.SortOptional();
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) Sheets.Get_Item(i)->DeleteEmptyRowRecords();
  FixSheetVisible();
}

void TWorkbook::FixTheme(IThemePackageWriter* themeWriter) { Globals->Theme->CalcData(Globals->Owner, themeWriter); }

void TWorkbook::FixSheetVisible() {
  TBoundSheetRecordList& bound = Globals->BoundSheets.BoundSheets;
  std::int32_t firstVisible = -1;
  for (std::int32_t i = bound.Get_Count() - 1; i >= 0; --i) {
    if (bound.GetSheetVisible(i) == TXlsSheetVisible::Visible) {
      firstVisible = i;
    } else if (i < Sheets.Get_Count() && Sheets.Get_Item(i)->Window.Window2 &&
               Sheets.Get_Item(i)->Window.Window2->Get_Selected()) {
      XlsMessages::ThrowException(41);
    }
  }
  if (firstVisible < 0) XlsMessages::ThrowException(42);
  TWindow1Record& window = *Globals->Window1.front();
  const std::int32_t tab = window.Get_FirstSheetVisible();
  if (tab < 0 || tab >= bound.Get_Count() || bound.GetSheetVisible(tab) != TXlsSheetVisible::Visible)
    window.Set_FirstSheetVisible(firstVisible);
}

void TWorkbook::FixBoundSheetsOffset(const TSaveData* saveData) {
  Globals->SST.FixRefs();
  std::int64_t offset = Globals->TotalSize(saveData);
  if (Globals->Get_SheetCount() != Sheets.Get_Count()) XlsMessages::ThrowException(4);
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) {
    Globals->SheetSetOffset(i, offset);
    offset = CheckedAdd(offset, Sheets.Get_Item(i)->TotalSize(saveData));
  }
}

std::int64_t TWorkbook::TotalSize(const TSaveData* saveData) {
  std::int64_t size = Globals->TotalSize(saveData);
  for (std::int32_t i = 0; i < Sheets.Get_Count(); ++i) size = CheckedAdd(size, Sheets.Get_Item(i)->TotalSize(saveData));
  return size;
}

void TWorkbook::SaveToStream(IDataStream& writer, TSaveData* saveData, IThemePackageWriter* themeWriter) {
  PrepareToSave(themeWriter);
  FixBoundSheetsOffset(saveData);
  Globals->SaveToStream(writer, saveData);
  Sheets.SaveToStream(writer, saveData);
}

bool TWorkbook::FindSheet(const std::u16string& name, std::int32_t& index) const {
  index = Globals->BoundSheets.SheetNames.Get_Item(name);
  return index >= 0;
}

}  // namespace vv
