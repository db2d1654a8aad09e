// Formats, fonts and styles of the entry object: the globals' cell and style formats, fonts and
// named styles, and the formats of cells and ranges.
#include <algorithm>
#include <map>
#include <vector>

#include "Source/Core/Formats/BuiltInStyles.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Records/XFRecord.h"

namespace vv {

namespace {

TSheet& SheetAt(const TWorkbook& workbook, std::int32_t sheet) { return *workbook.Sheets.Get_Item(sheet - 1); }

// A range of cells, 0-based, and whether it spans every row (whole columns) or every column
// (whole rows). Such ranges format the columns and rows themselves: visiting their cells one by
// one would make a million of them.
struct TFormatSpan {
  TFormatSpan(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2)
      : Row1(row1 - 1), Col1(col1 - 1), Row2(row2 - 1), Col2(col2 - 1),
        AllRows(Row1 <= 0 && Row2 >= TVvConsts::Get_Max_Rows()),
        AllCols(Col1 <= 0 && Col2 >= TVvConsts::Get_Max_Columns()) {}
  bool Whole() const { return AllRows || AllCols; }

  std::int32_t Row1, Col1, Row2, Col2;
  bool AllRows, AllCols;
};

// Columns of the cells row holds from first to last.
std::vector<std::int32_t> CellColumns(const TSheet& sheet, std::int32_t row, std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> cols;
  const TCellAndRowRecordList* cells = sheet.Cells.Cells(row);
  if (cells == nullptr) return cols;
  std::int32_t i = 0;
  cells->Find(first, i);
  for (; i < cells->Count() && cells->Get_Item(i).Get_Col() <= last; ++i) cols.push_back(cells->Get_Item(i).Get_Col());
  return cols;
}

// Calls visit (row, col) for every existing cell of the span.
template <class Visit>
void ForEachCell(const TSheet& sheet, const TFormatSpan& span, Visit visit) {
  const std::int32_t lastRow = std::min(span.Row2, sheet.Cells.Get_Count() - 1);
  for (std::int32_t row = std::max(span.Row1, 0); row <= lastRow; ++row)
    for (const std::int32_t col : CellColumns(sheet, row, span.Col1, span.Col2)) visit(row, col);
}

// Rows with a row format, which hides a column format in their missing cells.
std::vector<std::int32_t> FormattedRows(const TSheet& sheet) {
  std::vector<std::int32_t> rows;
  for (std::int32_t row = 0; row < sheet.Cells.Get_Count(); ++row)
    if (sheet.GetRowFormat(row) >= 0) rows.push_back(row);
  return rows;
}

// The format a missing cell shows: its row's, else its column's (-1: the default).
std::int32_t ShownFormat(const TSheet& sheet, std::int32_t row, std::int32_t col) {
  const std::int32_t rowFormat = sheet.GetRowFormat(row);
  return rowFormat >= 0 ? rowFormat : sheet.GetColFormat(col);
}

// Calls missing (row, col) for the cells of rows first ... last without a row format that lie
// in a column with a format of its own: a new row format would hide that column's.
template <class Missing>
void ForEachColumnFormattedCell(const TSheet& sheet, std::int32_t first, std::int32_t last, Missing missing) {
  for (std::int32_t i = 0; i < sheet.ColInfo.Get_Count(); ++i) {
    const TColInfo* run = sheet.ColInfo.ColumnAtPos(i);
    if (run->XF == TExcelFile::DefaultFormatId) continue;
    for (std::int32_t row = first; row <= last; ++row)
      if (sheet.GetRowFormat(row) < 0)
        for (std::int32_t col = run->FirstCol; col <= run->LastCol; ++col) missing(row, col);
  }
}

// Calls visit (row, col) for each missing cell of a whole span whose new look a row or column
// format cannot give: cells of formatted rows under whole columns, cells of columns with their
// own format under whole rows, and with exterior borders the cells of the edge only one row or
// column shows: the top row of whole columns, the first column of whole rows. The whole sheet's
// top edge becomes its first row's format. The far edges lie on the grid's last row or column,
// beyond what an .xls can hold.
template <class Visit>
void ForEachMaskedCell(const TSheet& sheet, const TFormatSpan& span, const TVvApplyBorders* edges, Visit visit) {
  const auto missing = [&](std::int32_t row, std::int32_t col) {
    if (sheet.Cells.GetXFFormat(row, col) < 0) visit(row, col);
  };
  const bool top = edges != nullptr && edges->Top;
  if (span.AllRows && !span.AllCols) {
    for (const std::int32_t row : FormattedRows(sheet))
      for (std::int32_t col = span.Col1; col <= span.Col2; ++col) missing(row, col);
    if (top)
      for (std::int32_t col = span.Col1; col <= span.Col2; ++col) missing(span.Row1, col);
  } else if (span.AllCols && !span.AllRows) {
    ForEachColumnFormattedCell(sheet, span.Row1, span.Row2, missing);
    if (edges != nullptr && edges->Left)
      for (std::int32_t row = span.Row1; row <= span.Row2; ++row) missing(row, span.Col1);
  } else if (top) {
    ForEachColumnFormattedCell(sheet, 0, 0, missing);
  }
}

// Gives columns first ... last of the span merged (col, old format) as their format, setting
// runs of equal results at once; equal old formats merge once.
template <class Merge>
void MergeColumnFormats(TSheet& sheet, const TFormatSpan& span, Merge merged) {
  std::map<std::int32_t, std::int32_t> inner;  // old format -> new, for columns inside the edges
  const auto newFormat = [&](std::int32_t col) {
    const std::int32_t old = sheet.GetColFormat(col);
    if (col == span.Col1 || col == span.Col2) return merged(col, old);
    const auto found = inner.find(old);
    return found != inner.end() ? found->second : inner.emplace(old, merged(col, old)).first->second;
  };
  std::int32_t runStart = span.Col1;
  std::int32_t runFormat = newFormat(span.Col1);
  for (std::int32_t col = span.Col1 + 1; col <= span.Col2 + 1; ++col) {
    const std::int32_t XF = col <= span.Col2 ? newFormat(col) : -1;
    if (col <= span.Col2 && XF == runFormat) continue;
    sheet.SetColFormat(runStart, col - 1, runFormat, false);
    runStart = col;
    runFormat = XF;
  }
}

}  // namespace

void TXlsFile::SetFormat(std::int32_t XF, const TVvFormat& format) {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  TXFRecordList& list = format.IsStyle ? globals.StyleXF : globals.CellXF;
  CheckRange(XF, 0, list.Get_Count() - 1, u"FormatIndex");
  const TXFRecord* old = list.Get_Item(XF);
  if (old != nullptr && old->IsStyle != format.IsStyle) TVvMessages::ThrowException(160);
  if (format.IsStyle) {
    const std::u16string name = globals.StyleList.GetStyleNameFromXF(XF);
    if (!name.empty()) {
      globals.AddStyleFormat(format, name);
      globals.StyleList.SetStyle(name, XF);  // as SetStyle: an outline slot becomes a written style
    } else {
      auto* xf = new TXFRecord(format, XF == 0, globals, false);
      list.Set_Item(XF, xf);
      globals.CellXF.UpdateChangedStyleInCellXF(XF, xf, false);
    }
  } else {
    list.Set_Item(XF, new TXFRecord(format, false, globals, true));
  }
  formats_.clear();
  changedFormats_.clear();
}

std::int32_t TXlsFile::Get_FormatCount() {
  CheckOpen();
  return workbook_->Globals->CellXF.Get_Count();
}

std::int32_t TXlsFile::Get_FontCount() {
  CheckOpen();
  return workbook_->Globals->Fonts.Get_Count();
}

std::int32_t TXlsFile::Get_StyleCount() {
  CheckOpen();
  return workbook_->Globals->StyleList.Count();
}

TVvFont TXlsFile::Get_GetDefaultFont() {
  CheckOpen();
  if (workbook_->Globals->CellXF.Get_Count() == 0) return workbook_->Globals->Fonts.GetFont(0);
  return GetFormat(DefaultFormatId).Font;
}

TVvFont TXlsFile::Get_GetDefaultFontNormalStyle() {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  if (globals.StyleXF.Get_Count() == 0) return globals.Fonts.GetFont(0);
  return globals.StyleXF.Get_Item(0)->VvFormat(globals).Font;
}

TVvFont TXlsFile::GetFont(std::int32_t index) const { return workbook_->Globals->Fonts.GetFont(index); }

void TXlsFile::SetFont(std::int32_t index, const TVvFont& font) {
  CheckOpen();
  TFontRecordList& fonts = workbook_->Globals->Fonts;
  CheckRange(index, 0, TFontRecordList::IndexOfPosition(fonts.Get_Count() - 1), u"FontIndex");
  fonts.SetFont(index, font);
  formats_.clear();
  changedFormats_.clear();
}

void TXlsFile::SetCellFormat(std::int32_t row, std::int32_t col, std::int32_t XF) {
  CheckRowCol(row, col);
  CheckRange(XF, 0, Get_FormatCount() - 1, u"XF");
  ActiveSheetObject().Cells.SetFormat(row - 1, col - 1, XF);
}

void TXlsFile::SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                             std::int32_t XF) {
  CheckRowCol(row1, col1);
  CheckRowCol(row2, col2);
  CheckRange(XF, 0, Get_FormatCount() - 1, u"XF");
  TSheet& sheet = ActiveSheetObject();
  const TFormatSpan span(row1, col1, row2, col2);
  if (!span.Whole()) {
    for (std::int32_t row = span.Row1; row <= span.Row2; ++row)
      for (std::int32_t col = span.Col1; col <= span.Col2; ++col) sheet.Cells.SetFormat(row, col, XF);
    return;
  }
  if (span.AllRows) {
    // A row format shows in the row's missing cells instead of the columns' new one.
    if (!span.AllCols)
      for (const std::int32_t row : FormattedRows(sheet))
        for (std::int32_t col = span.Col1; col <= span.Col2; ++col) sheet.Cells.SetFormat(row, col, XF);
    sheet.SetColFormat(span.Col1, span.Col2, XF, true);
    if (span.AllCols)
      for (const std::int32_t row : FormattedRows(sheet)) sheet.SetRowFormat(row, XF, true);
  } else {
    for (std::int32_t row = span.Row1; row <= span.Row2; ++row) sheet.SetRowFormat(row, XF, true);
  }
}

