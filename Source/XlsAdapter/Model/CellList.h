// The cell store of one sheet: its rows indexed by 0-based row number, each with its ROW record
// and its cells sorted by column. It turns typed values into cell records, chooses each new
// cell's format, reports the used range and saves the sheet's cell block.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/CellValue.h"
#include "Source/XlsAdapter/Model/CellRecordList.h"
#include "Source/XlsAdapter/Model/SheetGlobals.h"

namespace vv {

class ICellStoreGlobals;
class TCoreSheetInfo;
class TColInfoList;
class TMultipleValueRecord;

class TCellList : public IRowGutsSource {
 public:
  static constexpr std::int32_t Get_DimensionsSize() { return 18; }

  // Neither is owned; colInfo may be nil (no column formats).
  TCellList(ICellStoreGlobals* globals, TColInfoList* colInfo);
  ~TCellList() override;
  TCellList(const TCellList&) = delete;
  TCellList& operator=(const TCellList&) = delete;

  ICellStoreGlobals* Get_Globals() const { return globals_; }
  bool Get_Dates1904() const;

  // Row objects, with or without a ROW record.
  std::int32_t Get_Count() const { return static_cast<std::int32_t>(rows_.size()); }
  // The row object, or nil outside the list.
  TCellAndRowRecordList* Cells(std::int32_t row) const;
  bool HasRow(std::int32_t row) const;
  // Makes sure the row has a ROW record.
  void AddRow(std::int32_t row);
  // A row object without a ROW record takes the record; one that has one keeps it.
  void AddRowRecord(std::int32_t row, std::unique_ptr<TRowRecord> record);
  std::unique_ptr<TRowRecord> CreateDefaultRow() const;
  // Height of new rows in twips: the sheet's DEFAULTROWHEIGHT height, also when rows are hidden
  // by default; 255 until the sheet sets it.
  std::int32_t DefRowHeightVisual() const { return defRowHeight_; }
  void SetDefRowHeight(std::int32_t height) { defRowHeight_ = height; }

  // A format index below 0 keeps an existing cell's format, else takes the row's or column's.
  // Rows and columns outside the engine's grid raise adapter messages 37 and 38.
  void SetValue(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t xf);
  // SetValue for the entry object. Formula values (what-if tables, array and plain formulas)
  // need a formula engine, which this one lacks: they raise the not-supported failure before
  // anything changes.
  void SetValueWithArrays(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t xf);
  // The record a value makes, or nil for no cell. Empty values and empty texts make a blank
  // only when xf differs from defaultXF.
  TBaseRowColRecord* CreateCellRecord(std::int32_t row, std::int32_t col, std::int32_t xf, std::int32_t defaultXF,
                                      const TCellValue& value);
  // The value and format of a cell; an empty cell gives the empty value and -1.
  void GetValue(std::int32_t row, std::int32_t col, std::int32_t& xf, TCellValue& value) const;
  // The null entry when there is no cell.
  TCell GetCell(std::int32_t row, std::int32_t col) const;
  void ClearCell(std::int32_t row, std::int32_t col);
  // Changes an existing cell's format; elsewhere sets the empty value with it.
  void SetFormat(std::int32_t row, std::int32_t col, std::int32_t xf);
  std::int32_t GetXFFormat(std::int32_t row, std::int32_t col) const;
  // Stores an entry made elsewhere (loader), replacing one at the same column.
  void AddRecord(const TCell& cell, std::int32_t row);
  // Stores each cell of a loaded MULRK or MULBLANK.
  void AddMultipleCells(TMultipleValueRecord& run, std::int32_t row);

