// The workbook interface of the engine: the abstract entry object. TXlsFile implements it
// over the in-memory workbook; callers hold a TExcelFile so that tests can put a double in.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/CellValue.h"
#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/ExcelColor.h"
#include "Source/Core/Formats/Theme.h"
#include "Source/Core/Formats/VvApplyFormat.h"
#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/Formats/VvFormat.h"
#include "Source/Core/Guid.h"
#include "Source/Core/Nullable.h"
#include "Source/Core/RichString.h"
#include "Source/Core/Stream.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/CellAddress.h"
#include "Source/XlsAdapter/Model/DocumentProperties.h"
#include "Source/XlsAdapter/Model/Protection.h"
#include "Source/XlsAdapter/Model/UnbuiltFacilities.h"
#include "Source/XlsAdapter/Model/VirtualReader.h"
#include "Source/XlsAdapter/Model/XlsFileSettings.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/Records/HeaderAndFooter.h"
#include "Source/XlsAdapter/Records/PrinterDriverSettings.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/XlsCellRange.h"

namespace vv {

// What a save writes.
enum class TFileFormats : std::int32_t { Automatic = 0, Xls, Text, Pxl, Xlsx, Xlsm };
// When the formula engine recalculates before a save.
enum class TRecalcMode : std::int32_t { WhenNeeded = 0, Always, Never, EachChange };

// Exact date patterns a text is matched against; empty: the culture's own reading.
using TDateFormats = std::vector<std::u16string>;

// The kind of a sheet: 0 worksheet, 1 chart, 2 dialog sheet, 3 macro sheet.
enum class TSheetType : std::int32_t;

class TExcelFile : public IFormatWorkbook {
 public:
  static constexpr std::int32_t DefaultFormatId = 0;

  TExcelFile()
      : Protection(std::make_unique<TProtection>(this)),
        DocumentProperties(std::make_unique<TDocumentProperties>(this)) {}
  // Defined out of line, so the table of virtual operations and the many inline defaults are
  // emitted once, with it, rather than in every file that uses the class.
  ~TExcelFile() override;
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
  // Virtual reading: with VirtualMode set, opening a file hands each sheet's cells to
  // OnVirtualCellRead instead of keeping them; the handler picks the sheets and may stop.
  // The On... operations call the handlers that are set; every open ends with the end event.
  bool VirtualMode = false;
  std::function<void(TExcelFile&, TVirtualCellReadEventArgs&)> VirtualCellRead;
  std::function<void(TExcelFile&, TVirtualCellStartReadingEventArgs&)> VirtualCellStartReading;
  std::function<void(TExcelFile&)> VirtualCellEndReading;
  virtual void OnVirtualCellRead(TVirtualCellReadEventArgs& e) {
    if (VirtualCellRead) VirtualCellRead(*this, e);
  }
  virtual void OnVirtualCellStartReading(TVirtualCellStartReadingEventArgs& e) {
    if (VirtualCellStartReading) VirtualCellStartReading(*this, e);
  }
  virtual void OnVirtualCellEndReading() {
    if (VirtualCellEndReading) VirtualCellEndReading(*this);
  }

  // Sheets count from 1. Names, visibility and the first visible tab are the workbook's;
  // the code name, identifier and selection are the sheet's.

  // Core message 5 naming "ActiveSheet" outside 1 .. SheetCount.
  virtual void Set_ActiveSheet(std::int32_t /*sheet*/) { NotSupported(u"Set_ActiveSheet"); }
  virtual std::u16string Get_ActiveSheetByName() const { NotSupported(u"Get_ActiveSheetByName"); }
  // Core message 9 for a name no sheet has.
  virtual void Set_ActiveSheetByName(const std::u16string& /*name*/) { NotSupported(u"Set_ActiveSheetByName"); }
  virtual std::int32_t Get_SheetCountVisible() const { NotSupported(u"Get_SheetCountVisible"); }
  // Of the active sheet; a new name is made valid first, and one another sheet has raises
  // adapter message 35.
  virtual std::u16string Get_SheetName() const { NotSupported(u"Get_SheetName"); }
  virtual void Set_SheetName(const std::u16string& /*name*/) { NotSupported(u"Set_SheetName"); }
  // Adapter message 48 in a workbook with macros.
  virtual std::u16string Get_SheetCodeName() const { NotSupported(u"Get_SheetCodeName"); }
  virtual void Set_SheetCodeName(const std::u16string& /*name*/) { NotSupported(u"Set_SheetCodeName"); }
  // The active sheet's identifier, kept while sheets are inserted and deleted around it.
  virtual TGuid Get_SheetID() const { NotSupported(u"Get_SheetID"); }
  virtual TXlsSheetVisible Get_SheetVisible() const { NotSupported(u"Get_SheetVisible"); }
  virtual void Set_SheetVisible(TXlsSheetVisible /*value*/) { NotSupported(u"Set_SheetVisible"); }
  // The first tab shown; core message 5 naming "FirstSheetVisible" outside 1 .. SheetCount.
  virtual std::int32_t Get_FirstSheetVisible() const { NotSupported(u"Get_FirstSheetVisible"); }
  virtual void Set_FirstSheetVisible(std::int32_t /*sheet*/) { NotSupported(u"Set_FirstSheetVisible"); }
  virtual TSheetType Get_SheetType() const { NotSupported(u"Get_SheetType"); }
  // Loaded sheets; a virtual read stopped early loads fewer than the workbook describes.
  virtual std::int32_t PartialSheetCount() const { NotSupported(u"PartialSheetCount"); }
  // -1 for a missing name unless raiseIfMissing, which raises core message 9.
  virtual std::int32_t GetSheetIndex(const std::u16string& /*name*/, bool /*raiseIfMissing*/) {
    NotSupported(u"GetSheetIndex");
  }
  std::int32_t GetSheetIndex(const std::u16string& name) { return GetSheetIndex(name, true); }
  // Core message 5 naming "ActiveSheet" outside 1 .. SheetCount.
  virtual std::u16string GetSheetName(std::int32_t /*sheet*/) { NotSupported(u"GetSheetName"); }
  // -1 when no sheet has the identifier.
  virtual std::int32_t GetSheetIndexFromID(const TGuid& /*id*/) { NotSupported(u"GetSheetIndexFromID"); }
  virtual TXlsSheetVisible GetSheetVisible(std::int32_t /*sheet*/) { NotSupported(u"GetSheetVisible"); }
  // count copies of sheet copyFrom of sourceWorkbook (nil or this object: this workbook), or
  // count new empty sheets for copyFrom 0, placed before insertBefore. Ranges: "SheetFrom"
  // 0 .. the source's sheet count, "SheetDest" 1 .. SheetCount + 1, "SheetCount"
  // 1 .. 65531 - SheetCount.
  virtual void InsertAndCopySheets(std::int32_t /*copyFrom*/, std::int32_t /*insertBefore*/, std::int32_t /*count*/,
                                   TExcelFile* /*sourceWorkbook*/) {
    NotSupported(u"InsertAndCopySheets");
  }
  void InsertAndCopySheets(std::int32_t copyFrom, std::int32_t insertBefore, std::int32_t count) {
    InsertAndCopySheets(copyFrom, insertBefore, count, nullptr);
  }
  // Copies of the listed sheets of sourceWorkbook, in the list's order, before insertBefore;
  // core message 59 without a source workbook.
  virtual void InsertAndCopySheets(const std::vector<std::int32_t>& /*sheets*/, std::int32_t /*insertBefore*/,
                                   TExcelFile* /*sourceWorkbook*/) {
    NotSupported(u"InsertAndCopySheets");
  }
  // Empties the active sheet: cells, formats and settings; its name and code name stay.
  virtual void ClearSheet() { NotSupported(u"ClearSheet"); }
  // count sheets from the active one on; adapter message 42 when none would remain.
  virtual void DeleteSheet(std::int32_t /*count*/) { NotSupported(u"DeleteSheet"); }
  virtual bool GetSheetSelected(std::int32_t /*sheet*/) { NotSupported(u"GetSheetSelected"); }
  virtual void SetSheetSelected(std::int32_t /*sheet*/, bool /*value*/) { NotSupported(u"SetSheetSelected"); }
  virtual TSheetType GetSheetType(std::int32_t /*sheet*/) { NotSupported(u"GetSheetType"); }
  // The sheets an EXTERNSHEET entry of a formula names: a formula-engine facility.
  virtual void GetSheetsFromExternSheet(std::int32_t /*externSheet*/, std::int32_t& /*sheet1*/,
                                        std::int32_t& /*sheet2*/, bool& /*externalSheets*/,
                                        std::u16string& /*externBookName*/) {
    NotSupported(u"GetSheetsFromExternSheet");
  }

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

  // The distinct values of a column's cells, and counts and sums over a range: no model here.
  virtual std::vector<TCellValue> GetListOfValues(std::int32_t row1, std::int32_t col1, std::int32_t row2,
                                                  std::int32_t col2) {
    (void)row1, (void)col1, (void)row2, (void)col2;
    NotSupported(u"GetListOfValues");
  }
  virtual std::vector<double> GetRangeStatistics(const TXlsCellRange& range) {
    (void)range;
    NotSupported(u"GetRangeStatistics");
  }
  // HTML conversion of cell texts is a platform facility.
  virtual void SetCellFromHtml(std::int32_t row, std::int32_t col, const std::u16string& html, std::int32_t XF) {
    (void)row, (void)col, (void)html, (void)XF;
    NotSupported(u"SetCellFromHtml");
  }
  virtual std::u16string GetHtmlFromCell(std::int32_t row, std::int32_t col) {
    (void)row, (void)col;
    NotSupported(u"GetHtmlFromCell");
  }

