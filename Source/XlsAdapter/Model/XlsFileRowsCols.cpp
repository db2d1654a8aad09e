// Rows and columns of the entry object: formats, options, heights, widths, hidden flags and
// outline levels of the active sheet's rows and columns, over its cell store and column runs.
#include <algorithm>
#include <functional>
#include <limits>

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace vv {

namespace {

// Upper bound for the sheet's default row height only; SetRowHeight does not use it and accepts
// any non-negative height.
constexpr std::int32_t MaxRowHeight = 8192;
constexpr std::int32_t MaxColWidth = 65535;
// Collapsed-node bit of a row's options word; ColCollapsed is the same bit in a column's options
// word. The outline methods below read and write only these bits of the two words.
constexpr std::int32_t RowCollapsed = 0x10;
constexpr std::int32_t ColCollapsed = 0x1000;

// The sheet number is 1-based and is not checked here, so every caller runs CheckSheet first.
TSheet& SheetAt(const TWorkbook& workbook, std::int32_t sheet) { return *workbook.Sheets.Get_Item(sheet - 1); }

// A negative row reads as level 0. This lets the outline checks look one row before row 0 without
// a bounds test: IsOutlineNodeRow(1) with summary below asks for row -1 and gets 0.
std::int32_t RowLevel(const TSheet& sheet, std::int32_t row) {
  return row < 0 ? 0 : sheet.GetRowOutlineLevel(row);
}

// Columns outside 0 .. Get_Max_Columns() read as level 0, so scans that step one column past
// either end stop there.
std::int32_t ColLevel(const TSheet& sheet, std::int32_t col) {
  return col < 0 || col > TVvConsts::Get_Max_Columns() ? 0 : sheet.GetColOutlineLevel(col);
}

}  // namespace

// The count comes from the cell store alone; column runs play no part in it.
std::int32_t TXlsFile::Get_RowCount() {
  CheckOpen();
  return ActiveSheetObject().Cells.Get_Count();
}

// Takes the larger of the column runs' count and the data's count. If the runs report 12 and the
// cells report 5, the result is 12.
std::int32_t TXlsFile::Get_ColCount() {
  CheckOpen();
  const TSheet& sheet = ActiveSheetObject();
  return std::max(sheet.ColInfo.Get_ColCount(), sheet.Cells.Get_ColCount());
}

// Counts column runs, not columns: a single run covering ten columns counts once.
std::int32_t TXlsFile::Get_ColFormatCount() {
  CheckOpen();
  return ActiveSheetObject().ColInfo.Get_Count();
}

// Only the cell store's columns; formatted but empty column runs are ignored.
std::int32_t TXlsFile::Get_ColCountOnlyData() {
  CheckOpen();
  return ActiveSheetObject().Cells.Get_ColCount();
}

// A column without a run, or whose run keeps the default format.
bool TXlsFile::IsNotFormattedCol(std::int32_t col) {
  // Only the column is validated; row 1 is a fixed valid row for CheckRowCol. The sheet takes the
  // column 0-based.
  CheckRowCol(1, col);
  return ActiveSheetObject().GetColFormat(col - 1) <= 0;
}

// Reads the given 1-based sheet, not the active one. The file, sheet and row are all checked
// before the sheet is indexed.
std::int32_t TXlsFile::GetRowFormat(std::int32_t sheet, std::int32_t row) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, 1);
  return SheetAt(*workbook_, sheet).GetRowFormat(row - 1);
}

void TXlsFile::SetRowFormat(std::int32_t row, std::int32_t XF, bool resetRow) {
  CheckRowCol(row, 1);
  // XF may be -1 as well as any existing format index 0 .. Get_FormatCount()-1. resetRow is passed
  // on to the sheet unchanged.
  CheckRange(XF, -1, Get_FormatCount() - 1, u"XF");
  ActiveSheetObject().SetRowFormat(row - 1, XF, resetRow);
}

