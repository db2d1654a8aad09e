// The cells of one row, sorted by column, and the row of the cell store that adds the ROW
// record. The joined save writes neighbouring RK numbers as MULRK and blanks as MULBLANK.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/Model/Cell.h"
#include "Source/XlsAdapter/XlsCellRange.h"
#include "Source/XlsAdapter/Records/RowRecord.h"

namespace vv {

class TBaseRowColRecordList {
 public:
  explicit TBaseRowColRecordList(std::int32_t capacity) { cells_.SetCapacity(capacity); }
  virtual ~TBaseRowColRecordList() { FreeRecs(); }
  TBaseRowColRecordList(const TBaseRowColRecordList&) = delete;
  TBaseRowColRecordList& operator=(const TBaseRowColRecordList&) = delete;

  std::int32_t Count() const { return cells_.Count(); }
  const TCell& Get_Item(std::int32_t index) const { return cells_.GetItem(index); }
  // Replaces, releasing the old entry's record.
  void Set_Item(std::int32_t index, const TCell& cell) { Replace(index, cell); }
  // Searches from the column number itself, jumping by the column difference: one step for a
  // row filled from column 0 without gaps. index is the position, or the insertion position.
  bool Find(std::int32_t col, std::int32_t& index) const;
  // Replaces the entry at the same column, else inserts in column order.
  void Add(const TCell& cell);
  void Insert(std::int32_t index, const TCell& cell);
  void Replace(std::int32_t index, const TCell& cell);
  void RemoveAt(std::int32_t index);
  // Removes the entry without releasing its record and hands it over.
  TCell TakeAt(std::int32_t index);
  // Inserts in column order; an entry whose column is taken is released instead.
  void AddIfFree(const TCell& cell);
  // Removes and releases the entries of columns first ... last.
  void RemoveCols(std::int32_t firstCol, std::int32_t lastCol);
  // Takes out the entries of columns first ... last without releasing them.
  std::vector<TCell> TakeCols(std::int32_t firstCol, std::int32_t lastCol);
  // Moves every entry at or right of fromCol by delta columns; leaving the grid raises adapter
  // message 50 before anything moves.
  void ShiftCols(std::int32_t fromCol, std::int32_t delta);
  // The same cell with another format; the record keeps its one owner.
  void SetXF(std::int32_t index, std::int32_t xf) { cells_.SetItem(index, cells_.GetItem(index).ChangeXF(xf)); }
  // Releases every record and empties the list.
  void Clear();
  void TrimToSize() { cells_.TrimExcess(); }
  // Appends a copy of every entry of the source (adapter message 0 for the list itself).
  void CopyFrom(const TBaseRowColRecordList& source, TCoreSheetInfo* sheetInfo);
  std::int32_t Capacity() const { return cells_.GetCapacity(); }

  virtual bool Get_CanJoinRecords() const { return false; }
  // Bytes of the cells inside the range's columns; with a writer, also writes them.
  std::int64_t SaveAndCalcRange(IDataStream* writer, TSaveData* saveData, const TXlsCellRange& range,
                                std::int32_t row) const;
  void SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range,
                         std::int32_t row) const {
    SaveAndCalcRange(&writer, saveData, range, row);
  }
  // Cells of the whole grid.
  std::int64_t Get_TotalSize() const;
  virtual std::int64_t TotalRangeSize(const TXlsCellRange& range) const {
    return SaveAndCalcRange(nullptr, nullptr, {range.Top, range.Left, range.Top, range.Right}, range.Top);
  }

 protected:
  void FreeRecs();
  TFList<TCell> cells_;
};

// A row of the cell store: its cells, its ROW record, and the column bounds its 16-row group
// carries while a save runs.
class TCellAndRowRecordList : public TBaseRowColRecordList {
 public:
  explicit TCellAndRowRecordList(std::int32_t capacity) : TBaseRowColRecordList(capacity) {}

  bool Get_CanJoinRecords() const override { return true; }
  TRowRecord* RowRecord() const { return row_.get(); }
  void SetRowRecord(std::unique_ptr<TRowRecord> row) { row_ = std::move(row); }
  std::unique_ptr<TRowRecord> TakeRowRecord() { return std::move(row_); }
  // The source's cells and a copy of its ROW record.
  void CopyFrom(const TCellAndRowRecordList& source, TCoreSheetInfo* sheetInfo);
  // A copy of the ROW record, nil when there is none.
  std::unique_ptr<TRowRecord> CloneRowRecord(TCoreSheetInfo* sheetInfo) const;
  bool HasData() const { return Count() > 0 || row_ != nullptr; }
  // ROW record and joined cells within the range's columns.
  std::int64_t TotalRangeSize(const TXlsCellRange& range) const override;

  std::int32_t Get_rMinCol() const { return static_cast<std::int32_t>((bounds_ >> 16) & 0x3FFF); }
  std::int32_t Get_rMaxCol() const { return static_cast<std::int32_t>(bounds_ & 0x3FFF); }
  void Set_rMinCol(std::int32_t col) { bounds_ = (bounds_ & 0xFFFFu) | (static_cast<std::uint32_t>(col) & 0x3FFF) << 16; }
  void Set_rMaxCol(std::int32_t col) { bounds_ = (bounds_ & 0xFFFF0000u) | (static_cast<std::uint32_t>(col) & 0x3FFF); }

 private:
  std::unique_ptr<TRowRecord> row_;
  std::uint32_t bounds_ = 0;
};

}  // namespace vv
