// Puts every record the loader reads where it belongs: a slot or list of the workbook globals,
// of the sheet being loaded or its cell store, or a value field. Records the model does not
// interpret stay raw in the list that has their place in the save order. Keeps what ties a
// record to the ones before it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "Source/Core/BitConverter.h"
#include "Source/Core/uStack.h"
#include "Source/XlsAdapter/Records/FormulaRecord.h"

namespace vv {

class TBaseRecordLoader;
class TContinueRecord;
class TFormulaRecord;
class TCoreWorkbookLoader;
class TVereVadObject;
class TWorkbookGlobals;
class TSheet;
class TBaseRowColRecord;
struct TRCX;

// The per-sheet state of a load.
struct TLoaderInfo {
  std::int32_t LastId = 0;
  // The FORMULA loaded last; the SHRFMLA, ARRAY, TABLE and STRING right after it join it.
  TFormulaRecord* LastFormula = nullptr;
  std::int32_t LastFormulaRow = 0;
  std::int32_t LastFormulaCol = 0;
  // The sheet's shared formulas taken into the formulas that point at them, by TSharedFormula::Key.
  std::map<std::uint32_t, TSharedFormula> SharedFormulas;
  // A CONDFMT or CFEX was met, so CF and CF12 records have a format to belong to.
  bool InCondFmt = false;
  // Between USERSVIEWBEGIN and USERSVIEWEND: the custom view's records stay together.
  bool InCustomView = false;
  // BOFs open and not yet closed of a chart embedded in the sheet, read after its OBJ.
  std::int32_t EmbeddedDepth = 0;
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
  TSheet* CurrentSheet() const { return currentSheet_; }
  TWorkbookGlobals* Globals() const { return globals_; }
  TBaseRecordLoader* Loader() const { return loader_; }

  // One loaded record: into the globals when inGlobals, else into the current sheet (rcx holds
  // the cell position of cell records). Takes the body and the chain.
  void Dispatch(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain, TRCX* rcx, bool inGlobals);

 private:
  // Records whose destination is the same wherever they are met; false for any other.
  bool LoadAnywhere(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain);
  bool LoadEmbeddedChart(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain);
  void LoadIntoWorkbook(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain);
  void LoadIntoSheet(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain, TRCX& rcx);
  // Cell, ROW and multiple-cell records; false for any other id.
  bool LoadCellIntoSheet(std::int32_t id, const TBytes& body, const TContinueRecord* chain, TRCX& rcx);
  // A record that belongs to the FORMULA just loaded; false when there is none to join.
  bool LoadFormulaFollower(std::int32_t id, TBytes& body, std::unique_ptr<TContinueRecord>& chain);
  // LABEL and RSTRING as shared strings, RSTRING with its formatting runs.
  TBaseRowColRecord* LoadLabel(std::int32_t id, const TBytes& body);
  void LoadMulCellIntoSheet(std::int32_t id, const TBytes& body);
  // A loaded BIFF8 XF index as a cell-format index (through the load's XF map).
  std::int32_t CellXF(std::int32_t biff8Index) const;

  TSheet* currentSheet_ = nullptr;
  TuStack<TSheet*> sheetStack_;
  TuStack<TLoaderInfo> infoStack_;
  TWorkbookGlobals* globals_;
  TBaseRecordLoader* loader_;
  TLoaderInfo info_;
  TCoreWorkbookLoader* workbookLoader_ = nullptr;
};

}  // namespace vv
