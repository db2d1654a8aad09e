// The active sheet's window: selection, scroll position, frozen and split panes, zoom, view
// flags, and the workbook window's options.
#include <algorithm>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/Sheet.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace vv {

namespace {

// Record id of the pane record built by SetPane, and id written into a new PLV record and its
// body.
constexpr std::int32_t PaneId = 0x0041;
constexpr std::int32_t PlvId = 0x088B;
// Pane body: four 16-bit words at offsets 0, 2, 4 and 6, and the active pane byte at 8.
constexpr std::int32_t PaneBodySize = 10;
// Zoom percent bounds applied by FixZoom.
constexpr std::int32_t MinZoom = 10;
constexpr std::int32_t MaxZoom = 400;
// Panes: 0 bottom right, 1 top right, 2 bottom left, 3 top left.
constexpr std::int32_t BottomRight = 0, TopRight = 1, BottomLeft = 2, TopLeft = 3;

// Makes sure the required window records exist before dereferencing, so setters always have a
// WINDOW2 to write to.
TWindow2Record& Window2Of(TSheet& sheet) {
  sheet.Window.EnsureRequiredRecords(static_cast<std::int32_t>(sheet.Get_SheetType()));
  return *sheet.Window.Window2;
}

// A sheet without WINDOW2 reads as a new window.
const TWindow2Record& Window2Of(const TSheet& sheet) {
  // Built once and shared; the const getters read it and never change it.
  static const TWindow2Record fresh(false);
  return sheet.Window.Window2 ? *sheet.Window.Window2 : fresh;
}

// The pane the selection is shown in.
std::int32_t SelectionPane(const TSheet& sheet) {
  const TPaneRecord* pane = sheet.Window.Pane.get();
  // With no pane record, or a body too short to hold the byte at 8, the selection is in the
  // top-left pane; otherwise the stored value is clamped to 0..3.
  if (pane == nullptr || pane->Get_DataSize() < 9) return TopLeft;
  return std::clamp<std::int32_t>(pane->ActivePaneForSelection(), 0, 3);
}

// left means frozen columns and top means frozen rows. Freezing at B1 (one column, no rows) gives
// TopRight; C4 gives BottomRight.
std::int32_t PaneFor(bool left, bool top) {
  if (left && top) return BottomRight;
  if (top) return BottomLeft;
  return left ? TopRight : TopLeft;
}

// Replaces any existing pane record. Values are cut to 16 bits by the casts, so callers cap them
// at 0xFFFF first.
void SetPane(TSheet& sheet, std::int32_t x, std::int32_t y, std::int32_t topRow, std::int32_t leftCol, std::int32_t active) {
  auto pane = std::make_unique<TPaneRecord>(PaneId, TBytes(PaneBodySize));
  pane->SetWord(0, static_cast<std::uint16_t>(x));
  pane->SetWord(2, static_cast<std::uint16_t>(y));
  pane->SetWord(4, static_cast<std::uint16_t>(topRow));
  pane->SetWord(6, static_cast<std::uint16_t>(leftCol));
  pane->Data[8] = static_cast<std::uint8_t>(active);
  sheet.Window.Pane = std::move(pane);
}

// Drops frozen panes: the selection goes back to the top-left pane.
void Unfreeze(TSheet& sheet) {
  TWindow2Record& window2 = Window2Of(sheet);
  // Split panes are left as they are; only a frozen window is changed.
  if (!window2.Get_IsFrozen()) return;
  window2.Set_IsFrozen(false);
  window2.Set_IsFrozenButNoSplit(false);
  sheet.Window.Pane.reset();
  sheet.Window.Selection.SwitchPanes(false);
}

// The selection of pane from, if any, shown in pane to.
void MoveSelection(TSheetSelection& selection, std::int32_t from, std::int32_t to) {
  const TPaneSelection* source = selection.GetSelection(from);
  if (source == nullptr || from == to) return;
  // The source entry is copied out before Select changes the selection it belongs to. The
  // selection of pane from is left in place.
  const TPaneSelection copy = *source;
  selection.Select(to, copy.Ranges, copy.ActiveRow, copy.ActiveCol, copy.ActiveCellId);
}

std::u16string RangeText(const TXlsCellRange& r) {
  // Used only to name a bad range in error message 28.
  return TCellAddress(r.Top, r.Left).CellRef() + u":" + TCellAddress(r.Bottom, r.Right).CellRef();
}

std::int32_t FixZoom(std::int32_t zoom) { return std::clamp(zoom, MinZoom, MaxZoom); }

}  // namespace

