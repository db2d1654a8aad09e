/*
 * Reads the count and CRC of a loaded XF checksum record, and writes a new record from a count and
 * a CRC folded over XF bodies. The loaded object itself is never written or copied. The CRC uses a
 * 256-entry table built once during static initialisation.
 */
#include "Source/XlsAdapter/Records/XFCRCRecord.h"

#include <array>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

using TCrcTable = std::array<std::uint32_t, 256>;

TCrcTable MakeTable() {
  TCrcTable table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Index i is placed in the top byte, then shifted out through eight steps.
    std::uint32_t value = i << 24;
    for (int bit = 0; bit < 8; ++bit) {
      const bool out = (value & 0x80000000u) != 0;
      value <<= 1;
      if (out) value ^= 0xAF;
    }
    // Only the low 16 bits are kept in each entry.
    table[i] = value & 0xFFFF;
  }
  return table;
}

const TCrcTable Table = MakeTable();

}  // namespace

TXFCRCRecord::TXFCRCRecord(std::int32_t /*id*/, const TBytes& body) {
  if (body.size() < BodySize) XlsMessages::ThrowException(14);
  // Bytes 14-15 hold the count and bytes 16-19 the CRC, both little-endian.
  count_ = body[14] | body[15] << 8;
  crc_ = std::uint32_t(body[16]) | std::uint32_t(body[17]) << 8 | std::uint32_t(body[18]) << 16 |
         std::uint32_t(body[19]) << 24;
}

void TXFCRCRecord::UpdateCRC(const std::uint8_t* bytes, std::size_t count, std::uint32_t& crc) {
  // The top byte of crc XOR the next byte picks the entry, and crc shifts left by 8 with bits
  // above 31 dropped; the caller seeds crc.
  for (std::size_t i = 0; i < count; ++i) crc = (crc << 8) ^ Table[((crc >> 24) ^ bytes[i]) & 0xFF];
}

void TXFCRCRecord::Save(IDataStream& writer, std::int32_t count, std::uint32_t crc) {
  writer.WriteHeader(RecordId, BodySize);
  // The body repeats the record id, then six zero words, which puts the count at offset 14 (2 +
  // 12) where the loader reads it; the 4-byte CRC ends at 20.
  writer.Write16(RecordId);
  for (int i = 0; i < 6; ++i) writer.Write16(0);
  writer.Write16(static_cast<std::uint16_t>(count));
  writer.Write32(crc);
}

TBaseRecord* TXFCRCRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const { TVvMessages::ThrowException(0); }

void TXFCRCRecord::SaveToStream(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  TVvMessages::ThrowException(0);
}

std::int32_t TXFCRCRecord::TotalSize() const { TVvMessages::ThrowException(0); }

std::int32_t TXFCRCRecord::TotalSizeNoHeaders() const { TVvMessages::ThrowException(0); }

}  // namespace vv
