// Page setup and printing of the active sheet: headers and footers, print switches, the SETUP
// fields, margins and manual page breaks.
#include <iterator>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Last 0-based row and column a .xls page break can hold.
constexpr std::int32_t LastBreakRow = 0xFFFF;
// Each horizontal break is stored spanning columns 0 to LastBreakCol, and each vertical one
// spanning rows 0 to LastBreakRow. These two values are also the highest break positions the
// insert methods accept.
constexpr std::int32_t LastBreakCol = 0xFF;

// Papers by SETUP code, sizes in inches.
struct TPaper {
  // Matched against the paper-size code of the SETUP record by Get_PrintPaperDimensions. The table
  // lists codes 1 to 41 without gaps.
  std::int32_t Code;
  const char16_t* Name;
  double Width;
  double Height;
};

// Inches per millimetre, so A4's 210 * Mm is 210 / 25.4, about 8.27 inches.
constexpr double Mm = 1 / 25.4;

// Papers[0] (Letter) is the result for any code not listed here. Width comes first, and a few
// entries (Ledger, Envelope B6, US Std Fanfold) are wider than they are tall.
constexpr TPaper Papers[] = {
    {1, u"Letter", 8.5, 11},
    {2, u"Letter small", 8.5, 11},
    {3, u"Tabloid", 11, 17},
    {4, u"Ledger", 17, 11},
    {5, u"Legal", 8.5, 14},
    {6, u"Statement", 5.5, 8.5},
    {7, u"Executive", 7.25, 10.5},
    {8, u"A3", 297 * Mm, 420 * Mm},
    {9, u"A4", 210 * Mm, 297 * Mm},
    {10, u"A4 small", 210 * Mm, 297 * Mm},
    {11, u"A5", 148 * Mm, 210 * Mm},
    {12, u"B4 (JIS)", 257 * Mm, 364 * Mm},
    {13, u"B5 (JIS)", 182 * Mm, 257 * Mm},
    {14, u"Folio", 8.5, 13},
    {15, u"Quarto", 215 * Mm, 275 * Mm},
    {16, u"10x14", 10, 14},
    {17, u"11x17", 11, 17},
    {18, u"Note", 8.5, 11},
    {19, u"Envelope #9", 3.875, 8.875},
    {20, u"Envelope #10", 4.125, 9.5},
    {21, u"Envelope #11", 4.5, 10.375},
    {22, u"Envelope #12", 4.75, 11},
    {23, u"Envelope #14", 5, 11.5},
    {24, u"C", 17, 22},
    {25, u"D", 22, 34},
    {26, u"E", 34, 44},
    {27, u"Envelope DL", 110 * Mm, 220 * Mm},
    {28, u"Envelope C5", 162 * Mm, 229 * Mm},
    {29, u"Envelope C3", 324 * Mm, 458 * Mm},
    {30, u"Envelope C4", 229 * Mm, 324 * Mm},
    {31, u"Envelope C6", 114 * Mm, 162 * Mm},
    {32, u"Envelope C65", 114 * Mm, 229 * Mm},
    {33, u"Envelope B4", 250 * Mm, 353 * Mm},
    {34, u"Envelope B5", 176 * Mm, 250 * Mm},
    {35, u"Envelope B6", 176 * Mm, 125 * Mm},
    {36, u"Envelope Italy", 110 * Mm, 230 * Mm},
    {37, u"Envelope Monarch", 3.875, 7.5},
    {38, u"6 3/4 Envelope", 3.625, 6.5},
    {39, u"US Std Fanfold", 14.875, 11},
    {40, u"German Std Fanfold", 8.5, 12},
    {41, u"German Legal Fanfold", 8.5, 13},
};

// A function-local static that is built once, on the first call. It is shared by every sheet
// without a SETUP record, so const getters can read default values without creating a record.
const TSetupRecord& DefaultSetup() {
  static const TSetupRecord setup;
  return setup;
}

// The read path: it never creates a SETUP record, so getters leave the sheet untouched, and a
// sheet without one reports the defaults.
const TSetupRecord& SetupOf(const TSheet& sheet) {
  return sheet.PageSetup.Setup ? *sheet.PageSetup.Setup : DefaultSetup();
}

