// The engine's entry object over the in-memory workbook: a new workbook from the built-in
// template or a BIFF8 .xls opened, cells set from text or values and read back, and saves as
// .xls into the opened file's container or, for a new workbook, the template's 2007 one.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/XlsAdapter/Model/ExcelFile.h"
#include "Source/XlsAdapter/Ole2/FileProps.h"

namespace vv {

class TSheet;
class TWorkbook;

class TXlsFile : public TExcelFile {
 public:
  TXlsFile();
  ~TXlsFile() override;
  TXlsFile(const TXlsFile&) = delete;
  TXlsFile& operator=(const TXlsFile&) = delete;

  using TExcelFile::NewFile;
  using TExcelFile::Recalc;
  using TExcelFile::Save;
  using TExcelFile::SetCellFromString;
  using TExcelFile::GetCellValue;
  using TExcelFile::SetCellValue;
  using TExcelFile::GetCellFormat;
  using TExcelFile::GetRowCount;
  using TExcelFile::ColCountInRow;
  using TExcelFile::NearestColorIndex;
  using TExcelFile::GetStringFromCell;
  using TExcelFile::GetStyle;
  using TExcelFile::GetRowFormat;
  using TExcelFile::SetRowFormat;
  using TExcelFile::GetColFormat;
  using TExcelFile::SetColFormat;
  using TExcelFile::GetRowHeight;
  using TExcelFile::GetColWidth;
  using TExcelFile::SetColWidth;
  using TExcelFile::GetRowHidden;
  using TExcelFile::SetColHidden;
  using TExcelFile::ColFromIndex;
  using TExcelFile::ColToIndex;
  using TExcelFile::SetRowOutlineLevel;
  using TExcelFile::SetColOutlineLevel;

  // When false a save by name creates the file exclusively.
  bool ReplaceExistingFiles = false;

  void NewFile(std::int32_t sheetCount, TExcelFileFormat fileFormat) override;
  // Zero bytes: adapter message 82; a stream read to its end: 83. A failed open leaves the
  // workbook that was open before.
  void Open(std::u16string_view fileName) override;
  void Open(TStream& stream) override;
  void SetCellFromString(std::int32_t row, std::int32_t col, const TRichString& value, std::int32_t XF,
                         const TDateFormats& dateFormats) override;
  void ConvertString(const TRichString& value, std::int32_t& XF, TCellValue& result,
                     const TDateFormats& dateFormats) override;
  void SetCellValue(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t XF) override;
  std::int32_t GetCellFormat(std::int32_t row, std::int32_t col) override;
  // Reading the active sheet, rows and columns from 1: the last row holding a cell and the
  // last column holding one in a row (0: none).
  std::int32_t GetRowCount() const;
  std::int32_t ColCountInRow(std::int32_t row) const;
  TVvFormat GetFormat(std::int32_t XF) override;
  std::int32_t ChangeCellFormat(std::int32_t XF, const std::u16string& formatText) override;
  std::int32_t AddFormat(const TVvFormat& format) override;
  void Save(std::u16string_view fileName, TFileFormats fileFormat, char16_t delimiter) override;
  void Save(TStream& stream, TFileFormats fileFormat, char16_t delimiter) override;
  void Recalc(bool forced) override;

  std::int32_t Get_ActiveSheet() const override { return activeSheet_; }
  std::int32_t Get_SheetCount() const override;
  bool Get_NeedsRecalc() const override { return needsRecalc_; }
  void Set_NeedsRecalc(bool value) override;
  TRecalcMode Get_RecalcMode() const override { return recalcMode_; }
  // Core message 58 once a file is open.
  void Set_RecalcMode(TRecalcMode value) override;
  bool Get_RecommendReadOnly() const override;
  bool Get_HasWorkbookPassword() const override;
  bool Get_HasSharedWorkbookPassword() const override;
  void SetColorTheme(TThemeColor slot, const TDrawingColor& color) override;

