/*
 * Serialises a worksheet's cells as SpreadsheetML sheetData. WriteSheetData walks every row index
 * of the cell list, WriteRow emits a row element with its ROW-record attributes, and WriteCell
 * emits each cell's reference, format index and typed value. WriteValue chooses the cell type: a
 * shared-string entry becomes t="s" with its save index, a boolean t="b", an error t="e" through
 * WriteError, a string an inline string, and anything else a number. Rows and columns are written
 * one-based, so the model's zero-based indexes are raised by one.
 */
#include "Source/XlsAdapter/Xlsx/XlsxCellWriter.h"

#include <algorithm>
#include <cmath>

#include "Source/Core/FormulaMessages.h"
#include "Source/XlsAdapter/CellAddress.h"
#include "Source/XlsAdapter/Records/RowRecord.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"
#include "Source/XlsAdapter/XlsConsts.h"
#include "Source/XlsAdapter/Xlsx/XlsxRichStringWriter.h"

namespace vv {

void TXlsxCellWriter::WriteSheetData(TOpenXmlWriter& w, const TCellList& cells, std::int32_t defaultRowHeight) {
  w.WriteStartElement(u"sheetData", false);
  for (std::int32_t row = 0; row < cells.Get_Count(); ++row) {
    const TCellAndRowRecordList* list = cells.Cells(row);
    // A missing list, or one holding neither a ROW record nor cells, produces no row element, so
    // empty rows are left out.
    if (list && (list->RowRecord() || list->Count() > 0)) WriteRow(w, *list, row, defaultRowHeight);
  }
  w.WriteEndElement();
}

void TXlsxCellWriter::WriteRow(TOpenXmlWriter& w, const TCellAndRowRecordList& row, std::int32_t rowIndex,
                               std::int32_t defaultRowHeight) {
  w.WriteStartElement(u"row", false);
  // Row 0 of the model is written as r="1".
  w.WriteAtt(u"r", rowIndex + 1);
  // Rows without a ROW record still get a row element carrying only r, followed by their cells.
  if (const TRowRecord* record = row.RowRecord()) WriteRowAttributes(w, *record, defaultRowHeight);
  for (std::int32_t i = 0; i < row.Count(); ++i) WriteCell(w, rowIndex, row.Get_Item(i));
  w.WriteEndElement();
}

void TXlsxCellWriter::WriteRowAttributes(TOpenXmlWriter& w, const TRowRecord& record, std::int32_t defaultRowHeight) {
  w.WriteAtt(u"s", record.Get_XF(), 0);
  w.WriteAtt(u"customFormat", record.IsFormatted(), false);
  // ht is written only when the height differs from the sheet default. The height is clamped to
  // the maximum row height and divided by 20 to turn twips into points, so 300 twips gives
  // ht="15".
  if (record.Height() != defaultRowHeight)
    w.WriteAtt(u"ht", std::min(record.Height(), XlsConsts::Get_MaxRowHeight()) / 20.0);
  w.WriteAtt(u"customHeight", !record.IsAutoHeight(), false);
  w.WriteAtt(u"collapsed", record.IsCollapsed(), false);
  w.WriteAtt(u"hidden", record.IsHidden(), false);
  w.WriteAtt(u"outlineLevel", record.GetRowOutlineLevel(), 0);
  w.WriteAtt(u"ph", record.GetFlag(TRowRecord::FlagPhonetic), false);
  w.WriteAtt(u"thickTop", record.GetFlag(TRowRecord::FlagThickTop), false);
  w.WriteAtt(u"thickBot", record.GetFlag(TRowRecord::FlagThickBottom), false);
}

void TXlsxCellWriter::WriteCell(TOpenXmlWriter& w, std::int32_t rowIndex, const TCell& cell) {
  w.WriteStartElement(u"c", false);
  // The reference is built from the one-based row and column, so model row 0, column 0 becomes A1.
  w.WriteAttAsCell(u"r", rowIndex + 1, cell.Get_Col() + 1);
  w.WriteAtt(u"s", cell.Get_XF(), 0);
  WriteValue(w, cell);
  w.WriteEndElement();
}

void TXlsxCellWriter::WriteError(TOpenXmlWriter& w, std::uint8_t code) {
  w.WriteAtt(u"t", u"e");
  w.WriteElement(u"v", std::u16string_view(TFormulaMessages::ErrString(code)), false);
}

void TXlsxCellWriter::WriteValue(TOpenXmlWriter& w, const TCell& cell) {
  // Cells without a value, and blank cells, get no t attribute and no v element, leaving only r
  // and s.
  if (!cell.Get_HasValue() || cell.Get_IsBlank()) return;
  // Shared-string cells are tested before the value switch, so their text is never written inline.
  // The v element holds the entry's SaveIndex rather than its text.
  if (const auto* entry = dynamic_cast<const TSSTEntry*>(cell.Get_AsCell())) {
    w.WriteAtt(u"t", u"s");
    w.WriteElement(u"v", entry->SaveIndex);
    return;
  }
  const TCellValue value = cell.GetValue();
  switch (value.Kind()) {
    case TCellValueKind::Empty:
      return;
    case TCellValueKind::Boolean:
      w.WriteAtt(u"t", u"b");
      w.WriteElement(u"v", value.AsBoolean());
      return;
    case TCellValueKind::Error: {
      const std::uint8_t code = value.AsError();
      // A code no formula can give (a damaged file) reads as #N/A rather than an empty value.
      WriteError(w, TVvFormulaErrorValueRTTI(code) ? code : static_cast<std::uint8_t>(TVvFormulaErrorValue::ErrNA));
      return;
    }
    case TCellValueKind::StringValue:
      w.WriteAtt(u"t", u"inlineStr");
      w.WriteStartElement(u"is", false);
      TXlsxRichStringWriter::WriteT(w, value.ToString().Value());
      w.WriteEndElement();
      return;
    default: {
      // kind and error are only out-parameters of GetNumericValue; only the returned number is
      // used here.
      TCellValueKind kind = TCellValueKind::Empty;
      std::uint8_t error = 0;
      const double number = cell.GetNumericValue(kind, error);
      // No reader takes a text for an undefined or infinite number; it shows as #NUM!.
      if (std::isfinite(number))
        w.WriteElement(u"v", number);
      else
        WriteError(w, static_cast<std::uint8_t>(TVvFormulaErrorValue::ErrNum));
      return;
    }
  }
}

}  // namespace vv
