#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"

#include <algorithm>

#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Xlsx/XlsxCellWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

namespace vv {
namespace {

constexpr std::int32_t kMaxXlsxColumns = 16384;
constexpr std::int32_t kStandardColWidth = 2340;  // the column store's standard width, 1/256 of a character

}  // namespace

void TXlsxSheetWriter::WriteSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, std::int32_t sheetNumber) {
  const TSheetRelationship rel = w.GetSheetRelationship(0, false);
  w.CreatePart(rel.Uri, rel.ContentType);
  w.CreateRelationshipFromUri(TXlsxDrawingWriter::WorkbookPart, rel.RelationshipType, sheetNumber);
  w.WriteStartDocument(rel.TagName, true);
  WriteActualSheet(w, sheet);
  w.WriteEndDocument();
}

void TXlsxSheetWriter::WriteActualSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  if (sheet.Cells) WriteDimension(w, *sheet.Cells);
  WriteSheetViews(w, sheet);
  WriteSheetFormatPr(w, sheet);
  if (sheet.Columns) WriteCols(w, *sheet.Columns);
  if (sheet.Cells) {
    TXlsxCellWriter::WriteSheetData(w, *sheet.Cells, sheet.DefaultRowHeight);
  } else {
    w.WriteStartElement(u"sheetData", false);
    w.WriteEndElement();
  }
}

void TXlsxSheetWriter::WriteDimension(TOpenXmlWriter& w, TCellList& cells) {
  const TCellBlockRange used = cells.CalcUsedRange();
  const std::int32_t lastRow = std::max(used.LastRow, 0);
  const TCellAddress first(used.FirstRow + 1, used.FirstCol + 1);
  const TCellAddress last(lastRow + 1, used.LastCol + 1);
  w.WriteStartElement(u"dimension", false);
  if (lastRow < used.FirstRow || used.LastCol < used.FirstCol || (lastRow == used.FirstRow && used.LastCol == used.FirstCol))
    w.WriteAttAsAddress(u"ref", first);
  else
    w.WriteAttRaw(u"", u"", u"ref", first.CellRef() + u":" + last.CellRef());
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSheetViews(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  w.WriteStartElement(u"sheetViews");
  w.WriteStartElement(u"sheetView", false);
  w.WriteAtt(u"tabSelected", sheet.TabSelected, false);
  w.WriteAtt(u"workbookViewId", 0);
  w.WriteEndElement();
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSheetFormatPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  const std::int32_t width = sheet.Columns ? sheet.Columns->Get_DefColWidth() : kStandardColWidth;
  w.WriteStartElement(u"sheetFormatPr");
  w.WriteAtt(u"defaultColWidth", width / 256.0);
  w.WriteAtt(u"defaultRowHeight", sheet.DefaultRowHeight / 20.0);
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteCols(TOpenXmlWriter& w, const TColInfoList& columns) {
  w.WriteStartElement(u"cols");
  for (std::int32_t i = 0; i < columns.Get_Count(); ++i)
    if (const TColInfo* run = columns.ColumnAtPos(i)) WriteOneColumn(w, *run, columns.Get_DefColWidth());
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteOneColumn(TOpenXmlWriter& w, const TColInfo& run, std::int32_t defaultWidth) {
  const std::int32_t min = run.FirstCol + 1;
  const std::int32_t max = std::min(run.LastCol + 1, kMaxXlsxColumns);
  if (max < min) return;
  w.WriteStartElement(u"col", false);
  w.WriteAtt(u"min", min);
  w.WriteAtt(u"max", max);
  w.WriteAtt(u"width", std::min((run.IsDefW() ? defaultWidth : run.Width) / 256.0, 255.0));
  w.WriteAtt(u"style", run.XF, 0);
  w.WriteAtt(u"hidden", (run.Options & 0x0001) != 0, false);
  w.WriteAtt(u"bestFit", (run.Options & 0x0004) != 0, false);
  w.WriteAtt(u"customWidth", (run.Options & 0x0002) != 0, false);
  w.WriteAtt(u"phonetic", (run.Options & 0x0008) != 0, false);
  w.WriteAtt(u"outlineLevel", run.GetColOutlineLevel(), 0);
  w.WriteAtt(u"collapsed", (run.Options & 0x1000) != 0, false);
  w.WriteEndElement();
}

}  // namespace vv
