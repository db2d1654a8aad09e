// The in-memory workbook: the globals section and the sheet sections, loaded record by record
// from a BIFF8 workbook stream and saved back as one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/XlsAdapter/Model/SheetList.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

namespace vv {

class IFormatWorkbook;
class IThemePackageWriter;
class TBinRecordLoader;
class TWorkSheet;

class TWorkbook {
 public:
  explicit TWorkbook(IFormatWorkbook* owner) : Globals(std::make_unique<TWorkbookGlobals>(owner)) {}

  // Reads the sections of the stream; a record other than BOF or EOF between sections raises
  // adapter message 4. With the loader's virtual reader, each sheet's cells go to the reader
  // and are not kept; sheets not read stay empty.
  void LoadFromStream(TBinRecordLoader& loader);
  // Sheet offsets first, then the globals and every sheet. Without a theme writer a changed
  // theme is not stored.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, IThemePackageWriter* themeWriter = nullptr);
  // Stores where each sheet's BOF lands in its BOUNDSHEET; adapter message 4 when the globals
  // describe another number of sheets.
  void FixBoundSheetsOffset(const TSaveData* saveData);
  // The bytes SaveToStream writes.
  std::int64_t TotalSize(const TSaveData* saveData);
  // A workbook stream of one sheet restricted to a cell range (null: the whole sheet): globals
  // with that sheet's BOUNDSHEET alone and a default window, then the sheet without drawings
  // or notes. Adapter message 34 for a sheet outside the list; the other sheets' visibility is
  // not checked.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, std::int32_t sheetIndex,
                         const TXlsCellRange& range, IThemePackageWriter* themeWriter = nullptr);
  // The bytes SaveRangeToStream writes.
  std::int64_t TotalRangeSize(const TSaveData* saveData, std::int32_t sheetIndex, const TXlsCellRange& range);
  // Stores in the sheet's BOUNDSHEET where its BOF lands in a range save.
  void FixRangeBoundSheetsOffset(const TSaveData* saveData, std::int32_t sheetIndex, const TXlsCellRange& range);
  void PrepareToSave(IThemePackageWriter* themeWriter = nullptr);
  // Serialises a changed theme into the globals' THEME record; the standard theme stays
  // without bytes.
  void FixTheme(IThemePackageWriter* themeWriter);
  bool FindSheet(const std::u16string& name, std::int32_t& index) const;

  // Saved as a template (TEMPLATE record).
  bool Get_IsXltTemplate() const { return Globals->IsTemplate; }
  void Set_IsXltTemplate(bool value) { Globals->IsTemplate = value; }
  // Formulas shown in R1C1 style.
  bool Get_R1C1() const { return !Globals->CalcOptions.RefModeA1; }
  void Set_R1C1(bool value) { Globals->CalcOptions.RefModeA1 = !value; }

  // Sheets from 0. The active sheet is the first WINDOW1's; setting it deselects every sheet,
  // makes sheet 0 the first visible tab and selects the new one.
  std::int32_t Get_ActiveSheet() const { return Globals->Get_ActiveSheet(); }
  void Set_ActiveSheet(std::int32_t sheet);
  bool IsWorkSheet(std::int32_t sheet) const;
  TSheetType SheetType(std::int32_t sheet) const { return Sheets.Get_Item(sheet)->Get_SheetType(); }
  // Adapter message 0 for a sheet that is not a worksheet.
  TWorkSheet& WorkSheets(std::int32_t sheet) const;

  // count sheets before insertBefore: copies of sheet copyFrom of sourceWorkbook (nil: this
  // workbook), or new empty worksheets when copyFrom is -1. Adapter message 34 for a sheet to
  // copy or a place outside the lists; copies from another workbook bring their strings and
  // formats along (CopySheetMisc). copyNames is kept for the defined names, which this model
  // does not hold.
  void InsertSheets(bool copyNames, std::int32_t copyFrom, std::int32_t insertBefore, std::int32_t count,
                    TWorkbook* sourceWorkbook);
  // Moves the strings and cell formats of a sheet cloned from sourceWorkbook into this
  // workbook: cells, rows and columns take the equal formats of this workbook (added when
  // missing) and strings enter its shared-string table.
  void CopySheetMisc(TSheet& sheet, const TWorkbook& sourceWorkbook);
  // Deletes count sheets from position on (fewer when the list ends first); adapter message 47
  // in a workbook with macros.
  void DeleteSheets(std::int32_t position, std::int32_t count);
  // Appends empty worksheets until there are count sheets.
  void AddEmptySheets(std::int32_t count);
  // Replaces the sheet by an empty one of its kind that keeps its identifier and code name.
  void ClearSheet(std::int32_t sheet);
  // In a workbook with macros, gives every sheet without a code name one made from its name.
  void FixCodeNames();

  std::unique_ptr<TWorkbookGlobals> Globals;
  TSheetList Sheets;
  bool Loaded = false;

 private:
  // A new empty worksheet from the built-in template.
  std::unique_ptr<TSheet> NewWorkSheet();
  void LoadSections(TBinRecordLoader& loader);
  // A sheet section read for the virtual reader, skipped, or not read at all (false: stop).
  bool LoadVirtualSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof,
                          const std::vector<std::u16string>& names);
  std::vector<std::u16string> SheetNames() const;
  void LoadSection(TBinRecordLoader& loader, std::unique_ptr<TBOFRecord> bof);
  // PrepareToSave without the check of the sheets' visibility.
  void PrepareRecords(IThemePackageWriter* themeWriter);
  // Adapter message 34 outside the sheet list, 4 when the globals describe another number.
  void CheckSheetToSave(std::int32_t sheetIndex) const;
  void FixSheetVisible();
};

}  // namespace vv
