// Archive bytes for the zip tests: writing entries to memory, reading entries back, and
// little-endian field access.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Source/Core/Stream.h"
#include "zip/ZadorReader.h"
#include "zip/ZadorWriter.h"

namespace vvtest {

struct TZipMember {
  std::u16string Name;
  std::int32_t Method;
  vv::TBytes Data;
};

// Builds a zip in memory: CreateZip, one Add per member with its data written to the returned
// stream, then Close; members with no data get an entry with nothing written.
inline vv::TBytes WriteArchive(const std::vector<TZipMember>& members) {
  vv::TMemoryStream out;
  {
    // The writer lives in its own block, so it is destroyed before the memory stream's bytes are
    // copied out.
    vv::TZadorWriter writer;
    writer.CreateZip(&out, false);
    for (const TZipMember& m : members) {
      vv::TStream& s = writer.Add(m.Name, m.Method);
      if (!m.Data.empty()) s.WriteBuffer(m.Data.data(), static_cast<std::int64_t>(m.Data.size()));
    }
    writer.Close();
  }
  return out.Memory();
}

// Reads until Read returns zero or less, appending each chunk.
inline vv::TBytes ReadAll(vv::TStream& s) {
  vv::TBytes data;
  std::uint8_t buffer[997];
  for (std::int64_t n; (n = s.Read(buffer, sizeof buffer)) > 0;) data.insert(data.end(), buffer, buffer + n);
  return data;
}

inline std::uint32_t Le16(const vv::TBytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
// The low half comes from at and the high half from at + 2: bytes 78 56 34 12 give 0x12345678.
inline std::uint32_t Le32(const vv::TBytes& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
inline void SetLe16(vv::TBytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void SetLe32(vv::TBytes& b, std::size_t at, std::uint32_t v) {
  SetLe16(b, at, v & 0xFFFF);
  SetLe16(b, at + 2, v >> 16);
}

// A reader over a copy of the bytes (the reader owns the stream).
inline std::unique_ptr<vv::TZadorReader> OpenArchive(const vv::TBytes& bytes, bool ignoreCase = false) {
  auto reader = std::make_unique<vv::TZadorReader>(ignoreCase);
  auto* s = new vv::TMemoryStream();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  // Rewound after the write so the reader starts at the first byte.
  s->SetPosition(0);
  reader->Open(s, true);
  return reader;
}

}  // namespace vvtest