  // IFormatWorkbook.
  bool Get_HideZeroValues() const override;
  bool Get_OptionsDates1904() const override;
  TUIColor GetColorPalette(std::int32_t position) const override;
  std::int32_t NearestColorIndex(TUIColor color) const override;
  // From the colour and font schemes of the workbook's theme.
  TDrawingColor GetColorTheme(std::int32_t slot) const override;
  const TThemeFont* GetThemeFont(TFontScheme scheme) const override;
  std::int32_t AddFont(const TVvFont& font) override;
  std::int32_t Get_StyleXFCount() const override;

  std::u16string GetStandardOLEProperty(std::uint32_t id) const override;

  // The format a save writes for a name, and whether the name is a template's.
  static TFileFormats GetFileFormat(std::u16string_view fileName, TFileFormats defaultFormat);
  static bool GetFileIsTemplate(std::u16string_view fileName, bool current);

  // ---- Sheets
  using TExcelFile::GetSheetIndex;
  using TExcelFile::InsertAndCopySheets;
  void Set_ActiveSheet(std::int32_t sheet) override;
  std::u16string Get_ActiveSheetByName() const override;
  void Set_ActiveSheetByName(const std::u16string& name) override;
  std::int32_t Get_SheetCountVisible() const override;
  std::u16string Get_SheetName() const override;
  void Set_SheetName(const std::u16string& name) override;
  std::u16string Get_SheetCodeName() const override;
  void Set_SheetCodeName(const std::u16string& name) override;
  TGuid Get_SheetID() const override;
  TXlsSheetVisible Get_SheetVisible() const override;
  // Core message 5 naming "SheetVisible" for a value that is none of the three.
  void Set_SheetVisible(TXlsSheetVisible value) override;
  std::int32_t Get_FirstSheetVisible() const override;
  void Set_FirstSheetVisible(std::int32_t sheet) override;
  TSheetType Get_SheetType() const override;
  std::int32_t PartialSheetCount() const override;
  std::int32_t GetSheetIndex(const std::u16string& name, bool raiseIfMissing) override;
  std::u16string GetSheetName(std::int32_t sheet) override;
  std::int32_t GetSheetIndexFromID(const TGuid& id) override;
  TXlsSheetVisible GetSheetVisible(std::int32_t sheet) override;
  // A source that is not a TXlsFile raises EVereVadNotSupportedException.
  void InsertAndCopySheets(std::int32_t copyFrom, std::int32_t insertBefore, std::int32_t count,
                           TExcelFile* sourceWorkbook) override;
  void InsertAndCopySheets(const std::vector<std::int32_t>& sheets, std::int32_t insertBefore,
                           TExcelFile* sourceWorkbook) override;
  void ClearSheet() override;
  void DeleteSheet(std::int32_t count) override;
  bool GetSheetSelected(std::int32_t sheet) override;
  void SetSheetSelected(std::int32_t sheet, bool value) override;
  TSheetType GetSheetType(std::int32_t sheet) override;

  // ---- Cells and values
  TCellValue GetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, std::int32_t& XF) override;
  TCellValue GetCellValue(std::int32_t row, std::int32_t col, std::int32_t& XF) override;
  TCellValue GetCellValueIndexed(std::int32_t row, std::int32_t index, std::int32_t& XF) override;
  void SetCellValue(std::int32_t sheet, std::int32_t row, std::int32_t col, const TCellValue& value,
                    std::int32_t XF) override;
  TRichString GetStringFromCell(std::int32_t row, std::int32_t col, std::int32_t& XF, TUIColor& color) override;
  void CopyCell(TExcelFile* sourceWorkbook, std::int32_t sourceSheet, std::int32_t sourceRow, std::int32_t sourceCol,
                std::int32_t destRow, std::int32_t destCol, std::int32_t copyMode) override;
  std::int32_t ColCountInRow(std::int32_t sheet, std::int32_t row) override;
  std::int32_t GetRowCount(std::int32_t sheet) override;
  bool IsEmptyRow(std::int32_t row) override;