  // ---- Formats, fonts and styles
  // The number format, horizontal alignment and wrapping of cell format XF.
  virtual std::u16string GetFormatString(std::int32_t XF) { return GetFormat(XF).Format; }
  virtual THVvAlignment GetFormatHorizontalAlign(std::int32_t XF) { return GetFormat(XF).HAlignment; }
  virtual bool GetFormatWraps(std::int32_t XF) { return GetFormat(XF).WrapText; }
  // Conditional formats need the formula engine.
  virtual std::int32_t Get_ConditionalFormatCount() { NotSupported(u"Get_ConditionalFormatCount"); }
  virtual TVvFormat ConditionallyModifyFormat(const TVvFormat& format, std::int32_t row, std::int32_t col) {
    (void)format, (void)row, (void)col;
    NotSupported(u"ConditionallyModifyFormat");
  }
  virtual void AddConditionalFormat(const TXlsCellRange& range, const std::u16string& rule) {
    (void)range, (void)rule;
    NotSupported(u"AddConditionalFormat");
  }
  virtual void SetConditionalFormat(std::int32_t index, const TXlsCellRange& range, const std::u16string& rule) {
    (void)index, (void)range, (void)rule;
    NotSupported(u"SetConditionalFormat");
  }
  virtual std::u16string GetConditionalFormat(std::int32_t index, TXlsCellRange& range) {
    (void)index, (void)range;
    NotSupported(u"GetConditionalFormat");
  }
  virtual void RemoveConditionalFormat(std::int32_t index) {
    (void)index;
    NotSupported(u"RemoveConditionalFormat");
  }
  virtual void ClearConditionalFormatsInSheet() { NotSupported(u"ClearConditionalFormatsInSheet"); }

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
  // Hides the detail of the outline node at row or column, or shows it again with the nested
  // groups that are not collapsed themselves; nothing for a place that is no node.
  virtual void CollapseOutlineNodeRow(std::int32_t row, bool collapse) {
    (void)row, (void)collapse;
    NotSupported(u"CollapseOutlineNodeRow");
  }
  virtual void CollapseOutlineNodeCol(std::int32_t col, bool collapse) {
    (void)col, (void)collapse;
    NotSupported(u"CollapseOutlineNodeCol");
  }
  // The columns of a sheet's cells, with the formatted columns when includeFormats.
  virtual std::int32_t GetColCount(std::int32_t sheet, bool includeFormats) {
    (void)sheet, (void)includeFormats;
    NotSupported(u"GetColCount");
  }
  // Autofit marks are kept for a renderer; fitting needs one.
  virtual void MarkRowForAutofit(std::int32_t row, bool autofit) {
    (void)row, (void)autofit;
    NotSupported(u"MarkRowForAutofit");
  }
  virtual void MarkColForAutofit(std::int32_t col, bool autofit) {
    (void)col, (void)autofit;
    NotSupported(u"MarkColForAutofit");
  }
  virtual bool IsRowMarkedForAutofit(std::int32_t row) {
    (void)row;
    NotSupported(u"IsRowMarkedForAutofit");
  }
  virtual bool IsColMarkedForAutofit(std::int32_t col) {
    (void)col;
    NotSupported(u"IsColMarkedForAutofit");
  }
  virtual void AutofitMarkedRowsAndCols(bool keepHeightAutomatic) {
    (void)keepHeightAutomatic;
    NotSupported(u"AutofitMarkedRowsAndCols");
  }
  virtual void AutofitRowsOnWorkbook(bool keepHeightAutomatic) {
    (void)keepHeightAutomatic;
    NotSupported(u"AutofitRowsOnWorkbook");
  }
  virtual void AutofitComment(std::int32_t row, std::int32_t col) {
    (void)row, (void)col;
    NotSupported(u"AutofitComment");
  }

  // ---- Colours and themes
  // Sets a colour of the theme's scheme (slot 0 .. 11); a changed theme is stored on save.
  virtual void SetColorTheme(TThemeColor slot, const TDrawingColor& color) {
    (void)slot, (void)color;
    NotSupported(u"SetColorTheme");
  }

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

  // The header and footer of every page; setting one switches the even and first-page texts off.
  virtual std::u16string Get_PageHeader() const { NotSupported(u"PageHeader"); }
  virtual void Set_PageHeader(const std::u16string& /*value*/) { NotSupported(u"PageHeader"); }
  virtual std::u16string Get_PageFooter() const { NotSupported(u"PageFooter"); }
  virtual void Set_PageFooter(const std::u16string& /*value*/) { NotSupported(u"PageFooter"); }
  virtual THeaderAndFooter GetPageHeaderAndFooter() const { NotSupported(u"GetPageHeaderAndFooter"); }
  virtual void SetPageHeaderAndFooter(const THeaderAndFooter& /*value*/) { NotSupported(u"SetPageHeaderAndFooter"); }
  virtual bool Get_PrintGridLines() const { NotSupported(u"PrintGridLines"); }
  virtual void Set_PrintGridLines(bool /*value*/) { NotSupported(u"PrintGridLines"); }
  virtual bool Get_PrintHeadings() const { NotSupported(u"PrintHeadings"); }
  virtual void Set_PrintHeadings(bool /*value*/) { NotSupported(u"PrintHeadings"); }
  virtual bool Get_PrintHCentered() const { NotSupported(u"PrintHCentered"); }
  virtual void Set_PrintHCentered(bool /*value*/) { NotSupported(u"PrintHCentered"); }
  virtual bool Get_PrintVCentered() const { NotSupported(u"PrintVCentered"); }
  virtual void Set_PrintVCentered(bool /*value*/) { NotSupported(u"PrintVCentered"); }
  // Fit to PrintNumberOfHorizontalPages x PrintNumberOfVerticalPages instead of PrintScale.
  virtual bool Get_PrintToFit() const { NotSupported(u"PrintToFit"); }
  virtual void Set_PrintToFit(bool /*value*/) { NotSupported(u"PrintToFit"); }
  virtual std::int32_t Get_PrintCopies() const { NotSupported(u"PrintCopies"); }
  virtual void Set_PrintCopies(std::int32_t /*value*/) { NotSupported(u"PrintCopies"); }
  virtual std::int32_t Get_PrintXResolution() const { NotSupported(u"PrintXResolution"); }
  virtual void Set_PrintXResolution(std::int32_t /*value*/) { NotSupported(u"PrintXResolution"); }
  virtual std::int32_t Get_PrintYResolution() const { NotSupported(u"PrintYResolution"); }
  virtual void Set_PrintYResolution(std::int32_t /*value*/) { NotSupported(u"PrintYResolution"); }
  // TPrintOptions bits.
  virtual std::int32_t Get_PrintOptions() const { NotSupported(u"PrintOptions"); }
  virtual void Set_PrintOptions(std::int32_t /*value*/) { NotSupported(u"PrintOptions"); }
  // Percent.
  virtual std::int32_t Get_PrintScale() const { NotSupported(u"PrintScale"); }
  virtual void Set_PrintScale(std::int32_t /*value*/) { NotSupported(u"PrintScale"); }
  // Null: numbered automatically.
  virtual Nullable<std::int32_t> Get_PrintFirstPageNumber() const { NotSupported(u"PrintFirstPageNumber"); }
  virtual void Set_PrintFirstPageNumber(Nullable<std::int32_t> /*value*/) { NotSupported(u"PrintFirstPageNumber"); }
  virtual std::int32_t Get_PrintNumberOfHorizontalPages() const { NotSupported(u"PrintNumberOfHorizontalPages"); }
  virtual void Set_PrintNumberOfHorizontalPages(std::int32_t /*value*/) { NotSupported(u"PrintNumberOfHorizontalPages"); }
  virtual std::int32_t Get_PrintNumberOfVerticalPages() const { NotSupported(u"PrintNumberOfVerticalPages"); }
  virtual void Set_PrintNumberOfVerticalPages(std::int32_t /*value*/) { NotSupported(u"PrintNumberOfVerticalPages"); }
  // The paper code of the printer settings (1 Letter, 9 A4, ...).
  virtual std::int32_t Get_PrintPaperSize() const { NotSupported(u"PrintPaperSize"); }
  virtual void Set_PrintPaperSize(std::int32_t /*value*/) { NotSupported(u"PrintPaperSize"); }
  virtual TPaperDimensions Get_PrintPaperDimensions() const { NotSupported(u"PrintPaperDimensions"); }
  virtual TXlsMargins GetPrintMargins() const { NotSupported(u"GetPrintMargins"); }
  virtual void SetPrintMargins(const TXlsMargins& /*value*/) { NotSupported(u"SetPrintMargins"); }

