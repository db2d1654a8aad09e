// Exact reads and writes, copying and little-endian writes on streams.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/Core/Stream.h"

namespace vv {

struct TStreamAux {
  // Reads until count bytes have arrived ("Stream read error" when a read brings nothing).
  static void ReadAll(TStream& stream, void* buffer, std::int64_t count) { StreamReadAll(stream, buffer, count); }
  // Writes until count bytes are written ("Stream write Error" when a write takes nothing).
  static void WriteAll(TStream& stream, const void* buffer, std::int64_t count) {
    StreamWriteAll(stream, buffer, count);
  }
};

struct Sh {
  // Reads count bytes into buffer from index (index ... index + count - 1 must lie in it).
  // readAll: exactly count bytes; otherwise one read of up to count bytes, which raises
  // EReadError with core message 99 when it brings nothing. Returns the bytes read.
  static std::int64_t Read(TStream& stream, TBytes& buffer, std::int64_t index, std::int64_t count,
                           bool readAll = true);
  // Writes count bytes of buffer from index.
  static void Write(TStream& stream, const TBytes& buffer, std::int64_t index, std::int64_t count);
  static void Write32(TStream& stream, std::uint32_t value);
  static void WriteByte(TStream& stream, std::uint8_t value);
  // Copies from the source's position to its end in blocks of 4095 bytes.
  static void CopyStream(TStream& source, TStream& destination);
};

}  // namespace vv
