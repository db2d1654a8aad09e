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
#include "Source/XlsAdapter/Records/SheetExtRecord.h"
#include "Source/XlsAdapter/Records/Window.h"

namespace vv {

class TWorkbookGlobals;

// 0 worksheet, 1 chart, 2 dialog sheet, 3 macro sheet.
enum class TSheetType : std::int32_t { Worksheet = 0, Chart = 1, Dialog = 2, Macro = 3 };

class TSheet : public TBaseSection, public IRowGutsSource, public IColGutsSource {
 public:
  explicit TSheet(TWorkbookGlobals* globals);

  virtual TSheetType Get_SheetType() const = 0;
  // A copy of every part for the workbook of globals, not selected. Drawings, notes and pivot
  // views stay behind: their ids belong to the source workbook's drawing group and pivot caches.
  // Strings and formats stay the source workbook's until the workbook moves them over.
  virtual std::unique_ptr<TSheet> Clone(TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo) const = 0;
  virtual bool Get_International() const { return false; }
  virtual void Set_International(bool /*value*/) {}

  // Reads the sheet's records up to its EOF (a stream that ends first closes it).
  void LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) override;
  virtual void EnsureRequiredRecords();
  // Adapter message 29 without BOF or EOF, 0 without a save context.
  void SaveToStream(IDataStream& writer, TSaveData* saveData) override;
  std::int64_t TotalSize(const TSaveData* saveData) override;
  // The sheet restricted to the range: its columns, DIMENSIONS and cell block; drawings and
  // notes are left out. The sheet index plays no part.
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range,
                         std::int32_t sheetIndex) override;
  std::int64_t TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& range, std::int32_t sheetIndex) override;
  // Writes the section; a null range is the whole sheet.
  void SaveGenericSheet(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range);
  // The bytes SaveGenericSheet writes between BOF and EOF.
  std::int64_t TotalSheetSize(const TSaveData* saveData, const TXlsCellRange& range);
  void DeleteEmptyRowRecords();

  std::int32_t CalcRowGuts() const override { return Cells.CalcRowGuts(); }
  std::int32_t CalcGuts() const override { return ColInfo.CalcGuts(); }
  // Recomputes a GUTS marked stale from the rows and columns, as a save does.
  void FixGuts() { SheetGlobals.PrepareToSave(*this, *this); }

  // Rows (0-based); options are the cell store's 32-bit row options.
  // Rows at or below the level hide and the others show; with flag, mode 1 marks the hidden
  // rows collapsed and mode 2 clears the mark (the row a level above is marked by flag alone).
  void CollapseRows(std::int32_t row, std::int32_t level, bool flag, std::int32_t mode) {
    Cells.CollapseRows(row, level, mode, flag);
  }
  // CollapseRows on every row with a ROW record, CollapseCols on every column with a run.
  void CollapseOutlineRows(std::int32_t level, bool flag, std::int32_t mode);
  void CollapseOutlineCols(std::int32_t level, bool flag, std::int32_t mode);
  std::int32_t GetRowOptions(std::int32_t row) const;
  void SetRowOptions(std::int32_t row, std::int32_t options) { Cells.SetRowOptions(row, options); }
  // The default row height for a row without a ROW record.
  std::int32_t GetRowHeight(std::int32_t row, bool hiddenIsZero) const;
  void SetRowHeight(std::int32_t row, std::int32_t height) { Cells.SetRowHeight(row, height); }
  bool GetRowHidden(std::int32_t row) const;
  void SetRowHidden(std::int32_t row, bool hidden);
  // -1 for a row without a record or format.
  std::int32_t GetRowFormat(std::int32_t row) const;
  // A negative format leaves a row without a record alone and means 0 otherwise; resetCells
  // gives every cell the row's format, dropping blanks that the column format already gives.
  void SetRowFormat(std::int32_t row, std::int32_t format, bool resetCells);
  std::int32_t GetRowOutlineLevel(std::int32_t row) const { return GetRowOptions(row) & 7; }
  // Marks GUTS stale; level 0 or less on a missing row does nothing.
  void SetRowOutlineLevel(std::int32_t row, std::int32_t level);
  // 255 x the heights of rows first ... end - 1, negative when end comes first.
  std::int64_t CalcHeight(std::int32_t firstRow, std::int32_t endRow) const;
  // 255 without DEFAULTROWHEIGHT, 0 when rows are hidden by default, else its height.
  std::int32_t VisualDefRowHeight() const;

  // Columns (0-based); one-column setters add a run for that column alone.
  bool HasCol(std::int32_t col) const { return ColInfo.HasCol(col); }
  std::int32_t GetColOptions(std::int32_t col) const { return ColInfo.GetColOptions(col); }
  void SetColOptions(std::int32_t firstCol, std::int32_t lastCol, std::int32_t options) {
    ColInfo.SetColOptions(firstCol, lastCol, options);
  }
  std::int32_t GetColWidth(std::int32_t col, bool hiddenIsZero) const;
  void SetColWidth(std::int32_t col, std::int32_t width);
  void SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width) {
    ColInfo.SetColWidth(firstCol, lastCol, width);
  }
  bool GetColHidden(std::int32_t col) const;
  void SetColHidden(std::int32_t col, bool hidden);
  // -1 without a run.
  std::int32_t GetColFormat(std::int32_t col) const;
  void SetColFormat(std::int32_t col, std::int32_t format, bool resetCells);
  void SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t format, bool resetCells);
  std::int32_t GetColOutlineLevel(std::int32_t col) const { return (GetColOptions(col) >> 8) & 7; }
  void SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level);
  // mode 1 sets the collapsed bit of hidden columns, mode 2 clears it.
  void CollapseCols(std::int32_t col, std::int32_t level, bool flag, std::int32_t mode);

  // Sheet-level properties.
  std::int32_t Get_DefRowHeight() const;
  void Set_DefRowHeight(std::int32_t height);
  std::int32_t Get_DefRowFlags() const;
  void Set_DefRowFlags(std::int32_t flags);
  double Get_LeftMargin() const;
  double Get_RightMargin() const { return MarginOr(PageSetup.RightMargin, SideMargin); }
  double Get_TopMargin() const { return MarginOr(PageSetup.TopMargin, EndMargin); }
  double Get_BottomMargin() const { return MarginOr(PageSetup.BottomMargin, EndMargin); }
  bool Get_Selected() const { return Window.Window2 && Window.Window2->Get_Selected(); }
  void Set_Selected(bool selected);
  // The SCL zoom in percent; 100 without SCL.
  std::int32_t Get_Zoom() const;
  // Also the zoom of the view the sheet shows (normal, page-break preview or page layout).
  void Set_Zoom(std::int32_t zoom);
  // Empty without CODENAME; an empty name removes the record.
  std::u16string Get_CodeName() const;
  void Set_CodeName(const std::u16string& name);
  // The SETUP options word; portrait by default except for charts.
  std::int32_t Get_PrintOptions() const;
  // Adapter message 31 outside 0 ... 65535.
  void Set_PrintOptions(std::int64_t options);
  // Landscape by default for charts only.
  bool Get_PrintLandscape() const;
  void Set_PrintLandscape(bool landscape);
  TPrinterDriverSettings Get_PrinterDriverSettings() const { return PageSetup.GetPrinterDriverSettings(); }
  // Empty settings remove PLS; others replace it, and the SETUP printer fields become valid
  // (taking their defaults when they were not).
  void Set_PrinterDriverSettings(const TPrinterDriverSettings& settings);
  // The automatic colour without SHEETEXT.
  TExcelColor GetSheetTabColor() const;
  // An automatic colour removes SHEETEXT; workbook (nil allowed) finds palette indexes.
  void SetSheetTabColor(const TExcelColor& color, const IFormatWorkbook* workbook);
  // Takes the background picture record over (nil: none).
  void Set_BgPic(std::unique_ptr<TxBaseRecord> record) { BgPic = std::move(record); }

  static constexpr double SideMargin = 0.7480314960629921;  // 19 mm
  static constexpr double EndMargin = 0.984251968503937;    // 25 mm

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
  std::unique_ptr<TSheetExtRecord> SheetExt;
  TMiscRecordList FeatRecords;
  TMiscRecordList Feat11Records;
  TMiscRecordList OtherRecords;
  bool FilterMode = false;

 protected:
  // The copy behind Clone; bodies in SheetCopy.cpp.
  TSheet(const TSheet& source, TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo);

 private:
  static double MarginOr(double margin, double fallback) { return margin >= 0 ? margin : fallback; }
  // Cells from firstCol to lastCol of every row take the format; none is created.
  void ResetColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t format);
  void EnsureStaleGuts();
  TColInfo* Column(std::int32_t col) const { return ColInfo.ColumnAtCol(col); }
};

}  // namespace vv
