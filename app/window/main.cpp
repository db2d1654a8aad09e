// brindlemark-window: the converter's window, started by brindlemark without arguments.
#include <malloc.h>

#include <iostream>

#include "app/qt/WindowProgram.h"
#include "app/xls_workbook_texts.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
  platform::OccupyStandardDescriptors();
  // A statement makes hundreds of thousands of small texts that live until the end; the
  // allocator's fast bins only add consolidation passes over them.
  mallopt(M_MXFAST, 0);
  app::TXlsWorkbookTexts workbookTexts;
  app::SetWorkbookTexts(&workbookTexts);
  return app::qt::TWindowProgram::Run(argc, argv, std::cerr);
}
