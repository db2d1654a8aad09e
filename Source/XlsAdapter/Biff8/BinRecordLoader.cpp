/*
 * Builds the dispatcher from the globals and this loader, then forwards the workbook loader and
 * each sheet push or pop to it.
 */
#include "Source/XlsAdapter/Biff8/BinRecordLoader.h"

namespace vv {

TBinRecordLoader::TBinRecordLoader(const TRecordLoaderContext& context, TWorkbookGlobals* globals)
    : TBaseRecordLoader(context), dispatcher_(std::make_unique<RecordDispatcher>(globals, this)) {}

void TBinRecordLoader::SetWorkbookLoader(TCoreWorkbookLoader* workbookLoader) {
  dispatcher_->SetWorkbookLoader(workbookLoader);
}

void TBinRecordLoader::PushCurrentSheet(TVereVadObject* sheet) { dispatcher_->PushCurrentSheet(sheet); }

void TBinRecordLoader::PopCurrentSheet() { dispatcher_->PopCurrentSheet(); }

}  // namespace vv
