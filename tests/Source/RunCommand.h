// Running the independent checkers (python3 readers, xmllint, converters) from a test.
#pragma once
#include <cstdio>
#include <string>

#include "ShellQuote.h"

namespace vvtest {

// Standard output and error of the shell command; status is its exit status (-1: not run).
inline std::string RunCommand(const std::string& command, int& status) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return {};
  }
  std::string output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  status = ::pclose(pipe);
  return output;
}

}  // namespace vvtest
