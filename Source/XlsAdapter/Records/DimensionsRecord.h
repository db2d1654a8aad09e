// DIMENSIONS: the used range of a sheet, written before its cells.
#pragma once
#include <cstdint>

namespace vv {

class IDataStream;

class TDimensionsRecord {
 public:
  static constexpr std::int32_t Id = 0x0200;
  static constexpr std::int32_t Size = 18;

  // Rows cut to 0 ... 0xFFFF (last row + 1 to 0 ... 0x10000), columns to 0 ... 0xFF (last
  // column + 1 to 0 ... 0x100).
  static void Save(IDataStream& writer, std::int32_t firstRow, std::int32_t lastRow, std::int32_t firstCol,
                   std::int32_t lastCol);
};

}  // namespace vv