std::int32_t TXlsFile::GetColFormat(std::int32_t sheet, std::int32_t col) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(1, col);
  return SheetAt(*workbook_, sheet).GetColFormat(col - 1);
}

void TXlsFile::SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t XF, bool resetColumn) {
  CheckRowCol(1, firstCol);
  CheckRowCol(1, lastCol);
  CheckRange(XF, -1, Get_FormatCount() - 1, u"XF");
  // Both ends are validated before this test, so an out-of-range bound throws even for a reversed
  // range. A reversed range that is in range does nothing.
  if (firstCol > lastCol) return;
  ActiveSheetObject().SetColFormat(firstCol - 1, lastCol - 1, XF, resetColumn);
}

std::int32_t TXlsFile::GetRowOptions(std::int32_t row) {
  CheckRowCol(row, 1);
  return ActiveSheetObject().GetRowOptions(row - 1);
}

void TXlsFile::SetRowOptions(std::int32_t row, std::int32_t options) {
  CheckRowCol(row, 1);
  // Unlike SetColOptions, the options value is passed on with no range check.
  ActiveSheetObject().SetRowOptions(row - 1, options);
}

std::int32_t TXlsFile::GetColOptions(std::int32_t col) {
  CheckRowCol(1, col);
  return ActiveSheetObject().GetColOptions(col - 1);
}

void TXlsFile::SetColOptions(std::int32_t col, std::int32_t options) {
  CheckRowCol(1, col);
  // Column options are limited to 16 bits. The sheet is given the one-column range col-1 .. col-1.
  CheckRange(options, 0, 0xFFFF, u"Options");
  ActiveSheetObject().SetColOptions(col - 1, col - 1, options);
}

std::int32_t TXlsFile::GetRowHeight(std::int32_t row, bool hiddenIsZero) {
  CheckRowCol(row, 1);
  // hiddenIsZero is passed on to the sheet as is.
  return ActiveSheetObject().GetRowHeight(row - 1, hiddenIsZero);
}

// Heights above the largest a row can take are cut to it.
void TXlsFile::SetRowHeight(std::int32_t row, std::int32_t height) {
  CheckRowCol(row, 1);
  // Only negative heights are refused here; the upper bound given to CheckRange is the full int32
  // range.
  CheckRange(height, 0, std::numeric_limits<std::int32_t>::max(), u"Height");
  ActiveSheetObject().SetRowHeight(row - 1, height);
}

std::int32_t TXlsFile::GetColWidth(std::int32_t sheet, std::int32_t col, bool hiddenIsZero) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(1, col);
  // Reads the given 1-based sheet rather than the active one.
  return SheetAt(*workbook_, sheet).GetColWidth(col - 1, hiddenIsZero);
}

void TXlsFile::SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width) {
  CheckRowCol(1, firstCol);
  CheckRowCol(1, lastCol);
  // Widths from 0 to 65535 are accepted; a reversed column range is dropped after both ends pass
  // their checks.
  CheckRange(width, 0, MaxColWidth, u"Width");
  if (firstCol > lastCol) return;
  ActiveSheetObject().SetColWidth(firstCol - 1, lastCol - 1, width);
}

// Goes through the public SetColWidth with a one-column range, so the same column and width checks
// apply.
void TXlsFile::SetColWidthInternal(std::int32_t col, std::int32_t width) { SetColWidth(col, col, width); }

std::int32_t TXlsFile::DefaultRowHeightVisual() {
  CheckOpen();
  return ActiveSheetObject().VisualDefRowHeight();
}

std::int32_t TXlsFile::Get_DefaultRowHeight() {
  CheckOpen();
  return ActiveSheetObject().Get_DefRowHeight();
}

void TXlsFile::Set_DefaultRowHeight(std::int32_t height) {
  CheckOpen();
  // The default height is limited to 0 .. MaxRowHeight, unlike per-row heights.
  CheckRange(height, 0, MaxRowHeight, u"DefaultRowHeight");
  ActiveSheetObject().Set_DefRowHeight(height);
}