// The write path: after EnsureRequiredRecords, told whether the sheet is a chart, Setup is
// dereferenced without a check, so every setter depends on that call leaving the record in place.
TSetupRecord& EnsureSetup(TSheet& sheet) {
  sheet.PageSetup.EnsureRequiredRecords(sheet.Get_SheetType() == TSheetType::Chart);
  return *sheet.PageSetup.Setup;
}

// Only the length in UTF-16 code units is checked. A longer text throws adapter message 62,
// carrying the text and the limit, before anything is stored.
void CheckHeaderFooter(const std::u16string& text) {
  if (static_cast<std::int32_t>(text.size()) > TPageHeaderFooterRecord::MaxLength)
    XlsMessages::ThrowException(62, text, TPageHeaderFooterRecord::MaxLength);
}

}  // namespace

// Returns only the default header; the even-page and first-page texts come from
// GetPageHeaderAndFooter.
std::u16string TXlsFile::Get_PageHeader() const {
  CheckOpen();
  return ActiveSheetObject().PageSetup.HeaderAndFooter.DefaultHeader;
}

// The check runs before SetAllHeaders, so a text that is too long throws with the headers
// unchanged.
void TXlsFile::Set_PageHeader(const std::u16string& value) {
  CheckOpen();
  CheckHeaderFooter(value);
  ActiveSheetObject().PageSetup.HeaderAndFooter.SetAllHeaders(value);
}

std::u16string TXlsFile::Get_PageFooter() const {
  CheckOpen();
  return ActiveSheetObject().PageSetup.HeaderAndFooter.DefaultFooter;
}

// Same order as Set_PageHeader: the length check comes first, then every footer is set through
// SetAllFooters.
void TXlsFile::Set_PageFooter(const std::u16string& value) {
  CheckOpen();
  CheckHeaderFooter(value);
  ActiveSheetObject().PageSetup.HeaderAndFooter.SetAllFooters(value);
}

THeaderAndFooter TXlsFile::GetPageHeaderAndFooter() const {
  CheckOpen();
  return ActiveSheetObject().PageSetup.HeaderAndFooter;
}

// All six texts are checked before the single assignment, so one text that is too long rejects the
// whole value and leaves the sheet as it was.
void TXlsFile::SetPageHeaderAndFooter(const THeaderAndFooter& value) {
  CheckOpen();
  for (const std::u16string* text : {&value.DefaultHeader, &value.DefaultFooter, &value.EvenHeader, &value.EvenFooter,
                                     &value.FirstHeader, &value.FirstFooter})
    CheckHeaderFooter(*text);
  ActiveSheetObject().PageSetup.HeaderAndFooter = value;
}

// Grid lines and headings live in the sheet globals rather than the page setup, so these switches
// never create a SETUP record.
bool TXlsFile::Get_PrintGridLines() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.PrintGridLines;
}

void TXlsFile::Set_PrintGridLines(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.PrintGridLines = value;
}

bool TXlsFile::Get_PrintHeadings() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.PrintHeaders;
}

void TXlsFile::Set_PrintHeadings(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.PrintHeaders = value;
}

// The centring flags are fields of the page setup itself and need no SETUP record either.
bool TXlsFile::Get_PrintHCentered() const {
  CheckOpen();
  return ActiveSheetObject().PageSetup.HCenter;
}

void TXlsFile::Set_PrintHCentered(bool value) {
  CheckOpen();
  ActiveSheetObject().PageSetup.HCenter = value;
}

bool TXlsFile::Get_PrintVCentered() const {
  CheckOpen();
  return ActiveSheetObject().PageSetup.VCenter;
}

void TXlsFile::Set_PrintVCentered(bool value) {
  CheckOpen();
  ActiveSheetObject().PageSetup.VCenter = value;
}

// Only the fit switch lives in WsBool; the page counts it uses are SETUP fields, read through
// Get_PrintNumberOfHorizontalPages and Get_PrintNumberOfVerticalPages.
bool TXlsFile::Get_PrintToFit() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.WsBool.FitToPage;
}

void TXlsFile::Set_PrintToFit(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.WsBool.FitToPage = value;
}

// From here to the paper size, each getter reads through SetupOf and each setter goes through
// EnsureSetup, so reading never adds a SETUP record and writing always has one to write into.
std::int32_t TXlsFile::Get_PrintCopies() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_Copies();
}

void TXlsFile::Set_PrintCopies(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_Copies(value);
}