void TXlsFile::SelectCells(const std::vector<TXlsCellRange>& ranges) {
  CheckOpen();
  std::vector<TXlsCellRange> inside;
  for (const TXlsCellRange& r : ranges) {
    // Each range must be valid, 1-based and in order, and its bottom-right must be a real cell. It
    // is then stored 0-based.
    const bool valid = r.Valid && r.Top >= 1 && r.Left >= 1 && r.Top <= r.Bottom && r.Left <= r.Right;
    if (!valid) TVvMessages::ThrowException(28, RangeText(r));
    CheckRowCol(r.Bottom, r.Right);
    inside.emplace_back(r.Top - 1, r.Left - 1, r.Bottom - 1, r.Right - 1);
  }
  // An empty list is refused with message 28 and no range text.
  if (inside.empty()) TVvMessages::ThrowException(28, std::u16string());
  TSheet& sheet = ActiveSheetObject();
  // Written to the pane currently shown, with no active cell given (-1, -1).
  sheet.Window.Selection.Select(SelectionPane(sheet), std::move(inside), -1, -1, 0);
}

std::vector<TXlsCellRange> TXlsFile::GetSelectedCells() const {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  std::vector<TXlsCellRange> result;
  // Empty when the shown pane has no selection; ranges come back 1-based.
  if (const TPaneSelection* selection = sheet.Window.Selection.GetSelection(SelectionPane(sheet)))
    for (const TXlsCellRange& r : selection->Ranges) result.emplace_back(r.Top + 1, r.Left + 1, r.Bottom + 1, r.Right + 1);
  return result;
}

void TXlsFile::ScrollWindow(std::int32_t row, std::int32_t col) {
  CheckRowCol(row, col);
  TWindow2Record& window2 = Window2Of(ActiveSheetObject());
  // Stores the 0-based first visible row and column as 16-bit values, capped at 0xFFFF.
  window2.FirstRow = static_cast<std::uint16_t>(std::min(row - 1, 0xFFFF));
  window2.FirstCol = static_cast<std::uint16_t>(std::min(col - 1, 0xFFFF));
}

TCellAddress TXlsFile::GetWindowScroll() const {
  CheckOpen();
  const TWindow2Record& window2 = Window2Of(ActiveSheetObject());
  return TCellAddress(window2.FirstRow + 1, window2.FirstCol + 1);
}

// topLeftCell is the first unfrozen cell, so C4 freezes 3 rows and 2 columns.
void TXlsFile::FreezePanes(const TCellAddress& topLeftCell) {
  CheckRowCol(topLeftCell.Row(), topLeftCell.Col());
  TSheet& sheet = ActiveSheetObject();
  const std::int32_t rows = std::min(topLeftCell.Row() - 1, 0xFFFF);
  const std::int32_t cols = std::min(topLeftCell.Col() - 1, 0xFFFF);
  // The shown pane is read before Unfreeze switches panes. Its selection then moves to top-left,
  // so A1 leaves a plain window with that selection.
  const std::int32_t shownPane = SelectionPane(sheet);
  Unfreeze(sheet);
  MoveSelection(sheet.Window.Selection, shownPane, TopLeft);
  if (rows == 0 && cols == 0) {
    sheet.Window.Pane.reset();
    return;
  }
  TWindow2Record& window2 = Window2Of(sheet);
  window2.Set_IsFrozen(true);
  window2.Set_IsFrozenButNoSplit(true);
  const std::int32_t active = PaneFor(cols > 0, rows > 0);
  // The lower pane starts at the freeze line or the current scroll, whichever is further; x holds
  // columns and y holds rows.
  SetPane(sheet, cols, rows, std::max<std::int32_t>(rows, window2.FirstRow), std::max<std::int32_t>(cols, window2.FirstCol),
          active);
  sheet.Window.Selection.SwitchPanes(true);
  // The selection ends up in the pane PaneFor chose.
  MoveSelection(sheet.Window.Selection, BottomRight, active);
}

TCellAddress TXlsFile::GetFrozenPanes() const {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  const TPaneRecord* pane = sheet.Window.Pane.get();
  // Reports A1 unless the window is frozen with a pane record long enough to hold both words.
  // Otherwise it is the inverse of FreezePanes: C4 reads back as row 4, column 3.
  if (!Window2Of(sheet).Get_IsFrozen() || pane == nullptr || pane->Get_DataSize() < 4) return TCellAddress(1, 1);
  return TCellAddress(pane->GetWord(2) + 1, pane->GetWord(0) + 1);
}

