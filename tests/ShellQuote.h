// Texts as words of a shell command (popen, system): a checkout or build folder may hold
// blanks, quotes or "$".
#pragma once
#include <string>

// `text` in single quotes, each quote in it closed, escaped and opened again.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}
