// The loader of binary workbook streams: owns the dispatcher that puts each record into the
// globals or the sheet being loaded, and forwards the section changes to it.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/Biff8/RecordDispatcher.h"

namespace vv {

class TWorkbookGlobals;

class TBinRecordLoader : public TBaseRecordLoader {
 public:
  TBinRecordLoader(const TRecordLoaderContext& context, TWorkbookGlobals* globals);

  void SetWorkbookLoader(TCoreWorkbookLoader* workbookLoader) override;
  void PushCurrentSheet(TVereVadObject* sheet) override;
  void PopCurrentSheet() override;
  void EndReadingConditionalFormats() override {}
  // True when fewer than 4 bytes remain.
  virtual bool Get_Eof() const = 0;
  virtual void FinishLoading() {}
  // Positions the stream at the BOF of the sheet at that index of the globals' bound sheets.
  virtual void MoveToSheet(std::int32_t sheetIndex, TWorkbookGlobals& globals) = 0;
  virtual void AfterLoaded() {}

  RecordDispatcher& Dispatcher() { return *dispatcher_; }
  // Sheets loaded so far when a BOF starts a section; -1 before the first.
  std::int32_t CurrentSheetIndex = -1;

 private:
  std::unique_ptr<RecordDispatcher> dispatcher_;
};

}  // namespace vv
