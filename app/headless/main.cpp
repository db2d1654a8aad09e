// brindlemark: the converter's window, or with arguments its command-line front end.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/qt/WindowProgram.h"
#include "app/xls_workbook_texts.h"

int main(int argc, char** argv) {
  // A statement makes hundreds of thousands of small texts that live until the end; the
  // allocator's fast bins only add consolidation passes over them.
  mallopt(M_MXFAST, 0);
  app::TXlsWorkbookTexts workbookTexts;
  app::SetWorkbookTexts(&workbookTexts);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the window starts Qt; the command line never needs a display.
  if (args.empty()) return app::qt::TWindowProgram::Run(argc, argv, std::cerr);
  return app::RunHeadless(args, std::cout, std::cerr);
}
