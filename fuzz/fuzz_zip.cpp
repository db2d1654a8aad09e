// Feeds arbitrary bytes to the zip reader as an archive, and writes them into an archive of
// its own that must read back unchanged.
//
// Reading: opening and reading every entry may raise the reader's exceptions but must never
// read out of bounds, hang or deliver more bytes than an entry's size.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Source/Core/Stream.h"
#include "Source/Core/SysExceptions.h"
#include "zip/ZadorReader.h"
#include "zip/ZadorWriter.h"

namespace {

using namespace vv;

void ReadArchive(const std::uint8_t* data, std::size_t size) {
  TMemoryStream archive;
  if (size > 0) archive.WriteBuffer(data, static_cast<std::int64_t>(size));
  TZadorReader reader(true);
  try {
    if (!reader.TryOpen(&archive, false)) return;
  } catch (const Exception&) {
    return;
  }
  std::uint8_t buffer[4096];
  std::int32_t count = 0;
  for (const TZipFileInfo* e : reader.Files()) {
    if (++count > 64) break;
    try {
      auto s = reader.GetFile(e->Name);
      std::int64_t total = 0;
      for (std::int64_t n; (n = s->Read(buffer, sizeof buffer)) > 0 && total < (1 << 20);) total += n;
      if (total > s->GetSize()) __builtin_trap();
    } catch (const Exception&) {
    }
  }
}

TBytes ReadEntry(TZadorReader& reader, const char16_t* name) {
  auto s = reader.GetFile(name);
  TBytes bytes(static_cast<std::size_t>(s->GetSize()));
  if (!bytes.empty()) s->ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

void WriteArchive(const std::uint8_t* data, std::size_t size) {
  const TBytes content(data, data + size);
  TMemoryStream archive;
  {
    TZadorWriter writer;
    writer.CreateZip(&archive, false);
    for (std::int32_t method : {0, 8}) {
      TStream& s = writer.Add(method == 0 ? u"stored" : u"deflated", method);
      if (size > 0) s.WriteBuffer(data, static_cast<std::int64_t>(size));
    }
    writer.Close();
  }
  TZadorReader reader(false);
  reader.Open(&archive, false);
  if (ReadEntry(reader, u"stored") != content || ReadEntry(reader, u"deflated") != content) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadArchive(data, size);
  WriteArchive(data, size);
  return 0;
}
