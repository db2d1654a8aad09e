// DIMENSIONS: the used range of a sheet. A sheet's DIMENSIONS is always written anew from its
// cells; a loaded one is kept raw for the readers that ask for its bounds.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class IDataStream;

class TDimensionsRecord : public TClonable<TDimensionsRecord> {
 public:
  static constexpr std::int32_t Id = 0x0200;
  static constexpr std::int32_t Size = 18;

  explicit TDimensionsRecord(TBytes data) : TClonable(Id, std::move(data)) {}

  // Bounds of a loaded record (last row and last column + 1); adapter message 14 when the body
  // is too short.
  std::int64_t FirstRow() const { return GetCardinal(0); }
  std::int64_t LastRow() const { return GetCardinal(4); }
  std::int32_t FirstCol() const { return GetWord(8); }
  std::int32_t LastCol() const { return GetWord(10); }

  // Rows cut to 0 ... 0xFFFF (last row + 1 to 0 ... 0x10000), columns to 0 ... 0xFF (last
  // column + 1 to 0 ... 0x100).
  static void Save(IDataStream& writer, std::int32_t firstRow, std::int32_t lastRow, std::int32_t firstCol,
                   std::int32_t lastCol);
};

}  // namespace vv
