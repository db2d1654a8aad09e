// Rectangles of cells: on one sheet, and on a run of sheets.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "Source/XlsAdapter/CellAddress.h"

namespace vv {

// Inclusive coordinates; 0- or 1-based as the user decides (Inc and Dec convert).
class TXlsCellRange {
 public:
  bool Valid = false;
  std::int32_t Left = -1;
  std::int32_t Top = -1;
  std::int32_t Right = -1;
  std::int32_t Bottom = -1;

  // A valid range with every coordinate 0.
  static TXlsCellRange Create() { return TXlsCellRange(0, 0, 0, 0); }
  TXlsCellRange(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
      : Valid(true), Left(left), Top(top), Right(right), Bottom(bottom) {}
  // A1 text such as "B2" or "A1:B2", 1-based; see SetCellRef.
  explicit TXlsCellRange(std::u16string_view text);
  static TXlsCellRange Null() { return TXlsCellRange(); }
  static TXlsCellRange FullRange();

  TXlsCellRange Transpose() const { return TXlsCellRange(Left, Top, Right, Bottom); }
  // Same size, top-left corner at (row, col).
  TXlsCellRange Offset(std::int32_t row, std::int32_t col) const;
  // Offset with the row taken as 0 for insert mode 3 and the column as 0 for mode 2.
  TXlsCellRange OffsetForIns(std::int32_t row, std::int32_t col, std::int32_t insertMode) const;
  bool HasRow(std::int32_t row) const { return row >= Top && row <= Bottom; }
  bool HasCol(std::int32_t col) const { return col >= Left && col <= Right; }
  bool Contains(std::int32_t row, std::int32_t col) const { return HasRow(row) && HasCol(col); }
  // The smallest top and left of the ranges (+1 each with addOne); (1, 1) or (0, 0) for none.
  static TCellAddress CalcTopCell(std::span<const TXlsCellRange> ranges, bool addOne);
  TXlsCellRange Inc() const { return TXlsCellRange(Top + 1, Left + 1, Bottom + 1, Right + 1); }
  TXlsCellRange Dec() const { return TXlsCellRange(Top - 1, Left - 1, Bottom - 1, Right - 1); }
  std::int32_t RowCount() const { return Bottom - Top + 1; }
  std::int32_t ColCount() const { return Right - Left + 1; }
  bool IsNull() const { return !Valid; }
  // Empty text: core message 28; text that is no cell or range (a sheet part included): 26.
  void SetCellRef(std::u16string_view text);

  bool operator==(const TXlsCellRange& o) const {
    return Valid == o.Valid && Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
  bool Equals(const TXlsCellRange& o) const { return *this == o; }
  std::int32_t GetHashCode() const;

 private:
  TXlsCellRange() = default;
};

class TXls3DRange {
 public:
  bool Valid = false;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  std::int32_t SheetFirst = 0;
  std::int32_t SheetLast = 0;

  TXls3DRange() = default;
  TXls3DRange(std::int32_t sheetFirst, std::int32_t sheetLast, std::int32_t top, std::int32_t left, std::int32_t bottom,
              std::int32_t right)
      : Valid(true), Left(left), Top(top), Right(right), Bottom(bottom), SheetFirst(sheetFirst), SheetLast(sheetLast) {}
  static TXls3DRange Null() { return TXls3DRange(); }
  bool IsOneCell() const { return Valid && Left == Right && Top == Bottom && SheetFirst == SheetLast; }
  bool operator==(const TXls3DRange& o) const = default;
};

}  // namespace vv
