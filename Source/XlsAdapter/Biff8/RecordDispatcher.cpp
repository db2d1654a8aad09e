#include "Source/XlsAdapter/Biff8/RecordDispatcher.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void RecordDispatcher::PushCurrentSheet(TVereVadObject* sheet) {
  sheetStack_.Push(currentSheet_);
  currentSheet_ = sheet;
  infoStack_.Push(info_);
  info_ = TLoaderInfo();
}

void RecordDispatcher::PopCurrentSheet() {
  currentSheet_ = sheetStack_.Pop();
  info_ = infoStack_.Pop();
}

}  // namespace vv