bool TXlsFile::Get_DefaultRowHeightAutomatic() {
  CheckOpen();
  // The default row height counts as automatic when the CustomHeight bit is clear.
  return (ActiveSheetObject().Get_DefRowFlags() & TDefaultRowHeightRecord::CustomHeight) == 0;
}

void TXlsFile::Set_DefaultRowHeightAutomatic(bool value) {
  CheckOpen();
  TSheet& sheet = ActiveSheetObject();
  // Every other default-row flag bit is kept. The custom bit is set only when automatic is turned
  // off.
  const std::int32_t flags = sheet.Get_DefRowFlags() & ~TDefaultRowHeightRecord::CustomHeight;
  sheet.Set_DefRowFlags(value ? flags : flags | TDefaultRowHeightRecord::CustomHeight);
}

bool TXlsFile::Get_DefaultRowHidden() {
  CheckOpen();
  // A default row counts as hidden when the ZeroHeight bit of the default-row flags is set.
  return (ActiveSheetObject().Get_DefRowFlags() & TDefaultRowHeightRecord::ZeroHeight) != 0;
}

void TXlsFile::Set_DefaultRowHidden(bool value) {
  CheckOpen();
  TSheet& sheet = ActiveSheetObject();
  // Only the ZeroHeight bit changes; the other default-row flags are kept.
  const std::int32_t flags = sheet.Get_DefRowFlags() & ~TDefaultRowHeightRecord::ZeroHeight;
  sheet.Set_DefRowFlags(value ? flags | TDefaultRowHeightRecord::ZeroHeight : flags);
}

std::int32_t TXlsFile::Get_DefaultColWidth() {
  CheckOpen();
  return ActiveSheetObject().ColInfo.Get_DefColWidth();
}

void TXlsFile::Set_DefaultColWidth(std::int32_t width) {
  CheckOpen();
  // The default column width shares the 0 .. 65535 limit of SetColWidth.
  CheckRange(width, 0, MaxColWidth, u"DefaultColWidth");
  ActiveSheetObject().ColInfo.Set_DefColWidth(width);
}

bool TXlsFile::GetRowHidden(std::int32_t sheet, std::int32_t row) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, 1);
  // Reads the given 1-based sheet rather than the active one.
  return SheetAt(*workbook_, sheet).GetRowHidden(row - 1);
}

void TXlsFile::SetRowHidden(std::int32_t row, bool hidden) {
  CheckRowCol(row, 1);
  // Unhiding a row the cell store does not have returns at once, so the sheet is only asked to
  // show rows it holds. Hiding is always passed on.
  if (!hidden && !ActiveSheetObject().Cells.HasRow(row - 1)) return;
  ActiveSheetObject().SetRowHidden(row - 1, hidden);
}

bool TXlsFile::GetColHidden(std::int32_t col) {
  CheckRowCol(1, col);
  return ActiveSheetObject().GetColHidden(col - 1);
}

void TXlsFile::SetColHidden(std::int32_t firstCol, std::int32_t lastCol, bool hidden) {
  CheckRowCol(1, firstCol);
  CheckRowCol(1, lastCol);
  if (firstCol > lastCol) return;
  // Goes straight to the column runs; a reversed range does nothing after both ends pass their
  // checks.
  ActiveSheetObject().ColInfo.SetColHidden(firstCol - 1, lastCol - 1, hidden);
}

bool TXlsFile::GetAutoRowHeight(std::int32_t row) {
  CheckRowCol(row, 1);
  // The automatic-height state is kept per row in the cell store.
  return ActiveSheetObject().Cells.IsAutoRowHeight(row - 1);
}

void TXlsFile::SetAutoRowHeight(std::int32_t row, bool automatic) {
  CheckRowCol(row, 1);
  // Sets the row's automatic-height state in the cell store.
  ActiveSheetObject().Cells.AutoRowHeight(row - 1, automatic);
}

