// A sheet's window: WINDOW2, the optional page-layout, zoom and pane records, the selection.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/Records/PaneRecord.h"
#include "Source/XlsAdapter/Records/Selection.h"
#include "Source/XlsAdapter/Records/Window2Record.h"

namespace vv {

class TWindow {
 public:
  TWindow() = default;
  // Copies of every record and of the selection.
  TWindow(const TWindow& other);
  TWindow& operator=(const TWindow&) = delete;

  // A missing WINDOW2 is made, in its chart form for sheet kind 1.
  void EnsureRequiredRecords(std::int32_t sheetKind);
  // Keeps a record that belongs after the window records.
  void AddFutureStorage(std::unique_ptr<TBaseRecord> record) { Attached.Add(record.release()); }

  // WINDOW2, then PLV and SCL (not for a dialog sheet), PANE, the selection and the kept records.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, bool isDialog);
  std::int32_t TotalSize(TSaveData* saveData, bool isDialog) const;

  std::unique_ptr<TWindow2Record> Window2;
  std::unique_ptr<TxBaseRecord> Plv;
  std::unique_ptr<TxBaseRecord> Scl;
  std::unique_ptr<TPaneRecord> Pane;
  TSheetSelection Selection;
  bool Flag = false;
  TMiscRecordList Attached;
};

}  // namespace vv
