/*
 * Opens, builds and saves .xls workbooks behind a 1-based row, column and sheet interface. Opening
 * reads the records of the container's workbook stream into a fresh TWorkbook and keeps the rest
 * of the container as bytes in otherStreams_. An .xls save writes that kept image back with a new
 * workbook stream, and an .xlsx save builds its parts from the model instead. activeSheet_ is
 * 1-based and stays 0 until a template or file has loaded, so every entry point that calls
 * CheckOpen fails before then. formats_ and changedFormats_ cache answers keyed by XF index, so
 * both are cleared whenever the workbook object is replaced.
 */
#include "Source/XlsAdapter/Model/XlsFile.h"

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Resources.h"
#include "Source/Core/VereVadException.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/Model/CellTextConversion.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"
#include "Source/XlsAdapter/Records/XFRecord.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsAdapterSwitch.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/Xlsx/ThemePackageWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxModelSource.h"
#include "tools/template/TemplateResource.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "zip/ZadorReader.h"

namespace vv {

namespace {

// Inclusive upper limits of the public 1-based coordinates: row 1048576 is accepted and reaches
// the cell list as index 1048575, while 0 and 1048577 are both rejected.
constexpr std::int32_t MaxRow1 = 1048576;  // rows and columns from 1 at this interface
constexpr std::int32_t MaxCol1 = 16384;

// Reads in 64 KiB chunks until Read returns zero or less, so a 150000-byte member takes three
// reads with data and a final empty read.
TBytes ReadAll(TStream& stream) {
  TBytes bytes;
  std::uint8_t buffer[65536];
  for (std::int64_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

// A member of the built-in template archive.
TBytes TemplateMember(std::u16string_view name) {
  // Resources are registered before the lookup, and each call opens the archive again and reads
  // the one member whole into memory.
  RegisterTemplateResources();
  std::unique_ptr<TStream> archive = GetResourceStream(u"EmptyFiles.zip");
  TZadorReader reader(true);
  reader.Open(archive.get(), false);
  std::unique_ptr<TStream> member = reader.GetFile(name);
  return ReadAll(*member);
}

// The extension keeps its dot and only ASCII capitals are lowered, so "Book.XLSX" gives ".xlsx". A
// dot that comes before the last slash or backslash belongs to a folder name, so "a.b/c" gives an
// empty result.
std::u16string LowerExtension(std::u16string_view fileName) {
  const size_t slash = fileName.find_last_of(u"/\\");
  const size_t dot = fileName.find_last_of(u'.');
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return {};
  std::u16string ext(fileName.substr(dot));
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return ext;
}

// A stream positioned at the start of a copy of the bytes.
std::unique_ptr<TMemoryStream> MemoryStreamOf(const TBytes& bytes) {
  // The position goes back to 0 after writing, so whoever reads the stream starts at the first
  // byte rather than at the end.
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

constexpr std::u16string_view SummaryStream = u"\u0005SummaryInformation";
constexpr std::u16string_view DocumentSummaryStream = u"\u0005DocumentSummaryInformation";

// The container with the named stream's content replaced.
TBytes WithStream(const TBytes& container, std::u16string_view name, const TBytes& content) {
  // The container is copied into its own memory stream first, so neither the caller's bytes nor
  // otherStreams_ change. The rewritten container is collected separately in result.
  const std::unique_ptr<TMemoryStream> source = MemoryStreamOf(container);
  TMemoryStream result;
  TOle2File ole(*source);
  ole.PrepareForWrite(result, name, {});
  ole.WriteRaw(content, std::int32_t(content.size()));
  ole.Finish();
  return result.Memory();
}

// Raised as std::logic_error, not through the message classes the rest of this code uses.
[[noreturn]] void NotAvailable(const char* what) { throw std::logic_error(what); }

// An automatic colour of another kind than its place expects becomes the place's own kind.
void FixColor(TExcelColor& color, TAutomaticColor kind) {
  // Only automatic colours are touched; an explicit RGB, indexed or theme colour passes through as
  // it was.
  if (color.IsAutomatic() && color.AutomaticFillType() != kind) color = TExcelColor::FromAutomatic(kind);
}

// The format with every automatic colour of the kind its place expects; the caller's format,
// gradient included, stays as it was.
TVvFormat FixColors(const TVvFormat& format) {
  TVvFormat fixed = format.Clone();
  FixColor(fixed.Font.Color, AutoFont);
  // All five borders, the diagonal included, take the automatic foreground kind.
  for (TVvOneBorder* border : {&fixed.Borders.Left, &fixed.Borders.Right, &fixed.Borders.Top, &fixed.Borders.Bottom,
                               &fixed.Borders.Diagonal})
    FixColor(border->Color, AutoForeground);
  TVvFillPattern& fill = fixed.FillPattern;
  // Gradient stops take the background kind that matches the fill's pattern, the same one the
  // plain background colour gets just below.
  if (const IExcelGradient gradient = fill.Gradient(); gradient && gradient->Stops)
    for (TGradientStop& stop : *gradient->Stops) FixColor(stop.Color, TXFRecord::GetDefaultBgAutoColor(fill.Pattern));
  FixColor(fill.BgColor, TXFRecord::GetDefaultBgAutoColor(fill.Pattern));
  FixColor(fill.FgColor, TXFRecord::GetDefaultFgAutoColor(fill.Pattern));
  return fixed;
}

}  // namespace

TXlsFile::TXlsFile() : workbook_(std::make_unique<TWorkbook>(this)) {}

TXlsFile::~TXlsFile() = default;

// activeSheet_ below 1 means no workbook has finished loading, so message 2 is raised before any
// sheet is touched.
void TXlsFile::CheckOpen() const {
  if (activeSheet_ < 1) TVvMessages::ThrowException(2);
}

// The row is checked before the column, so when both are out of range only message 3 is raised.
void TXlsFile::CheckRowCol(std::int32_t row, std::int32_t col) const {
  CheckOpen();
  if (row < 1 || row > MaxRow1) TVvMessages::ThrowException(3, row);
  if (col < 1 || col > MaxCol1) TVvMessages::ThrowException(4, col);
}

// Both bounds are inclusive, and the name appears in message 5 together with the value and the
// range.
void TXlsFile::CheckRange(std::int32_t value, std::int32_t min, std::int32_t max, std::u16string_view name) {
  if (value < min || value > max) TVvMessages::ThrowException(5, std::u16string(name), value, min, max);
}

// Message 34 reports the bad value together with the valid range 1 to the sheet count.
void TXlsFile::CheckSheet(std::int32_t sheet) const {
  if (sheet < 1 || sheet > Get_SheetCount()) XlsMessages::ThrowException(34, sheet, 1, Get_SheetCount());
}

// activeSheet_ is 1-based and the sheet list is 0-based, which is why 1 is subtracted.
TSheet& TXlsFile::ActiveSheetObject() const { return *workbook_->Sheets.Get_Item(activeSheet_ - 1); }

std::int32_t TXlsFile::Get_SheetCount() const { return workbook_->Sheets.Get_Count(); }

// The sheet count is checked before anything is reset, so a bad count leaves the open file alone.
// A count of 1 keeps the template as loaded; larger counts pass sheetCount - 1 to
// InsertAndCopySheets.
void TXlsFile::NewFile(std::int32_t sheetCount, TExcelFileFormat) {
  CheckRange(sheetCount, 1, 65531, u"SheetCount");
  activeFileName_.clear();
  OpenTemplate();
  if (sheetCount > 1) InsertAndCopySheets(0, 2, sheetCount - 1);
}

// activeSheet_ drops to 0 before loading and returns to 1 only at the end. If the template fails
// to load, the file therefore reads as not open, even though the old workbook is already gone.
void TXlsFile::OpenTemplate() {
  activeSheet_ = 0;
  otherStreams_.clear();
  fileProps_.Clear();
  summaryTexts_.clear();
  formats_.clear();
  changedFormats_.clear();
  workbook_ = std::make_unique<TWorkbook>(this);
  TMemoryStream source;
  const TBytes bytes = TemplateMember(u"EmptyWorkbook.xls");
  source.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  source.SetPosition(0);
  TOle2File ole(source);
  ole.SelectStream(u"Workbook");
  TOle2RecordInput input(ole);
  TRecordLoaderContext context;
  context.SST = &workbook_->Globals->SST;
  context.OwnerFile = this;
  // The loader fills the new workbook's globals, and its SST is the one that context points at. No
  // virtual reader is set, so template cells never raise the virtual-mode events.
  TXlsRecordLoader loader(input, context, workbook_->Globals.get());
  workbook_->LoadFromStream(loader);
  // Every new .xls is written into the 2007 container, whatever template filled the workbook.
  otherStreams_ = TemplateMember(u"EmptyWorkbook2007.xls");
  activeSheet_ = 1;
  fileFormatWhenOpened_ = TFileFormats::Xls;
}

// The name is stored only after loading has succeeded, and it must come after Open(stream),
// because OpenXls clears activeFileName_.
void TXlsFile::Open(std::u16string_view fileName) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  Open(file);
  activeFileName_ = fileName;
}

// An empty stream raises message 82, and a stream already at or past its end raises message 83,
// before any container parsing begins.
void TXlsFile::Open(TStream& stream) {
  const std::int64_t size = stream.GetSize();
  if (size == 0) XlsMessages::ThrowException(82);
  if (stream.GetPosition() >= size) XlsMessages::ThrowException(83);
  OpenXls(stream);
  OnVirtualCellEndReading();
}

// Loads into a workbook of its own, so a file that fails to load leaves the open one intact.
void TXlsFile::OpenXls(TStream& stream) {
  // The workbook stream is looked for under "Workbook" first and then under "Book". If neither is
  // found, or the container has a non-standard cutoff, the method throws before any state changes.
  TOle2File ole(stream);
  // Excel 5 and 95 name the stream "Book": its BOF tells that version apart.
  if (!ole.SelectStream(u"Workbook", true)) ole.SelectStream(u"Book");
  // The container must be written back below; one that cannot be is refused before the records
  // are read, as another cutoff may put a large stream in the mini stream, slow to read.
  if (!ole.HasStandardCutoff()) XlsMessages::ThrowException(4);
  // Loader, input and virtual reader exist only within this block, so they are gone before the
  // same container is prepared for writing.
  auto workbook = std::make_unique<TWorkbook>(this);
  {
    TOle2RecordInput input(ole);
    TVirtualReader reader([this](TVirtualCellStartReadingEventArgs& e) { OnVirtualCellStartReading(e); },
                          [this](TVirtualCellReadEventArgs& e) { OnVirtualCellRead(e); });
    TRecordLoaderContext context;
    context.SST = &workbook->Globals->SST;
    context.OwnerFile = this;
    // The reader's events are wired only in VirtualMode; otherwise cells load into the model as
    // usual.
    if (VirtualMode) context.VirtualReader = &reader;
    TXlsRecordLoader loader(input, context, workbook->Globals.get());
    workbook->LoadFromStream(loader);
  }
  // FirstActiveSheet can still throw here, and it runs before workbook_ is replaced, so an
  // unreadable workbook leaves the open one unchanged.
  const std::int32_t active = FirstActiveSheet(*workbook);
  // The container minus its workbook stream, which every save writes anew.
  TMemoryStream image;
  ole.PrepareForWrite(image, u"Workbook", {});
  ole.Finish();

  // From this point on all state belongs to the new workbook. The XF-keyed caches are emptied
  // because their indexes referred to the old workbook's XF list.
  workbook_ = std::move(workbook);
  otherStreams_ = image.Memory();
  formats_.clear();
  changedFormats_.clear();
  fileProps_ = TFileProps();
  summaryTexts_.clear();
  // Only an unusable stored active sheet is replaced: the window keeps its first tab otherwise.
  if (!workbook_->Globals->Window1.empty() && workbook_->Globals->Get_ActiveSheet() != active)
    workbook_->Globals->Set_ActiveSheet(active);
  // The chosen 0-based sheet becomes the 1-based active sheet. For example, a stored active sheet
  // 2 that is hidden, with sheet 0 visible, writes 0 into WINDOW1 and sets activeSheet_ to 1.
  activeSheet_ = active + 1;
  activeFileName_.clear();
  needsRecalc_ = false;
  fileFormatWhenOpened_ = TFileFormats::Xls;
}

// The stored active sheet when it is a visible one, else the first visible sheet; a workbook
// without a visible sheet or without sheets is not one we can read.
std::int32_t TXlsFile::FirstActiveSheet(const TWorkbook& workbook) const {
  // Message 4 is raised for a workbook with no sheets, or with fewer BOUNDSHEET entries than
  // loaded sheets. The second check keeps every later visibility lookup inside the BOUNDSHEET
  // list.
  const std::int32_t count = workbook.Sheets.Get_Count();
  const TWorkbookGlobals& globals = *workbook.Globals;
  if (count == 0 || globals.Get_SheetCount() < count) XlsMessages::ThrowException(4);
  const auto visible = [&](std::int32_t i) { return globals.GetSheetVisible(i) == TXlsSheetVisible::Visible; };
  if (!globals.Window1.empty()) {
    const std::int32_t stored = globals.Get_ActiveSheet();
    // A stored index such as 5 in a three-sheet workbook fails this test and falls through to the
    // scan below.
    if (stored >= 0 && stored < count && visible(stored)) return stored;
  }
  for (std::int32_t i = 0; i < count; ++i)
    if (visible(i)) return i;
  XlsMessages::ThrowException(42);
}

// The scan runs from the last row of the list downwards and skips rows that hold no cells. Its
// cost therefore grows with the number of empty rows at the end.
std::int32_t TXlsFile::GetRowCount() const {
  CheckOpen();
  const TCellList& cells = ActiveSheetObject().Cells;
  for (std::int32_t row = cells.Get_Count(); row > 0; --row)
    if (ColCountInRow(row) > 0) return row;
  return 0;
}

// The count is the last entry's 0-based column plus one, gaps included, so a row whose last entry
// is at column index 4 gives 5.
std::int32_t TXlsFile::ColCountInRow(std::int32_t row) const {
  CheckRowCol(row, 1);
  const TCellAndRowRecordList* cells = ActiveSheetObject().Cells.Cells(row - 1);
  if (cells == nullptr || cells->Count() == 0) return 0;
  return cells->Get_Item(cells->Count() - 1).Get_Col() + 1;
}

// A negative XF means the cell keeps its current format. XF is passed by reference, so the
// conversion can pick another format, and SetCellValue then uses that one.
void TXlsFile::SetCellFromString(std::int32_t row, std::int32_t col, const TRichString& value, std::int32_t XF,
                                 const TDateFormats& dateFormats) {
  CheckRowCol(row, col);
  if (XF < 0) XF = GetCellFormat(row, col);
  TCellValue result;
  ConvertString(value, XF, result, dateFormats);
  SetCellValue(row, col, result, XF);
}

void TXlsFile::ConvertString(const TRichString& value, std::int32_t& XF, TCellValue& result,
                             const TDateFormats& dateFormats) {
  TCellTextConversion::ConvertString(*this, value, XF, result, dateFormats);
}

// The accepted XF range runs from -1 to the last cell XF. The recalculation mark is set before the
// write, and in EachChange mode that calls Recalc immediately.
void TXlsFile::SetCellValue(std::int32_t row, std::int32_t col, const TCellValue& value, std::int32_t XF) {
  CheckRowCol(row, col);
  CheckRange(XF, -1, workbook_->Globals->CellXF.Get_Count() - 1, u"XF");
  Set_NeedsRecalc(true);
  ActiveSheetObject().Cells.SetValueWithArrays(row - 1, col - 1, value, XF);
}

std::int32_t TXlsFile::GetCellFormat(std::int32_t row, std::int32_t col) {
  CheckRowCol(row, col);
  return ActiveSheetObject().Cells.GetXFFormat(row - 1, col - 1);
}

// An out-of-range XF falls back to DefaultFormatId. With an empty XF list, a fresh default is
// returned before the cache is touched, so no index is ever read from the empty list.
TVvFormat TXlsFile::GetFormat(std::int32_t XF) {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  if (XF < 0 || XF >= globals.CellXF.Get_Count()) XF = DefaultFormatId;
  if (globals.CellXF.Get_Count() == 0) return TVvFormat::Create();
  // The cache grows on demand to XF + 1 slots, leaves the skipped slots empty, and fills each slot
  // on its first request.
  if (formats_.size() <= size_t(XF)) formats_.resize(XF + 1);
  if (!formats_[XF]) formats_[XF] = std::make_unique<TVvFormat>(globals.CellXF.Get_Item(XF)->VvFormat(globals));
  return formats_[XF]->Clone();  // a plain copy would share the cached gradient with the caller
}

// The result is memoised per pair of XF and format text, so repeating a pair returns the first
// answer without another call. The entry is added before the base call runs, and a throwing call
// erases it again, so a failed pair can be retried.
std::int32_t TXlsFile::ChangeCellFormat(std::int32_t XF, const std::u16string& formatText) {
  auto [entry, added] = changedFormats_.try_emplace({XF, formatText}, XF);
  if (added) {
    try {
      entry->second = TExcelFile::ChangeCellFormat(XF, formatText);
    } catch (...) {
      changedFormats_.erase(entry);
      throw;
    }
  }
  return entry->second;
}

// Style formats are refused with message 159. Automatic colours are normalised on a clone before
// the new XF record is built from it.
std::int32_t TXlsFile::AddFormat(const TVvFormat& format) {
  CheckOpen();
  if (format.IsStyle) TVvMessages::ThrowException(159);
  TWorkbookGlobals& globals = *workbook_->Globals;
  return globals.CellXF.AddCellFormat(std::make_unique<TXFRecord>(FixColors(format), false, globals, true));
}

std::int32_t TXlsFile::AddFont(const TVvFont& font) {
  CheckOpen();
  return workbook_->Globals->AddFont(font);
}

std::int32_t TXlsFile::Get_StyleXFCount() const { return workbook_->Globals->StyleXF.Get_Count(); }

void TXlsFile::Set_NeedsRecalc(bool value) {
  needsRecalc_ = value;
  if (value && recalcMode_ == TRecalcMode::EachChange) Recalc(true);
}

// The mode can change only while the workbook has no sheets; otherwise message 58 is raised.
void TXlsFile::Set_RecalcMode(TRecalcMode value) {
  if (Get_SheetCount() > 0) TVvMessages::ThrowException(58);
  recalcMode_ = value;
}

// No formula engine: no cell holds a formula, so even a forced or pending recalculation
// computes nothing and only clears the pending mark.
void TXlsFile::Recalc(bool) {
  CheckOpen();
  needsRecalc_ = false;
}

// An empty name or an unknown extension gives defaultFormat. For example, "Report.XLTM" lowers to
// ".xltm" and maps to Xlsm.
TFileFormats TXlsFile::GetFileFormat(std::u16string_view fileName, TFileFormats defaultFormat) {
  if (fileName.empty()) return defaultFormat;
  switch (XlsAdapterSwitch::HashGetFileFormat(LowerExtension(fileName))) {
    case XlsAdapterSwitch::Xls:
    case XlsAdapterSwitch::Xlt: return TFileFormats::Xls;
    case XlsAdapterSwitch::Xlsx:
    case XlsAdapterSwitch::Xltx: return TFileFormats::Xlsx;
    case XlsAdapterSwitch::Xlsm:
    case XlsAdapterSwitch::Xltm: return TFileFormats::Xlsm;
    case XlsAdapterSwitch::Csv:
    case XlsAdapterSwitch::Txt: return TFileFormats::Text;
    case XlsAdapterSwitch::Pxl: return TFileFormats::Pxl;
    default: return defaultFormat;
  }
}

// Template extensions give true and other known extensions give false, while the None case keeps
// the current mark.
bool TXlsFile::GetFileIsTemplate(std::u16string_view fileName, bool current) {
  if (fileName.empty()) return current;
  switch (XlsAdapterSwitch::HashGetFileIsTemplate(LowerExtension(fileName))) {
    case XlsAdapterSwitch::Xlt:
    case XlsAdapterSwitch::Xltx:
    case XlsAdapterSwitch::Xltm: return true;
    case XlsAdapterSwitch::None: return current;
    default: return false;
  }
}

bool TXlsFile::Get_IsXltTemplate() const { return workbook_->Get_IsXltTemplate(); }

void TXlsFile::Set_IsXltTemplate(bool value) { workbook_->Set_IsXltTemplate(value); }

// The format comes from the explicit argument, then from the extension with defaultFileFormat_,
// then from the format at opening. The file stream is created before the try block, so if creating
// it fails, nothing is deleted, including an existing file.
void TXlsFile::Save(std::u16string_view fileName, TFileFormats fileFormat, char16_t) {
  const bool wasTemplate = Get_IsXltTemplate();
  TFileFormats format = fileFormat != TFileFormats::Automatic ? fileFormat : GetFileFormat(fileName, defaultFileFormat_);
  if (format == TFileFormats::Automatic) format = fileFormatWhenOpened_;
  std::unique_ptr<TFileStream> file(
      new TFileStream(fileName, ReplaceExistingFiles ? TFileMode::fmCreate : TFileMode::fmCreateNew));
  try {
    // The template mark follows the target name only for the duration of the save, and it is
    // restored on both the success and the failure path.
    Set_IsXltTemplate(GetFileIsTemplate(fileName, wasTemplate));
    DoSave(*file, format);
    file.reset();
    Set_IsXltTemplate(wasTemplate);
  } catch (...) {
    // Whatever stopped the save, no partly written file stays behind.
    file.reset();
    // The stream is closed before deletion, and the mark is restored before the exception is
    // rethrown.
    Set_IsXltTemplate(wasTemplate);
    platform::DeleteFile(fileName);
    throw;
  }
  activeFileName_ = fileName;
}

// Unlike a save by name, the template mark is left as it is and nothing is deleted when the save
// fails.
void TXlsFile::Save(TStream& stream, TFileFormats fileFormat, char16_t) {
  CheckOpen();
  TFileFormats format = fileFormat;
  if (format == TFileFormats::Automatic) format = fileFormatWhenOpened_;
  DoSave(stream, format);
}

// Without a kept container there is nothing to write the workbook stream into, so message 2 is
// raised. The encryption check, sheet selection and recalculation all run before any byte is
// written.
void TXlsFile::DoSave(TStream& stream, TFileFormats fileFormat) {
  CheckOpen();
  if (otherStreams_.empty()) TVvMessages::ThrowException(2);
  Protection->CheckSaveEncryption();
  MarkSelectedSheets();
  Recalc(false);
  switch (fileFormat) {
    case TFileFormats::Automatic: XlsMessages::ThrowException(0);
    case TFileFormats::Xls: SaveXls(stream); return;
    case TFileFormats::Xlsx: SaveXlsx(stream); return;
    case TFileFormats::Xlsm: NotAvailable("Saving as .xlsm is not supported yet");
    case TFileFormats::Text:
    case TFileFormats::Pxl: NotAvailable("Saving as text or Pocket Excel is not supported");
  }
  // This is reached only for a format value that no case above handles.
  XlsMessages::ThrowException(63);
}

// Builds the container bytes an .xls save writes into, and leaves otherStreams_ unchanged. Stored
// texts are applied only when the container has a summary stream. The file times are then set with
// the current UTC time, using flags taken from the two preserve settings.
TBytes TXlsFile::ModifyStandardAtts() const {
  const bool keepCreated = Get_PreserveCreationDate(), keepSaved = Get_PreserveModifiedDate();
  // When both dates are kept and no texts are pending, the kept container is returned unchanged.
  if (keepCreated && keepSaved && summaryTexts_.empty()) return otherStreams_;
  TBytes container = otherStreams_;
  if (!summaryTexts_.empty()) {
    const std::unique_ptr<TMemoryStream> image = MemoryStreamOf(container);
    TOle2File ole(*image);
    if (ole.SelectStream(SummaryStream, true)) {
      TOle2Properties summary;
      summary.Load(ole, false);
      for (const auto& [id, text] : summaryTexts_) summary.SetText(id, text);
      TBytes stream;
      if (summary.Save(stream)) container = WithStream(container, SummaryStream, stream);
    }
  }
  const std::unique_ptr<TMemoryStream> image = MemoryStreamOf(container);
  TOle2File ole(*image);
  if (ole.SelectStream(SummaryStream, true)) {
    const double now = platform::NowUtc();
    TOle2Properties::SetFileTimes(ole, !keepCreated, now, now, !keepSaved);
  }
  return image->Memory();
}

// The cached properties are cleared first, so they are emptied even when there is no container.
// The rewrite then leaves out both property-set streams, and Workbook too.
void TXlsFile::RemoveAllProperties() {
  fileProps_.Clear();
  summaryTexts_.clear();
  if (otherStreams_.empty()) return;
  const std::unique_ptr<TMemoryStream> source = MemoryStreamOf(otherStreams_);
  TMemoryStream result;
  TOle2File ole(*source);
  ole.PrepareForWrite(result, u"Workbook", {std::u16string(SummaryStream), std::u16string(DocumentSummaryStream)});
  ole.Finish();
  otherStreams_ = result.Memory();
}

// The active sheet is selected and no hidden sheet is; other visible sheets keep their mark.
void TXlsFile::MarkSelectedSheets() {
  const TWorkbookGlobals& globals = *workbook_->Globals;
  for (std::int32_t i = 0; i < Get_SheetCount(); ++i) {
    TSheet* sheet = workbook_->Sheets.Get_Item(i);
    if (sheet == nullptr) continue;
    if (i == activeSheet_ - 1) sheet->Set_Selected(true);
    else if (i < globals.Get_SheetCount() && globals.GetSheetVisible(i) != TXlsSheetVisible::Visible)
      sheet->Set_Selected(false);
  }
}

// The kept container, with its properties updated, is copied stream by stream to the target, and
// the workbook's records are written as the new Workbook stream.
void TXlsFile::SaveXls(TStream& stream) {
  const std::unique_ptr<TMemoryStream> image = MemoryStreamOf(ModifyStandardAtts());
  TOle2File ole(*image);
  ole.PrepareForWrite(stream, u"Workbook", {});
  TSaveData saveData(this, nullptr, workbook_->Globals.get(), errorActions_, 0);
  TThemePackageWriter themeWriter;
  workbook_->SaveToStream(ole, &saveData, &themeWriter);
  ole.Finish();
}

// PrepareToSave runs before the model source is built from the workbook. Both document-property
// callbacks share one property function, so the property streams are read only once.
void TXlsFile::SaveXlsx(TStream& stream) {
  TThemePackageWriter themeWriter;
  workbook_->PrepareToSave(&themeWriter);
  TOpenXmlWriter writer(&stream, TOpenXmlNamespaces::GetNamespaces(strictOpenXml_), xlsxExtraCompatibility_);
  TXlsxSaveSource source = TXlsxModelSource::Make(*workbook_, fileProps_, recalcVersion_, needsRecalc_);
  // A save by name sets the mark from the name: the content type must match the extension.
  source.Workbook.Template = Get_IsXltTemplate();
  source.Workbook.StrictOpenXml = strictOpenXml_;
  source.Workbook.FullCalcOnLoadMode = static_cast<std::int32_t>(fullRecalcOnLoad_);
  const TXlsxModelSource::TOleProperty property = StandardOLEProperties();
  source.DocProps.CoreFromOle2 = [property] { return TXlsxModelSource::CoreFromOle2(property); };
  source.DocProps.ExtendedFromOle2 = [property] { return TXlsxModelSource::ExtendedFromOle2(property); };
  source.DocProps.HasWorkbookPassword = Get_HasWorkbookPassword();
  source.DocProps.ReadOnlyRecommended = Get_RecommendReadOnly();
  source.DocProps.SharedWorkbookHasPassword = Get_HasSharedWorkbookPassword();
  TXlsxRecordWriter(writer, source).Save();
  writer.Close();
}

// Returns false instead of throwing when no file is open, and also when the sheet has no WINDOW2.
bool TXlsFile::Get_HideZeroValues() const {
  if (activeSheet_ < 1) return false;
  const auto& window2 = ActiveSheetObject().Window.Window2;
  return window2 && window2->Get_HideZeroValues();
}

bool TXlsFile::Get_OptionsDates1904() const { return workbook_->Globals->Dates1904; }

// Public positions run from 1 to Count; without a PALETTE record, the standard colour at the same
// 0-based index is used.
TUIColor TXlsFile::GetColorPalette(std::int32_t position) const {
  if (position < 1 || position > TColorPalette::Count)
    XlsMessages::ThrowException(31, position, u"Palette Color Index", 1, TColorPalette::Count);
  const auto& palette = workbook_->Globals->Palette;
  return palette ? palette->GetRgbColor(position - 1) : TColorPalette::StandardColor(position - 1);
}

// The workbook's PALETTE when it has one, else the standard palette.
std::int32_t TXlsFile::NearestColorIndex(TUIColor color) const {
  // The standard case builds the Lab list anew on every call.
  if (const auto& palette = workbook_->Globals->Palette) return palette->Nearest(color).Position;
  std::vector<TLabColor> labs;
  labs.reserve(TColorPalette::Count);
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i) labs.push_back(TColorPalette::StandardLab(i));
  return TColorPalette::Nearest(labs, color).Position;
}

TDrawingColor TXlsFile::GetColorTheme(std::int32_t slot) const {
  return workbook_->Globals->Theme->Theme()->Elements()->ColorScheme()->GetItem(slot);
}

// Returns null for any scheme other than major or minor.
const TThemeFont* TXlsFile::GetThemeFont(TFontScheme scheme) const {
  const auto& fonts = *workbook_->Globals->Theme->Theme()->Elements()->FontScheme();
  if (scheme == TFontScheme::Major) return &fonts.MajorFont();
  if (scheme == TFontScheme::Minor) return &fonts.MinorFont();
  return nullptr;
}

std::u16string TXlsFile::GetStandardOLEProperty(std::uint32_t id) const { return StandardOLEProperties()(id); }

// Both property sets are read from the container once, for every lookup of the function.
TOlePropertyText TXlsFile::StandardOLEProperties() const {
  // A shared pointer lets every copy of the returned function share the loaded sets: slot 0 holds
  // the summary and slot 1 the document summary.
  auto sets = std::make_shared<std::array<std::optional<TOle2Properties>, 2>>();
  if (!otherStreams_.empty()) {
    const std::unique_ptr<TMemoryStream> image = MemoryStreamOf(otherStreams_);
    TOle2File ole(*image);
    for (const bool documentSummary : {false, true}) {
      if (!ole.SelectStream(documentSummary ? DocumentSummaryStream : SummaryStream, true)) continue;
      (*sets)[documentSummary].emplace().Load(ole, documentSummary);
    }
  }
  return [sets](std::uint32_t id) {
    // Ids from 0xFFFF upward address the document summary with 0xFFFF subtracted, so 0x10002 reads
    // id 3 there. A set that was not loaded gives an empty string.
    const bool documentSummary = id >= 0xFFFF;
    const std::optional<TOle2Properties>& set = (*sets)[documentSummary];
    return set ? set->GetValueAsString(documentSummary ? id - 0xFFFF : id) : std::u16string();
  };
}

// The record's data is marked stale once the colour has changed.
void TXlsFile::SetColorTheme(TThemeColor slot, const TDrawingColor& color) {
  TThemeRecord& record = *workbook_->Globals->Theme;
  record.Theme()->Elements()->ColorScheme()->SetItem(slot, color);
  record.InvalidateData();
}

// Needs at least two bytes of FileSharing data and a nonzero first word.
bool TXlsFile::Get_RecommendReadOnly() const {
  const auto& sharing = workbook_->Globals->FileEncryption.FileSharing;
  return sharing && sharing->Get_DataSize() >= 2 && sharing->GetWord(0) != 0;
}

// True only when the record exists, holds at least two bytes and reports a value.
bool TXlsFile::Get_HasWorkbookPassword() const {
  const auto& password = workbook_->Globals->WorkbookProtection.Password;
  return password && password->Get_DataSize() >= 2 && password->Get_HasValue();
}

bool TXlsFile::Get_HasSharedWorkbookPassword() const {
  const auto& password = workbook_->Globals->WorkbookProtection.Prot4RevPass;
  return password && password->Get_DataSize() >= 2 && password->Get_HasValue();
}

}  // namespace vv