  // Manual page breaks: a horizontal break after a row, a vertical one after a column.
  virtual std::int32_t Get_HPageBreakCount() const { NotSupported(u"HPageBreakCount"); }
  virtual std::int32_t Get_VPageBreakCount() const { NotSupported(u"VPageBreakCount"); }
  virtual bool HasHPageBreak(std::int32_t /*row*/) const { NotSupported(u"HasHPageBreak"); }
  virtual bool HasVPageBreak(std::int32_t /*col*/) const { NotSupported(u"HasVPageBreak"); }
  virtual void InsertHPageBreak(std::int32_t /*row*/) { NotSupported(u"InsertHPageBreak"); }
  virtual void InsertVPageBreak(std::int32_t /*col*/) { NotSupported(u"InsertVPageBreak"); }
  virtual void DeleteHPageBreak(std::int32_t /*row*/) { NotSupported(u"DeleteHPageBreak"); }
  virtual void DeleteVPageBreak(std::int32_t /*col*/) { NotSupported(u"DeleteVPageBreak"); }
  virtual void ClearPageBreaks() { NotSupported(u"ClearPageBreaks"); }
  // Rows row1 ... row2 (columns col1 ... col2) get the level, or at least the level unless
  // replaceLevel; level 0 .. 2147483647 ("Level").
  virtual void KeepRowsTogether(std::int32_t /*row1*/, std::int32_t /*row2*/, std::int32_t /*level*/,
                                bool /*replaceLevel*/) {
    NotSupported(u"KeepRowsTogether");
  }
  virtual void KeepColsTogether(std::int32_t /*col1*/, std::int32_t /*col2*/, std::int32_t /*level*/,
                                bool /*replaceLevel*/) {
    NotSupported(u"KeepColsTogether");
  }
  virtual std::int32_t GetKeepRowsTogether(std::int32_t /*row*/) const { NotSupported(u"GetKeepRowsTogether"); }
  virtual std::int32_t GetKeepColsTogether(std::int32_t /*col*/) const { NotSupported(u"GetKeepColsTogether"); }
  virtual bool HasKeepRowsTogether() const { NotSupported(u"HasKeepRowsTogether"); }
  virtual bool HasKeepColsTogether() const { NotSupported(u"HasKeepColsTogether"); }
  // Page breaks, page header images and header HTML need the renderer.
  virtual void AutoPageBreaks() { NotSupported(u"AutoPageBreaks"); }
  virtual void AutoPageBreaks(std::int32_t /*percentOfUsedSheet*/, const TXlsMargins& /*pageSize*/) {
    NotSupported(u"AutoPageBreaks");
  }
  virtual std::u16string FillPageHeaderOrFooter(const std::u16string& /*text*/, std::int32_t /*pageNumber*/,
                                                std::int32_t /*pageCount*/) const {
    NotSupported(u"FillPageHeaderOrFooter");
  }
  virtual std::u16string GetPageHeaderOrFooterAsHtml(const std::u16string& /*text*/, std::int32_t /*pageNumber*/,
                                                     std::int32_t /*pageCount*/) const {
    NotSupported(u"GetPageHeaderOrFooterAsHtml");
  }
  virtual TBytes GetHeaderOrFooterImage(std::int32_t /*section*/) const { NotSupported(u"GetHeaderOrFooterImage"); }
  virtual TImageProperties GetHeaderOrFooterImageProperties(std::int32_t /*section*/) const {
    NotSupported(u"GetHeaderOrFooterImageProperties");
  }
  virtual void SetHeaderOrFooterImage(std::int32_t /*section*/, const TBytes& /*data*/,
                                      const TImageProperties& /*properties*/) {
    NotSupported(u"SetHeaderOrFooterImage");
  }

  // ---- Window and selection

  // Ranges and cells from 1. An invalid range gives core message 28.
  virtual void SelectCells(const std::vector<TXlsCellRange>& /*ranges*/) { NotSupported(u"SelectCells"); }
  virtual std::vector<TXlsCellRange> GetSelectedCells() const { NotSupported(u"GetSelectedCells"); }
  // The cell shown at the window's top left.
  virtual void ScrollWindow(std::int32_t /*row*/, std::int32_t /*col*/) { NotSupported(u"ScrollWindow"); }
  virtual TCellAddress GetWindowScroll() const { NotSupported(u"GetWindowScroll"); }
  // Rows above and columns left of the cell stay on screen; A1 unfreezes.
  virtual void FreezePanes(const TCellAddress& /*topLeftCell*/) { NotSupported(u"FreezePanes"); }
  // A1 when nothing is frozen.
  virtual TCellAddress GetFrozenPanes() const { NotSupported(u"GetFrozenPanes"); }
  virtual void SplitWindow(const TSplitPosition& /*split*/) { NotSupported(u"SplitWindow"); }
  virtual TSplitPosition GetSplitWindow() const { NotSupported(u"GetSplitWindow"); }
  // Percent, 10 .. 400.
  virtual std::int32_t Get_SheetZoom() const { NotSupported(u"SheetZoom"); }
  virtual void Set_SheetZoom(std::int32_t /*value*/) { NotSupported(u"SheetZoom"); }
  virtual TSheetView Get_SheetView() const { NotSupported(u"SheetView"); }
  virtual void Set_SheetView(TSheetView /*value*/) { NotSupported(u"SheetView"); }
  virtual bool Get_SheetIsRightToLeft() const { NotSupported(u"SheetIsRightToLeft"); }
  virtual void Set_SheetIsRightToLeft(bool /*value*/) { NotSupported(u"SheetIsRightToLeft"); }
  virtual bool Get_ShowGridLines() const { NotSupported(u"ShowGridLines"); }
  virtual void Set_ShowGridLines(bool /*value*/) { NotSupported(u"ShowGridLines"); }
  virtual bool Get_ShowGridHeadings() const { NotSupported(u"ShowGridHeadings"); }
  virtual void Set_ShowGridHeadings(bool /*value*/) { NotSupported(u"ShowGridHeadings"); }
  virtual bool Get_ShowFormulaText() const { NotSupported(u"ShowFormulaText"); }
  virtual void Set_ShowFormulaText(bool /*value*/) { NotSupported(u"ShowFormulaText"); }
  // Automatic, or a palette colour.
  virtual TExcelColor Get_GridLinesColor() const { NotSupported(u"GridLinesColor"); }
  virtual void Set_GridLinesColor(const TExcelColor& /*value*/) { NotSupported(u"GridLinesColor"); }
  virtual void Set_HideZeroValues(bool /*value*/) { NotSupported(u"HideZeroValues"); }
  // TSheetOptions bits.
  virtual std::int32_t Get_SheetOptions() const { NotSupported(u"SheetOptions"); }
  virtual void Set_SheetOptions(std::int32_t /*value*/) { NotSupported(u"SheetOptions"); }
  // TSheetWindowOptions bits of the workbook window.
  virtual std::int32_t Get_SheetWindowOptions() const { NotSupported(u"SheetWindowOptions"); }
  virtual void Set_SheetWindowOptions(std::int32_t /*value*/) { NotSupported(u"SheetWindowOptions"); }
  virtual bool Get_OutlineSummaryRowsBelowDetail() const { NotSupported(u"OutlineSummaryRowsBelowDetail"); }
  virtual void Set_OutlineSummaryRowsBelowDetail(bool /*value*/) { NotSupported(u"OutlineSummaryRowsBelowDetail"); }
  virtual bool Get_OutlineSummaryColsRightToDetail() const { NotSupported(u"OutlineSummaryColsRightToDetail"); }
  virtual void Set_OutlineSummaryColsRightToDetail(bool /*value*/) {
    NotSupported(u"OutlineSummaryColsRightToDetail");
  }
  virtual bool Get_OutlineAutomaticStyles() const { NotSupported(u"OutlineAutomaticStyles"); }
  virtual void Set_OutlineAutomaticStyles(bool /*value*/) { NotSupported(u"OutlineAutomaticStyles"); }

  // ---- Protection

  // Passwords of up to 15 characters (adapter message 53); an empty one removes the password.
  // The modify password and the read-only recommendation of the file.
  virtual void SetModifyPassword(const std::u16string& /*password*/, bool /*recommendReadOnly*/,
                                 const std::u16string& /*reservingUser*/) {
    NotSupported(u"SetModifyPassword");
  }
  virtual bool Get_HasModifyPassword() const { NotSupported(u"HasModifyPassword"); }
  virtual void Set_RecommendReadOnly(bool /*value*/) { NotSupported(u"RecommendReadOnly"); }
  virtual void SetWorkbookProtection(const std::u16string& /*password*/, const TWorkbookProtectionOptions& /*options*/) {
    NotSupported(u"SetWorkbookProtection");
  }
  virtual TWorkbookProtectionOptions Get_WorkbookProtectionOptions() const {
    NotSupported(u"WorkbookProtectionOptions");
  }
  virtual void Set_WorkbookProtectionOptions(const TWorkbookProtectionOptions& /*value*/) {
    NotSupported(u"WorkbookProtectionOptions");
  }
  virtual void SetSharedWorkbookProtection(const std::u16string& /*password*/,
                                           const TSharedWorkbookProtectionOptions& /*options*/) {
    NotSupported(u"SetSharedWorkbookProtection");
  }
  virtual TSharedWorkbookProtectionOptions Get_SharedWorkbookProtectionOptions() const {
    NotSupported(u"SharedWorkbookProtectionOptions");
  }
  virtual void Set_SharedWorkbookProtectionOptions(const TSharedWorkbookProtectionOptions& /*value*/) {
    NotSupported(u"SharedWorkbookProtectionOptions");
  }
  // The active sheet's protection.
  virtual void SetSheetProtection(const std::u16string& /*password*/, const TSheetProtectionOptions& /*options*/) {
    NotSupported(u"SetSheetProtection");
  }
  virtual bool Get_HasSheetPassword() const { NotSupported(u"HasSheetPassword"); }
  virtual TSheetProtectionOptions Get_SheetProtectionOptions() const { NotSupported(u"SheetProtectionOptions"); }
  virtual void Set_SheetProtectionOptions(const TSheetProtectionOptions& /*value*/) {
    NotSupported(u"SheetProtectionOptions");
  }
  // The user name stored as the file's last writer.
  virtual std::u16string Get_WriteAccess() const { NotSupported(u"WriteAccess"); }
  virtual void Set_WriteAccess(const std::u16string& /*value*/) { NotSupported(u"WriteAccess"); }
  // The active sheet's protected ranges, from 1 ("Index").
  virtual std::int32_t GetProtectedRangeCount() const { NotSupported(u"GetProtectedRangeCount"); }
  virtual TProtectedRange GetProtectedRange(std::int32_t /*index*/) const { NotSupported(u"GetProtectedRange"); }
  virtual void AddProtectedRange(const TProtectedRange& /*range*/) { NotSupported(u"AddProtectedRange"); }
  virtual void DeleteProtectedRange(std::int32_t /*index*/) { NotSupported(u"DeleteProtectedRange"); }
  virtual void ClearProtectedRanges() { NotSupported(u"ClearProtectedRanges"); }