// Positions are in twips, 0 to 0xFFFF each way. A frozen window is unfrozen first, and 0,0 removes
// the pane record.
void TXlsFile::SplitWindow(const TSplitPosition& split) {
  CheckOpen();
  CheckRange(split.X, 0, 0xFFFF, u"X");
  CheckRange(split.Y, 0, 0xFFFF, u"Y");
  TSheet& sheet = ActiveSheetObject();
  const std::int32_t shownPane = SelectionPane(sheet);
  Unfreeze(sheet);
  MoveSelection(sheet.Window.Selection, shownPane, TopLeft);
  if (split.X == 0 && split.Y == 0) {
    sheet.Window.Pane.reset();
    return;
  }
  const TWindow2Record& window2 = Window2Of(sheet);
  // The split keeps the current scroll and the top-left active pane, and leaves the frozen flag
  // off so GetSplitWindow reports it.
  SetPane(sheet, split.X, split.Y, window2.FirstRow, window2.FirstCol, TopLeft);
}

TSplitPosition TXlsFile::GetSplitWindow() const {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  const TPaneRecord* pane = sheet.Window.Pane.get();
  // A frozen window reports no split, even though its pane record holds the same words.
  if (Window2Of(sheet).Get_IsFrozen() || pane == nullptr || pane->Get_DataSize() < 4) return {};
  return {pane->GetWord(0), pane->GetWord(2)};
}

std::int32_t TXlsFile::Get_SheetZoom() const {
  CheckOpen();
  return ActiveSheetObject().Get_Zoom();
}

void TXlsFile::Set_SheetZoom(std::int32_t value) {
  CheckOpen();
  // Out-of-range zooms are clamped, not refused: 5 becomes 10 and 500 becomes 400.
  ActiveSheetObject().Set_Zoom(FixZoom(value));
}

TSheetView TXlsFile::Get_SheetView() const {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  // The page-break preview bit in WINDOW2 wins over the PLV record. Page layout needs a PLV of at
  // least 16 bytes with bit 0 of its word at 14 set.
  if (Window2Of(sheet).Options & TWindow2Record::PageBreakPreview) return TSheetView::PageBreakPreview;
  const TxBaseRecord* plv = sheet.Window.Plv.get();
  const bool pageLayout = plv != nullptr && plv->Get_DataSize() >= 16 && (plv->GetWord(14) & 1) != 0;
  return pageLayout ? TSheetView::PageLayout : TSheetView::Normal;
}

// PLV: future-record header (id, flags, 8 reserved bytes), page-layout zoom, flags (bit 0:
// page-layout view).
void TXlsFile::Set_SheetView(TSheetView value) {
  CheckOpen();
  TSheet& sheet = ActiveSheetObject();
  // Zoom is read before the records change and written back after, so the view change ends with
  // the same zoom, clamped to 10..400.
  const std::int32_t zoom = sheet.Get_Zoom();
  TWindow2Record& window2 = Window2Of(sheet);
  const bool preview = value == TSheetView::PageBreakPreview;
  window2.Options = static_cast<std::uint16_t>(preview ? window2.Options | TWindow2Record::PageBreakPreview
                                                       : window2.Options & ~TWindow2Record::PageBreakPreview);
  // A missing or short PLV is replaced by a 16-byte one with its id in bytes 0-1 and a page-layout
  // zoom of 100.
  if (!sheet.Window.Plv || sheet.Window.Plv->Get_DataSize() < 16) {
    TBytes body(16);
    body[0] = PlvId & 0xFF;
    body[1] = PlvId >> 8;
    body[12] = 100;
    sheet.Window.Plv = std::make_unique<TxBaseRecord>(PlvId, std::move(body));
  }
  TxBaseRecord& plv = *sheet.Window.Plv;
  const std::uint16_t flags = plv.GetWord(14);
  // Only bit 0 changes; the other PLV flags are kept.
  plv.SetWord(14, static_cast<std::uint16_t>(value == TSheetView::PageLayout ? flags | 1 : flags & ~1));
  sheet.Set_Zoom(FixZoom(zoom));
}

bool TXlsFile::Get_SheetIsRightToLeft() const { return (Get_SheetOptions() & soRightToLeft) != 0; }

