// The base of the cell value records. A record holds the value only: row, column and format
// live in the cell entry and are handed in when the record is written.
#pragma once
#include <cstdint>

#include "Source/Core/CellValue.h"
#include "Source/XlsAdapter/Records/BaseRowColRecord.h"

namespace vv {

// The error code a cell holds when it holds none.
constexpr std::uint8_t NoErrorCode = 0xFF;

class TCellRecord : public TBaseRowColRecord {
 public:
  // Row, column and XF index come first in every cell record body.
  std::int32_t TotalSizeNoHeaders() const override { return 6; }

  virtual TCellValue GetValue() const { return TCellValue::Empty(); }
  // The value as a number, with its kind and error code (NoErrorCode when no error).
  virtual double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const = 0;

  // The pieces of a MULRK or MULBLANK run: the first writes the header, row, first column and
  // its XF; the last its XF and then the run's last column. runSize counts the header.
  virtual void SaveFirstMul(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/,
                            std::int32_t /*col*/, std::int32_t /*xf*/, std::int32_t /*runSize*/) {}
  virtual void SaveMidMul(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*xf*/) {}
  virtual void SaveLastMul(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*col*/,
                           std::int32_t /*xf*/) {}
  virtual std::int32_t TotalSizeFirst() const { return TotalSize(); }
  virtual std::int32_t TotalSizeMid() const { return TotalSize(); }
  virtual std::int32_t TotalSizeLast() const { return TotalSize(); }
};

}  // namespace vv
