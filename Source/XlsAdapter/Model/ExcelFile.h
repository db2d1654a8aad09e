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

  // ---- Formats, fonts and styles

  // ---- Rows and columns

  // ---- Colours and themes

  // ---- Page setup and printing

  // ---- Window and selection

  // ---- Protection

  // ---- Options and recalculation

  // ---- Document properties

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
  // The user name of the WRITEACCESS record.
  virtual std::u16string Get_WriteAccess() const { NotSupported(u"Get_WriteAccess"); }
  virtual void Set_WriteAccess(const std::u16string& /*value*/) { NotSupported(u"Set_WriteAccess"); }
  // Whether an .xls save keeps the container's stored created or last-saved time instead of
  // stamping the moment of saving (and an .xlsx save the stored text).
  virtual bool Get_PreserveCreationDate() const { NotSupported(u"Get_PreserveCreationDate"); }
  virtual void Set_PreserveCreationDate(bool /*value*/) { NotSupported(u"Set_PreserveCreationDate"); }
  virtual bool Get_PreserveModifiedDate() const { NotSupported(u"Get_PreserveModifiedDate"); }
  virtual void Set_PreserveModifiedDate(bool /*value*/) { NotSupported(u"Set_PreserveModifiedDate"); }

  // ---- Range editing

  // ---- Facilities not built here: every operation raises NotSupported

  // From the globals' FILESHARING, PASSWORD and PROT4REVPASS records; a file without them
  // is not protected.
  virtual bool Get_RecommendReadOnly() const { return false; }
  virtual bool Get_HasWorkbookPassword() const { return false; }
  virtual bool Get_HasSharedWorkbookPassword() const { return false; }
};

}  // namespace vv
