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
#include "Source/Core/Formats/VvFormat.h"
#include "Source/Core/Guid.h"
#include "Source/Core/RichString.h"
#include "Source/Core/Stream.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/DocumentProperties.h"
#include "Source/XlsAdapter/Model/Protection.h"
#include "Source/XlsAdapter/Model/VirtualReader.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"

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

  // ---- Formats, fonts and styles

  // ---- Rows and columns

  // ---- Colours and themes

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
