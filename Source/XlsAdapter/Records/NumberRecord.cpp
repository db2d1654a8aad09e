/*
 * Loads and saves a NUMBER cell's double and reports it as a numeric value with no error code.
 */
#include "Source/XlsAdapter/Records/NumberRecord.h"

#include <bit>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TNumberRecord* TNumberRecord::FromBody(const TBytes& body) {
  if (body.size() < 14) XlsMessages::ThrowException(14);
  std::uint64_t bits = 0;
  // Bytes 6 to 13 hold the double in little-endian order. The loop takes byte 13 first, so byte 13
  // ends up in the top bits and byte 6 in the bottom bits.
  for (int i = 13; i >= 6; --i) bits = bits << 8 | body[static_cast<std::size_t>(i)];
  return new TNumberRecord(std::bit_cast<double>(bits));
}

void TNumberRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  // The low half goes first and the high half second, giving back the same little-endian byte
  // order that FromBody reads.
  writer.Write32(static_cast<std::uint32_t>(bits));
  writer.Write32(static_cast<std::uint32_t>(bits >> 32));
}

double TNumberRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  kind = TCellValueKind::Number;
  errorCode = NoErrorCode;
  return Value;
}

}  // namespace vv
