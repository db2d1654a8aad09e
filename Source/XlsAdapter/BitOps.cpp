/*
 * Reads and writes little-endian integers in record bodies, with bounds checks. Also reads byte
 * ranges that run from one record into its CONTINUE chain. ReadInto takes bytes from the current
 * link until that link is used up. EnterNextRecord then steps to the next link. When the chain
 * ends and a loader is given, it reads the next record from the stream and attaches it. Callers
 * pass a record pointer and a position, both by reference; these are advanced so that the next
 * call continues where the last one stopped.
 */
#include "Source/XlsAdapter/BitOps.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Source/Core/uList.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// A link with this id is read from offset FutureRecordHeader, skipping that many leading bytes.
constexpr std::int32_t FutureRecordId = 0x0866;
constexpr std::int32_t FutureRecordHeader = 14;

// A negative size turns into a huge unsigned value and fails. Two non-negative 64-bit values
// cannot wrap when added as unsigned.
bool Inside(const TBytes& bytes, std::int64_t position, std::int64_t size) {
  return position >= 0 && static_cast<std::uint64_t>(position) + static_cast<std::uint64_t>(size) <= bytes.size();
}

std::uint64_t Read(const TBytes& bytes, std::int64_t position, int size) {
  if (!Inside(bytes, position, size)) XlsMessages::ThrowException(14);
  std::uint64_t v = 0;
  // The loop runs from the highest byte down, so the bytes 0x34 0x12 give 0x1234.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | bytes[static_cast<std::size_t>(position + i)];
  return v;
}

