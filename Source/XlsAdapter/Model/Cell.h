// A cell entry: the format index (bits 0-15) and column (bits 16-29) of one cell with an inline
// flag (bit 31), and either the cell's RK number or its value record.
#pragma once
#include <cstdint>
#include <cstring>

#include "Source/Core/CellValue.h"
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class IDataStream;
class TSaveData;
class TCoreSheetInfo;

// 12 bytes on 64-bit builds: the sheet keeps one entry per cell, so the value word is held as
// 4-byte-aligned pieces rather than as a pointer that would round the entry up to 16.
class TCell {
 public:
  static constexpr std::uint32_t InlineFlag = 0x80000000u;

  // The null entry.
  TCell() = default;
  // An RK record is folded into the entry and freed; any other record is held (nil allowed).
  TCell(std::int32_t col, std::int32_t xf, TBaseRowColRecord* record);
  static TCell FromRK(std::int32_t col, std::int32_t xf, std::uint32_t rk);
  static TCell CreateBlank(std::int32_t col, std::int32_t xf);

  bool IsRK() const { return (header_ & InlineFlag) != 0; }
  bool Get_IsEmpty() const { return header_ == 0 && Value() == 0; }
  std::int32_t Get_Col() const { return static_cast<std::int32_t>((header_ >> 16) & 0x3FFF); }
  std::int32_t Get_XF() const { return static_cast<std::int32_t>(header_ & 0xFFFF); }
  std::uint32_t Header() const { return header_; }
  std::uint32_t RKValue() const { return static_cast<std::uint32_t>(Value()); }
  // The record; nil for an inline entry.
  TBaseRowColRecord* Get_AsCell() const { return IsRK() ? nullptr : reinterpret_cast<TBaseRowColRecord*>(Value()); }
  TCellRecord* Get_AsCellRecord() const { return dynamic_cast<TCellRecord*>(Get_AsCell()); }
  bool Get_IsBlank() const;
  bool Get_HasValue() const { return IsRK() || Value() != 0; }
  bool Get_NullValue() const { return !IsRK() && Value() == 0; }

  TCell ChangeXF(std::int32_t xf) const;
  TCell ChangeCol(std::int32_t col) const;
  TCell IncCol(std::int32_t delta) const { return ChangeCol(Get_Col() + delta); }
  // A copy with its own record (a shared-string entry gains a use; the blank stays shared).
  TCell Clone(TCoreSheetInfo* sheetInfo) const;
  // Releases one use of the record.
  void FreeRec() const;

  TCellValue GetValue() const;
  // With the fonts of a text's runs; without a workbook as GetValue.
  TCellValue GetValue(const IFormatWorkbook* workbook) const;
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const;

  std::int32_t TotalSize() const;
  std::int32_t TotalSizeNoHeaders() const { return TotalSize() - 4; }
  // One BIFF8 record: rows 0-65535 and columns 0-255 (adapter messages 49, 50 before writing).
  // formatMode 1 writes the cell's BIFF8 XF, -1 a zero XF, anything else none.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t formatMode) const;
  // Whether next sits in the next column, not beyond lastCol, and both are RK numbers or both
  // blanks: the two can share a MULRK or MULBLANK.
  bool CanJoinNext(const TCell& next, std::int32_t lastCol) const;
  void SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t runSize, std::int32_t row) const;
  void SaveMidMul(IDataStream& writer, TSaveData* saveData) const;
  void SaveLastMul(IDataStream& writer, TSaveData* saveData) const;
  std::int32_t TotalSizeFirst() const;
  std::int32_t TotalSizeMid() const;
  std::int32_t TotalSizeLast() const;

 private:
  TCell(std::uint32_t header, std::uintptr_t value) : header_(header) { SetValue(value); }
  std::uintptr_t Value() const {
    std::uintptr_t value;
    std::memcpy(&value, value_, sizeof value);
    return value;
  }
  void SetValue(std::uintptr_t value) { std::memcpy(value_, &value, sizeof value); }
  static std::uint32_t MakeHeader(std::int32_t col, std::int32_t xf) {
    return (static_cast<std::uint32_t>(col) & 0x3FFF) << 16 | (static_cast<std::uint32_t>(xf) & 0xFFFF);
  }

  std::uint32_t header_ = 0;
  // The RK value when inline, else the record's address.
  std::uint32_t value_[sizeof(std::uintptr_t) / 4] = {};
};
static_assert(sizeof(TCell) == 4 + sizeof(std::uintptr_t));

}  // namespace vv
