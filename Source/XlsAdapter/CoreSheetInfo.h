// The context handed to record copies and range edits: which sheet is edited and which sheet
// formulas come from. The workbook's sheet information implements it.
#pragma once
#include <cstdint>

#include "Source/Core/VereVadObject.h"
#include "Source/XlsAdapter/CopiedGen.h"

namespace vv {

class TCoreSheetInfo : public TVereVadObject {
 public:
  // The copy-generation stamp of the workbook copied from.
  virtual TCopiedGen CopiedGen() const = 0;
  // Index of the sheet being edited; -1 for none.
  virtual std::int32_t GetInsSheet() const = 0;
  // Index of the sheet formulas are copied from.
  virtual std::int32_t GetSourceFormulaSheet() const = 0;
};

}  // namespace vv
