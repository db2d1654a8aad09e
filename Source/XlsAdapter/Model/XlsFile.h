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
  // Reading the active sheet, rows and columns from 1: the value and format of a cell (an
  // absent cell is empty with the cell format of its place), the last row holding a cell and
  // the last column holding one in a row (0: none).
  TCellValue GetCellValue(std::int32_t row, std::int32_t col, std::int32_t& XF);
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
  const std::u16string& Get_ActiveFileName() const { return activeFileName_; }
  bool Get_IsXltTemplate() const { return isXltTemplate_; }
  bool Get_RecommendReadOnly() const override;
  bool Get_HasWorkbookPassword() const override;
  bool Get_HasSharedWorkbookPassword() const override;
  // Sets a colour of the theme's scheme (slot 0 .. 11); a changed theme is stored on save.
  void SetColorTheme(TThemeColor slot, const TDrawingColor& color);

  // IFormatWorkbook.
  bool Get_HideZeroValues() const override;
  bool Get_OptionsDates1904() const override;
  TUIColor GetColorPalette(std::int32_t position) const override;
  std::int32_t GetColorPaletteVersion() const override;
  std::int32_t NearestColorIndex(TUIColor color) const override;
  // From the colour and font schemes of the workbook's theme.
  TDrawingColor GetColorTheme(std::int32_t slot) const override;
  const TThemeFont* GetThemeFont(TFontScheme scheme) const override;
  std::int32_t AddFont(const TVvFont& font) override;
  std::int32_t Get_StyleXFCount() const override;

  // A property of the container's summary set (id below 0xFFFF) or document-summary set
  // (id - 0xFFFF); "" when the container or the property is missing.
  std::u16string GetStandardOLEProperty(std::uint32_t id) const;

  // The format a save writes for a name, and whether the name is a template's.
  static TFileFormats GetFileFormat(std::u16string_view fileName, TFileFormats defaultFormat);
  static bool GetFileIsTemplate(std::u16string_view fileName, bool current);

  // ---- Sheets

  // ---- Cells and values

  // ---- Formats, fonts and styles

  // ---- Rows and columns

  // ---- Colours and themes

  // ---- Page setup and printing

  // ---- Window and selection

  // ---- Protection

  // ---- Options and recalculation

  // ---- Document properties

  // Summary-set texts (title, subject, author, keywords, comments, template, last author,
  // revision, application) are also written into the .xls container's summary set; the others
  // reach the .xlsx document properties only. Custom properties are not kept here.
  std::u16string GetStandardProperty(std::uint32_t id) override;
  std::vector<std::uint32_t> GetUsedStandardProperties() override;
  void SetStandardProperty(std::uint32_t id, const std::u16string& value) override;
  void RemoveAllProperties() override;
  std::u16string Get_WriteAccess() const override;
  void Set_WriteAccess(const std::u16string& value) override;
  bool Get_PreserveCreationDate() const override;
  void Set_PreserveCreationDate(bool value) override;
  bool Get_PreserveModifiedDate() const override;
  void Set_PreserveModifiedDate(bool value) override;

  // ---- Range editing

 private:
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
  bool isXltTemplate_ = false;
  TFileFormats defaultFileFormat_ = TFileFormats::Automatic;
  TFileFormats fileFormatWhenOpened_ = TFileFormats::Xls;
  std::uint8_t errorActions_ = 16;
  // Cell formats never change in place, so what was read or found once stays true until
  // the next file: each format as read, and the result of each format change.
  std::vector<std::unique_ptr<TVvFormat>> formats_;
  std::map<std::pair<std::int32_t, std::u16string>, std::int32_t> changedFormats_;
};

}  // namespace vv