// Each cell keeps what apply leaves out of its own format, a missing cell that of its row or
// column. With exteriorBorders only the outer lines of the range take borders. Whole columns
// and rows merge their own formats; cells are made only where those cannot show the result.
void TXlsFile::SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                             const TVvFormat& format, const TVvApplyFormat& apply, bool exteriorBorders) {
  CheckRowCol(row1, col1);
  CheckRowCol(row2, col2);
  TSheet& sheet = ActiveSheetObject();
  const TFormatSpan span(row1, col1, row2, col2);
  const auto sides = [&](bool left, bool right, bool top, bool bottom) {
    TVvApplyFormat result = apply;
    if (exteriorBorders) {
      result.Borders.Left = apply.Borders.Left && left;
      result.Borders.Right = apply.Borders.Right && right;
      result.Borders.Top = apply.Borders.Top && top;
      result.Borders.Bottom = apply.Borders.Bottom && bottom;
    }
    return result;
  };
  const auto merge = [&](std::int32_t XF, const TVvApplyFormat& with) {
    TVvFormat merged = GetFormat(XF);
    with.Apply(merged, format);
    merged.IsStyle = false;
    return AddFormat(merged);
  };
  const auto mergeCell = [&](std::int32_t row, std::int32_t col, std::int32_t XF) {
    const TVvApplyFormat with = sides(col == span.Col1, col == span.Col2, row == span.Row1, row == span.Row2);
    sheet.Cells.SetFormat(row, col, merge(XF, with));
  };
  if (!span.Whole()) {
    for (std::int32_t row = span.Row1; row <= span.Row2; ++row) {
      for (std::int32_t col = span.Col1; col <= span.Col2; ++col) {
        const std::int32_t XF = sheet.Cells.GetXFFormat(row, col);
        mergeCell(row, col, XF >= 0 ? XF : ShownFormat(sheet, row, col));
      }
    }
    return;
  }
  // Cells first, while rows and columns still show their old formats.
  ForEachCell(sheet, span, [&](std::int32_t row, std::int32_t col) { mergeCell(row, col, sheet.Cells.GetXFFormat(row, col)); });
  ForEachMaskedCell(sheet, span, exteriorBorders ? &apply.Borders : nullptr,
                    [&](std::int32_t row, std::int32_t col) { mergeCell(row, col, ShownFormat(sheet, row, col)); });
  const auto mergeRow = [&](std::int32_t row) {
    sheet.SetRowFormat(row, merge(sheet.GetRowFormat(row), sides(false, false, row == span.Row1, row == span.Row2)), false);
  };
  if (span.AllRows) {
    MergeColumnFormats(sheet, span, [&](std::int32_t col, std::int32_t XF) {
      return merge(XF, sides(col == span.Col1, col == span.Col2, false, false));
    });
    if (span.AllCols) {
      std::vector<std::int32_t> rows = FormattedRows(sheet);
      if (exteriorBorders && apply.Borders.Top && (rows.empty() || rows.front() != 0)) rows.insert(rows.begin(), 0);
      for (const std::int32_t row : rows) mergeRow(row);
    }
  } else {
    for (std::int32_t row = span.Row1; row <= span.Row2; ++row) mergeRow(row);
  }
}

