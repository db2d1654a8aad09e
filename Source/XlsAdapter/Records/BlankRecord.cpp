/*
 * The single blank record: an empty value, and its share of a MULBLANK run (header, row, first
 * column and formats, then the last column).
 */
#include "Source/XlsAdapter/Records/BlankRecord.h"

#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {

TBlankRecord* TBlankRecord::Instance() {
  // Built once on first call; the private constructor keeps it the only instance.
  static TBlankRecord instance;
  return &instance;
}

double TBlankRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  kind = TCellValueKind::Empty;
  errorCode = NoErrorCode;
  return 0;
}

void TBlankRecord::SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t col,
                                std::int32_t xf, std::int32_t runSize) {
  // runSize counts the 4-byte header, so the body length is runSize - 4.
  writer.WriteHeader(MulBlankId, static_cast<std::uint16_t>(runSize - 4));
  // Row in the low 16 bits, first column in the high 16: row 3, column 2 gives 0x00020003.
  writer.Write32(static_cast<std::uint32_t>((row & 0xFFFF) + col * 65536));
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
}

void TBlankRecord::SaveMidMul(IDataStream& writer, TSaveData* saveData, std::int32_t xf) {
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
}

void TBlankRecord::SaveLastMul(IDataStream& writer, TSaveData* saveData, std::int32_t col, std::int32_t xf) {
  Biff8Utils::CheckCol(col);
  writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(xf)));
  writer.Write16(static_cast<std::uint16_t>(col));
}

}  // namespace vv
