// brindlemark: the command-line front end; without arguments it becomes the window program
// beside it, so that a headless run never loads the toolkit's libraries.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/xls_workbook_texts.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

// Replaces this process by the window program with the same arguments and environment;
// returns only when it cannot be started.
int RunWindow(char** argv) {
  // Only the file beside this program: never one found through the current folder.
  const std::string folder = platform::N(platform::ExecutableFolder());
  const std::string window = folder + "brindlemark-window";
  if (!folder.empty()) ::execv(window.c_str(), argv);
  std::cerr << "brindlemark: the window cannot be shown: " << window << ": "
            << (folder.empty() ? "this program's folder is unknown" : std::strerror(errno))
            << "; convert without a window with\n"
               "  brindlemark --headless [--target TEXT] [--date-format TEXT] [--change-sign] [--output PATH] "
               "[--open] FILE...\n"
               "(see brindlemark --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc <= 1) return RunWindow(argv);
  // A statement makes hundreds of thousands of small texts that live until the end; the
  // allocator's fast bins only add consolidation passes over them.
  mallopt(M_MXFAST, 0);
  app::TXlsWorkbookTexts workbookTexts;
  app::SetWorkbookTexts(&workbookTexts);
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::RunHeadless(args, std::cout, std::cerr);
}
