/*
 * Reads the active pane byte of a loaded PANE body and tells, from its two split words, whether
 * the window shows a given pane.
 */
#include "Source/XlsAdapter/Records/PaneRecord.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

std::int32_t TPaneRecord::ActivePaneForSelection() const {
  // The active pane is the single byte at offset 8, so a body of 8 bytes or fewer raises adapter
  // message 14.
  if (Data.size() < 9) XlsMessages::ThrowException(14);
  return Data[8];
}

// Pane numbers other than 0 to 3 are never shown.
bool TPaneRecord::IncludesPaneForSelection(std::int32_t pane) const {
  const bool vertical = GetWord(0) != 0;
  const bool horizontal = GetWord(2) != 0;
  switch (pane) {
    case 3: return true;
    case 1: return vertical;
    case 2: return horizontal;
    case 0: return vertical && horizontal;
    default: return false;
  }
}

}  // namespace vv