std::int32_t TXlsFile::GetCellFormat(std::int32_t sheet, std::int32_t row, std::int32_t col) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, col);
  return SheetAt(*workbook_, sheet).Cells.GetXFFormat(row - 1, col - 1);
}

std::u16string TXlsFile::GetStyleName(std::int32_t index) {
  CheckOpen();
  TStyleRecordList& styles = workbook_->Globals->StyleList;
  styles.SortOptional();
  return styles.GetStyleName(index > 0 ? index - 1 : -1);  // no overflow below the first
}

TVvFormat TXlsFile::GetStyle(const std::u16string& name, bool convertToCellStyle) {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  const std::int32_t xf = globals.StyleList.GetStyle(name);
  if (xf < 0 || xf >= globals.StyleXF.Get_Count()) TVvMessages::ThrowException(155, name);
  TVvFormat format = globals.StyleXF.Get_Item(xf)->VvFormat(globals);
  if (convertToCellStyle) {
    format.IsStyle = false;
    format.Parent = name;
  }
  return format;
}

void TXlsFile::RenameStyle(const std::u16string& oldName, const std::u16string& newName) {
  CheckOpen();
  workbook_->Globals->StyleList.RenameStyle(oldName, newName);
  formats_.clear();
  changedFormats_.clear();
}

