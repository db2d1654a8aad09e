/*
 * Writes a DIMENSIONS record from a sheet's used range, storing the last row and column as one
 * past the end and cutting each value to its field.
 */
#include "Source/XlsAdapter/Records/DimensionsRecord.h"

#include <algorithm>

#include "Source/XlsAdapter/DataStream.h"

namespace vv {

void TDimensionsRecord::Save(IDataStream& writer, std::int32_t firstRow, std::int32_t lastRow,
                             std::int32_t firstCol, std::int32_t lastCol) {
  auto cut = [](std::int64_t v, std::int64_t limit) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, limit)); };
  writer.WriteHeader(Id, Size - 4);
  writer.Write32(cut(firstRow, 0xFFFF));
  // Widening to 64 bits keeps lastRow + 1 from overflowing. For example, a lastRow of 0xFFFF is
  // written as 0x10000, the highest value the cut allows.
  writer.Write32(cut(static_cast<std::int64_t>(lastRow) + 1, 0x10000));
  writer.Write16(static_cast<std::uint16_t>(cut(firstCol, 0xFF)));
  writer.Write16(static_cast<std::uint16_t>(cut(static_cast<std::int64_t>(lastCol) + 1, 0x100)));
  writer.Write16(0);
}

}  // namespace vv
