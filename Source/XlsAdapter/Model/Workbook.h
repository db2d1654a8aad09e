// The in-memory workbook: the globals section and the sheet sections, loaded record by record
// from a BIFF8 workbook stream and saved back as one.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/Model/SheetList.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

namespace vv {

class IFormatWorkbook;
class IThemePackageWriter;
class TBinRecordLoader;

class TWorkbook {
 public:
  explicit TWorkbook(IFormatWorkbook* owner) : Globals(std::make_unique<TWorkbookGlobals>(owner)) {}

  // Reads the sections of the stream; a record other than BOF or EOF between sections raises
  // adapter message 4.
  void LoadFromStream(TBinRecordLoader& loader);
  // Sheet offsets first, then the globals and every sheet. Without a theme writer a changed
  // theme is not stored.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, IThemePackageWriter* themeWriter = nullptr);
  // Stores where each sheet's BOF lands in its BOUNDSHEET; adapter message 4 when the globals
  // describe another number of sheets.
  void FixBoundSheetsOffset(const TSaveData* saveData);
  // The bytes SaveToStream writes.
  std::int64_t TotalSize(const TSaveData* saveData);
  void PrepareToSave(IThemePackageWriter* themeWriter = nullptr);
  // Serialises a changed theme into the globals' THEME record; the standard theme stays
  // without bytes.
  void FixTheme(IThemePackageWriter* themeWriter);
  bool FindSheet(const std::u16string& name, std::int32_t& index) const;

  std::unique_ptr<TWorkbookGlobals> Globals;
  TSheetList Sheets;
  bool Loaded = false;

 private:
  void LoadSections(TBinRecordLoader& loader);
  void LoadSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof);
  void FixSheetVisible();
};

}  // namespace vv
