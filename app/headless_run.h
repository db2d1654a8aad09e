// The command-line front end: drives the main window model from arguments, answering its
// dialogs from them and printing its messages.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` without the program name. Messages go to `out` (to `err` with the Clipboard
// target, whose text goes to `out`), warnings and errors to `err`. Returns 0 on success, 1
// when a file could not be loaded (nothing is written then) or the conversion failed, 2 for
// a usage error.
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What becomes of the window model once the run is over.
enum class TModelEnd {
  Released,  // freed before RunHeadless returns
  // Left for the end of the process, which takes its memory back at once instead of
  // freeing a statement's objects one by one; for a program that ends after the run.
  KeptUntilExit,
};
int RunHeadless(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, TModelEnd modelEnd);

}  // namespace app
