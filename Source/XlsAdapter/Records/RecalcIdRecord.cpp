/*
 * Builds, reads and writes RECALCID records: an 8-byte body with the record id, a zero word and
 * the calculation build id.
 */
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"

namespace vv {
namespace {

TBytes NewBody(std::uint32_t buildId) {
  TBytes body(8);
  body[0] = 0xC1;
  body[1] = 0x01;
  // Build id stored little-endian in bytes 4 to 7; bytes 2 and 3 stay zero.
  for (int i = 0; i < 4; ++i) body[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(buildId >> (8 * i));
  return body;
}

}  // namespace

TRecalcIdRecord::TRecalcIdRecord(std::uint32_t buildId) : TClonable(RecordId, NewBody(buildId)) {}

std::uint32_t TRecalcIdRecord::Get_RecalcId() const {
  // Reading a short body gives 0 instead of going past its end.
  return Data.size() < 8 ? 0 : static_cast<std::uint32_t>(GetCardinal(4));
}

void TRecalcIdRecord::Set_RecalcId(std::uint32_t buildId) {
  // A zero-build full body is put in first so SetCardinal has all 8 bytes to write into.
  if (Data.size() < 8) Data = NewBody(0);
  SetCardinal(4, buildId);
}

std::uint32_t TRecalcIdRecord::GetBuildId(std::int32_t recalcVersion) {
  switch (recalcVersion) {
    case 3: return 114210;
    case 4: return 125725;
    case 5: return 145621;
    case 6: return 152511;
    // Versions 2 and 7 share the same build.
    case 2:
    case 7: return 171027;
    default: TVvMessages::ThrowException(0);
  }
}

void TRecalcIdRecord::SaveToStream(IDataStream& writer, std::int32_t recalcVersion) {
  // The build is looked up before the header is written, so an unknown version raises its message
  // with nothing written to the stream.
  const std::uint32_t buildId = GetBuildId(recalcVersion);
  writer.WriteHeader(RecordId, 8);
  writer.Write16(RecordId);
  writer.Write16(0);
  writer.Write32(buildId);
}

}  // namespace vv