std::int32_t TXlsFile::ColFromIndex(std::int32_t sheet, std::int32_t row, std::int32_t index) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, 1);
  // Index is the 1-based position of a cell within its row's record list. The result is that
  // cell's 1-based column, or 0 when the row has no list or the index is outside 1 .. Count. With
  // cells in B and E, index 2 gives Get_Col 4, so 5.
  const TCellAndRowRecordList* cells = SheetAt(*workbook_, sheet).Cells.Cells(row - 1);
  if (cells == nullptr || index < 1 || index > cells->Count()) return 0;
  return cells->Get_Item(index - 1).Get_Col() + 1;
}

std::int32_t TXlsFile::ColToIndex(std::int32_t sheet, std::int32_t row, std::int32_t col) {
  CheckOpen();
  CheckSheet(sheet);
  CheckRowCol(row, col);
  // The inverse of ColFromIndex: the 1-based position of the cell at col within its row, or 0 when
  // the row has no list or no cell at that column. With cells in B and E, col 5 finds position 1,
  // so the result is 2.
  const TCellAndRowRecordList* cells = SheetAt(*workbook_, sheet).Cells.Cells(row - 1);
  std::int32_t index = 0;
  return cells != nullptr && cells->Find(col - 1, index) ? index + 1 : 0;
}

void TXlsFile::CopyColFormats(TExcelFile* sourceWorkbook, std::int32_t firstCol, std::int32_t lastCol,
                              std::int32_t destCol) {
  // A null source means this file. A source that is not a TXlsFile ends in NotSupported. The
  // source's active sheet is copied to this file's active sheet.
  CheckRowCol(1, destCol);
  TXlsFile* source = sourceWorkbook == nullptr ? this : dynamic_cast<TXlsFile*>(sourceWorkbook);
  if (source == nullptr) NotSupported(u"CopyColFormats");
  source->CheckRowCol(1, firstCol);
  source->CheckRowCol(1, lastCol);
  if (firstCol > lastCol) return;
  // The last destination column must also exist. For firstCol 3, lastCol 5 and destCol 10, column
  // 12 is checked.
  CheckRowCol(1, destCol + lastCol - firstCol);
  const TSheet& from = source->ActiveSheetObject();
  TSheet& to = ActiveSheetObject();
  // The two sheets' default widths decide whether a copied width is marked as user-set.
  const std::int32_t fromDefault = from.ColInfo.Get_DefColWidth();
  const std::int32_t toDefault = to.ColInfo.Get_DefColWidth();
  // Read everything first: the source may be this sheet.
  struct TCopy {
    std::int32_t Width, XF, Options;
  };
  std::vector<TCopy> copies;
  // col is 0-based and runs from firstCol-1 to lastCol-1 inclusive.
  for (std::int32_t col = firstCol - 1; col < lastCol; ++col) {
    const TColInfo* run = from.ColInfo.ColumnAtCol(col);
    // A source column with no run copies as the source default width, with format 0 and options 0.
    if (run == nullptr) {
      copies.push_back({fromDefault, 0, 0});
      continue;
    }
    std::int32_t xf = run->XF;
    // A format index is mapped into this workbook's formats only when copying across files; format
    // 0 is kept as is.
    if (source != this && xf != 0) xf = to.Cells.FixCopyFormat(from.Cells, xf);
    std::int32_t options = run->Options;
    // When the default widths differ, the user-width bit is added so the copy is marked as having
    // an explicit width.
    if (fromDefault != toDefault) options |= TColInfo::UserWidthBit;
    copies.push_back({from.GetColWidth(col, false), xf, options});
  }
  // Writing starts only after every source column is read, so overlapping ranges on one sheet copy
  // the old values. Entry i goes to 0-based column destCol-1+i: with destCol 10, entry 0 lands in
  // column 9.
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const std::int32_t col = destCol - 1 + static_cast<std::int32_t>(i);
    const TCopy& c = copies[i];
    to.ColInfo.SetColWidth(col, col, c.Width == fromDefault && fromDefault == toDefault ? toDefault : c.Width);
    to.ColInfo.SetColFormat(col, col, c.XF);
    to.ColInfo.SetColOptions(col, col, c.Options);
  }
}

