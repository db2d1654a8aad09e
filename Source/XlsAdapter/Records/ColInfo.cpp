/*
 * Handles COLINFO runs: equality for joining neighbouring runs, and one record per run with its XF
 * mapped to the BIFF8 index.
 */
#include "Source/XlsAdapter/Records/ColInfo.h"

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {

TColInfo::TColInfo(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width, std::int32_t xf,
                   std::int32_t options, bool keepOptions)
    : TRleItem(firstCol, lastCol), Width(width), XF(xf), Options(keepOptions ? options : options | UserWidthBit) {}

bool TColInfo::IsEqual(const TRleItem* other) const {
  const auto* o = dynamic_cast<const TColInfo*>(other);
  // Columns are not compared, only what the run shares.
  return o != nullptr && o->Width == Width && o->XF == XF && o->Options == Options;
}

void TColInfo::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t firstCol,
                            std::int32_t lastCol) const {
  // Size counts the header; the 12-byte body holds first, last, width, XF, options and a zero
  // word.
  writer.WriteHeader(Id, Size - 4);
  writer.Write16(static_cast<std::uint16_t>(firstCol));
  writer.Write16(static_cast<std::uint16_t>(lastCol));
  writer.Write16(static_cast<std::uint16_t>(Width));
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(XF)));
  writer.Write16(static_cast<std::uint16_t>(Options));
  writer.Write16(0);
}

}  // namespace vv
