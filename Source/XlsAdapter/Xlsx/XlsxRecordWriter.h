// One .xlsx save: every part of the package in its order, with the relationship numbers the
// parts refer to each other by.
#pragma once
#include <vector>

#include "Source/Core/Formats/Theme.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/Xlsx/DocPropsWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxRichStringWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxStylesWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxWorkbookWriter.h"

namespace vv {

// The workbook being saved, as the model hands it over; nothing owned.
struct TXlsxSaveSource {
  TXlsxWorkbookSource Workbook;  // its Sheets give the sheet count and order
  TSST* SST = nullptr;
  const TTheme* Theme = nullptr;  // none: the default theme
  TXlsxStylesSource Styles;
  std::vector<TXlsxSheetSource> Sheets;  // one per entry of Workbook.Sheets
  TFileProps* FileProps = nullptr;
  TDocPropsSource DocProps;
  TRunFontLookup Fonts;  // fonts of rich-text runs
};

class TXlsxRecordWriter {
 public:
  TXlsxRecordWriter(TOpenXmlWriter& writer, TXlsxSaveSource& source) : w_(writer), s_(source) {}

  // Workbook, shared strings (when there are any), theme, styles, sheets, core and extended
  // properties. Unused shared strings are dropped first. Whatever a part writer raises ends
  // the save; the package is then incomplete.
  void Save();

 private:
  TOpenXmlWriter& w_;
  TXlsxSaveSource& s_;
};

}  // namespace vv
