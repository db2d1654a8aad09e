// The sheet information of a range edit, held in memory for tests.
#pragma once
#include "Source/XlsAdapter/CopiedGen.h"
#include "Source/XlsAdapter/CoreSheetInfo.h"

namespace vvtest {

class TTestSheetInfo : public vv::TCoreSheetInfo {
 public:
  TTestSheetInfo(std::int32_t insSheet, std::int32_t formulaSheet) : ins_(insSheet), formula_(formulaSheet) {}
  vv::TCopiedGen CopiedGen() const override { return {}; }
  std::int32_t GetInsSheet() const override { return ins_; }
  std::int32_t GetSourceFormulaSheet() const override { return formula_; }

 private:
  std::int32_t ins_;
  std::int32_t formula_;
};

}  // namespace vvtest