std::int32_t TXlsFile::Get_PrintXResolution() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_HPrintRes();
}

void TXlsFile::Set_PrintXResolution(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_HPrintRes(value);
}

std::int32_t TXlsFile::Get_PrintYResolution() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_VPrintRes();
}

void TXlsFile::Set_PrintYResolution(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_VPrintRes(value);
}

std::int32_t TXlsFile::Get_PrintOptions() const {
  CheckOpen();
  return ActiveSheetObject().Get_PrintOptions();
}

// EnsureSetup runs before the sheet's own Set_PrintOptions, so a SETUP record exists when the
// options are written. The getter reads from the sheet without creating one.
void TXlsFile::Set_PrintOptions(std::int32_t value) {
  CheckOpen();
  TSheet& sheet = ActiveSheetObject();
  EnsureSetup(sheet);
  sheet.Set_PrintOptions(value);
}

std::int32_t TXlsFile::Get_PrintScale() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_Scale();
}

void TXlsFile::Set_PrintScale(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_Scale(value);
}

Nullable<std::int32_t> TXlsFile::Get_PrintFirstPageNumber() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_PageStart();
}

void TXlsFile::Set_PrintFirstPageNumber(Nullable<std::int32_t> value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_PageStart(value);
}

std::int32_t TXlsFile::Get_PrintNumberOfHorizontalPages() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_FitWidth();
}

void TXlsFile::Set_PrintNumberOfHorizontalPages(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_FitWidth(value);
}

std::int32_t TXlsFile::Get_PrintNumberOfVerticalPages() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_FitHeight();
}

void TXlsFile::Set_PrintNumberOfVerticalPages(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_FitHeight(value);
}

std::int32_t TXlsFile::Get_PrintPaperSize() const {
  CheckOpen();
  return SetupOf(ActiveSheetObject()).Get_PaperSize();
}

void TXlsFile::Set_PrintPaperSize(std::int32_t value) {
  CheckOpen();
  EnsureSetup(ActiveSheetObject()).Set_PaperSize(value);
}

// CheckOpen is reached through Get_PrintPaperSize. The linear scan keeps the last match, which is
// the only one because codes are unique. A code of 9 gives A4 at about 8.27 x 11.69 inches, and an
// unlisted code such as 0 falls back to Letter at 8.5 x 11.
TPaperDimensions TXlsFile::Get_PrintPaperDimensions() const {
  const std::int32_t code = Get_PrintPaperSize();
  const TPaper* paper = &Papers[0];
  for (const TPaper& p : Papers)
    if (p.Code == code) paper = &p;
  return {paper->Name, paper->Width, paper->Height};
}

// The four page margins come from the sheet, while the header and footer margins come from SETUP,
// or from the shared default when the sheet has none.
TXlsMargins TXlsFile::GetPrintMargins() const {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  const TSetupRecord& setup = SetupOf(sheet);
  return {sheet.Get_LeftMargin(),  sheet.Get_TopMargin(),     sheet.Get_RightMargin(),
          sheet.Get_BottomMargin(), setup.Get_HeaderMargin(), setup.Get_FooterMargin()};
}

// EnsureSetup runs first, because the header and footer margins are written into SETUP. The other
// four margins are written straight into the PageSetup fields that the getter reads back through
// the sheet.
void TXlsFile::SetPrintMargins(const TXlsMargins& value) {
  CheckOpen();
  TSheet& sheet = ActiveSheetObject();
  TSetupRecord& setup = EnsureSetup(sheet);
  TPageSetup& page = sheet.PageSetup;
  page.LeftMargin = value.Left;
  page.TopMargin = value.Top;
  page.RightMargin = value.Right;
  page.BottomMargin = value.Bottom;
  setup.Set_HeaderMargin(value.Header);
  setup.Set_FooterMargin(value.Footer);
}

// Counts the stored break entries, one per position added.
std::int32_t TXlsFile::Get_HPageBreakCount() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.HPageBreaks.Count();
}

std::int32_t TXlsFile::Get_VPageBreakCount() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.VPageBreaks.Count();
}

namespace {

// A linear scan comparing each stored Position with the value exactly as passed, with no 1-based
// conversion.
bool HasBreak(const TPageBreakList& list, std::int32_t position) {
  for (const TPageBreak& b : list.Breaks())
    if (b.Position == position) return true;
  return false;
}

}  // namespace

