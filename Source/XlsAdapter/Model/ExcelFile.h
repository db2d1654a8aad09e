// The workbook interface of the engine: the abstract entry object. TXlsFile implements it
// over the in-memory workbook; callers hold a TExcelFile so that tests can put a double in.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/CellValue.h"
#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/Theme.h"
#include "Source/Core/Formats/VvApplyFormat.h"
#include "Source/Core/Formats/VvFormat.h"
#include "Source/Core/RichString.h"
#include "Source/Core/Stream.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/DocumentProperties.h"
#include "Source/XlsAdapter/Model/Protection.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"

namespace vv {

// What a save writes.
enum class TFileFormats : std::int32_t { Automatic = 0, Xls, Text, Pxl, Xlsx, Xlsm };
// When the formula engine recalculates before a save.
enum class TRecalcMode : std::int32_t { WhenNeeded = 0, Always, Never, EachChange };

// Exact date patterns a text is matched against; empty: the culture's own reading.
using TDateFormats = std::vector<std::u16string>;

class TExcelFile : public IFormatWorkbook {
 public:
  static constexpr std::int32_t DefaultFormatId = 0;

  TExcelFile()
      : Protection(std::make_unique<TProtection>(this)),
        DocumentProperties(std::make_unique<TDocumentProperties>(this)) {}
  TExcelFile(const TExcelFile&) = delete;
  TExcelFile& operator=(const TExcelFile&) = delete;

  // Read by every save: the open password and the encryption kind.
  const std::unique_ptr<TProtection> Protection;
  const std::unique_ptr<TDocumentProperties> DocumentProperties;

  // A new workbook of sheetCount (1 .. 65531) empty sheets from the built-in template.
  virtual void NewFile(std::int32_t sheetCount, TExcelFileFormat fileFormat) = 0;
  void NewFile() { NewFile(3); }
  void NewFile(std::int32_t sheetCount) { NewFile(sheetCount, TExcelFileFormat::v2003); }

  // Opens a workbook from a file or from the stream's position. Only BIFF8 workbooks in a
  // compound file are read; anything else raises the engine's errors.
  virtual void Open(std::u16string_view fileName) = 0;
  virtual void Open(TStream& stream) = 0;

  // Rows and columns from 1. XF -1 keeps the cell's present format.
  virtual void SetCellFromString(std::int32_t row, std::int32_t col, const TRichString& value, std::int32_t XF,
                                 const TDateFormats& dateFormats) = 0;
  void SetCellFromString(std::int32_t row, std::int32_t col, const std::u16string& text) {
    SetCellFromString(row, col, TRichString(text), -1, {});
  }
  void SetCellFromString(std::int32_t row, std::int32_t col, const char16_t* text) {
    SetCellFromString(row, col, TRichString(text), -1, {});
  }
  void SetCellFromString(std::int32_t row, std::int32_t col, const TRichString& value) {
    SetCellFromString(row, col, value, -1, {});
  }
  void SetCellFromString(std::int32_t row, std::int32_t col, const std::u16string& text,
                         const TDateFormats& dateFormats) {
    SetCellFromString(row, col, TRichString(text), -1, dateFormats);
  }
  void SetCellFromString(std::int32_t row, std::int32_t col, const char16_t* text,
                         const TDateFormats& dateFormats) {
    SetCellFromString(row, col, TRichString(text), -1, dateFormats);
  }
  void SetCellFromString(std::int32_t row, std::int32_t col, const TRichString& value,
                         const TDateFormats& dateFormats) {
    SetCellFromString(row, col, value, -1, dateFormats);
  }

  // The typed value of a cell text; XF may move to a format that shows it as typed.
  virtual void ConvertString(const TRichString& value, std::int32_t& XF, TCellValue& result,
                             const TDateFormats& dateFormats) = 0;
  virtual void SetCellValue(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t XF) = 0;
  // The cell's format index, -1 when the cell does not exist.
  virtual std::int32_t GetCellFormat(std::int32_t row, std::int32_t col) = 0;
  // Cell format XF; an index outside the list reads format 0.
  virtual TVvFormat GetFormat(std::int32_t XF) = 0;
  TVvFormat GetDefaultFormat() { return GetFormat(DefaultFormatId); }
  // XF when its number format is formatText already, else the index of the changed format.
  virtual std::int32_t ChangeCellFormat(std::int32_t XF, const std::u16string& formatText) {
    TVvFormat format = GetFormat(XF);
    if (format.Format == formatText) return XF;
    format.Format = formatText;
    return AddFormat(format);
  }

