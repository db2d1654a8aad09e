// Run-length list of column properties: sorted, disjoint runs of columns carrying one value.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Source/Core/VereVadObject.h"
#include "Source/Core/uObjectList.h"

namespace vv {

// A run of columns FirstCol ... LastCol (inclusive, 0-based) carrying one value.
class TRleItem : public TVereVadObject {
 public:
  TRleItem(std::int32_t firstCol, std::int32_t lastCol) : FirstCol(firstCol), LastCol(lastCol) {}

  // True when the two runs carry equal values.
  virtual bool IsEqual(const TRleItem* other) const = 0;
  // A new run of the same class with the same range and value.
  virtual TRleItem* Clone() const = 0;

  std::int32_t FirstCol;
  std::int32_t LastCol;
};

class TRleList : public TVereVadObject {
 public:
  // Makes a run for a range without one (nil leaves the range empty).
  using TCreator = std::function<TRleItem*(std::int32_t firstCol, std::int32_t lastCol)>;
  // Changes the value of a run about to be added.
  using TSetter = std::function<void(TRleItem* item)>;

  explicit TRleList(std::int32_t columnLimit) : limit_(columnLimit) {}

  std::int32_t Get_Count() const { return list_.Count(); }
  std::int32_t ColumnLimit() const { return limit_; }
  // "Index out of bounds" outside 0 ... count-1.
  TRleItem* AtPos(std::int32_t index) const { return list_.GetItemTyped(index); }
  TRleItem* AtCol(std::int32_t col) const {
    std::int32_t index;
    return GetItem(col, index);
  }
  // The run containing col, or nil; index is its position, or that of the last run starting
  // before col (-1 when none; 0 for a column outside 0 ... limit).
  TRleItem* GetItem(std::int32_t col, std::int32_t& index) const;
  // The run whose FirstCol is col, else -1 - (its insertion index).
  std::int32_t ColBinarySearch(std::int32_t col) const;

  // Takes the run over and inserts it, merging equal neighbours and splitting what it covers.
  void Add(TRleItem* item);
  // Applies the setter to every column of first ... last; the creator fills columns without a run.
  void SetProp(std::int32_t firstCol, std::int32_t lastCol, const TCreator& creator, const TSetter& setter);
  // Removes every value from first ... last.
  void SetNull(std::int32_t firstCol, std::int32_t lastCol);
  // Inserts count empty columns before col.
  void InsertRange(std::int32_t col, std::int32_t count);
  // Deletes count columns from col on; runs reaching the sheet's last column keep reaching it.
  void DeleteRange(std::int32_t col, std::int32_t count);
  void MoveCol(std::int32_t fromCol, std::int32_t toCol);
  void CopyCol(std::int32_t fromCol, std::int32_t toCol);
  // Appends a clone of every run of the other list, without merging.
  void CopyFrom(const TRleList& other);
  void Clear() { list_.Clear(); }

 private:
  TRleItem* At(std::int32_t i) const { return list_.GetItemTyped(i); }
  // As GetItem, but for any column: index -1 below the sheet, count-1 beyond it.
  TRleItem* Find(std::int32_t col, std::int32_t& index) const;
  // Cuts the run at index out of first ... last; index moves to the run before the range.
  void SplitColumn(std::int32_t& index, std::int32_t firstCol, std::int32_t lastCol);
  void AddCopyAt(const TRleItem* source, std::int32_t col);

  TFVList<TRleItem> list_;
  std::int32_t limit_;
};

}  // namespace vv
