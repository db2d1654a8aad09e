/*
 * Writes one .xlsx package from the save source in a fixed order through the single Open XML
 * writer: shared-string references are settled first, then the workbook part, shared strings,
 * theme, styles, each sheet, and the core and extended properties.
 */
#include "Source/XlsAdapter/Xlsx/XlsxRecordWriter.h"

#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxSSTWriter.h"

namespace vv {

void TXlsxRecordWriter::Save() {
  const auto sheetCount = static_cast<std::int32_t>(s_.Workbook.Sheets.size());
  if (s_.SST) s_.SST->FixRefs();
  TXlsxWorkbookWriter::WriteWorkbook(w_, s_.Workbook);
  if (s_.SST) TXlsxSSTWriter::WriteSST(w_, *s_.SST, sheetCount, s_.Fonts);
  // With no theme in the source, a default one is created and kept alive for this call, because
  // the drawing writer takes a theme reference.
  const ITheme defaultTheme = s_.Theme ? nullptr : TTheme_Create();
  TXlsxDrawingWriter(w_, s_.Theme ? *s_.Theme : *defaultTheme, sheetCount).WriteTheme(false);
  TXlsxStylesWriter(w_, s_.Styles).WriteStyles(sheetCount);
  // Sheet i is related from the workbook as i + 1, which leaves sheetCount + 1 for shared strings;
  // sheets of kind 4 get no part, and the loop stops at the shorter list.
  for (std::size_t i = 0; i < s_.Sheets.size() && i < s_.Workbook.Sheets.size(); ++i)
    if (s_.Workbook.Sheets[i].Kind != 4) TXlsxSheetWriter::WriteSheet(w_, s_.Sheets[i], static_cast<std::int32_t>(i) + 1);
  TFileProps noProps;
  TXlsxDocPropsWriter props(w_, s_.FileProps ? *s_.FileProps : noProps, s_.DocProps);
  props.WriteCoreFileProperties();
  props.WriteExtendedFileProperties();
}

}  // namespace vv
