/*
 * Implements the in-memory stream by appending little-endian bytes to one growing buffer; Position
 * is that buffer's size, so each write advances it by exactly the bytes appended.
 */
#include "Source/XlsAdapter/DataStream.h"

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/Biff8Utils.h"

namespace vv {

void TMemoryDataStream::WriteHeader(std::uint16_t id, std::uint16_t size) {
  Write16(id);
  Write16(size);
}

// The check comes before the cast, so only a checked row is narrowed to 16 bits.
void TMemoryDataStream::WriteRow(std::int32_t row) {
  Biff8Utils::CheckRow(row);
  Write16(static_cast<std::uint16_t>(row));
}

void TMemoryDataStream::WriteCol(std::int32_t col) {
  Biff8Utils::CheckCol(col);
  Write16(static_cast<std::uint16_t>(col));
}

// A single byte, after the same column check as WriteCol.
void TMemoryDataStream::WriteColByte(std::int32_t col) {
  Biff8Utils::CheckCol(col);
  bytes_.push_back(static_cast<std::uint8_t>(col));
}

// Low byte first: 0x1234 is appended as 0x34, 0x12.
void TMemoryDataStream::Write16(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void TMemoryDataStream::Write32(std::uint32_t value) {
  Write16(static_cast<std::uint16_t>(value));
  Write16(static_cast<std::uint16_t>(value >> 16));
}

void TMemoryDataStream::WriteMem(const void* data, std::int32_t count) {
  if (count <= 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + count);
}

// A zero count returns before any check, whatever the offset. Otherwise the sum is formed in
// size_t, so offset + count cannot wrap past the end test.
void TMemoryDataStream::Write(const TBytes& data, std::int32_t offset, std::int32_t count) {
  if (count == 0) return;
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > data.size())
    RaiseArgEx();
  bytes_.insert(bytes_.end(), data.begin() + offset, data.begin() + offset + count);
}

}  // namespace vv
