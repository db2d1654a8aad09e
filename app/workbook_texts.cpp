/*
 * Keeps the process-wide workbook reader in one pointer, swapped by SetWorkbookTexts.
 */
#include "app/workbook_texts.h"

namespace app {

namespace {
IWorkbookTexts* g_workbookTexts = nullptr;
}

IWorkbookTexts* WorkbookTexts() { return g_workbookTexts; }

IWorkbookTexts* SetWorkbookTexts(IWorkbookTexts* reader) {
  IWorkbookTexts* previous = g_workbookTexts;
  g_workbookTexts = reader;
  return previous;
}

}  // namespace app
