// A sheet section: settings, page setup, column information, cell store, window and every
// sheet record kept raw, written back in one fixed order.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/Model/BaseSection.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/ColInfoList.h"
#include "Source/XlsAdapter/Model/SheetGlobals.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/Window.h"

namespace vv {

class TWorkbookGlobals;

// 0 worksheet, 1 chart, 2 dialog sheet, 3 macro sheet.
enum class TSheetType : std::int32_t { Worksheet = 0, Chart = 1, Dialog = 2, Macro = 3 };

class TSheet : public TBaseSection, public IRowGutsSource, public IColGutsSource {
 public:
  explicit TSheet(TWorkbookGlobals* globals);

  virtual TSheetType Get_SheetType() const = 0;
  virtual bool Get_International() const { return false; }
  virtual void Set_International(bool /*value*/) {}

  // Reads the sheet's records up to its EOF (a stream that ends first closes it).
  void LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) override;
  virtual void EnsureRequiredRecords();
  // Adapter message 29 without BOF or EOF.
  void SaveToStream(IDataStream& writer, TSaveData* saveData) override;
  std::int64_t TotalSize(const TSaveData* saveData) override;
  // The bytes between BOF and EOF.
  std::int64_t TotalSheetSize(const TSaveData* saveData);
  void DeleteEmptyRowRecords();

  std::int32_t CalcRowGuts() const override;
  std::int32_t CalcGuts() const override;

  TWorkbookGlobals* WorkbookGlobals;
  TSheetGlobals SheetGlobals;
  TPageSetup PageSetup;
  std::unique_ptr<TxBaseRecord> BgPic;
  TMiscRecordList BigNameRecords;
  // PROTECT, SCENPROTECT, OBJPROTECT, PASSWORD of the sheet, as loaded.
  TMiscRecordList ProtectionRecords;
  TColInfoList ColInfo;
  TMiscRecordList Scenarios;
  TMiscRecordList SortAndFilter;
  std::unique_ptr<TxBaseRecord> Dimensions;
  TCellList Cells;
  // Drawing, header images and notes.
  TMiscRecordList Drawing;
  TMiscRecordList PivotViews;
  TMiscRecordList DConn;
  TWindow Window;
  TMiscRecordList CustomViews;
  TMiscRecordList RRSortRecords;
  TMiscRecordList MergedCells;
  std::unique_ptr<TxBaseRecord> LRng;
  TMiscRecordList QueryTables;
  // Conditional formats, hyperlinks and data validations.
  TMiscRecordList RangeRecords;
  std::unique_ptr<TxBaseRecord> CodeName;
  TMiscRecordList WebPubRecords;
  std::unique_ptr<TxBaseRecord> SheetExt;
  TMiscRecordList FeatRecords;
  TMiscRecordList Feat11Records;
  TMiscRecordList OtherRecords;
  bool FilterMode = false;
};

}  // namespace vv