// A break after row r is stored as the first row of the next page, r (0-based).
bool TXlsFile::HasHPageBreak(std::int32_t row) const {
  // Column 1 is only a valid placeholder, so CheckRowCol validates just the row (and that the file
  // is open).
  CheckRowCol(row, 1);
  return HasBreak(ActiveSheetObject().SheetGlobals.HPageBreaks, row);
}

// Row 1 is a placeholder here; only the column is validated.
bool TXlsFile::HasVPageBreak(std::int32_t col) const {
  CheckRowCol(1, col);
  return HasBreak(ActiveSheetObject().SheetGlobals.VPageBreaks, col);
}

// Beyond the grid check, the row is limited to 65535 (LastBreakRow). For example, row 70000 throws
// adapter message 49 with 70000 and 65536. The break is stored at the row as given.
void TXlsFile::InsertHPageBreak(std::int32_t row) {
  CheckRowCol(row, 1);
  if (row > LastBreakRow) XlsMessages::ThrowException(49, row, LastBreakRow + 1);
  ActiveSheetObject().SheetGlobals.HPageBreaks.Add({row, 0, LastBreakCol});
}

// Columns above 255 throw adapter message 50 with the column and 256. The break covers rows 0 to
// 65535.
void TXlsFile::InsertVPageBreak(std::int32_t col) {
  CheckRowCol(1, col);
  if (col > LastBreakCol) XlsMessages::ThrowException(50, col, LastBreakCol + 1);
  ActiveSheetObject().SheetGlobals.VPageBreaks.Add({col, 0, LastBreakRow});
}

// The row goes to Delete unchanged, matching the position stored by InsertHPageBreak.
void TXlsFile::DeleteHPageBreak(std::int32_t row) {
  CheckRowCol(row, 1);
  ActiveSheetObject().SheetGlobals.HPageBreaks.Delete(row);
}

void TXlsFile::DeleteVPageBreak(std::int32_t col) {
  CheckRowCol(1, col);
  ActiveSheetObject().SheetGlobals.VPageBreaks.Delete(col);
}

// CheckOpen is called directly here, since there is no row or column argument whose check would do
// it.
void TXlsFile::ClearPageBreaks() {
  CheckOpen();
  TSheetGlobals& globals = ActiveSheetObject().SheetGlobals;
  globals.HPageBreaks.Clear();
  globals.VPageBreaks.Clear();
}

// Level may be any value from 0 to the int32 maximum; a negative one throws through CheckRange.
// KeepRowsTogeher is called by that name as it stands.
void TXlsFile::KeepRowsTogether(std::int32_t row1, std::int32_t row2, std::int32_t level, bool replaceLevel) {
  CheckRowCol(row1, 1);
  CheckRowCol(row2, 1);
  CheckRange(level, 0, 2147483647, u"Level");
  ActiveSheetObject().Cells.KeepRowsTogeher(row1 - 1, row2, level, replaceLevel);
}

// Both columns are converted to 0-based before the column information is updated; level must not
// be negative.
void TXlsFile::KeepColsTogether(std::int32_t col1, std::int32_t col2, std::int32_t level, bool replaceLevel) {
  CheckRowCol(1, col1);
  CheckRowCol(1, col2);
  CheckRange(level, 0, 2147483647, u"Level");
  ActiveSheetObject().ColInfo.KeepColsTogether(col1 - 1, col2 - 1, level, replaceLevel);
}

// Converts the row to 0-based before asking the cell store.
std::int32_t TXlsFile::GetKeepRowsTogether(std::int32_t row) const {
  CheckRowCol(row, 1);
  return ActiveSheetObject().Cells.GetKeepRowsTogeher(row - 1);
}

std::int32_t TXlsFile::GetKeepColsTogether(std::int32_t col) const {
  CheckRowCol(1, col);
  return ActiveSheetObject().ColInfo.GetKeepColsTogether(col - 1);
}

// Reports whether any row carries a keep-together level, as told by the cell store.
bool TXlsFile::HasKeepRowsTogether() const {
  CheckOpen();
  return ActiveSheetObject().Cells.HasKeepRowsTogether();
}

bool TXlsFile::HasKeepColsTogether() const {
  CheckOpen();
  return ActiveSheetObject().ColInfo.HasKeepColsTogether();
}

}  // namespace vv