  // ---- Options and recalculation

  virtual void Set_OptionsDates1904(bool /*value*/) { NotSupported(u"OptionsDates1904"); }
  virtual bool Get_OptionsR1C1() const { NotSupported(u"OptionsR1C1"); }
  virtual void Set_OptionsR1C1(bool /*value*/) { NotSupported(u"OptionsR1C1"); }
  virtual bool Get_OptionsSaveExternalLinkValues() const { NotSupported(u"OptionsSaveExternalLinkValues"); }
  virtual void Set_OptionsSaveExternalLinkValues(bool /*value*/) { NotSupported(u"OptionsSaveExternalLinkValues"); }
  virtual bool Get_OptionsPrecisionAsDisplayed() const { NotSupported(u"OptionsPrecisionAsDisplayed"); }
  virtual void Set_OptionsPrecisionAsDisplayed(bool /*value*/) { NotSupported(u"OptionsPrecisionAsDisplayed"); }
  // -1: not stored; 0: single-threaded; n: n threads.
  virtual std::int32_t Get_OptionsMultithreadRecalc() const { NotSupported(u"OptionsMultithreadRecalc"); }
  virtual void Set_OptionsMultithreadRecalc(std::int32_t /*value*/) { NotSupported(u"OptionsMultithreadRecalc"); }
  virtual bool Get_OptionsForceFullRecalc() const { NotSupported(u"OptionsForceFullRecalc"); }
  virtual void Set_OptionsForceFullRecalc(bool /*value*/) { NotSupported(u"OptionsForceFullRecalc"); }
  virtual bool Get_OptionsFullRecalcOnLoad() const { NotSupported(u"OptionsFullRecalcOnLoad"); }
  virtual TFullRecalcOnLoad Get_OptionsFullRecalcOnLoadMode() const { NotSupported(u"OptionsFullRecalcOnLoadMode"); }
  virtual void Set_OptionsFullRecalcOnLoadMode(TFullRecalcOnLoad /*value*/) {
    NotSupported(u"OptionsFullRecalcOnLoadMode");
  }
  virtual bool Get_OptionsRecalcCircularReferences() const { NotSupported(u"OptionsRecalcCircularReferences"); }
  virtual void Set_OptionsRecalcCircularReferences(bool /*value*/) {
    NotSupported(u"OptionsRecalcCircularReferences");
  }
  virtual std::int32_t Get_OptionsRecalcMaxIterations() const { NotSupported(u"OptionsRecalcMaxIterations"); }
  virtual void Set_OptionsRecalcMaxIterations(std::int32_t /*value*/) { NotSupported(u"OptionsRecalcMaxIterations"); }
  virtual double Get_OptionsRecalcMaxChange() const { NotSupported(u"OptionsRecalcMaxChange"); }
  virtual void Set_OptionsRecalcMaxChange(double /*value*/) { NotSupported(u"OptionsRecalcMaxChange"); }
  virtual bool Get_OptionsAutoCompressPictures() const { NotSupported(u"OptionsAutoCompressPictures"); }
  virtual void Set_OptionsAutoCompressPictures(bool /*value*/) { NotSupported(u"OptionsAutoCompressPictures"); }
  virtual bool Get_OptionsCheckCompatibility() const { NotSupported(u"OptionsCheckCompatibility"); }
  virtual void Set_OptionsCheckCompatibility(bool /*value*/) { NotSupported(u"OptionsCheckCompatibility"); }
  virtual bool Get_OptionsBackup() const { NotSupported(u"OptionsBackup"); }
  virtual void Set_OptionsBackup(bool /*value*/) { NotSupported(u"OptionsBackup"); }
  virtual TSheetCalcMode Get_OptionsRecalcMode() const { NotSupported(u"OptionsRecalcMode"); }
  virtual void Set_OptionsRecalcMode(TSheetCalcMode /*value*/) { NotSupported(u"OptionsRecalcMode"); }

  // Plain settings of the entry object, readable without a file.
  virtual void Set_RecalcVersion(std::int32_t /*value*/) { NotSupported(u"RecalcVersion"); }
  virtual bool Get_Recalculating() const { NotSupported(u"Recalculating"); }
  virtual TFileFormats Get_FileFormatWhenOpened() const { NotSupported(u"FileFormatWhenOpened"); }
  virtual std::u16string Get_ActiveFileName() const { NotSupported(u"ActiveFileName"); }
  virtual void Set_ActiveFileName(const std::u16string& /*value*/) { NotSupported(u"ActiveFileName"); }
  virtual bool Get_IsXltTemplate() const { NotSupported(u"IsXltTemplate"); }
  virtual void Set_IsXltTemplate(bool /*value*/) { NotSupported(u"IsXltTemplate"); }
  // The version of the globals' BOF.
  virtual TExcelFileFormat Get_ExcelFileFormat() const { NotSupported(u"ExcelFileFormat"); }
  virtual void Set_XlsxExtraCompatibility(bool /*value*/) { NotSupported(u"XlsxExtraCompatibility"); }
  virtual bool Get_StrictOpenXml() const { NotSupported(u"StrictOpenXml"); }
  virtual void Set_StrictOpenXml(bool /*value*/) { NotSupported(u"StrictOpenXml"); }
  virtual bool Get_AllowEnteringEmptyStrings() const { NotSupported(u"AllowEnteringEmptyStrings"); }
  virtual void Set_AllowEnteringEmptyStrings(bool /*value*/) { NotSupported(u"AllowEnteringEmptyStrings"); }
  virtual bool Get_AllowEnteringUnknownFunctionsAndNames() const {
    NotSupported(u"AllowEnteringUnknownFunctionsAndNames");
  }
  virtual void Set_AllowEnteringUnknownFunctionsAndNames(bool /*value*/) {
    NotSupported(u"AllowEnteringUnknownFunctionsAndNames");
  }
  // Rendering settings.
  virtual double Get_WidthCorrection() const { NotSupported(u"WidthCorrection"); }
  virtual void Set_WidthCorrection(double /*value*/) { NotSupported(u"WidthCorrection"); }
  virtual double Get_HeightCorrection() const { NotSupported(u"HeightCorrection"); }
  virtual void Set_HeightCorrection(double /*value*/) { NotSupported(u"HeightCorrection"); }
  virtual double Get_Linespacing() const { NotSupported(u"Linespacing"); }
  virtual void Set_Linespacing(double /*value*/) { NotSupported(u"Linespacing"); }
  virtual double Get_CellMarginFactor() const { NotSupported(u"CellMarginFactor"); }
  virtual void Set_CellMarginFactor(double /*value*/) { NotSupported(u"CellMarginFactor"); }
  virtual double Get_HeadingColWidth() const { NotSupported(u"HeadingColWidth"); }
  virtual void Set_HeadingColWidth(double /*value*/) { NotSupported(u"HeadingColWidth"); }
  virtual double Get_HeadingRowHeight() const { NotSupported(u"HeadingRowHeight"); }
  virtual void Set_HeadingRowHeight(double /*value*/) { NotSupported(u"HeadingRowHeight"); }
  // Percent, 100 .. 500 ("ScreenScaling").
  virtual std::int32_t Get_ScreenScaling() const { NotSupported(u"ScreenScaling"); }
  virtual void Set_ScreenScaling(std::int32_t /*value*/) { NotSupported(u"ScreenScaling"); }
  // Clears the calculation marks of the formulas; a workbook without formulas has none.
  virtual void CleanFlags() { NotSupported(u"CleanFlags"); }

  // ---- Document properties
  // A property of the container's summary set (id below 0xFFFF) or document-summary set
  // (id - 0xFFFF); "" when the container or the property is missing.
  virtual std::u16string GetStandardOLEProperty(std::uint32_t id) const {
    (void)id;
    NotSupported(u"GetStandardOLEProperty");
  }

  // Standard properties by the identifiers of TStandardProperty: summary-set identifiers, and
  // document-summary ones past 0xFFFF. The value a save writes: the one set, else the stored one.
  virtual std::u16string GetStandardProperty(std::uint32_t /*id*/) { NotSupported(u"GetStandardProperty"); }
  // The identifiers whose value is not empty, ascending.
  virtual std::vector<std::uint32_t> GetUsedStandardProperties() { NotSupported(u"GetUsedStandardProperties"); }
  virtual void SetStandardProperty(std::uint32_t /*id*/, const std::u16string& /*value*/) {
    NotSupported(u"SetStandardProperty");
  }
  virtual std::u16string GetCustomProperty(const std::u16string& /*name*/) { NotSupported(u"GetCustomProperty"); }
  virtual void SetCustomProperty(const std::u16string& /*name*/, const std::u16string& /*value*/) {
    NotSupported(u"SetCustomProperty");
  }
  virtual std::vector<std::u16string> GetAllCustomProperties() { NotSupported(u"GetAllCustomProperties"); }
  // Drops the properties set and the container's stored property sets.
  virtual void RemoveAllProperties() { NotSupported(u"RemoveAllProperties"); }
  // Whether an .xls save keeps the container's stored created or last-saved time instead of
  // stamping the moment of saving (and an .xlsx save the stored text).
  virtual bool Get_PreserveCreationDate() const { NotSupported(u"Get_PreserveCreationDate"); }
  virtual void Set_PreserveCreationDate(bool /*value*/) { NotSupported(u"Set_PreserveCreationDate"); }
  virtual bool Get_PreserveModifiedDate() const { NotSupported(u"Get_PreserveModifiedDate"); }
  virtual void Set_PreserveModifiedDate(bool /*value*/) { NotSupported(u"Set_PreserveModifiedDate"); }