  std::int32_t RowHeight(std::int32_t row, bool hiddenIsZero) const;
  void SetRowHeight(std::int32_t row, std::int32_t height);
  std::int32_t RowOptions(std::int32_t row) const;
  void SetRowOptions(std::int32_t row, std::int32_t options);
  void AutoRowHeight(std::int32_t row, bool automatic);
  bool IsAutoRowHeight(std::int32_t row) const;
  void CollapseRows(std::int32_t row, std::int32_t level, std::int32_t mode, bool changeCollapsed);
  // The highest outline level of any ROW record, 0 without any.
  std::int32_t CalcRowGuts() const override;
  // On an existing row: marks a merged cell (merged) or the autofit mark, and keeps the
  // autofit parameters.
  void MarkRowForAutofit(std::int32_t row, bool mark, bool merged, const std::int32_t (&params)[5]);
  bool IsRowMarkedForAutofit(std::int32_t row) const;
  // Rows first ... endRow - 1 get the level (replace) or at least the level; level 0 touches
  // only existing rows.
  void KeepRowsTogeher(std::int32_t firstRow, std::int32_t endRow, std::int32_t level, bool replace);
  std::int32_t GetKeepRowsTogeher(std::int32_t row) const;
  bool HasKeepRowsTogether() const;
  // Ends the keep-together group of the row above row when rows row ... row + count - 1 do
  // not all continue it.
  void BreakPages(std::int32_t row, std::int32_t count);
  // Rows from fromRow on with cells but no ROW record get a default one.
  void FixRows(std::int32_t fromRow);
  // Drops ROW records of empty, unmodified rows (and empty rows at the end of the list).
  void DeleteEmptyRowRecords(std::int32_t defaultHeight, std::int32_t options);

  // The range the writers save: an empty sheet gives rows 0 ... -1 and columns 0 ... 0. Also
  // settles the column bounds each 16-row group's ROW records carry.
  TXlsCellRange CalcUsedRange();
  // The largest last column + 1 over all rows.
  std::int32_t Get_ColCount() const;

  // DIMENSIONS, then the rows in blocks of 32 row indices: the block's ROW records, then its
  // cells. Nil range: the used range.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange* range = nullptr);
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range) const;
  void WriteDimensions(IDataStream& writer, const TXlsCellRange& range) const;
  // Bytes of a whole-sheet save and of a save of the range.
  std::int64_t TotalSizeAll() const;
  std::int64_t TotalRangeSize(const TXlsCellRange& range) const;

  void Clear() { rows_.clear(); }
  // Appends a copy of every row of the source, cells and ROW records (adapter message 0 for the
  // store itself). Strings keep pointing into the source's shared-string table, so both stores
  // must belong to one workbook.
  void CopyFrom(const TCellList& source, TCoreSheetInfo* sheetInfo);

  // Range edits. Cells and column settings shift sideways only on the sheet being edited
  // (IsEditedSheet). Copy modes: 2 only makes room, 5 copies formats (values become blanks),
  // 1 and 3 copy only cells that allow formula-only copying, any other copies every cell.
  // Row copies insert whole rows (a narrower source puts back what lies outside its columns);
  // column copies insert columns in the destination rows. Rows past the grid raise adapter
  // message 49, columns past it 50.
  void InsertAndCopyRange(const TXlsCellRange& source, std::int32_t insertMode, std::int32_t destRow,
                          std::int32_t destCol, std::int32_t rowCopies, std::int32_t colCopies,
                          std::int32_t copyMode, TCoreSheetInfo* sheetInfo);
  // Deletes range-height x rowCount rows or range-width x colCount columns at the range's
  // top-left; what lies below or to the right moves up or left within the range's columns or rows.
  void DeleteRange(const TXlsCellRange& range, std::int32_t rowCount, std::int32_t colCount,
                   TCoreSheetInfo* sheetInfo);
  // Moves the range so that its top-left cell lands at (newRow, newCol), replacing what it lands
  // on; whole rows move with their ROW records. Column settings follow a whole-column move only
  // with updateAll. A destination outside the grid raises 37 or 38 before anything moves.
  void MoveRange(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol, TCoreSheetInfo* sheetInfo,
                 bool updateAll);
  // Shifts the cells at or right of the range's first column in its rows by range-width x
  // colCount (negative: left), and the column settings for a range of whole columns.
  void ArrangeInsertRange(const TXlsCellRange& range, std::int32_t rowCount, std::int32_t colCount,
                          const TCoreSheetInfo* sheetInfo);
  void ArrangeMoveRange(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol,
                        const TCoreSheetInfo* sheetInfo);
  // Removes every cell of the range.
  void ClearRange(const TXlsCellRange& range);
  // Turns every cell of the range into a blank with its format.
  void ClearDataButNoFormats(const TXlsCellRange& range);
  // Removes the range's blanks and gives its other cells format 0.
  void ClearFormats(const TXlsCellRange& range);

