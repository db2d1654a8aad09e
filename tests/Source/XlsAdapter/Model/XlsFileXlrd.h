// Helpers of the entry-object tests: the engine's message of a failing call, and a workbook
// saved as .xls and read back by an independent reader (xlrd) as lines of facts.
#pragma once
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Core/VereVadException.h"
#include "Source/RunCommand.h"
#include "Source/XlsAdapter/Model/XlsFileTestSupport.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "platform/Text.h"

namespace vvtest {


inline std::string RunPython(const std::string& arguments, int& status) {
  return RunCommand("/usr/bin/python3 " + arguments, status);
}

inline bool HasXlrd() {
  int status = 0;
  RunPython("-c 'import xlrd'", status);
  return status == 0;
}

// xlrd's reading of the workbook saved under the build folder, one fact a line.
inline std::vector<std::string> XlrdFacts(vv::TXlsFile& file, const std::string& name) {
  const std::string path = std::string(BM_BINARY_DIR) + "/xls_iface_" + name + ".xls";
  std::remove(path.c_str());
  file.Save(platform::U(path), vv::TFileFormats::Xls, u'\t');
  int status = 0;
  const std::string out = RunPython(ShellQuote(std::string(BM_TEST_DATA) + "/xls_iface/dump_format.py") + " " + ShellQuote(path), status);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (status != 0) lines.push_back("xlrd failed");
  return lines;
}

// The facts of xlrd's reading that start with prefix.
inline std::vector<std::string> FactsStarting(const std::vector<std::string>& facts, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : facts)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

}  // namespace vvtest
