// A worksheet: the sheet kind of every converter workbook (a dialog sheet when its settings
// carry the dialog flag).
#pragma once

#include "Source/XlsAdapter/Model/Sheet.h"

namespace vv {

class TWorkSheet : public TSheet {
 public:
  using TSheet::TSheet;
  TSheetType Get_SheetType() const override {
    return SheetGlobals.WsBool.Dialog ? TSheetType::Dialog : TSheetType::Worksheet;
  }
};

}  // namespace vv