  // One cell of source (this store, or one of another workbook) copied to (row, col). Copy
  // modes 2 and 5 copy only the format, 1 and 3 only cells that allow formula-only copying;
  // an empty source clears the destination. Across workbooks the value is entered anew and its
  // format and fonts are found or added here.
  void CopyCell(const TCellList& source, std::int32_t sourceRow, std::int32_t sourceCol, std::int32_t row,
                std::int32_t col, std::int32_t copyMode, TCoreSheetInfo* sheetInfo);
  // Only the format of the source cell (format 0 for a missing one).
  void CopyFmt(const TCellList& source, std::int32_t sourceRow, std::int32_t sourceCol, std::int32_t row,
               std::int32_t col);
  // The cell format and font of source's workbook found or added in this one, with their
  // colours moved to this palette and a missing parent style copied too.
  std::int32_t FixCopyFormat(const TCellList& source, std::int32_t xf) const;
  std::int32_t FixCopyFont(const TCellList& source, std::int32_t font) const;

 private:
  static void CheckRowCol(std::int32_t row, std::int32_t col);
  TCellAndRowRecordList& AppendRowsUpTo(std::int32_t row);
  std::int32_t LastRowCapacity(std::int32_t row) const;
  std::int32_t DefaultXF(const TCellAndRowRecordList& row, std::int32_t col) const;
  void TrimFilledRow(std::int32_t row);
  static bool SpansAllCols(const TXlsCellRange& range);
  static bool SpansAllRows(const TXlsCellRange& range);
  // How far a source column moved when shift columns were inserted at destCol.
  static std::int32_t SourceColShift(std::int32_t col, std::int32_t destCol, std::int32_t shift) {
    return col >= destCol ? shift : 0;
  }
  // The copy of an entry a copy mode admits, placed at col; false when the mode skips it.
  static bool CopyEntry(const TCell& cell, std::int32_t copyMode, std::int32_t col, TCoreSheetInfo* sheetInfo,
                        TCell& copy);
  std::int32_t CopiedRow(std::int32_t row) const { return Cells(row) != nullptr ? Cells(row)->Count() : 0; }
  void InsertRowObject(std::int32_t index, std::unique_ptr<TCellAndRowRecordList> row);
  void InsertRowCopies(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol, std::int32_t copies,
                       std::int32_t copyMode, TCoreSheetInfo* sheetInfo);
  void InsertColCopies(const TXlsCellRange& source, std::int32_t destRow, std::int32_t destCol, std::int32_t copies,
                       std::int32_t copyMode, TCoreSheetInfo* sheetInfo);
  void FixInsertedRowOffsets(std::int32_t row, std::int32_t firstCol, std::int32_t lastCol, std::int32_t count);
  void FixDeletedRowOffsets(std::int32_t row, std::int32_t firstCol, std::int32_t lastCol, std::int32_t count);
  void RemoveTrailingEmptyRows();
  // Calls edit (row object, position) for every cell of the range, last to first.
  template <class Edit>
  void ForEachCellIn(const TXlsCellRange& range, Edit edit);
  void MoveWholeRows(const TXlsCellRange& range, std::int32_t newRow);
  void MoveCells(const TXlsCellRange& range, std::int32_t newRow, std::int32_t newCol);
  // The RK form of a number or date that has one.
  bool InlineNumber(const TCellValue& value, std::uint32_t& rk) const;

  ICellStoreGlobals* globals_;
  TColInfoList* colInfo_;
  std::vector<std::unique_ptr<TCellAndRowRecordList>> rows_;
  std::int32_t lastFilledRow_ = -1;
  std::int32_t defRowHeight_ = 255;
};

}  // namespace vv
