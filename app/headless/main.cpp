// brindlemark: the command-line front end; without arguments it becomes the window program
// beside it, so that a headless run never loads the toolkit's libraries.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/settings_helper.h"
#include "app/xls_workbook_texts.h"
#include "platform/Paths.h"
#include "platform/StandardStreams.h"

namespace {

// Replaces this process by the window program with the same arguments and environment;
// returns only when it cannot be started.
int RunWindow(char** argv) {
  // Only the file beside this program: never one found through the current folder.
  const std::string folder = platform::ExecutableFolderBytes();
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

// A conversion allocates the statement's text and model, tens of megabytes that live
// until the end, and touches each page once. So the heap is set up once: blocks up to
// 32 MiB come from it (freed ones are reused, not unmapped), it grows in one large step,
// and it is never trimmed. Its pages stay small: a huge page is cleared whole when first
// touched and is seldom one another process has just freed, which measured slower than
// the small pages' faults.
void PrepareHeap() {
  // Hundreds of thousands of small texts live until the end; fast bins would only add
  // consolidation passes over them.
  mallopt(M_MXFAST, 0);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  // The step: a block larger than any free one makes the heap grow by the pad. Only the
  // address range is reserved; pages still come when touched.
  mallopt(M_TOP_PAD, 128 << 20);
  void* volatile probe = std::malloc(size_t{1} << 20);  // volatile: kept although unused
  std::free(probe);
  mallopt(M_TOP_PAD, 1 << 20);
}

// Ends the process without destroying the objects that live to its end: the statement's
// accounts and transactions would be freed one by one, only for the system to take all
// the memory back a moment later. What their destructors would do for the outside world
// is done here: the settings written back, the standard streams flushed.
[[noreturn]] void EndProcess(int status) {
  app::Storage().Flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  platform::OccupyStandardDescriptors();
  if (argc <= 1) return RunWindow(argv);
  PrepareHeap();
  app::TXlsWorkbookTexts workbookTexts;
  app::SetWorkbookTexts(&workbookTexts);
  std::vector<std::string> args(argv + 1, argv + argc);
  EndProcess(app::RunHeadless(args, std::cout, std::cerr, app::TModelEnd::KeptUntilExit));
}
