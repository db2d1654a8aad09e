// Formats, fonts and styles of the entry object: the globals' cell and style formats, fonts and
// named styles, and the formats of cells and ranges.
#include "Source/Core/Formats/BuiltInStyles.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Records/XFRecord.h"

namespace vv {

namespace {

TSheet& SheetAt(const TWorkbook& workbook, std::int32_t sheet) { return *workbook.Sheets.Get_Item(sheet - 1); }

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
  TCellList& cells = ActiveSheetObject().Cells;
  for (std::int32_t row = row1; row <= row2; ++row)
    for (std::int32_t col = col1; col <= col2; ++col) cells.SetFormat(row - 1, col - 1, XF);
}

// Each cell keeps what apply leaves out of its own format, a missing cell that of its row or
// column. With exteriorBorders only the outer lines of the range take borders.
void TXlsFile::SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                             const TVvFormat& format, const TVvApplyFormat& apply, bool exteriorBorders) {
  CheckRowCol(row1, col1);
  CheckRowCol(row2, col2);
  TSheet& sheet = ActiveSheetObject();
  for (std::int32_t row = row1; row <= row2; ++row) {
    for (std::int32_t col = col1; col <= col2; ++col) {
      std::int32_t XF = sheet.Cells.GetXFFormat(row - 1, col - 1);
      if (XF < 0) XF = sheet.GetRowFormat(row - 1);
      if (XF < 0) XF = sheet.GetColFormat(col - 1);
      TVvApplyFormat cellApply = apply;
      if (exteriorBorders) {
        cellApply.Borders.Left = apply.Borders.Left && col == col1;
        cellApply.Borders.Right = apply.Borders.Right && col == col2;
        cellApply.Borders.Top = apply.Borders.Top && row == row1;
        cellApply.Borders.Bottom = apply.Borders.Bottom && row == row2;
      }
      TVvFormat merged = GetFormat(XF);
      cellApply.Apply(merged, format);
      merged.IsStyle = false;
      sheet.Cells.SetFormat(row - 1, col - 1, AddFormat(merged));
    }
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
  return styles.GetStyleName(index - 1);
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
  if (globals.StyleList.GetStyle(name) != xf) globals.StyleList.SetStyle(name, xf);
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
