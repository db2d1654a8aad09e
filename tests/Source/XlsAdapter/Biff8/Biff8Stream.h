// Workbook streams for the loader tests: records joined from id and body, and the workbook
// stream of a compound file on disk.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"

namespace vvtest {

// One record before it is joined: an id and a body, with the length taken from the body.
struct TRawRec {
  std::uint16_t Id;
  vv::TBytes Body;
};

// Writes the id and then the length as two bytes each, low byte first, followed by the body. A
// lengthField of zero or more replaces the real size in the header, so a test can claim a length
// the body lacks: for example, 40 over a 16-byte BOF body leaves 24 bytes missing.
inline vv::TBytes Record(std::uint16_t id, const vv::TBytes& body, std::int32_t lengthField = -1) {
  const std::uint32_t n = lengthField < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(lengthField);
  vv::TBytes bytes{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(n),
                   static_cast<std::uint8_t>(n >> 8)};
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Joins the records back to back, each with its true body length and no padding between them.
inline vv::TBytes Stream(const std::vector<TRawRec>& records) {
  vv::TBytes bytes;
  for (const TRawRec& r : records) {
    const vv::TBytes one = Record(r.Id, r.Body);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

inline vv::TBytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as raw bytes; the binary mode keeps line endings from being translated.
  return vv::TBytes(std::istreambuf_iterator<char>(in), {});
}

// Copies the compound file into memory and rewinds it before TOle2File reads it, then returns the
// "Workbook" stream's bytes, as many as the selected stream's Length.
inline vv::TBytes WorkbookStream(const vv::TBytes& container) {
  vv::TMemoryStream in;
  in.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  in.SetPosition(0);
  vv::TOle2File file(in);
  file.SelectStream(u"Workbook");
  vv::TBytes bytes(static_cast<std::size_t>(file.Length()));
  file.Read(bytes, static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

// BM_TEST_DATA must be defined by the build as the folder holding the test data.
inline vv::TBytes TemplateBytes() { return ReadFile(std::string(BM_TEST_DATA) + "/template/EmptyWorkbook.xls"); }

// A BOF body of BIFF8 for a section kind.
inline vv::TBytes BofBody(std::uint16_t kind) {
  // Only bytes 2 and 3 vary: the section kind, low byte first. Every other byte is the same for
  // every kind.
  return {0x00, 0x06, static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(kind >> 8), 0xAA, 0x1F, 0xCD, 0x07,
          0xC9, 0x00, 0x01, 0x00, 0x06, 0x04, 0x00, 0x00};
}

}  // namespace vvtest