// Returns one block per column run that overlaps firstCol .. lastCol, 1-based. Blocks are not
// trimmed to that range; only a run's end is capped at Get_Max_Columns(). A run at 0-based 2..4,
// asked for columns 4..10, yields the block 3..5. Runs using the default width report the sheet's
// default width.
std::vector<TExcelFile::TColumnBlock> TXlsFile::GetColumnBlocks(std::int32_t firstCol, std::int32_t lastCol) {
  CheckRowCol(1, firstCol);
  CheckRowCol(1, lastCol);
  const TSheet& sheet = ActiveSheetObject();
  const std::int32_t maxCol = TVvConsts::Get_Max_Columns();
  std::vector<TColumnBlock> blocks;
  for (std::int32_t i = 0; i < sheet.ColInfo.Get_Count(); ++i) {
    const TColInfo* run = sheet.ColInfo.ColumnAtPos(i);
    if (run == nullptr || run->LastCol < firstCol - 1 || run->FirstCol > lastCol - 1) continue;
    blocks.push_back({run->FirstCol + 1, std::min(run->LastCol, maxCol) + 1,
                      run->IsDefW() ? sheet.ColInfo.Get_DefColWidth() : run->Width, run->XF, run->Options});
  }
  return blocks;
}

std::int32_t TXlsFile::GetRowOutlineLevel(std::int32_t row) {
  CheckRowCol(row, 1);
  return ActiveSheetObject().GetRowOutlineLevel(row - 1);
}

void TXlsFile::SetRowOutlineLevel(std::int32_t firstRow, std::int32_t lastRow, std::int32_t level) {
  CheckRowCol(firstRow, 1);
  CheckRowCol(lastRow, 1);
  // Levels run from 0 to 7. Each row is set by its own call, and a reversed row range loops zero
  // times.
  CheckRange(level, 0, 7, u"OutlineLevel");
  TSheet& sheet = ActiveSheetObject();
  for (std::int32_t row = firstRow; row <= lastRow; ++row) sheet.SetRowOutlineLevel(row - 1, level);
}

std::int32_t TXlsFile::GetColOutlineLevel(std::int32_t col) {
  CheckRowCol(1, col);
  return ActiveSheetObject().GetColOutlineLevel(col - 1);
}

void TXlsFile::SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level) {
  CheckRowCol(1, firstCol);
  CheckRowCol(1, lastCol);
  CheckRange(level, 0, 7, u"OutlineLevel");
  if (firstCol > lastCol) return;
  // Columns are set by a single call over the whole range, unlike rows.
  ActiveSheetObject().SetColOutlineLevel(firstCol - 1, lastCol - 1, level);
}

// A row is a node when its detail neighbour is deeper than it. With summary below, the detail is
// the row above (0-based row-2); otherwise it is the row below (0-based row). For example, with
// summary below, rows 3..5 at level 1 and row 6 at level 0, row 6 is a node.
bool TXlsFile::IsOutlineNodeRow(std::int32_t row) {
  CheckRowCol(row, 1);
  const TSheet& sheet = ActiveSheetObject();
  const std::int32_t detail = sheet.SheetGlobals.WsBool.SummaryBelow ? row - 2 : row;
  return RowLevel(sheet, detail) > RowLevel(sheet, row - 1);
}

// The same test as IsOutlineNodeRow for columns: the detail is the column to the left when
// summaries sit right, else the column to the right.
bool TXlsFile::IsOutlineNodeCol(std::int32_t col) {
  CheckRowCol(1, col);
  const TSheet& sheet = ActiveSheetObject();
  const std::int32_t detail = sheet.SheetGlobals.WsBool.SummaryRight ? col - 2 : col;
  return ColLevel(sheet, detail) > ColLevel(sheet, col - 1);
}

