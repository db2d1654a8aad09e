// Opens random bytes as a compound file: lists and reads every stream, extracts the storages that
// hold streams, then copies the container with a new "Workbook" stream and reads that back.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"

namespace {

using namespace vv;

constexpr std::int32_t MaxRead = 1 << 20;  // per stream: a looping chain may claim 4 GB

void ReadAll(TOle2File& file) {
  TBytes buffer(4096);
  const std::int64_t length = std::min<std::int64_t>(file.Length(), MaxRead);
  for (std::int64_t done = 0; done < length;) {
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(4096, length - done));
    file.Read(buffer, n);
    done += n;
  }
}

void ReadStreams(TStream& source) {
  source.SetPosition(0);
  TOle2File file(source, true);
  if (file.NotOle2()) return;
  for (const std::u16string& path : file.ListStreams()) {
    try {
      if (file.SelectStream(path, true)) ReadAll(file);
      const std::size_t parent = path.rfind(u'\0');
      if (parent > path.find(u'\0', 1)) {
        TMemoryStream storage;
        file.GetStorages(path.substr(0, parent), storage);
      }
    } catch (const std::exception&) {
    }
  }
  if (file.SelectStream(u"workbook", true)) ReadAll(file);
}

void Rewrite(TStream& source) {
  source.SetPosition(0);
  TMemoryStream destination;
  {
    TOle2File file(source);
    file.PrepareForWrite(destination, u"Workbook", {});
    file.WriteHeader(0x0809, 4);
    file.Write32(0x12345678);
    file.Finish();
  }
  destination.SetPosition(0);
  TOle2File copy(destination);
  copy.SelectStream(u"Workbook");
  TBytes head(8);
  copy.Read(head, 8);
  if (copy.Length() != 4096 || head[0] != 0x09 || head[4] != 0x78) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream source;
  source.WriteBuffer(data, static_cast<std::int64_t>(size));
  try {
    ReadStreams(source);
  } catch (const std::exception&) {
  }
  try {
    Rewrite(source);
  } catch (const std::exception&) {
  }
  return 0;
}