  // ---- Range editing

  // Inserts rowCount copies (whole rows when the range spans every column) or colCount copies
  // of the source range of sourceSheet at (destRow, destCol) of the active sheet; insertMode
  // 0 shifts rows down, 1 columns right. Formulas are not re-anchored: the workbook has none.
  virtual void InsertAndCopyRange(const TXlsCellRange& /*sourceRange*/, std::int32_t /*destRow*/,
                                  std::int32_t /*destCol*/, std::int32_t /*destCount*/, TFlxInsertMode /*insertMode*/,
                                  TRangeCopyMode /*copyMode*/, std::int32_t /*sourceSheet*/) {
    NotSupported(u"InsertAndCopyRange");
  }
  void InsertAndCopyRange(const TXlsCellRange& sourceRange, std::int32_t destRow, std::int32_t destCol,
                          std::int32_t destCount, TFlxInsertMode insertMode) {
    InsertAndCopyRange(sourceRange, destRow, destCol, destCount, insertMode, TRangeCopyMode::All, 0);
  }
  // Deletes the range of the active sheet (or sheets first ... last), shifting what follows up
  // or left.
  virtual void DeleteRange(const TXlsCellRange& /*cellRange*/, TFlxInsertMode /*insertMode*/) {
    NotSupported(u"DeleteRange");
  }
  virtual void DeleteRange(std::int32_t /*sheet1*/, std::int32_t /*sheet2*/, const TXlsCellRange& /*cellRange*/,
                           TFlxInsertMode /*insertMode*/) {
    NotSupported(u"DeleteRange");
  }
  // Moves the range so that its top-left cell lands at (newRow, newCol).
  virtual void MoveRange(const TXlsCellRange& /*cellRange*/, std::int32_t /*newRow*/, std::int32_t /*newCol*/,
                         TFlxInsertMode /*insertMode*/) {
    NotSupported(u"MoveRange");
  }

  // ---- Facilities not built here: every operation raises NotSupported

  // Cloning the entry object.
  virtual std::unique_ptr<TExcelFile> MemberwiseClone() const { NotSupported(u"MemberwiseClone"); }
  virtual std::unique_ptr<TExcelFile> LightClone() const { NotSupported(u"LightClone"); }

  // Text import and export, hashing copies and the .xlsx reader.
  virtual void Import(std::u16string_view /*fileName*/, std::int32_t /*firstRow*/, std::int32_t /*firstCol*/,
                      char16_t /*delimiter*/, const TDateFormats& /*dateFormats*/) {
    NotSupported(u"Import");
  }
  virtual void Import(TStream& /*stream*/, std::int32_t /*firstRow*/, std::int32_t /*firstCol*/, char16_t /*delimiter*/,
                      const TDateFormats& /*dateFormats*/) {
    NotSupported(u"Import");
  }
  virtual void Export(std::u16string_view /*fileName*/, const TXlsCellRange& /*range*/, char16_t /*delimiter*/) {
    NotSupported(u"Export");
  }
  virtual void Export(TStream& /*stream*/, const TXlsCellRange& /*range*/, char16_t /*delimiter*/) {
    NotSupported(u"Export");
  }
  virtual void SaveForHashing(TStream& /*stream*/) { NotSupported(u"SaveForHashing"); }
  virtual void CreateXlsxRecordLoader(TStream& /*stream*/) { NotSupported(u"CreateXlsxRecordLoader"); }

  // Merged cells, ranges from 1.
  virtual std::int32_t Get_CellMergedListCount() const { NotSupported(u"CellMergedListCount"); }
  virtual TXlsCellRange CellMergedBounds(std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"CellMergedBounds");
  }
  virtual void MergeCells(std::int32_t /*firstRow*/, std::int32_t /*firstCol*/, std::int32_t /*lastRow*/,
                          std::int32_t /*lastCol*/) {
    NotSupported(u"MergeCells");
  }
  virtual void UnMergeCells(std::int32_t /*firstRow*/, std::int32_t /*firstCol*/, std::int32_t /*lastRow*/,
                            std::int32_t /*lastCol*/) {
    NotSupported(u"UnMergeCells");
  }
  virtual void UnMergeAllCellsInRange(const TXlsCellRange& /*range*/) { NotSupported(u"UnMergeAllCellsInRange"); }
  virtual TXlsCellRange CellMergedList(std::int32_t /*index*/) const { NotSupported(u"CellMergedList"); }
  virtual TXlsCellRange CellMergedNext(std::int32_t /*row*/, std::int32_t /*col*/, std::int32_t& /*index*/) const {
    NotSupported(u"CellMergedNext");
  }

  // Named ranges.
  virtual std::int32_t Get_NamedRangeCount() const { NotSupported(u"NamedRangeCount"); }
  virtual TXlsNamedRange GetNamedRange(std::int32_t /*index*/) const { NotSupported(u"GetNamedRange"); }
  virtual TXlsNamedRange GetNamedRange(const std::u16string& /*name*/, std::int32_t /*refersToSheet*/) const {
    NotSupported(u"GetNamedRange");
  }
  virtual TXlsNamedRange GetNamedRange(const std::u16string& /*name*/, std::int32_t /*refersToSheet*/,
                                       std::int32_t /*localSheet*/) const {
    NotSupported(u"GetNamedRange");
  }
  virtual std::int32_t FindNamedRange(const std::u16string& /*name*/, std::int32_t /*localSheet*/) const {
    NotSupported(u"FindNamedRange");
  }
  virtual std::int32_t SetNamedRange(const TXlsNamedRange& /*range*/) { NotSupported(u"SetNamedRange"); }
  virtual void SetNamedRange(std::int32_t /*index*/, const TXlsNamedRange& /*range*/) { NotSupported(u"SetNamedRange"); }
  virtual void DeleteNamedRange(std::int32_t /*index*/) { NotSupported(u"DeleteNamedRange"); }
  virtual std::vector<bool> GetUsedNamedRanges() const { NotSupported(u"GetUsedNamedRanges"); }
  virtual TBytes GetNamedRangeData(std::int32_t /*index*/) const { NotSupported(u"GetNamedRangeData"); }
  virtual TBytes GetNamedRangeData(const std::u16string& /*name*/, std::int32_t /*localSheet*/) const {
    NotSupported(u"GetNamedRangeData");
  }
  virtual std::vector<TXlsNamedRange> GetNameRecordList() const { NotSupported(u"GetNameRecordList"); }
  virtual TCellValue EvaluateNamedRange(const std::u16string& /*name*/, std::int32_t /*localSheet*/) {
    NotSupported(u"EvaluateNamedRange");
  }
  virtual std::int32_t AddEmptyName(const std::u16string& /*name*/, std::int32_t /*localSheet*/) {
    NotSupported(u"AddEmptyName");
  }

  // Clipboard formats.
  virtual void CopyToClipboardFormat(const TXlsCellRange& /*range*/, TStream& /*textStream*/,
                                     TStream& /*nativeStream*/) {
    NotSupported(u"CopyToClipboardFormat");
  }
  virtual void PasteFromXlsClipboardFormat(std::int32_t /*row*/, std::int32_t /*col*/, TFlxInsertMode /*insertMode*/,
                                           TStream& /*stream*/) {
    NotSupported(u"PasteFromXlsClipboardFormat");
  }
  virtual void PasteFromTextClipboardFormat(std::int32_t /*row*/, std::int32_t /*col*/, TFlxInsertMode /*insertMode*/,
                                            const std::u16string& /*text*/) {
    NotSupported(u"PasteFromTextClipboardFormat");
  }