void TXlsFile::SetStyle(const std::u16string& name, const TVvFormat& format) {
  CheckOpen();
  TStyleRecord::ValidateName(name, true);
  TWorkbookGlobals& globals = *workbook_->Globals;
  TVvFormat style = format.Clone();
  style.IsStyle = true;
  const std::int32_t xf = globals.AddStyleFormat(style, name);
  // Also when the name already points there: an outline slot is then written, and loaded
  // extended properties give way to the new format.
  globals.StyleList.SetStyle(name, xf);
  formats_.clear();
  changedFormats_.clear();
}

void TXlsFile::DeleteStyle(const std::u16string& name) {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  globals.StyleList.DeleteStyle(name, &globals.CellXF);
  formats_.clear();
  changedFormats_.clear();
}

std::u16string TXlsFile::GetBuiltInStyleName(std::int32_t styleId, std::int32_t level) {
  CheckRange(styleId, 0, TBuiltInStyles::Count - 1, u"StyleId");
  if (styleId == TBuiltInStyles::RowLevel || styleId == TBuiltInStyles::ColLevel) CheckRange(level, 0, 6, u"Level");
  return TBuiltInStyles::GetName(styleId, level);
}

bool TXlsFile::TryGetBuiltInStyleType(const std::u16string& name, std::int32_t& styleId, std::int32_t& level) {
  level = 0;
  styleId = TBuiltInStyles::GetIdAndLevel(name, level);
  return styleId >= 0;
}

}  // namespace vv
