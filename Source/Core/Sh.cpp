/*
 * Helpers over TStream that check a buffer span and then hand exact transfers to StreamReadAll and
 * StreamWriteAll. Read can instead make one partial read, and CopyStream pumps blocks until the
 * source delivers nothing.
 */
#include "Source/Core/Sh.h"

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvMessages.h"
#include "Source/Core/uList.h"

namespace vv {
namespace {

// Raises the argument exception unless index ... index + count - 1 lies in the buffer; comparing
// count with size - index avoids the overflow that index + count could cause.
void CheckSpan(const TBytes& buffer, std::int64_t index, std::int64_t count) {
  if (index < 0 || count < 0 || static_cast<std::uint64_t>(index) > buffer.size() ||
      static_cast<std::uint64_t>(count) > buffer.size() - static_cast<std::uint64_t>(index))
    RaiseArgEx();
}

}  // namespace

std::int64_t Sh::Read(TStream& stream, TBytes& buffer, std::int64_t index, std::int64_t count, bool readAll) {
  // A zero count returns before the span check, so any index is accepted then.
  if (count == 0) return 0;
  CheckSpan(buffer, index, count);
  if (readAll) {
    StreamReadAll(stream, buffer.data() + index, count);
    return count;
  }
  const std::int64_t n = stream.Read(buffer.data() + index, count);
  if (n <= 0) throw EReadError(TVvMessages::GetString(99, count));
  return n;
}

void Sh::Write(TStream& stream, const TBytes& buffer, std::int64_t index, std::int64_t count) {
  if (count == 0) return;
  CheckSpan(buffer, index, count);
  StreamWriteAll(stream, buffer.data() + index, count);
}

void Sh::Write32(TStream& stream, std::uint32_t value) {
  const TBytes bytes = BitConverter::GetBytes(value);
  StreamWriteAll(stream, bytes.data(), 4);
}

void Sh::WriteByte(TStream& stream, std::uint8_t value) { StreamWriteAll(stream, &value, 1); }

void Sh::CopyStream(TStream& source, TStream& destination) {
  std::uint8_t block[4095];
  for (;;) {
    const std::int64_t n = source.Read(block, sizeof block);
    // The copy ends at the first read that brings nothing, with no error raised.
    if (n <= 0) return;
    StreamWriteAll(destination, block, n);
  }
}

}  // namespace vv