bool TXlsFile::IsOutlineNodeCollapsedRow(std::int32_t row) {
  // The collapsed bit only counts on a node; on any other row it is ignored.
  return IsOutlineNodeRow(row) && (ActiveSheetObject().GetRowOptions(row - 1) & RowCollapsed) != 0;
}

bool TXlsFile::IsOutlineNodeCollapsedCol(std::int32_t col) {
  return IsOutlineNodeCol(col) && (ActiveSheetObject().GetColOptions(col - 1) & ColCollapsed) != 0;
}

}  // namespace vv

namespace vv {

namespace {

// One direction of an outline, 0-based: rows or columns.
struct TOutlineAxis {
  // Outline level at a 0-based index. Both bindings below give 0 past the axis's ends, so the
  // scans need no bounds test there.
  std::function<std::int32_t(std::int32_t)> Level;
  // False for negative indexes, so a node one place before index 0 reads as not collapsed.
  std::function<bool(std::int32_t)> Collapsed;
  std::function<void(std::int32_t, bool)> SetCollapsed;
  std::function<void(std::int32_t, bool)> SetHidden;
  bool SummaryAfter = true;  // the node follows its detail
  // The last index CollapseNode scans forward to when the node comes before its detail.
  std::int32_t Last = 0;
};

// Shows first .. last down to level; a deeper group stays hidden when its own node is collapsed.
void ExpandDetail(const TOutlineAxis& axis, std::int32_t first, std::int32_t last, std::int32_t level) {
  // i advances by hand. An item at or above level is shown; a run of deeper items forms a group,
  // and the group is opened one level deeper only if its node is not collapsed. Example: summary
  // after, indexes 0..3 at levels 1,2,2,1 and level 1: index 0 is shown, indexes 1..2 form a group
  // with node 3 and open if 3 is not collapsed, then index 3 is shown.
  for (std::int32_t i = first; i <= last;) {
    if (axis.Level(i) <= level) {
      axis.SetHidden(i, false);
      ++i;
      continue;
    }
    std::int32_t end = i;
    while (end < last && axis.Level(end + 1) > level) ++end;
    // The node may fall outside first .. last. With the node before its detail, i-1 can be -1,
    // which Collapsed reads as false.
    const std::int32_t node = axis.SummaryAfter ? end + 1 : i - 1;
    if (!axis.Collapsed(node)) ExpandDetail(axis, i, end, level + 1);
    i = end + 1;
  }
}

// Finds the node's detail: the deeper run just before it when summaries come after, else the
// deeper run just after it, up to Last. Example: summary after, node 5 at level 0, indexes 2..4 at
// level 1, index 1 at level 0 gives detail 2..4.
void CollapseNode(const TOutlineAxis& axis, std::int32_t node, bool collapse) {
  const std::int32_t level = axis.Level(node);
  std::int32_t first = node, last = node;
  if (axis.SummaryAfter) {
    while (first > 0 && axis.Level(first - 1) > level) --first;
    last = node - 1;
  } else {
    while (last < axis.Last && axis.Level(last + 1) > level) ++last;
    first = node + 1;
  }
  // A node with no detail is left untouched, collapsed flag included.
  if (first > last) return;
  axis.SetCollapsed(node, collapse);
  if (collapse) {
    // Collapsing hides every detail index, whatever its depth. Expanding reopens only groups whose
    // own nodes are not collapsed.
    for (std::int32_t i = first; i <= last; ++i) axis.SetHidden(i, true);
  } else {
    ExpandDetail(axis, first, last, level + 1);
  }
}

}  // namespace

void TXlsFile::CollapseOutlineNodeRow(std::int32_t row, bool collapse) {
  // Does nothing unless the row is a node. The lambdas hold the sheet by reference and are used
  // only within this call.
  if (!IsOutlineNodeRow(row)) return;
  TSheet& sheet = ActiveSheetObject();
  TOutlineAxis axis;
  axis.Level = [&](std::int32_t r) { return RowLevel(sheet, r); };
  axis.Collapsed = [&](std::int32_t r) { return r >= 0 && (sheet.GetRowOptions(r) & RowCollapsed) != 0; };
  axis.SetCollapsed = [&](std::int32_t r, bool on) {
    const std::int32_t options = sheet.GetRowOptions(r);
    sheet.SetRowOptions(r, on ? options | RowCollapsed : options & ~RowCollapsed);
  };
  axis.SetHidden = [&](std::int32_t r, bool hidden) { sheet.SetRowHidden(r, hidden); };
  axis.SummaryAfter = sheet.SheetGlobals.WsBool.SummaryBelow;
  // Forward scans stop at the cell store's last row index.
  axis.Last = sheet.Cells.Get_Count() - 1;
  CollapseNode(axis, row - 1, collapse);
}

void TXlsFile::CollapseOutlineNodeCol(std::int32_t col, bool collapse) {
  if (!IsOutlineNodeCol(col)) return;
  TSheet& sheet = ActiveSheetObject();
  TOutlineAxis axis;
  axis.Level = [&](std::int32_t c) { return ColLevel(sheet, c); };
  axis.Collapsed = [&](std::int32_t c) { return c >= 0 && (sheet.GetColOptions(c) & ColCollapsed) != 0; };
  axis.SetCollapsed = [&](std::int32_t c, bool on) {
    const std::int32_t options = sheet.GetColOptions(c);
    sheet.SetColOptions(c, c, on ? options | ColCollapsed : options & ~ColCollapsed);
  };
  axis.SetHidden = [&](std::int32_t c, bool hidden) { sheet.ColInfo.SetColHidden(c, c, hidden); };
  axis.SummaryAfter = sheet.SheetGlobals.WsBool.SummaryRight;
  // Forward scans may reach Get_Max_Columns(), the same upper bound ColLevel honours.
  axis.Last = TVvConsts::Get_Max_Columns();
  CollapseNode(axis, col - 1, collapse);
}

// With includeFormats this matches Get_ColCount, but for the given 1-based sheet; without it, only
// data columns count.
std::int32_t TXlsFile::GetColCount(std::int32_t sheet, bool includeFormats) {
  CheckOpen();
  CheckSheet(sheet);
  const TSheet& s = SheetAt(*workbook_, sheet);
  const std::int32_t data = s.Cells.Get_ColCount();
  return includeFormats ? std::max(data, s.ColInfo.Get_ColCount()) : data;
}

void TXlsFile::MarkRowForAutofit(std::int32_t row, bool autofit) {
  CheckRowCol(row, 1);
  // Five zero parameters and a false flag go with every mark made here.
  const std::int32_t noParameters[5] = {};
  ActiveSheetObject().Cells.MarkRowForAutofit(row - 1, autofit, false, noParameters);
}

void TXlsFile::MarkColForAutofit(std::int32_t col, bool autofit) {
  CheckRowCol(1, col);
  // Marks a single-column range in the column runs.
  ActiveSheetObject().ColInfo.MarkColForAutofit(col - 1, col - 1, autofit);
}

bool TXlsFile::IsRowMarkedForAutofit(std::int32_t row) {
  CheckRowCol(row, 1);
  // The autofit mark for rows is kept in the cell store.
  return ActiveSheetObject().Cells.IsRowMarkedForAutofit(row - 1);
}

bool TXlsFile::IsColMarkedForAutofit(std::int32_t col) {
  CheckRowCol(1, col);
  // The autofit mark for columns is kept in the column runs.
  return ActiveSheetObject().ColInfo.IsColMarkedForAutofit(col - 1);
}

}  // namespace vv