  // The format follows the name's extension unless fileFormat says otherwise.
  virtual void Save(std::u16string_view fileName, TFileFormats fileFormat, char16_t delimiter) = 0;
  void Save(std::u16string_view fileName) { Save(fileName, TFileFormats::Automatic, u'\t'); }
  // Writes into a stream the caller owns; with Automatic the format is the opened file's.
  virtual void Save(TStream& stream, TFileFormats fileFormat, char16_t delimiter) = 0;

  virtual void Recalc(bool forced) = 0;
  void Recalc() { Recalc(true); }

  // 1-based active sheet; 0 while no file is open.
  virtual std::int32_t Get_ActiveSheet() const = 0;
  virtual std::int32_t Get_SheetCount() const = 0;
  virtual bool Get_NeedsRecalc() const = 0;
  virtual void Set_NeedsRecalc(bool value) = 0;
  virtual TRecalcMode Get_RecalcMode() const = 0;
  virtual void Set_RecalcMode(TRecalcMode value) = 0;

  // Operations a workbook cannot do here raise this; the base answers every operation that
  // only an engine facility absent here (drawings, charts, comments, names, formulas,
  // rendering, encryption) could do with it.
  [[noreturn]] static void NotSupported(std::u16string_view operation) { throw EVereVadNotSupportedException(operation); }

  // ---- Sheets

  // ---- Cells and values