  // ---- Formats, fonts and styles
  void SetFormat(std::int32_t XF, const TVvFormat& format) override;
  std::int32_t Get_FormatCount() override;
  std::int32_t Get_FontCount() override;
  std::int32_t Get_StyleCount() override;
  TVvFont Get_GetDefaultFont() override;
  TVvFont Get_GetDefaultFontNormalStyle() override;
  // Index 4 and indexes outside the list read font 0.
  TVvFont GetFont(std::int32_t index) const override;
  void SetFont(std::int32_t index, const TVvFont& font) override;
  void SetCellFormat(std::int32_t row, std::int32_t col, std::int32_t XF) override;
  void SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                     std::int32_t XF) override;
  void SetCellFormat(std::int32_t row1, std::int32_t col1, std::int32_t row2, std::int32_t col2,
                     const TVvFormat& format, const TVvApplyFormat& apply, bool exteriorBorders) override;
  std::int32_t GetCellFormat(std::int32_t sheet, std::int32_t row, std::int32_t col) override;
  std::u16string GetStyleName(std::int32_t index) override;
  TVvFormat GetStyle(const std::u16string& name, bool convertToCellStyle) override;
  void RenameStyle(const std::u16string& oldName, const std::u16string& newName) override;
  void SetStyle(const std::u16string& name, const TVvFormat& format) override;
  void DeleteStyle(const std::u16string& name) override;
  std::u16string GetBuiltInStyleName(std::int32_t styleId, std::int32_t level) override;
  bool TryGetBuiltInStyleType(const std::u16string& name, std::int32_t& styleId, std::int32_t& level) override;

  // ---- Rows and columns
  std::int32_t Get_RowCount() override;
  std::int32_t Get_ColCount() override;
  std::int32_t Get_ColFormatCount() override;
  std::int32_t Get_ColCountOnlyData() override;
  bool IsNotFormattedCol(std::int32_t col) override;
  std::int32_t GetRowFormat(std::int32_t sheet, std::int32_t row) override;
  void SetRowFormat(std::int32_t row, std::int32_t XF, bool resetRow) override;
  std::int32_t GetColFormat(std::int32_t sheet, std::int32_t col) override;
  void SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t XF, bool resetColumn) override;
  std::int32_t GetRowOptions(std::int32_t row) override;
  void SetRowOptions(std::int32_t row, std::int32_t options) override;
  std::int32_t GetColOptions(std::int32_t col) override;
  void SetColOptions(std::int32_t col, std::int32_t options) override;
  std::int32_t GetRowHeight(std::int32_t row, bool hiddenIsZero) override;
  void SetRowHeight(std::int32_t row, std::int32_t height) override;
  std::int32_t GetColWidth(std::int32_t sheet, std::int32_t col, bool hiddenIsZero) override;
  void SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width) override;
  void SetColWidthInternal(std::int32_t col, std::int32_t width) override;
  std::int32_t DefaultRowHeightVisual() override;
  std::int32_t Get_DefaultRowHeight() override;
  void Set_DefaultRowHeight(std::int32_t height) override;
  bool Get_DefaultRowHeightAutomatic() override;
  void Set_DefaultRowHeightAutomatic(bool value) override;
  bool Get_DefaultRowHidden() override;
  void Set_DefaultRowHidden(bool value) override;
  std::int32_t Get_DefaultColWidth() override;
  void Set_DefaultColWidth(std::int32_t width) override;
  bool GetRowHidden(std::int32_t sheet, std::int32_t row) override;
  void SetRowHidden(std::int32_t row, bool hidden) override;
  bool GetColHidden(std::int32_t col) override;
  void SetColHidden(std::int32_t firstCol, std::int32_t lastCol, bool hidden) override;
  bool GetAutoRowHeight(std::int32_t row) override;
  void SetAutoRowHeight(std::int32_t row, bool automatic) override;
  std::int32_t ColFromIndex(std::int32_t sheet, std::int32_t row, std::int32_t index) override;
  std::int32_t ColToIndex(std::int32_t sheet, std::int32_t row, std::int32_t col) override;
  void CopyColFormats(TExcelFile* sourceWorkbook, std::int32_t firstCol, std::int32_t lastCol,
                      std::int32_t destCol) override;
  std::vector<TColumnBlock> GetColumnBlocks(std::int32_t firstCol, std::int32_t lastCol) override;
  std::int32_t GetRowOutlineLevel(std::int32_t row) override;
  void SetRowOutlineLevel(std::int32_t firstRow, std::int32_t lastRow, std::int32_t level) override;
  std::int32_t GetColOutlineLevel(std::int32_t col) override;
  void SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level) override;
  bool IsOutlineNodeRow(std::int32_t row) override;
  bool IsOutlineNodeCol(std::int32_t col) override;
  bool IsOutlineNodeCollapsedRow(std::int32_t row) override;
  bool IsOutlineNodeCollapsedCol(std::int32_t col) override;
  void CollapseOutlineNodeRow(std::int32_t row, bool collapse) override;
  void CollapseOutlineNodeCol(std::int32_t col, bool collapse) override;
  std::int32_t GetColCount(std::int32_t sheet, bool includeFormats) override;
  void MarkRowForAutofit(std::int32_t row, bool autofit) override;
  void MarkColForAutofit(std::int32_t col, bool autofit) override;
  bool IsRowMarkedForAutofit(std::int32_t row) override;
  bool IsColMarkedForAutofit(std::int32_t col) override;

  // ---- Colours and themes
  void SetColorPalette(std::int32_t position, TUIColor color) override;
  std::int32_t NearestColorIndex(TUIColor color, std::vector<bool>& used) override;
  bool PaletteContainsColor(TUIColor color) override;
  void OptimizeColorPalette() override;
  std::int32_t GetColorPaletteVersion() const override;
  std::vector<bool> Get_GetUsedPaletteColors() override;
  TThemeColor NearestColorTheme(TUIColor color, double& tint) override;
  void SetThemeFont(TFontScheme scheme, const TThemeFont& font) override;
  ITheme GetTheme() override;
  const TTheme& GetThemeNoClone() override;
  void SetTheme(const TTheme& theme) override;

  // ---- Page setup and printing

  std::u16string Get_PageHeader() const override;
  // Adapter message 62 for a text longer than 255 characters.
  void Set_PageHeader(const std::u16string& value) override;
  std::u16string Get_PageFooter() const override;
  void Set_PageFooter(const std::u16string& value) override;
  THeaderAndFooter GetPageHeaderAndFooter() const override;
  void SetPageHeaderAndFooter(const THeaderAndFooter& value) override;
  bool Get_PrintGridLines() const override;
  void Set_PrintGridLines(bool value) override;
  bool Get_PrintHeadings() const override;
  void Set_PrintHeadings(bool value) override;
  bool Get_PrintHCentered() const override;
  void Set_PrintHCentered(bool value) override;
  bool Get_PrintVCentered() const override;
  void Set_PrintVCentered(bool value) override;
  bool Get_PrintToFit() const override;
  void Set_PrintToFit(bool value) override;
  // The printer fields raise adapter message 31 outside 0 .. 65535.
  std::int32_t Get_PrintCopies() const override;
  void Set_PrintCopies(std::int32_t value) override;
  std::int32_t Get_PrintXResolution() const override;
  void Set_PrintXResolution(std::int32_t value) override;
  std::int32_t Get_PrintYResolution() const override;
  void Set_PrintYResolution(std::int32_t value) override;
  std::int32_t Get_PrintOptions() const override;
  void Set_PrintOptions(std::int32_t value) override;
  std::int32_t Get_PrintScale() const override;
  void Set_PrintScale(std::int32_t value) override;
  Nullable<std::int32_t> Get_PrintFirstPageNumber() const override;
  void Set_PrintFirstPageNumber(Nullable<std::int32_t> value) override;
  std::int32_t Get_PrintNumberOfHorizontalPages() const override;
  void Set_PrintNumberOfHorizontalPages(std::int32_t value) override;
  std::int32_t Get_PrintNumberOfVerticalPages() const override;
  void Set_PrintNumberOfVerticalPages(std::int32_t value) override;
  std::int32_t Get_PrintPaperSize() const override;
  void Set_PrintPaperSize(std::int32_t value) override;
  // Papers the table does not know answer as Letter.
  TPaperDimensions Get_PrintPaperDimensions() const override;
  TXlsMargins GetPrintMargins() const override;
  void SetPrintMargins(const TXlsMargins& value) override;
  std::int32_t Get_HPageBreakCount() const override;
  std::int32_t Get_VPageBreakCount() const override;
  bool HasHPageBreak(std::int32_t row) const override;
  bool HasVPageBreak(std::int32_t col) const override;
  // Rows 1 .. 65535 and columns 1 .. 255: a .xls stores no break past them.
  void InsertHPageBreak(std::int32_t row) override;
  void InsertVPageBreak(std::int32_t col) override;
  void DeleteHPageBreak(std::int32_t row) override;
  void DeleteVPageBreak(std::int32_t col) override;
  void ClearPageBreaks() override;
  void KeepRowsTogether(std::int32_t row1, std::int32_t row2, std::int32_t level, bool replaceLevel) override;
  void KeepColsTogether(std::int32_t col1, std::int32_t col2, std::int32_t level, bool replaceLevel) override;
  std::int32_t GetKeepRowsTogether(std::int32_t row) const override;
  std::int32_t GetKeepColsTogether(std::int32_t col) const override;
  bool HasKeepRowsTogether() const override;
  bool HasKeepColsTogether() const override;

  // ---- Window and selection

  void SelectCells(const std::vector<TXlsCellRange>& ranges) override;
  std::vector<TXlsCellRange> GetSelectedCells() const override;
  void ScrollWindow(std::int32_t row, std::int32_t col) override;
  TCellAddress GetWindowScroll() const override;
  void FreezePanes(const TCellAddress& topLeftCell) override;
  TCellAddress GetFrozenPanes() const override;
  // Unfreezes first; a split of 0 x 0 removes it.
  void SplitWindow(const TSplitPosition& split) override;
  TSplitPosition GetSplitWindow() const override;
  std::int32_t Get_SheetZoom() const override;
  // Cut to 10 .. 400.
  void Set_SheetZoom(std::int32_t value) override;
  TSheetView Get_SheetView() const override;
  void Set_SheetView(TSheetView value) override;
  bool Get_SheetIsRightToLeft() const override;
  void Set_SheetIsRightToLeft(bool value) override;
  bool Get_ShowGridLines() const override;
  void Set_ShowGridLines(bool value) override;
  bool Get_ShowGridHeadings() const override;
  void Set_ShowGridHeadings(bool value) override;
  bool Get_ShowFormulaText() const override;
  void Set_ShowFormulaText(bool value) override;
  TExcelColor Get_GridLinesColor() const override;
  // Automatic, or the nearest colour of the palette.
  void Set_GridLinesColor(const TExcelColor& value) override;
  void Set_HideZeroValues(bool value) override;
  std::int32_t Get_SheetOptions() const override;
  void Set_SheetOptions(std::int32_t value) override;
  std::int32_t Get_SheetWindowOptions() const override;
  void Set_SheetWindowOptions(std::int32_t value) override;
  bool Get_OutlineSummaryRowsBelowDetail() const override;
  void Set_OutlineSummaryRowsBelowDetail(bool value) override;
  bool Get_OutlineSummaryColsRightToDetail() const override;
  void Set_OutlineSummaryColsRightToDetail(bool value) override;
  bool Get_OutlineAutomaticStyles() const override;
  void Set_OutlineAutomaticStyles(bool value) override;

  // ---- Protection

  void SetModifyPassword(const std::u16string& password, bool recommendReadOnly,
                         const std::u16string& reservingUser) override;
  bool Get_HasModifyPassword() const override;
  void Set_RecommendReadOnly(bool value) override;
  void SetWorkbookProtection(const std::u16string& password, const TWorkbookProtectionOptions& options) override;
  TWorkbookProtectionOptions Get_WorkbookProtectionOptions() const override;
  void Set_WorkbookProtectionOptions(const TWorkbookProtectionOptions& value) override;
  void SetSharedWorkbookProtection(const std::u16string& password,
                                   const TSharedWorkbookProtectionOptions& options) override;
  TSharedWorkbookProtectionOptions Get_SharedWorkbookProtectionOptions() const override;
  void Set_SharedWorkbookProtectionOptions(const TSharedWorkbookProtectionOptions& value) override;
  void SetSheetProtection(const std::u16string& password, const TSheetProtectionOptions& options) override;
  bool Get_HasSheetPassword() const override;
  TSheetProtectionOptions Get_SheetProtectionOptions() const override;
  void Set_SheetProtectionOptions(const TSheetProtectionOptions& value) override;
  std::u16string Get_WriteAccess() const override;
  void Set_WriteAccess(const std::u16string& value) override;
  std::int32_t GetProtectedRangeCount() const override;
  TProtectedRange GetProtectedRange(std::int32_t index) const override;
  // Adapter message 53 for a password of 16 characters or more.
  void AddProtectedRange(const TProtectedRange& range) override;
  void DeleteProtectedRange(std::int32_t index) override;
  void ClearProtectedRanges() override;

  // ---- Options and recalculation

  void Set_OptionsDates1904(bool value) override;
  bool Get_OptionsR1C1() const override;
  void Set_OptionsR1C1(bool value) override;
  bool Get_OptionsSaveExternalLinkValues() const override;
  void Set_OptionsSaveExternalLinkValues(bool value) override;
  bool Get_OptionsPrecisionAsDisplayed() const override;
  void Set_OptionsPrecisionAsDisplayed(bool value) override;
  std::int32_t Get_OptionsMultithreadRecalc() const override;
  void Set_OptionsMultithreadRecalc(std::int32_t value) override;
  bool Get_OptionsForceFullRecalc() const override;
  void Set_OptionsForceFullRecalc(bool value) override;
  bool Get_OptionsFullRecalcOnLoad() const override;
  TFullRecalcOnLoad Get_OptionsFullRecalcOnLoadMode() const override { return fullRecalcOnLoad_; }
  void Set_OptionsFullRecalcOnLoadMode(TFullRecalcOnLoad value) override { fullRecalcOnLoad_ = value; }
  bool Get_OptionsRecalcCircularReferences() const override;
  void Set_OptionsRecalcCircularReferences(bool value) override;
  std::int32_t Get_OptionsRecalcMaxIterations() const override;
  // 1 .. 32767 ("OptionsRecalcMaxIterations").
  void Set_OptionsRecalcMaxIterations(std::int32_t value) override;
  double Get_OptionsRecalcMaxChange() const override;
  void Set_OptionsRecalcMaxChange(double value) override;
  bool Get_OptionsAutoCompressPictures() const override;
  void Set_OptionsAutoCompressPictures(bool value) override;
  bool Get_OptionsCheckCompatibility() const override;
  void Set_OptionsCheckCompatibility(bool value) override;
  bool Get_OptionsBackup() const override;
  void Set_OptionsBackup(bool value) override;
  TSheetCalcMode Get_OptionsRecalcMode() const override;
  void Set_OptionsRecalcMode(TSheetCalcMode value) override;

  std::int32_t Get_RecalcVersion() const override { return recalcVersion_; }
  // 0 .. 7 (core message 5 naming "RecalcVersion"); a save fails on any other.
  void Set_RecalcVersion(std::int32_t value) override;
  bool Get_Recalculating() const override { return false; }
  TFileFormats Get_FileFormatWhenOpened() const override { return fileFormatWhenOpened_; }
  std::u16string Get_ActiveFileName() const override { return activeFileName_; }
  void Set_ActiveFileName(const std::u16string& value) override { activeFileName_ = value; }
  // The globals' flag: a loaded TEMPLATE record sets it, and an .xls save writes one when set.
  bool Get_IsXltTemplate() const override;
  void Set_IsXltTemplate(bool value) override;
  TExcelFileFormat Get_ExcelFileFormat() const override;
  bool Get_XlsxExtraCompatibility() const override { return xlsxExtraCompatibility_; }
  void Set_XlsxExtraCompatibility(bool value) override { xlsxExtraCompatibility_ = value; }
  bool Get_StrictOpenXml() const override { return strictOpenXml_; }
  void Set_StrictOpenXml(bool value) override { strictOpenXml_ = value; }
  bool Get_AllowEnteringEmptyStrings() const override { return allowEnteringEmptyStrings_; }
  void Set_AllowEnteringEmptyStrings(bool value) override { allowEnteringEmptyStrings_ = value; }
  bool Get_AllowEnteringUnknownFunctionsAndNames() const override { return allowEnteringUnknownFunctions_; }
  void Set_AllowEnteringUnknownFunctionsAndNames(bool value) override { allowEnteringUnknownFunctions_ = value; }
  double Get_WidthCorrection() const override { return widthCorrection_; }
  void Set_WidthCorrection(double value) override { widthCorrection_ = value; }
  double Get_HeightCorrection() const override { return heightCorrection_; }
  void Set_HeightCorrection(double value) override { heightCorrection_ = value; }
  double Get_Linespacing() const override { return linespacing_; }
  void Set_Linespacing(double value) override { linespacing_ = value; }
  double Get_CellMarginFactor() const override { return cellMarginFactor_; }
  void Set_CellMarginFactor(double value) override { cellMarginFactor_ = value; }
  double Get_HeadingColWidth() const override { return headingColWidth_; }
  void Set_HeadingColWidth(double value) override { headingColWidth_ = value; }
  double Get_HeadingRowHeight() const override { return headingRowHeight_; }
  void Set_HeadingRowHeight(double value) override { headingRowHeight_ = value; }
  std::int32_t Get_ScreenScaling() const override { return screenScaling_; }
  void Set_ScreenScaling(std::int32_t value) override;
  void CleanFlags() override;

  // ---- Document properties

  // Summary-set texts (title, subject, author, keywords, comments, template, last author,
  // revision, application) are also written into the .xls container's summary set; the others
  // reach the .xlsx document properties only. Custom properties are not kept here.
  std::u16string GetStandardProperty(std::uint32_t id) override;
  std::vector<std::uint32_t> GetUsedStandardProperties() override;
  void SetStandardProperty(std::uint32_t id, const std::u16string& value) override;
  void RemoveAllProperties() override;
  bool Get_PreserveCreationDate() const override;
  void Set_PreserveCreationDate(bool value) override;
  bool Get_PreserveModifiedDate() const override;
  void Set_PreserveModifiedDate(bool value) override;

  // ---- Range editing

  using TExcelFile::InsertAndCopyRange;
  // Ranges, rows and columns from 1; sourceSheet 0 is the active sheet, another sheet raises
  // NotSupported. Past the grid: adapter messages 49 and 50, nothing changed.
  void InsertAndCopyRange(const TXlsCellRange& sourceRange, std::int32_t destRow, std::int32_t destCol,
                          std::int32_t destCount, TFlxInsertMode insertMode, TRangeCopyMode copyMode,
                          std::int32_t sourceSheet) override;
  void DeleteRange(const TXlsCellRange& cellRange, TFlxInsertMode insertMode) override;
  void DeleteRange(std::int32_t sheet1, std::int32_t sheet2, const TXlsCellRange& cellRange,
                   TFlxInsertMode insertMode) override;
  void MoveRange(const TXlsCellRange& cellRange, std::int32_t newRow, std::int32_t newCol,
                 TFlxInsertMode insertMode) override;

  // ---- Sheet tab, background, printer settings and outline

  TExcelColor Get_SheetTabColor() const override;
  void Set_SheetTabColor(const TExcelColor& value) override;
  bool Get_PrintLandscape() const override;
  void Set_PrintLandscape(bool value) override;
  TPrinterDriverSettings GetPrinterDriverSettings() const override;
  void SetPrinterDriverSettings(const TPrinterDriverSettings& settings) override;
  // Core message 5 naming "level" outside 1 .. 8.
  void CollapseOutlineRows(std::int32_t level, TCollapseChildrenMode mode) override;
  void CollapseOutlineCols(std::int32_t level, TCollapseChildrenMode mode) override;

 private:
  // Looks properties up in the container's summary (id below 0xFFFF) and document-summary
  // (id - 0xFFFF) sets, read once for the function.
  TOlePropertyText StandardOLEProperties() const;
  // The source of a sheet copy: nil for this object, else the TXlsFile with a file open.
  TXlsFile* CopySource(TExcelFile* sourceWorkbook) const;
  // Core message 2 without a file; 3 and 4 for a row or column outside 1 .. max + 1.
  void CheckOpen() const;
  void CheckRowCol(std::int32_t row, std::int32_t col) const;
  // Core message 5 naming the parameter when value is outside min .. max.
  static void CheckRange(std::int32_t value, std::int32_t min, std::int32_t max, std::u16string_view name);
  // Adapter message 34 when sheet (from 1) is outside 1 .. SheetCount.
  void CheckSheet(std::int32_t sheet) const;
  TSheet& ActiveSheetObject() const;
  void OpenTemplate();
  void OpenXls(TStream& stream);
  std::int32_t FirstActiveSheet(const TWorkbook& workbook) const;
  void DoSave(TStream& stream, TFileFormats fileFormat);
  void SaveXls(TStream& stream);
  void SaveXlsx(TStream& stream);
  // The container an .xls save writes into: the set summary texts in, the times stamped
  // unless preserved.
  TBytes ModifyStandardAtts() const;
  void MarkSelectedSheets();
  // The core and extended parts, made from the stored properties when missing.
  void EnsureFileProps();

  std::unique_ptr<TWorkbook> workbook_;
  // The .xlsx document properties, made from the property sets on the first .xlsx save.
  TFileProps fileProps_;
  // Summary-set texts set since the file was opened, for the .xls container.
  std::map<std::uint32_t, std::u16string> summaryTexts_;
  // The container every .xls save is written into; empty until a file is open.
  TBytes otherStreams_;
  std::int32_t activeSheet_ = 0;
  std::u16string activeFileName_;
  TRecalcMode recalcMode_ = TRecalcMode::WhenNeeded;
  bool needsRecalc_ = false;
  TFileFormats defaultFileFormat_ = TFileFormats::Automatic;
  TFileFormats fileFormatWhenOpened_ = TFileFormats::Xls;
  std::uint8_t errorActions_ = 16;
  // Cell formats never change in place, so what was read or found once stays true until
  // the next file: each format as read, and the result of each format change.
  std::vector<std::unique_ptr<TVvFormat>> formats_;
  std::map<std::pair<std::int32_t, std::u16string>, std::int32_t> changedFormats_;
  // Plain settings of the options family.
  std::int32_t recalcVersion_ = 0;
  TFullRecalcOnLoad fullRecalcOnLoad_ = TFullRecalcOnLoad::Default;
  bool xlsxExtraCompatibility_ = false;
  bool strictOpenXml_ = false;
  bool allowEnteringEmptyStrings_ = false;
  bool allowEnteringUnknownFunctions_ = false;
  double widthCorrection_ = 1.0;
  double heightCorrection_ = 1.0;
  double linespacing_ = 1.0;
  double cellMarginFactor_ = 1.0;
  double headingColWidth_ = 0;
  double headingRowHeight_ = 0;
  std::int32_t screenScaling_ = 100;
};

}  // namespace vv
