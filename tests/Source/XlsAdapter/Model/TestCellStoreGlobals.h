// The globals a cell store sees, held in memory for tests.
#pragma once
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/TestWorkbook.h"

namespace vvtest {

class TTestCellStoreGlobals : public vv::ICellStoreGlobals {
 public:
  vv::TSST SST;
  TTestWorkbook Workbook;
  bool AllowEmptyStrings = false;

  vv::TSST& Get_SST() override { return SST; }
  bool Get_Dates1904() const override { return Workbook.Dates1904; }
  vv::IFormatWorkbook* Get_Workbook() override { return &Workbook; }
  bool Get_AllowEnteringEmptyStrings() const override { return AllowEmptyStrings; }
};

}  // namespace vvtest
