// Puts every record the loader creates where it belongs: a slot or list of the workbook
// globals, of the sheet being loaded or its cell store, or a value field. Keeps what ties a
// record to the ones before it.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/Core/BitConverter.h"
#include "Source/Core/uStack.h"

namespace vv {

class TBaseRecord;
class TBaseRecordLoader;
class TCoreWorkbookLoader;
class TVereVadObject;
class TWorkbookGlobals;
class TSheet;
struct TRCX;

// The per-sheet state of a load.
struct TLoaderInfo {
  std::int32_t LastId = 0;
};

class RecordDispatcher {
 public:
  RecordDispatcher(TWorkbookGlobals* globals, TBaseRecordLoader* loader) : globals_(globals), loader_(loader) {}
  RecordDispatcher(const RecordDispatcher&) = delete;
  RecordDispatcher& operator=(const RecordDispatcher&) = delete;

  // sheet must be a TSheet or nil.
  void PushCurrentSheet(TVereVadObject* sheet);
  void PopCurrentSheet();
  void SetLastId(std::int32_t id) { info_.LastId = id; }
  std::int32_t LastId() const { return info_.LastId; }
  void SetWorkbookLoader(TCoreWorkbookLoader* workbookLoader) { workbookLoader_ = workbookLoader; }
  TCoreWorkbookLoader* WorkbookLoader() const { return workbookLoader_; }
  TVereVadObject* CurrentSheet() const { return currentSheet_; }
  TWorkbookGlobals* Globals() const { return globals_; }
  TBaseRecordLoader* Loader() const { return loader_; }

 private:
  TVereVadObject* currentSheet_ = nullptr;
  TuStack<TVereVadObject*> sheetStack_;
  TuStack<TLoaderInfo> infoStack_;
  TWorkbookGlobals* globals_;
  TBaseRecordLoader* loader_;
  TLoaderInfo info_;
  TCoreWorkbookLoader* workbookLoader_ = nullptr;
};

}  // namespace vv
