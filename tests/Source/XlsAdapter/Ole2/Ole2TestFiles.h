// Fixtures of the compound-file tests: files of tests/data/ole2, containers written in memory,
// and the olefile check of written files.
#pragma once
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/RunCommand.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"

namespace vv::ole2test {

// The names of the two property-set streams.
inline const std::u16string SI = u"\x05SummaryInformation";
inline const std::u16string DSI = u"\x05" u"DocumentSummaryInformation";

inline TBytes LoadFixture(const std::string& name) {
  std::ifstream in(std::string(BM_TEST_DATA) + "/ole2/" + name, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

inline std::unique_ptr<TMemoryStream> Stream(const TBytes& bytes) {
  auto s = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s->SetPosition(0);
  return s;
}

inline TBytes Pattern(std::size_t n) {
  TBytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 251) | 1);
  return b;
}

// The source container with the named stream written anew from the payload.
inline TBytes Rewrite(const TBytes& source, std::u16string_view name, const TBytes& payload,
                      const std::vector<std::u16string>& deleteList = {}) {
  auto in = Stream(source);
  TMemoryStream out;
  TOle2File file(*in);
  file.PrepareForWrite(out, name, deleteList);
  constexpr std::size_t Chunk = 8224;  // record-sized writes
  for (std::size_t i = 0; i < payload.size(); i += Chunk)
    file.Write(payload, static_cast<std::int32_t>(i), static_cast<std::int32_t>(std::min(Chunk, payload.size() - i)));
  file.Finish();
  return out.Memory();
}

// The whole stream as the reader gives it.
inline TBytes ReadStream(const TBytes& container, std::u16string_view name) {
  auto in = Stream(container);
  TOle2File file(*in);
  file.SelectStream(name);
  TBytes bytes(static_cast<std::size_t>(file.Length()));
  file.Read(bytes, static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

inline std::string SaveOutput(const std::string& name, const TBytes& bytes) {
  const std::string path = std::string(BM_BINARY_DIR) + "/ole2_" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Runs a checker script of tests/data on the files; false when it fails or cannot run.
inline bool RunChecker(const std::string& script, const std::vector<std::string>& paths, std::string& output) {
  std::string command = "/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/" + script);
  for (const std::string& p : paths) command += " " + ShellQuote(p);
  int status = 0;
  output = vvtest::RunCommand(command, status);
  return status == 0;
}

// olefile's view of the files (one line each); false when the checker is missing or refuses one.
inline bool OleFileCheck(const std::vector<std::string>& paths, std::vector<std::string>& lines) {
  std::string output;
  const bool ok = RunChecker("ole2/check_ole.py", paths, output);
  lines.clear();
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(output.substr(start, end - start));
  if (!ok) lines.push_back(output);
  return ok;
}

}  // namespace vv::ole2test