  // Images and drawing objects.
  virtual std::int32_t Get_ImageCount() const { NotSupported(u"ImageCount"); }
  virtual std::int32_t Get_ObjectCount() const { NotSupported(u"ObjectCount"); }
  virtual void SetImage(std::int32_t /*imageIndex*/, const TBytes& /*data*/) { NotSupported(u"SetImage"); }
  virtual void SetImageProperties(std::int32_t /*imageIndex*/, const TImageProperties& /*properties*/) {
    NotSupported(u"SetImageProperties");
  }
  virtual std::u16string GetImageName(std::int32_t /*imageIndex*/) const { NotSupported(u"GetImageName"); }
  virtual TBytes GetImage(std::int32_t /*imageIndex*/) const { NotSupported(u"GetImage"); }
  virtual TImageProperties GetImageProperties(std::int32_t /*imageIndex*/) const { NotSupported(u"GetImageProperties"); }
  virtual std::int32_t AddImage(const TBytes& /*data*/, const TImageProperties& /*properties*/) {
    NotSupported(u"AddImage");
  }
  virtual void DeleteImage(std::int32_t /*imageIndex*/) { NotSupported(u"DeleteImage"); }
  virtual void ClearImage(std::int32_t /*imageIndex*/) { NotSupported(u"ClearImage"); }
  virtual std::int32_t ImageIndexToObjectIndex(std::int32_t /*imageIndex*/) const {
    NotSupported(u"ImageIndexToObjectIndex");
  }
  virtual std::int32_t ObjectIndexToImageIndex(std::int32_t /*objectIndex*/) const {
    NotSupported(u"ObjectIndexToImageIndex");
  }
  virtual std::u16string GetObjectName(std::int32_t /*objectIndex*/) const { NotSupported(u"GetObjectName"); }
  virtual std::int64_t GetObjectShapeId(std::int32_t /*objectIndex*/) const { NotSupported(u"GetObjectShapeId"); }
  virtual std::u16string FindObjectPath(const std::u16string& /*objectName*/) const { NotSupported(u"FindObjectPath"); }
  virtual std::int32_t FindObjectByShapeId(std::int64_t /*shapeId*/) const { NotSupported(u"FindObjectByShapeId"); }
  virtual TClientAnchor GetObjectAnchor(std::int32_t /*objectIndex*/) const { NotSupported(u"GetObjectAnchor"); }
  virtual void SetObjectAnchor(std::int32_t /*objectIndex*/, const TClientAnchor& /*anchor*/) {
    NotSupported(u"SetObjectAnchor");
  }
  virtual TObjectProperties GetObjectProperties(std::int32_t /*objectIndex*/, bool /*getShapeOptions*/) const {
    NotSupported(u"GetObjectProperties");
  }
  virtual TObjectProperties GetObjectPropertiesByShapeId(std::int64_t /*shapeId*/, bool /*getShapeOptions*/) const {
    NotSupported(u"GetObjectPropertiesByShapeId");
  }
  virtual void SetObjectText(std::int32_t /*objectIndex*/, const TRichString& /*text*/) { NotSupported(u"SetObjectText"); }
  virtual void SetObjectText(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                             const TRichString& /*text*/) {
    NotSupported(u"SetObjectText");
  }
  virtual void SetObjectText(const std::u16string& /*objectPath*/, const TRichString& /*text*/) {
    NotSupported(u"SetObjectText");
  }
  virtual void SetObjectName(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                             const std::u16string& /*name*/) {
    NotSupported(u"SetObjectName");
  }
  virtual void SetObjectProperty(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 std::int32_t /*shapeProperty*/, std::int32_t /*value*/) {
    NotSupported(u"SetObjectProperty");
  }
  virtual void SetObjectProperty(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 std::int32_t /*shapeProperty*/, bool /*value*/) {
    NotSupported(u"SetObjectProperty");
  }
  virtual void SetObjectProperty(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 std::int32_t /*shapeProperty*/, double /*value*/) {
    NotSupported(u"SetObjectProperty");
  }
  virtual void SetObjectProperty(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 std::int32_t /*shapeProperty*/, const std::u16string& /*value*/) {
    NotSupported(u"SetObjectProperty");
  }
  virtual void SetObjectProperty(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 std::int32_t /*shapeProperty*/, const TBytes& /*value*/) {
    NotSupported(u"SetObjectProperty");
  }
  virtual std::int32_t AddAutoShape(std::int32_t /*shapeType*/, const TClientAnchor& /*anchor*/,
                                    const std::u16string& /*name*/) {
    NotSupported(u"AddAutoShape");
  }
  virtual void DeleteObject(std::int32_t /*objectIndex*/) { NotSupported(u"DeleteObject"); }
  virtual std::vector<std::int32_t> GetObjectsInRange(const TXlsCellRange& /*range*/) const {
    NotSupported(u"GetObjectsInRange");
  }
  virtual TCellAddress GetObjectLinkedCell(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectLinkedCell");
  }
  virtual void SetObjectLinkedCell(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                   const TCellAddress& /*cell*/) {
    NotSupported(u"SetObjectLinkedCell");
  }
  virtual TXlsCellRange GetObjectInputRange(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectInputRange");
  }
  virtual void SetObjectInputRange(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                   const TXlsCellRange& /*range*/) {
    NotSupported(u"SetObjectInputRange");
  }
  virtual std::u16string GetObjectMacro(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectMacro");
  }
  virtual void SetObjectMacro(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                              const std::u16string& /*macro*/) {
    NotSupported(u"SetObjectMacro");
  }

  // Form controls.
  virtual std::int32_t GetCheckboxState(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetCheckboxState");
  }
  virtual void SetCheckboxState(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                std::int32_t /*state*/) {
    NotSupported(u"SetCheckboxState");
  }
  virtual std::int32_t AddCheckbox(const TClientAnchor& /*anchor*/, const TRichString& /*text*/, std::int32_t /*state*/,
                                   const TCellAddress& /*linkedCell*/, const std::u16string& /*name*/) {
    NotSupported(u"AddCheckbox");
  }
  virtual bool GetRadioButtonState(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetRadioButtonState");
  }
  virtual void SetRadioButtonState(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                   bool /*selected*/) {
    NotSupported(u"SetRadioButtonState");
  }
  virtual std::int32_t AddRadioButton(const TClientAnchor& /*anchor*/, const TRichString& /*text*/,
                                      const std::u16string& /*name*/) {
    NotSupported(u"AddRadioButton");
  }
  virtual std::int32_t AddGroupBox(const TClientAnchor& /*anchor*/, const TRichString& /*text*/,
                                   const std::u16string& /*name*/) {
    NotSupported(u"AddGroupBox");
  }
  virtual std::int32_t GetObjectSelection(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectSelection");
  }
  virtual void SetObjectSelection(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                  std::int32_t /*selection*/) {
    NotSupported(u"SetObjectSelection");
  }
  virtual TSpinProperties GetObjectSpinProperties(std::int32_t /*objectIndex*/,
                                                  const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectSpinProperties");
  }
  virtual void SetObjectSpinProperties(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                       const TSpinProperties& /*properties*/) {
    NotSupported(u"SetObjectSpinProperties");
  }
  virtual std::int32_t GetObjectSpinValue(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetObjectSpinValue");
  }
  virtual void SetObjectSpinValue(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                  std::int32_t /*value*/) {
    NotSupported(u"SetObjectSpinValue");
  }
  virtual std::int32_t AddComboBox(const TClientAnchor& /*anchor*/, const std::u16string& /*name*/,
                                   const TCellAddress& /*linkedCell*/, const TXlsCellRange& /*inputRange*/,
                                   std::int32_t /*selection*/) {
    NotSupported(u"AddComboBox");
  }
  virtual std::int32_t AddListBox(const TClientAnchor& /*anchor*/, const std::u16string& /*name*/,
                                  const TCellAddress& /*linkedCell*/, const TXlsCellRange& /*inputRange*/,
                                  std::int32_t /*selectionType*/) {
    NotSupported(u"AddListBox");
  }
  virtual std::int32_t AddButton(const TClientAnchor& /*anchor*/, const TRichString& /*text*/,
                                 const std::u16string& /*name*/, const std::u16string& /*macro*/) {
    NotSupported(u"AddButton");
  }
  virtual std::int32_t AddLabel(const TClientAnchor& /*anchor*/, const TRichString& /*text*/,
                                const std::u16string& /*name*/) {
    NotSupported(u"AddLabel");
  }
  virtual std::int32_t AddSpinner(const TClientAnchor& /*anchor*/, const std::u16string& /*name*/,
                                  const TCellAddress& /*linkedCell*/, const TSpinProperties& /*properties*/) {
    NotSupported(u"AddSpinner");
  }
  virtual std::int32_t AddScrollBar(const TClientAnchor& /*anchor*/, const std::u16string& /*name*/,
                                    const TCellAddress& /*linkedCell*/, const TSpinProperties& /*properties*/) {
    NotSupported(u"AddScrollBar");
  }

  // Rendering and the order of drawing objects.
  virtual TBytes RenderObject(std::int32_t /*objectIndex*/) const { NotSupported(u"RenderObject"); }
  virtual TBytes RenderCells(const TXlsCellRange& /*range*/) const { NotSupported(u"RenderCells"); }
  virtual TRangeSize CellRangeDimensions(const TXlsCellRange& /*range*/) const { NotSupported(u"CellRangeDimensions"); }
  virtual void RenderObjectAsSVG(std::int32_t /*objectIndex*/, TStream& /*output*/) const {
    NotSupported(u"RenderObjectAsSVG");
  }
  virtual void RenderObjectAsSVG(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/,
                                 TStream& /*output*/) const {
    NotSupported(u"RenderObjectAsSVG");
  }
  virtual void SendToBack(std::int32_t /*objectIndex*/) { NotSupported(u"SendToBack"); }
  virtual void BringToFront(std::int32_t /*objectIndex*/) { NotSupported(u"BringToFront"); }
  virtual void SendForward(std::int32_t /*objectIndex*/) { NotSupported(u"SendForward"); }
  virtual void SendBack(std::int32_t /*objectIndex*/) { NotSupported(u"SendBack"); }
  virtual void SaveGraphicToStream(const TBytes& /*data*/, TStream& /*output*/) const {
    NotSupported(u"SaveGraphicToStream");
  }