void Write(TBytes& bytes, std::int64_t position, std::uint64_t value, int size) {
  if (!Inside(bytes, position, size)) RaiseArgEx();
  // Stores the low byte first; bits above size bytes are dropped.
  for (int i = 0; i < size; ++i) bytes[static_cast<std::size_t>(position + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Moves to the next link of the chain, reading it from the stream when a loader is given.
void EnterNextRecord(TxBaseRecord*& record, std::int32_t& position, TBaseRecordLoader* loader) {
  // Reset first, so the new link is read from its start.
  position = 0;
  if (record->Continue) {
    record = record->Continue.get();
    return;
  }
  if (loader == nullptr) XlsMessages::ThrowException(14);
  // The loaded record is freed at the end of this function. Only its data moves into the new link,
  // which the chain then owns through record->Continue.
  std::unique_ptr<TxBaseRecord> loaded(loader->LoadxBaseRecord());
  if (!loaded || loaded->Id != record->Id) XlsMessages::ThrowException(14);
  auto link = std::make_unique<TContinueRecord>(loaded->Id, std::move(loaded->Data));
  TContinueRecord* next = link.get();
  record->Continue = std::move(link);
  record = next;
  if (next->Id == FutureRecordId) position = FutureRecordHeader;
}

template <class Sink>
void ReadInto(TxBaseRecord*& record, std::int32_t& position, std::int64_t count, TBaseRecordLoader* loader,
              Sink sink) {
  if (count < 0) XlsMessages::ThrowException(14);
  while (count > 0) {
    if (record == nullptr) XlsMessages::ThrowException(14);
    // Example: with count 10 and 4 bytes left in this link, 4 are passed on. The next pass finds 0
    // available, enters the next link and passes the remaining 6.
    const std::int64_t available = static_cast<std::int64_t>(record->Data.size()) - position;
    if (available < 0 || position < 0) XlsMessages::ThrowException(14);
    if (available == 0) {
      EnterNextRecord(record, position, loader);
      continue;
    }
    const std::int64_t n = std::min(count, available);
    sink(record->Data.data() + position, n);
    // n is at most what is left in this link, so the narrowing cannot overflow.
    position += static_cast<std::int32_t>(n);
    count -= n;
  }
}

}  // namespace

std::uint16_t BitOps::GetWord(const TBytes& bytes, std::int64_t position) {
  return static_cast<std::uint16_t>(Read(bytes, position, 2));
}

void BitOps::SetWord(TBytes& bytes, std::int64_t position, std::int32_t value) {
  // Only the low 16 bits are stored.
  Write(bytes, position, static_cast<std::uint32_t>(value), 2);
}

std::int32_t BitOps::GetInt32(const TBytes& bytes, std::int64_t position) {
  // The same bytes read as a signed value: FF FF FF FF gives -1 here, but 4294967295 from
  // GetCardinal.
  return static_cast<std::int32_t>(Read(bytes, position, 4));
}

std::int64_t BitOps::GetCardinal(const TBytes& bytes, std::int64_t position) {
  return static_cast<std::int64_t>(Read(bytes, position, 4));
}

void BitOps::SetCardinal(TBytes& bytes, std::int64_t position, std::int64_t value) {
  Write(bytes, position, static_cast<std::uint64_t>(value), 4);
}

void BitOps::IncWord(TBytes& bytes, std::int64_t position, std::int32_t delta, std::int32_t maximum,
                     std::int32_t errorCode) {
  std::int32_t value = GetWord(bytes, position);
  // If the check raises, the bytes are left unchanged, because SetWord runs only after a valid
  // result.
  IncWord(value, delta, maximum, errorCode);
  SetWord(bytes, position, value);
}

void BitOps::IncWord(std::int32_t& value, std::int32_t delta, std::int32_t maximum, std::int32_t errorCode) {
  // Example: value 65535, delta 1 and maximum 65535 give 65536. That raises errorCode with 65537
  // and 65536.
  const std::int64_t result = static_cast<std::int64_t>(value) + delta;
  if (result < 0 || result > maximum)
    XlsMessages::ThrowException(errorCode, result + 1, static_cast<std::int64_t>(maximum) + 1);
  value = static_cast<std::int32_t>(result);
}

void BitOps::IncCardinal(TBytes& bytes, std::int64_t position, std::int64_t delta) {
  // Wraps at 2^32, because SetCardinal keeps only the low 32 bits.
  SetCardinal(bytes, position, GetCardinal(bytes, position) + delta);
}

std::int32_t BitOps::GetIncMaxMin(std::int32_t value, std::int32_t delta, std::int32_t maximum,
                                  std::int32_t minimum) {
  const std::int64_t result = static_cast<std::int64_t>(value) + delta;
  if (result > maximum) return maximum;
  if (result < minimum) return minimum;
  return static_cast<std::int32_t>(result);
}

std::int32_t BitOps::GetBool(std::initializer_list<bool> flags) {
  std::int32_t result = 0, bit = 0;
  // Example: {true, false, true} gives 1 | 4 = 5.
  for (bool f : flags) result |= BoolToBit(f, bit++);
  return result;
}

bool BitOps::CompareMem(const std::uint8_t* a, const std::uint8_t* b, std::int64_t count) {
  // A count of zero or less returns true without touching either pointer.
  return count <= 0 || std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

bool BitOps::CompareMem(const std::uint8_t* a, std::int64_t lengthA, const std::uint8_t* b, std::int64_t lengthB) {
  if (lengthA != lengthB) return false;
  if (lengthA <= 0) return true;
  return CompareMem(a, b, lengthA);
}

int BitOps::CompareMemOrdinal(const std::uint8_t* a, std::int64_t lengthA, const std::uint8_t* b,
                              std::int64_t lengthB) {
  // A nil pointer or a non-positive length counts as empty. Lengths decide before bytes, so "B"
  // sorts before "AA".
  if (a == nullptr || lengthA <= 0) lengthA = 0;
  if (b == nullptr || lengthB <= 0) lengthB = 0;
  if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
  if (lengthA == 0) return 0;
  const int c = std::memcmp(a, b, static_cast<std::size_t>(lengthA));
  return (c > 0) - (c < 0);
}

void BitOps::ReadMem(TxBaseRecord*& record, std::int32_t& position, TBytes* destination,
                     std::int64_t destinationIndex, std::int64_t count, TBaseRecordLoader* loader) {
  // The destination is checked before any byte is consumed, so a bad range leaves record and
  // position untouched.
  if (destination != nullptr && count > 0 &&
      (destinationIndex < 0 || !Inside(*destination, destinationIndex, count)))
    RaiseArgEx();
  // With no destination the sink copies nothing, but the position still advances past the bytes.
  std::uint8_t* out = destination != nullptr && count > 0 ? destination->data() + destinationIndex : nullptr;
  ReadInto(record, position, count, loader, [&](const std::uint8_t* p, std::int64_t n) {
    if (out == nullptr) return;
    std::memcpy(out, p, static_cast<std::size_t>(n));
    out += n;
  });
}

void BitOps::ReadMem(TxBaseRecord*& record, std::int32_t& position, TBytes& destination) {
  // No loader is passed, so the chain must already hold every byte.
  ReadMem(record, position, &destination, 0, static_cast<std::int64_t>(destination.size()));
}

void BitOps::ReadMemAppend(TxBaseRecord*& record, std::int32_t& position, TBytes& destination, std::int64_t count,
                           TBaseRecordLoader* loader) {
  // Bytes are appended chunk by chunk. If the chain runs out, what was already appended stays in
  // destination.
  ReadInto(record, position, count, loader,
           [&](const std::uint8_t* p, std::int64_t n) { destination.insert(destination.end(), p, p + n); });
}

}  // namespace vv
