// Reads random bytes as a property-set stream (summary and document-summary rules), gives every
// value as text, writes the set back and reads that again, and rewrites the file times in place.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"

namespace {

using namespace vv;

void Put32(TBytes& b, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A compound file holding the bytes as its one stream: header, FAT in sector 0, directory in
// sector 1, the stream from sector 2. A cutoff of 0 keeps even short streams out of a mini stream.
TBytes Container(const std::uint8_t* data, std::size_t size) {
  const std::size_t sectors = (size + 511) / 512;
  TBytes b(512 * (3 + sectors));
  const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(signature, signature + 8, b.begin());
  b[24] = 0x3E, b[26] = 3, b[28] = 0xFE, b[29] = 0xFF, b[30] = 9, b[32] = 6;
  Put32(b, 44, 1);
  Put32(b, 48, 1);
  Put32(b, 56, 0);
  Put32(b, 60, 0xFFFFFFFE);
  Put32(b, 68, 0xFFFFFFFE);
  for (std::size_t i = 0; i < 109; ++i) Put32(b, 76 + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
  const std::size_t fat = 512, dir = 1024;
  for (std::size_t i = 0; i < 128; ++i) Put32(b, fat + 4 * i, 0xFFFFFFFF);
  Put32(b, fat, 0xFFFFFFFD);
  Put32(b, fat + 4, 0xFFFFFFFE);
  for (std::size_t i = 0; i < sectors; ++i) Put32(b, fat + 8 + 4 * i, i + 1 == sectors ? 0xFFFFFFFE : 3 + i);
  const std::u16string names[2] = {u"Root Entry", u"\x05SummaryInformation"};
  for (int e = 0; e < 2; ++e) {
    const std::size_t at = dir + 128 * e;
    for (std::size_t c = 0; c < names[e].size(); ++c) b[at + 2 * c] = static_cast<std::uint8_t>(names[e][c]);
    b[at + 64] = static_cast<std::uint8_t>(2 * names[e].size() + 2);
    b[at + 66] = e == 0 ? 5 : 2;
    b[at + 67] = 1;
    Put32(b, at + 68, 0xFFFFFFFF);
    Put32(b, at + 72, 0xFFFFFFFF);
    Put32(b, at + 76, e == 0 ? 1 : 0xFFFFFFFF);
    Put32(b, at + 116, e == 0 ? 0xFFFFFFFE : 2);
    Put32(b, at + 120, e == 0 ? 0 : static_cast<std::uint32_t>(size));
  }
  std::copy(data, data + size, b.begin() + 1536);
  return b;
}

void Load(TStream& stream, bool documentSummary, bool saveAgain) {
  stream.SetPosition(0);
  TOle2File file(stream);
  file.SelectStream(u"\x05SummaryInformation");
  TOle2Properties props;
  props.Load(file, documentSummary);
  for (const std::uint32_t id : props.Properties().Keys()) props.GetValueAsString(id);
  // A set written back must read again.
  TBytes saved;
  if (!saveAgain || !props.Save(saved)) return;
  const TBytes container = Container(saved.data(), saved.size());
  TMemoryStream again;
  again.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  try {
    Load(again, documentSummary, false);
  } catch (const std::exception&) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBytes container = Container(data, size);
  TMemoryStream stream;
  stream.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  for (const bool documentSummary : {false, true}) {
    try {
      Load(stream, documentSummary, true);
    } catch (const std::exception&) {
    }
  }
  try {
    stream.SetPosition(0);
    TOle2File file(stream);
    file.SelectStream(u"\x05SummaryInformation");
    TOle2Properties::SetFileTimes(file, true, 46000.5, 46001.5, true);
  } catch (const std::exception&) {
  }
  // Only bytes of the stream may change.
  const TBytes& after = stream.Memory();
  if (after.size() != container.size() || !std::equal(container.begin(), container.begin() + 1536, after.begin()))
    __builtin_trap();
  return 0;
}
