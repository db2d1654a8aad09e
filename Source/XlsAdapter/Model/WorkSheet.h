// A worksheet: the sheet kind of every converter workbook (a dialog sheet when its settings
// carry the dialog flag). New empty worksheets are copies of the built-in template's sheet.
#pragma once
#include <memory>

#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"

namespace vv {

class TMemoryStream;
struct TRecordLoaderContext;

class TWorkSheet : public TSheet {
 public:
  using TSheet::TSheet;
  TSheetType Get_SheetType() const override {
    return SheetGlobals.WsBool.Dialog ? TSheetType::Dialog : TSheetType::Worksheet;
  }
  std::unique_ptr<TSheet> Clone(TWorkbookGlobals* globals, TCoreSheetInfo* sheetInfo) const override;

  // A new stream at position 0 holding the template workbook of the version ("EmptyWorkbook.xls"
  // for 2003 and any version without its own member).
  static std::unique_ptr<TMemoryStream> GetEmptyWorkbook(TExcelFileFormat version);
  // A new unselected worksheet loaded from the first sheet of the version's template; context
  // gives the workbook's shared strings and options.
  static std::unique_ptr<TWorkSheet> CreateFromData(TWorkbookGlobals* globals, const TRecordLoaderContext& context,
                                                    TExcelFileFormat fileVersion);
};

}  // namespace vv