  // The value and format of a cell of the active sheet or of sheet (from 1); an absent cell is
  // empty with XF -1.
  virtual TCellValue GetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, std::int32_t& XF) {
    (void)sheet, (void)row, (void)col, (void)XF;
    NotSupported(u"GetCellValue");
  }
  virtual TCellValue GetCellValue(std::int32_t row, std::int32_t col, std::int32_t& XF) {
    return GetCellValue(Get_ActiveSheet(), row, col, XF);
  }
  TCellValue GetCellValue(std::int32_t row, std::int32_t col) {
    std::int32_t XF = -1;
    return GetCellValue(row, col, XF);
  }
  // The index-th cell (from 1) of a row, in column order.
  virtual TCellValue GetCellValueIndexed(std::int32_t row, std::int32_t index, std::int32_t& XF) {
    (void)row, (void)index, (void)XF;
    NotSupported(u"GetCellValueIndexed");
  }
  virtual void SetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, const TCellValue& value,
                            std::int32_t XF) {
    (void)sheet, (void)row, (void)col, (void)value, (void)XF;
    NotSupported(u"SetCellValue");
  }
  void SetCellValue(std::int32_t row, std::int32_t col, const TCellValue& value) { SetCellValue(row, col, value, -1); }
  // The cell as its number format shows it; color gets the format's colour when it has one.
  virtual TRichString GetStringFromCell(std::int32_t row, std::int32_t col, std::int32_t& XF, TUIColor& color) {
    (void)row, (void)col, (void)XF, (void)color;
    NotSupported(u"GetStringFromCell");
  }
  TRichString GetStringFromCell(std::int32_t row, std::int32_t col) {
    std::int32_t XF = -1;
    TUIColor color;
    return GetStringFromCell(row, col, XF, color);
  }
  // Copies a cell of sourceWorkbook (nil: this one) into the active sheet; formats and fonts of
  // another workbook are found or added here. copyMode as in range copies: 2 and 5 copy only
  // the format, 1 and 3 only cells that allow formula-only copying, others the whole cell.
  virtual void CopyCell(TExcelFile* sourceWorkbook, std::int32_t sourceSheet, std::int32_t sourceRow,
                        std::int32_t sourceCol, std::int32_t destRow, std::int32_t destCol, std::int32_t copyMode) {
    (void)sourceWorkbook, (void)sourceSheet, (void)sourceRow, (void)sourceCol, (void)destRow, (void)destCol,
        (void)copyMode;
    NotSupported(u"CopyCell");
  }
  // The last column holding a cell in a row, 0 for none; the last row holding a cell.
  virtual std::int32_t ColCountInRow(std::int32_t sheet, std::int32_t row) {
    (void)sheet, (void)row;
    NotSupported(u"ColCountInRow");
  }
  virtual std::int32_t GetRowCount(std::int32_t sheet) {
    (void)sheet;
    NotSupported(u"GetRowCount");
  }
  // A row holding no cell (its ROW record may still set a height or format).
  virtual bool IsEmptyRow(std::int32_t row) {
    (void)row;
    NotSupported(u"IsEmptyRow");
  }

  // ---- Formats, fonts and styles

  // Replaces cell format XF (or style format XF when format.IsStyle) in place; a style change
  // reaches the cell formats that take their values from it.
  virtual void SetFormat(std::int32_t XF, const TVvFormat& format) {
    (void)XF, (void)format;
    NotSupported(u"SetFormat");
  }
  // Number of cell formats, fonts and named styles.
  virtual std::int32_t Get_FormatCount() { NotSupported(u"Get_FormatCount"); }
  virtual std::int32_t Get_FontCount() { NotSupported(u"Get_FontCount"); }
  virtual std::int32_t Get_StyleCount() { NotSupported(u"Get_StyleCount"); }
  // The font of cell format 0, and of the Normal style.
  virtual TVvFont Get_GetDefaultFont() { NotSupported(u"Get_GetDefaultFont"); }
  virtual TVvFont Get_GetDefaultFontNormalStyle() { NotSupported(u"Get_GetDefaultFontNormalStyle"); }
  // Replaces the font at a font-list index (from 0, index 4 unused).
  virtual void SetFont(std::int32_t index, const TVvFont& font) {
    (void)index, (void)font;
    NotSupported(u"SetFont");
  }
  // The format of a cell, a range (rows and columns from 1, corners inclusive), or the parts of
  // a format that apply says merged into each cell's own.
  virtual void SetCellFormat(std::int32_t row, std::int32_t col, std::int32_t XF) {
    (void)row, (void)col, (void)XF;
    NotSupported(u"SetCellFormat");
  }
  virtual void SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                             std::int32_t XF) {
    (void)row1, (void)col1, (void)row2, (void)col2, (void)XF;
    NotSupported(u"SetCellFormat");
  }
  virtual void SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                             const TVvFormat& format, const TVvApplyFormat& apply, bool exteriorBorders) {
    (void)row1, (void)col1, (void)row2, (void)col2, (void)format, (void)apply, (void)exteriorBorders;
    NotSupported(u"SetCellFormat");
  }
  virtual std::int32_t GetCellFormat(std::int32_t sheet, std::int32_t row, std::int32_t col) {
    (void)sheet, (void)row, (void)col;
    NotSupported(u"GetCellFormat");
  }
  // Styles by index from 1, in name order, or by name; an index outside the list or a name
  // without a style raises core message 155.
  virtual std::u16string GetStyleName(std::int32_t index) {
    (void)index;
    NotSupported(u"GetStyleName");
  }
  virtual TVvFormat GetStyle(const std::u16string& name) { return GetStyle(name, false); }
  // With convertToCellStyle, a cell format whose parent is the style.
  virtual TVvFormat GetStyle(const std::u16string& name, bool convertToCellStyle) {
    (void)name, (void)convertToCellStyle;
    NotSupported(u"GetStyle");
  }
  virtual void RenameStyle(const std::u16string& oldName, const std::u16string& newName) {
    (void)oldName, (void)newName;
    NotSupported(u"RenameStyle");
  }
  // Adds the style or replaces its format.
  virtual void SetStyle(const std::u16string& name, const TVvFormat& format) {
    (void)name, (void)format;
    NotSupported(u"SetStyle");
  }
  virtual void DeleteStyle(const std::u16string& name) {
    (void)name;
    NotSupported(u"DeleteStyle");
  }
  // Built-in style ids as the STYLE record numbers them; level 0-6 for the outline styles.
  virtual std::u16string GetBuiltInStyleName(std::int32_t styleId, std::int32_t level) {
    (void)styleId, (void)level;
    NotSupported(u"GetBuiltInStyleName");
  }
  virtual bool TryGetBuiltInStyleType(const std::u16string& name, std::int32_t& styleId, std::int32_t& level) {
    (void)name, (void)styleId, (void)level;
    NotSupported(u"TryGetBuiltInStyleType");
  }

  // ---- Rows and columns

  // A run of columns with the same settings; columns from 1.
  struct TColumnBlock {
    std::int32_t FirstCol = 0;
    std::int32_t LastCol = 0;
    std::int32_t Width = 0;
    std::int32_t XF = 0;
    std::int32_t Options = 0;
    friend bool operator==(const TColumnBlock&, const TColumnBlock&) = default;
  };

  // Rows and columns of the active sheet, from 1. Heights are in twips (1/20 point), widths in
  // 1/256 of the width of a character of the default font.
  virtual std::int32_t Get_RowCount() { NotSupported(u"Get_RowCount"); }
  virtual std::int32_t Get_ColCount() { NotSupported(u"Get_ColCount"); }
  virtual std::int32_t Get_ColFormatCount() { NotSupported(u"Get_ColFormatCount"); }
  virtual std::int32_t Get_ColCountOnlyData() { NotSupported(u"Get_ColCountOnlyData"); }
  virtual bool IsNotFormattedCol(std::int32_t col) {
    (void)col;
    NotSupported(u"IsNotFormattedCol");
  }
  // -1 for a row or column without a format of its own.
  virtual std::int32_t GetRowFormat(std::int32_t sheet, std::int32_t row) {
    (void)sheet, (void)row;
    NotSupported(u"GetRowFormat");
  }
  std::int32_t GetRowFormat(std::int32_t row) { return GetRowFormat(Get_ActiveSheet(), row); }
  // With resetRow the row's cells take the format too.
  virtual void SetRowFormat(std::int32_t row, std::int32_t XF, bool resetRow) {
    (void)row, (void)XF, (void)resetRow;
    NotSupported(u"SetRowFormat");
  }
  void SetRowFormat(std::int32_t row, std::int32_t XF) { SetRowFormat(row, XF, true); }
  virtual std::int32_t GetColFormat(std::int32_t sheet, std::int32_t col) {
    (void)sheet, (void)col;
    NotSupported(u"GetColFormat");
  }
  std::int32_t GetColFormat(std::int32_t col) { return GetColFormat(Get_ActiveSheet(), col); }
  virtual void SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t XF, bool resetColumn) {
    (void)firstCol, (void)lastCol, (void)XF, (void)resetColumn;
    NotSupported(u"SetColFormat");
  }
  void SetColFormat(std::int32_t col, std::int32_t XF, bool resetColumn) { SetColFormat(col, col, XF, resetColumn); }
  void SetColFormat(std::int32_t col, std::int32_t XF) { SetColFormat(col, col, XF, true); }
  // The ROW options word and the COLINFO options.
  virtual std::int32_t GetRowOptions(std::int32_t row) {
    (void)row;
    NotSupported(u"GetRowOptions");
  }
  virtual void SetRowOptions(std::int32_t row, std::int32_t options) {
    (void)row, (void)options;
    NotSupported(u"SetRowOptions");
  }
  virtual std::int32_t GetColOptions(std::int32_t col) {
    (void)col;
    NotSupported(u"GetColOptions");
  }
  virtual void SetColOptions(std::int32_t col, std::int32_t options) {
    (void)col, (void)options;
    NotSupported(u"SetColOptions");
  }
  // A row without its own height has the sheet's default; hiddenIsZero gives 0 for hidden rows.
  virtual std::int32_t GetRowHeight(std::int32_t row, bool hiddenIsZero) {
    (void)row, (void)hiddenIsZero;
    NotSupported(u"GetRowHeight");
  }
  std::int32_t GetRowHeight(std::int32_t row) { return GetRowHeight(row, false); }
  virtual void SetRowHeight(std::int32_t row, std::int32_t height) {
    (void)row, (void)height;
    NotSupported(u"SetRowHeight");
  }
  virtual std::int32_t GetColWidth(std::int32_t sheet, std::int32_t col, bool hiddenIsZero) {
    (void)sheet, (void)col, (void)hiddenIsZero;
    NotSupported(u"GetColWidth");
  }
  std::int32_t GetColWidth(std::int32_t col, bool hiddenIsZero) { return GetColWidth(Get_ActiveSheet(), col, hiddenIsZero); }
  std::int32_t GetColWidth(std::int32_t col) { return GetColWidth(Get_ActiveSheet(), col, false); }
  virtual void SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width) {
    (void)firstCol, (void)lastCol, (void)width;
    NotSupported(u"SetColWidth");
  }
  void SetColWidth(std::int32_t col, std::int32_t width) { SetColWidth(col, col, width); }
  // As SetColWidth, for callers that restore object sizes themselves.
  virtual void SetColWidthInternal(std::int32_t col, std::int32_t width) {
    (void)col, (void)width;
    NotSupported(u"SetColWidthInternal");
  }
  // The height rows without their own take: 0 when rows are hidden by default.
  virtual std::int32_t DefaultRowHeightVisual() { NotSupported(u"DefaultRowHeightVisual"); }
  virtual std::int32_t Get_DefaultRowHeight() { NotSupported(u"Get_DefaultRowHeight"); }
  virtual void Set_DefaultRowHeight(std::int32_t height) {
    (void)height;
    NotSupported(u"Set_DefaultRowHeight");
  }
  virtual bool Get_DefaultRowHeightAutomatic() { NotSupported(u"Get_DefaultRowHeightAutomatic"); }
  virtual void Set_DefaultRowHeightAutomatic(bool value) {
    (void)value;
    NotSupported(u"Set_DefaultRowHeightAutomatic");
  }
  virtual bool Get_DefaultRowHidden() { NotSupported(u"Get_DefaultRowHidden"); }
  virtual void Set_DefaultRowHidden(bool value) {
    (void)value;
    NotSupported(u"Set_DefaultRowHidden");
  }
  virtual std::int32_t Get_DefaultColWidth() { NotSupported(u"Get_DefaultColWidth"); }
  virtual void Set_DefaultColWidth(std::int32_t width) {
    (void)width;
    NotSupported(u"Set_DefaultColWidth");
  }
  virtual bool GetRowHidden(std::int32_t sheet, std::int32_t row) {
    (void)sheet, (void)row;
    NotSupported(u"GetRowHidden");
  }
  bool GetRowHidden(std::int32_t row) { return GetRowHidden(Get_ActiveSheet(), row); }
  virtual void SetRowHidden(std::int32_t row, bool hidden) {
    (void)row, (void)hidden;
    NotSupported(u"SetRowHidden");
  }
  virtual bool GetColHidden(std::int32_t col) {
    (void)col;
    NotSupported(u"GetColHidden");
  }
  virtual void SetColHidden(std::int32_t firstCol, std::int32_t lastCol, bool hidden) {
    (void)firstCol, (void)lastCol, (void)hidden;
    NotSupported(u"SetColHidden");
  }
  void SetColHidden(std::int32_t col, bool hidden) { SetColHidden(col, col, hidden); }
  virtual bool GetAutoRowHeight(std::int32_t row) {
    (void)row;
    NotSupported(u"GetAutoRowHeight");
  }
  virtual void SetAutoRowHeight(std::int32_t row, bool automatic) {
    (void)row, (void)automatic;
    NotSupported(u"SetAutoRowHeight");
  }
  // Autofit measures text, which needs the platform's fonts.
  virtual void AutofitRow(std::int32_t row1, std::int32_t row2) {
    (void)row1, (void)row2;
    NotSupported(u"AutofitRow");
  }
  virtual void AutofitCol(std::int32_t col1, std::int32_t col2) {
    (void)col1, (void)col2;
    NotSupported(u"AutofitCol");
  }
  // The column (from 1) of the index-th cell (from 1) of a row, and the index of the cell at a
  // column, 0 when the row has no cell there.
  virtual std::int32_t ColFromIndex(std::int32_t sheet, std::int32_t row, std::int32_t index) {
    (void)sheet, (void)row, (void)index;
    NotSupported(u"ColFromIndex");
  }
  std::int32_t ColFromIndex(std::int32_t row, std::int32_t index) { return ColFromIndex(Get_ActiveSheet(), row, index); }
  virtual std::int32_t ColToIndex(std::int32_t sheet, std::int32_t row, std::int32_t col) {
    (void)sheet, (void)row, (void)col;
    NotSupported(u"ColToIndex");
  }
  std::int32_t ColToIndex(std::int32_t row, std::int32_t col) { return ColToIndex(Get_ActiveSheet(), row, col); }
  // The column settings of columns firstCol ... lastCol of sourceWorkbook's active sheet (nil:
  // this one) copied to the columns from destCol on; formats of another workbook are rebuilt.
  virtual void CopyColFormats(TExcelFile* sourceWorkbook, std::int32_t firstCol, std::int32_t lastCol,
                              std::int32_t destCol) {
    (void)sourceWorkbook, (void)firstCol, (void)lastCol, (void)destCol;
    NotSupported(u"CopyColFormats");
  }
  // The column runs overlapping firstCol ... lastCol.
  virtual std::vector<TColumnBlock> GetColumnBlocks(std::int32_t firstCol, std::int32_t lastCol) {
    (void)firstCol, (void)lastCol;
    NotSupported(u"GetColumnBlocks");
  }
  // Outline levels 0 ... 7, set over rows or columns first ... last.
  virtual std::int32_t GetRowOutlineLevel(std::int32_t row) {
    (void)row;
    NotSupported(u"GetRowOutlineLevel");
  }
  virtual void SetRowOutlineLevel(std::int32_t firstRow, std::int32_t lastRow, std::int32_t level) {
    (void)firstRow, (void)lastRow, (void)level;
    NotSupported(u"SetRowOutlineLevel");
  }
  void SetRowOutlineLevel(std::int32_t row, std::int32_t level) { SetRowOutlineLevel(row, row, level); }
  virtual std::int32_t GetColOutlineLevel(std::int32_t col) {
    (void)col;
    NotSupported(u"GetColOutlineLevel");
  }
  virtual void SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level) {
    (void)firstCol, (void)lastCol, (void)level;
    NotSupported(u"SetColOutlineLevel");
  }
  void SetColOutlineLevel(std::int32_t col, std::int32_t level) { SetColOutlineLevel(col, col, level); }
  // A node is the summary row or column of a group: next to a run of deeper levels, on the
  // side the sheet's outline settings put summaries.
  virtual bool IsOutlineNodeRow(std::int32_t row) {
    (void)row;
    NotSupported(u"IsOutlineNodeRow");
  }
  virtual bool IsOutlineNodeCol(std::int32_t col) {
    (void)col;
    NotSupported(u"IsOutlineNodeCol");
  }
  virtual bool IsOutlineNodeCollapsedRow(std::int32_t row) {
    (void)row;
    NotSupported(u"IsOutlineNodeCollapsedRow");
  }
  virtual bool IsOutlineNodeCollapsedCol(std::int32_t col) {
    (void)col;
    NotSupported(u"IsOutlineNodeCollapsedCol");
  }

  // ---- Colours and themes

  // Palette position 1 ... 56 takes the colour; a palette equal to the standard one is not saved.
  virtual void SetColorPalette(std::int32_t position, TUIColor color) {
    (void)position, (void)color;
    NotSupported(u"SetColorPalette");
  }
  using IFormatWorkbook::NearestColorIndex;
  // With used (indexed by palette position): a colour not in the palette replaces the nearest
  // entry not yet used (positions 1 and 2 never), which is then marked used.
  virtual std::int32_t NearestColorIndex(TUIColor color, std::vector<bool>& used) {
    (void)color, (void)used;
    NotSupported(u"NearestColorIndex");
  }
  virtual bool PaletteContainsColor(TUIColor color) {
    (void)color;
    NotSupported(u"PaletteContainsColor");
  }
  // Gives the colours the formats show but the palette lacks entries no format uses.
  virtual void OptimizeColorPalette() { NotSupported(u"OptimizeColorPalette"); }
  // Indexed by palette position (0 unused): whether any cell format or font uses the entry.
  virtual std::vector<bool> Get_GetUsedPaletteColors() { NotSupported(u"Get_GetUsedPaletteColors"); }
  // The theme slot nearest to a colour, with the tint that brings the slot closest to it.
  virtual TThemeColor NearestColorTheme(TUIColor color, double& tint) {
    (void)color, (void)tint;
    NotSupported(u"NearestColorTheme");
  }
  virtual void SetThemeFont(TFontScheme scheme, const TThemeFont& font) {
    (void)scheme, (void)font;
    NotSupported(u"SetThemeFont");
  }
  // A copy of the theme to change and give back to SetTheme; the held one.
  virtual ITheme GetTheme() { NotSupported(u"GetTheme"); }
  virtual const TTheme& GetThemeNoClone() { NotSupported(u"GetThemeNoClone"); }
  virtual void SetTheme(const TTheme& theme) {
    (void)theme;
    NotSupported(u"SetTheme");
  }

  // ---- Page setup and printing

  // ---- Window and selection

  // ---- Protection

  // ---- Options and recalculation

  // ---- Document properties

  // ---- Range editing

  // ---- Facilities not built here: every operation raises NotSupported

  // From the globals' FILESHARING, PASSWORD and PROT4REVPASS records; a file without them
  // is not protected.
  virtual bool Get_RecommendReadOnly() const { return false; }
  virtual bool Get_HasWorkbookPassword() const { return false; }
  virtual bool Get_HasSharedWorkbookPassword() const { return false; }
};

}  // namespace vv