  // Comments, rows and columns from 1.
  virtual std::int32_t CommentRowCount() const { NotSupported(u"CommentRowCount"); }
  virtual std::int32_t CommentCountRow(std::int32_t /*row*/) const { NotSupported(u"CommentCountRow"); }
  virtual TRichString GetCommentRow(std::int32_t /*row*/, std::int32_t /*commentIndex*/) const {
    NotSupported(u"GetCommentRow");
  }
  virtual std::int32_t GetCommentRowCol(std::int32_t /*row*/, std::int32_t /*commentIndex*/) const {
    NotSupported(u"GetCommentRowCol");
  }
  virtual TRichString GetComment(std::int32_t /*row*/, std::int32_t /*col*/) const { NotSupported(u"GetComment"); }
  virtual void SetCommentRow(std::int32_t /*row*/, std::int32_t /*commentIndex*/, const TRichString& /*text*/) {
    NotSupported(u"SetCommentRow");
  }
  virtual void SetComment(std::int32_t /*row*/, std::int32_t /*col*/, const TRichString& /*text*/) {
    NotSupported(u"SetComment");
  }
  virtual TCommentProperties GetCommentPropertiesRow(std::int32_t /*row*/, std::int32_t /*commentIndex*/) const {
    NotSupported(u"GetCommentPropertiesRow");
  }
  virtual TCommentProperties GetCommentProperties(std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"GetCommentProperties");
  }
  virtual void SetCommentPropertiesRow(std::int32_t /*row*/, std::int32_t /*commentIndex*/,
                                       const TCommentProperties& /*properties*/) {
    NotSupported(u"SetCommentPropertiesRow");
  }
  virtual void SetCommentProperties(std::int32_t /*row*/, std::int32_t /*col*/, const TCommentProperties& /*properties*/) {
    NotSupported(u"SetCommentProperties");
  }

  // Data validation.
  virtual std::int32_t Get_DataValidationCount() const { NotSupported(u"DataValidationCount"); }
  virtual void ClearDataValidation() { NotSupported(u"ClearDataValidation"); }
  virtual void ClearDataValidation(const TXlsCellRange& /*range*/) { NotSupported(u"ClearDataValidation"); }
  virtual void AddDataValidation(const TXlsCellRange& /*range*/, const TDataValidationInfo& /*info*/) {
    NotSupported(u"AddDataValidation");
  }
  virtual TDataValidationInfo GetDataValidation(std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"GetDataValidation");
  }
  virtual TDataValidationInfo GetDataValidationInfo(std::int32_t /*index*/) const {
    NotSupported(u"GetDataValidationInfo");
  }
  virtual std::vector<TXlsCellRange> GetDataValidationRanges(std::int32_t /*index*/) const {
    NotSupported(u"GetDataValidationRanges");
  }
  virtual bool CheckDataValidation(std::int32_t /*row*/, std::int32_t /*col*/) { NotSupported(u"CheckDataValidation"); }
  virtual bool CheckDataValidation(std::int32_t /*row*/, std::int32_t /*col*/, const TCellValue& /*value*/) {
    NotSupported(u"CheckDataValidation");
  }
  virtual std::vector<TCellAddress> CheckDataValidationsInSheet() { NotSupported(u"CheckDataValidationsInSheet"); }
  virtual std::vector<TCellAddress> CheckDataValidationsInWorkbook() {
    NotSupported(u"CheckDataValidationsInWorkbook");
  }

  // Hyperlinks.
  virtual std::int32_t Get_HyperLinkCount() const { NotSupported(u"HyperLinkCount"); }
  virtual THyperLink GetHyperLink(std::int32_t /*index*/) const { NotSupported(u"GetHyperLink"); }
  virtual void SetHyperLink(std::int32_t /*index*/, const THyperLink& /*link*/) { NotSupported(u"SetHyperLink"); }
  virtual TXlsCellRange GetHyperLinkCellRange(std::int32_t /*index*/) const { NotSupported(u"GetHyperLinkCellRange"); }
  virtual void SetHyperLinkCellRange(std::int32_t /*index*/, const TXlsCellRange& /*range*/) {
    NotSupported(u"SetHyperLinkCellRange");
  }
  virtual void AddHyperLink(const TXlsCellRange& /*range*/, const THyperLink& /*link*/) {
    NotSupported(u"AddHyperLink");
  }
  virtual void DeleteHyperLink(std::int32_t /*index*/) { NotSupported(u"DeleteHyperLink"); }
  virtual void LoopHyperLinks(const std::function<void(std::int32_t index, THyperLink& link)>& /*action*/) {
    NotSupported(u"LoopHyperLinks");
  }

  // Subtotals write formulas.
  virtual void Subtotal(const TXlsCellRange& /*range*/, std::int32_t /*groupByCol*/,
                        const std::vector<std::int32_t>& /*totalCols*/, std::int32_t /*function*/) {
    NotSupported(u"Subtotal");
  }

  // Charts, search, sort and autofilter.
  virtual std::int32_t Get_ChartCount() const { NotSupported(u"ChartCount"); }
  virtual TObjectProperties GetChart(std::int32_t /*objectIndex*/, const std::u16string& /*objectPath*/) const {
    NotSupported(u"GetChart");
  }
  virtual TCellAddress Find(const TCellValue& /*value*/, const TXlsCellRange& /*range*/, const TCellAddress& /*start*/,
                            bool /*byRows*/, bool /*caseInsensitive*/, bool /*searchInFormulas*/,
                            bool /*wholeCellContents*/) const {
    NotSupported(u"Find");
  }
  virtual std::int32_t Replace(const TCellValue& /*oldValue*/, const TCellValue& /*newValue*/,
                               const TXlsCellRange& /*range*/, bool /*caseInsensitive*/, bool /*searchInFormulas*/,
                               bool /*wholeCellContents*/) {
    NotSupported(u"Replace");
  }
  virtual void Sort(const TXlsCellRange& /*range*/, bool /*byRows*/, const std::vector<std::int32_t>& /*keys*/,
                    const std::vector<bool>& /*ascending*/) {
    NotSupported(u"Sort");
  }
  virtual void SetAutoFilter(std::int32_t /*row*/, std::int32_t /*firstCol*/, std::int32_t /*lastCol*/) {
    NotSupported(u"SetAutoFilter");
  }
  virtual void RemoveAutoFilter() { NotSupported(u"RemoveAutoFilter"); }
  virtual bool HasAutoFilter() const { NotSupported(u"HasAutoFilter"); }
  virtual bool HasAutoFilter(std::int32_t /*sheet*/, std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"HasAutoFilter");
  }
  virtual TXlsCellRange GetAutoFilterRange() const { NotSupported(u"GetAutoFilterRange"); }

  // The formula engine: recalculation, formulas, links and user-defined functions.
  virtual std::int32_t Get_FunctionCache() const { NotSupported(u"FunctionCache"); }
  virtual void InternalRecalc(bool /*forced*/) { NotSupported(u"InternalRecalc"); }
  virtual void SetRecalculating(bool /*value*/) { NotSupported(u"SetRecalculating"); }
  virtual void PushCalcState() { NotSupported(u"PushCalcState"); }
  virtual void PopCalcState() { NotSupported(u"PopCalcState"); }
  virtual std::int32_t CurrentCalcState() const { NotSupported(u"CurrentCalcState"); }
  virtual bool DoingRecalcVerify() const { NotSupported(u"DoingRecalcVerify"); }
  virtual TCellValue RecalcCell(std::int32_t /*sheet*/, std::int32_t /*row*/, std::int32_t /*col*/, bool /*forced*/) {
    NotSupported(u"RecalcCell");
  }
  virtual TCellValue RecalcExpression(const std::u16string& /*formula*/) { NotSupported(u"RecalcExpression"); }
  virtual void RecalcRange(const TXlsCellRange& /*range*/, bool /*forced*/) { NotSupported(u"RecalcRange"); }
  virtual std::u16string OffsetRelativeFormula(const std::u16string& /*formula*/, std::int32_t /*rowOffset*/,
                                               std::int32_t /*colOffset*/) const {
    NotSupported(u"OffsetRelativeFormula");
  }
  virtual TCellValue RecalcRelativeFormula(const std::u16string& /*formula*/, std::int32_t /*row*/,
                                           std::int32_t /*col*/) {
    NotSupported(u"RecalcRelativeFormula");
  }
  virtual bool RecalcAndVerify() { NotSupported(u"RecalcAndVerify"); }
  virtual TCellValue GetCellValueAndRecalc(std::int32_t /*row*/, std::int32_t /*col*/) {
    NotSupported(u"GetCellValueAndRecalc");
  }
  virtual double GetCellValueNumericAndRecalc(std::int32_t /*row*/, std::int32_t /*col*/) {
    NotSupported(u"GetCellValueNumericAndRecalc");
  }
  virtual void ConvertFormulasToValues(bool /*onlyExternal*/) { NotSupported(u"ConvertFormulasToValues"); }
  virtual void ConvertExternalNamesToRefErrors() { NotSupported(u"ConvertExternalNamesToRefErrors"); }
  virtual std::vector<TWhatIfTable> GetWhatIfTableList() const { NotSupported(u"GetWhatIfTableList"); }
  virtual TWhatIfTable GetWhatIfTable(std::int32_t /*sheet*/, std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"GetWhatIfTable");
  }
  virtual void SetWhatIfTable(const TWhatIfTable& /*table*/) { NotSupported(u"SetWhatIfTable"); }
  virtual TBytes GetFormulaTokens(std::int32_t /*row*/, std::int32_t /*col*/) const { NotSupported(u"GetFormulaTokens"); }
  virtual void SetFormulaTokens(std::int32_t /*row*/, std::int32_t /*col*/, const TBytes& /*tokens*/) {
    NotSupported(u"SetFormulaTokens");
  }
  virtual std::u16string GetSupportingFile(std::int32_t /*index*/) const { NotSupported(u"GetSupportingFile"); }
  virtual std::int32_t Get_LinkCount() const { NotSupported(u"LinkCount"); }
  virtual std::u16string GetLink(std::int32_t /*index*/) const { NotSupported(u"GetLink"); }
  virtual void SetLink(std::int32_t /*index*/, const std::u16string& /*value*/) { NotSupported(u"SetLink"); }
  virtual std::int32_t GetExternSheet(const std::u16string& /*sheetName*/) { NotSupported(u"GetExternSheet"); }
  virtual std::int32_t GetExternSheet(std::int32_t /*firstSheet*/, std::int32_t /*lastSheet*/) {
    NotSupported(u"GetExternSheet");
  }
  virtual std::int32_t GetExternSheet(const std::u16string& /*fileName*/, const std::u16string& /*sheetName*/) {
    NotSupported(u"GetExternSheet");
  }
  virtual std::int32_t AddSheetRef(std::int32_t /*firstSheet*/, std::int32_t /*lastSheet*/) {
    NotSupported(u"AddSheetRef");
  }
  virtual std::int32_t EnsureAddInExternalName(const std::u16string& /*name*/) {
    NotSupported(u"EnsureAddInExternalName");
  }
  virtual std::int32_t EnsureAddInInternalName(const std::u16string& /*name*/) {
    NotSupported(u"EnsureAddInInternalName");
  }
  virtual std::int32_t EnsureExternName(std::int32_t /*externSheet*/, const std::u16string& /*name*/) {
    NotSupported(u"EnsureExternName");
  }
  virtual void AddUnsupported(std::int32_t /*kind*/, const std::u16string& /*name*/) { NotSupported(u"AddUnsupported"); }
  virtual void SetUnsupportedFormulaList(bool /*collect*/) { NotSupported(u"SetUnsupportedFormulaList"); }
  virtual void SetUnsupportedFormulaCellAddress(const TCellAddress& /*cell*/) {
    NotSupported(u"SetUnsupportedFormulaCellAddress");
  }
  virtual void AddUserDefinedFunction(bool /*global*/, const std::u16string& /*name*/) {
    NotSupported(u"AddUserDefinedFunction");
  }
  virtual TCellValue EvaluateUserDefinedFunction(const std::u16string& /*name*/,
                                                 const std::vector<TCellValue>& /*arguments*/) {
    NotSupported(u"EvaluateUserDefinedFunction");
  }
  virtual void ClearUserDefinedFunctions() { NotSupported(u"ClearUserDefinedFunctions"); }
  virtual void RemoveUserDefinedFunction(const std::u16string& /*name*/) { NotSupported(u"RemoveUserDefinedFunction"); }
  virtual bool IsDefinedFunction(const std::u16string& /*name*/) const { NotSupported(u"IsDefinedFunction"); }
  virtual std::u16string GetUserDefinedFunction(const std::u16string& /*name*/) const {
    NotSupported(u"GetUserDefinedFunction");
  }
  virtual std::u16string GetUserDefinedFunctionFromDisplayName(const std::u16string& /*displayName*/) const {
    NotSupported(u"GetUserDefinedFunctionFromDisplayName");
  }
  virtual TVvFont GetCachedFont0() const { NotSupported(u"GetCachedFont0"); }
  virtual void SetCachedFont0(const TVvFont& /*font*/) { NotSupported(u"SetCachedFont0"); }

  // Macros and add-ins.
  virtual TBytes GetMacroData() const { NotSupported(u"GetMacroData"); }
  virtual void SetMacrodata(const TBytes& /*data*/) { NotSupported(u"SetMacrodata"); }
  virtual void RemoveMacros() { NotSupported(u"RemoveMacros"); }
  virtual bool HasMacros() const { NotSupported(u"HasMacros"); }
  virtual bool HasWebAddinTaskPanes() const { NotSupported(u"HasWebAddinTaskPanes"); }
  virtual void RemoveWebAddinTaskPanes() { NotSupported(u"RemoveWebAddinTaskPanes"); }

  // Tables, table styles and custom XML parts.
  virtual std::int32_t Get_CustomTableStyleCount() const { NotSupported(u"CustomTableStyleCount"); }
  virtual std::int32_t Get_TableCountInWorkbook() const { NotSupported(u"TableCountInWorkbook"); }
  virtual std::int32_t Get_TableCountInSheet() const { NotSupported(u"TableCountInSheet"); }
  virtual std::int32_t Get_CustomXmlPartCount() const { NotSupported(u"CustomXmlPartCount"); }
  virtual TTableStyle GetCustomTableStyle(std::int32_t /*index*/) const { NotSupported(u"GetCustomTableStyle"); }
  virtual TTableStyle GetCustomTableStyle(const std::u16string& /*name*/) const { NotSupported(u"GetCustomTableStyle"); }
  virtual bool HasCustomTableStyle(const std::u16string& /*name*/) const { NotSupported(u"HasCustomTableStyle"); }
  virtual void SetCustomTableStyle(const std::u16string& /*name*/, const TTableStyle& /*style*/) {
    NotSupported(u"SetCustomTableStyle");
  }
  virtual void RenameCustomTableStyle(const std::u16string& /*oldName*/, const std::u16string& /*newName*/) {
    NotSupported(u"RenameCustomTableStyle");
  }
  virtual void DeleteCustomTableStyle(std::int32_t /*index*/) { NotSupported(u"DeleteCustomTableStyle"); }
  virtual void DeleteCustomTableStyle(const std::u16string& /*name*/) { NotSupported(u"DeleteCustomTableStyle"); }
  virtual void DeleteAllCustomTableStylesInWorkbook() { NotSupported(u"DeleteAllCustomTableStylesInWorkbook"); }
  virtual TTableDefinition GetTable(std::int32_t /*index*/) const { NotSupported(u"GetTable"); }
  virtual TTableDefinition GetTable(const std::u16string& /*name*/) const { NotSupported(u"GetTable"); }
  virtual std::int32_t GetTableSheet(const std::u16string& /*name*/) const { NotSupported(u"GetTableSheet"); }
  virtual bool HasTable(const std::u16string& /*name*/) const { NotSupported(u"HasTable"); }
  virtual std::u16string GetTableName(std::int32_t /*index*/) const { NotSupported(u"GetTableName"); }
  virtual std::u16string GetTableAtCell(std::int32_t /*row*/, std::int32_t /*col*/) const {
    NotSupported(u"GetTableAtCell");
  }
  virtual void AddTable(const TTableDefinition& /*table*/) { NotSupported(u"AddTable"); }
  virtual void SetTable(const std::u16string& /*name*/, const TTableDefinition& /*table*/) { NotSupported(u"SetTable"); }
  virtual void DeleteTable(const std::u16string& /*name*/) { NotSupported(u"DeleteTable"); }
  virtual void DeleteAllTablesInSheet() { NotSupported(u"DeleteAllTablesInSheet"); }
  virtual void AddCustomXmlPart(const TBytes& /*xml*/) { NotSupported(u"AddCustomXmlPart"); }
  virtual void RemoveCustomXmlPart(std::int32_t /*position*/) { NotSupported(u"RemoveCustomXmlPart"); }
  virtual TBytes GetCustomXmlPart(std::int32_t /*position*/) const { NotSupported(u"GetCustomXmlPart"); }

  // From the globals' FILESHARING, PASSWORD and PROT4REVPASS records; a file without them
  // is not protected.
  virtual bool Get_RecommendReadOnly() const { return false; }
  virtual bool Get_HasWorkbookPassword() const { return false; }
  virtual bool Get_HasSharedWorkbookPassword() const { return false; }

  // ---- Sheet tab, background, printer settings and outline

  // How collapsing an outline marks the rows or columns it hides.
  enum class TCollapseChildrenMode : std::int32_t { DontModify = 0, Collapsed = 1, Expanded = 2 };
  // The active sheet's tab colour; automatic when it has none, and setting automatic removes it.
  virtual TExcelColor Get_SheetTabColor() const { NotSupported(u"Get_SheetTabColor"); }
  virtual void Set_SheetTabColor(const TExcelColor& /*value*/) { NotSupported(u"Set_SheetTabColor"); }
  virtual bool Get_PrintLandscape() const { NotSupported(u"Get_PrintLandscape"); }
  virtual void Set_PrintLandscape(bool /*value*/) { NotSupported(u"Set_PrintLandscape"); }
  // The printer driver's data of the active sheet; empty settings remove it.
  virtual TPrinterDriverSettings GetPrinterDriverSettings() const { NotSupported(u"GetPrinterDriverSettings"); }
  virtual void SetPrinterDriverSettings(const TPrinterDriverSettings& /*settings*/) {
    NotSupported(u"SetPrinterDriverSettings");
  }
  // Hides the rows (columns) of the active sheet whose outline level is level (1 .. 8) or
  // more and shows the others; mode marks the hidden ones collapsed or expanded.
  virtual void CollapseOutlineRows(std::int32_t /*level*/, TCollapseChildrenMode /*mode*/) {
    NotSupported(u"CollapseOutlineRows");
  }
  virtual void CollapseOutlineCols(std::int32_t /*level*/, TCollapseChildrenMode /*mode*/) {
    NotSupported(u"CollapseOutlineCols");
  }
  // The background picture's image data: the drawing facility's, which is not here.
  virtual TBytes GetSheetBackground() const { NotSupported(u"GetSheetBackground"); }
  virtual void SetSheetBackground(const TBytes& /*picture*/) { NotSupported(u"SetSheetBackground"); }
};

}  // namespace vv
