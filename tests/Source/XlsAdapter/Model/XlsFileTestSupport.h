// Helpers of the entry-object tests: engine messages, saving to a file of the build tree,
// reading it back through our Open and through the Python readers.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Source/Core/VereVadException.h"
#include "Source/RunCommand.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "platform/Text.h"

namespace vvtest {

// The text of the engine exception f raises; "no engine exception" when none.
inline std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vv::EVereVadException& e) {
    return e.what();
  }
  return "no engine exception";
}

// A path or name in UTF-8, as the engine takes it.
inline std::u16string U16(const std::string& s) { return platform::U(s); }

// Saves as .xls under the build tree, replacing an earlier file of the name.
inline std::string SaveXls(vv::TXlsFile& file, const std::string& name) {
  const std::string path = std::string(BM_BINARY_DIR) + "/entry_" + name + ".xls";
  std::remove(path.c_str());
  file.Save(U16(path));
  return path;
}

inline void Reopen(vv::TXlsFile& into, const std::string& path) { into.Open(U16(path)); }


inline bool HasPythonReaders() {
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import xlrd, olefile'", status);
  return status == 0;
}

// The first sheet's settings of each file as tests/data/entryobject/sheet_settings.py prints
// them, read in one run of the reader.
inline std::vector<std::string> SheetSettings(const std::vector<std::string>& paths) {
  std::string command = "/usr/bin/python3 " + ShellQuote(std::string(BM_TEST_DATA) + "/entryobject/sheet_settings.py");
  for (const std::string& path : paths) command += " " + ShellQuote(path);
  int status = 0;
  const std::string out = RunCommand(command, status);
  if (status != 0) return std::vector<std::string>(paths.size(), "reader failed: " + out);
  std::vector<std::string> result;
  for (std::size_t start = 0; (start = out.find("==\n", start)) != std::string::npos;) {
    const std::size_t end = out.find("==\n", start + 3);
    result.push_back(out.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3));
    start = end;
  }
  return result;
}

inline std::string SheetSettings(const std::string& path) {
  const std::vector<std::string> settings = SheetSettings(std::vector<std::string>{path});
  return settings.empty() ? "no settings" : settings[0];
}

}  // namespace vvtest