// Goes through the sheet options word, keeping every bit but soRightToLeft.
void TXlsFile::Set_SheetIsRightToLeft(bool value) {
  const std::int32_t options = Get_SheetOptions();
  Set_SheetOptions(value ? options | soRightToLeft : options & ~soRightToLeft);
}

bool TXlsFile::Get_ShowGridLines() const {
  CheckOpen();
  return Window2Of(ActiveSheetObject()).Get_ShowGridLines();
}

void TXlsFile::Set_ShowGridLines(bool value) {
  CheckOpen();
  Window2Of(ActiveSheetObject()).Set_ShowGridLines(value);
}

bool TXlsFile::Get_ShowGridHeadings() const {
  CheckOpen();
  return Window2Of(ActiveSheetObject()).Get_ShowGridHeadings();
}

void TXlsFile::Set_ShowGridHeadings(bool value) {
  CheckOpen();
  Window2Of(ActiveSheetObject()).Set_ShowGridHeadings(value);
}

bool TXlsFile::Get_ShowFormulaText() const {
  CheckOpen();
  return Window2Of(ActiveSheetObject()).Get_ShowFormulaText();
}

void TXlsFile::Set_ShowFormulaText(bool value) {
  CheckOpen();
  Window2Of(ActiveSheetObject()).Set_ShowFormulaText(value);
}

// BIFF8 colour codes 8 .. 63 are the palette; others read as automatic.
TExcelColor TXlsFile::Get_GridLinesColor() const {
  CheckOpen();
  const std::int32_t index = Window2Of(ActiveSheetObject()).GetGridLinesColorIndex();
  if (index < 8 || index > 63) return TExcelColor::Automatic();
  return TExcelColor::FromBiff8ColorIndex(index);
}

void TXlsFile::Set_GridLinesColor(const TExcelColor& value) {
  CheckOpen();
  TWindow2Record& window2 = Window2Of(ActiveSheetObject());
  // A colour outside the palette indexes 8..63 switches the grid to automatic: the auto flag is
  // set and the index reset.
  const std::int32_t index = value.GetBiff8ColorIndex(this, AutoForeground);
  if (index < 8 || index > 63) {
    window2.Options |= TWindow2Record::AutoGridColor;
    window2.GridLinesColorIndex = TWindow2Record::AutomaticColorIndex;
    return;
  }
  window2.SetGridLinesColorIndex(static_cast<std::uint16_t>(index));
}

void TXlsFile::Set_HideZeroValues(bool value) {
  CheckOpen();
  Window2Of(ActiveSheetObject()).Set_HideZeroValues(value);
}

std::int32_t TXlsFile::Get_SheetOptions() const {
  CheckOpen();
  return Window2Of(ActiveSheetObject()).Get_Options();
}

void TXlsFile::Set_SheetOptions(std::int32_t value) {
  CheckOpen();
  // Writes the whole options word, so callers keep bits they do not mean to change.
  Window2Of(ActiveSheetObject()).Set_Options(value);
}

std::int32_t TXlsFile::Get_SheetWindowOptions() const {
  CheckOpen();
  return workbook_->Globals->Get_WindowOptions();
}

void TXlsFile::Set_SheetWindowOptions(std::int32_t value) {
  CheckOpen();
  // Only the low 8 bits are stored: 0x108 becomes 0x08.
  workbook_->Globals->Set_WindowOptions(static_cast<std::uint8_t>(value));
}

bool TXlsFile::Get_OutlineSummaryRowsBelowDetail() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.WsBool.SummaryBelow;
}

// Decides which neighbour IsOutlineNodeRow and CollapseOutlineNodeRow treat as detail: rows above
// the node when true, rows below when false.
void TXlsFile::Set_OutlineSummaryRowsBelowDetail(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.WsBool.SummaryBelow = value;
}

bool TXlsFile::Get_OutlineSummaryColsRightToDetail() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.WsBool.SummaryRight;
}

// Decides which neighbour the column outline methods treat as detail: columns to the left of the
// node when true, columns to the right when false.
void TXlsFile::Set_OutlineSummaryColsRightToDetail(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.WsBool.SummaryRight = value;
}

bool TXlsFile::Get_OutlineAutomaticStyles() const {
  CheckOpen();
  return ActiveSheetObject().SheetGlobals.WsBool.ApplyStyles;
}

void TXlsFile::Set_OutlineAutomaticStyles(bool value) {
  CheckOpen();
  ActiveSheetObject().SheetGlobals.WsBool.ApplyStyles = value;
}

}  // namespace vv
