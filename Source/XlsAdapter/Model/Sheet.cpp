/*
 * Holds one interpreted sheet's record groups and writes them in a fixed order, while
 * TotalSheetSize adds up the same groups under the same sheet-type tests. Loading pushes the sheet
 * on the loader's stack, reads records until an EOF is set, then creates any required records the
 * stream lacked. A save covers either the whole sheet or a cell range; a range save limits column
 * info and cells to that range and writes no drawing records. The remaining methods read and
 * change rows, columns, outline levels, default row height, zoom, print setup and tab colour
 * through Cells, ColInfo, SheetGlobals, Window and PageSetup.
 */
#include "Source/XlsAdapter/Model/Sheet.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Source/XlsAdapter/BaseRecordLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/CodeNameRecord.h"
#include "Source/XlsAdapter/Records/RecordHeader.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Absent optional records count as zero bytes, so callers can pass the get() of an empty
// unique_ptr.
std::int64_t Size(const TBaseRecord* record) { return record != nullptr ? record->TotalSize() : 0; }

void Save(TBaseRecord* record, IDataStream& writer, TSaveData* saveData) {
  if (record != nullptr) record->SaveToStream(writer, saveData, 0);
}

}  // namespace

TSheet::TSheet(TWorkbookGlobals* globals) : WorkbookGlobals(globals), ColInfo(true), Cells(globals, &ColInfo) {}

// One TRCX is shared by every LoadRecord call of this sheet, so its state carries from record to
// record.
void TSheet::LoadFromStream(TBaseRecordLoader& loader, std::unique_ptr<TBOFRecord> bof) {
  SetBOF(std::move(bof));
  // The catch pops the sheet before rethrowing, so the loader's sheet stack stays balanced even
  // when a read fails.
  loader.PushCurrentSheet(this);
  try {
    TRCX rcx;
    while (!HasEOF()) loader.LoadRecord(&rcx, false);
    loader.EndReadingConditionalFormats();
  } catch (...) {
    loader.PopCurrentSheet();
    throw;
  }
  loader.PopCurrentSheet();
  // Runs after the pop, so BOF, EOF, globals, page setup and window records exist even when the
  // stream held none of them.
  EnsureRequiredRecords();
}

void TSheet::EnsureRequiredRecords() {
  if (BOF == nullptr) BOF.reset(TBOFRecord::CreateEmptyWorksheet(static_cast<std::int32_t>(Get_SheetType())));
  if (EOF_ == nullptr) EOF_ = std::make_unique<TEOFRecord>();
  SheetGlobals.EnsureRequiredRecords();
  // Cells take the default height only after SheetGlobals has ensured its records; with no
  // default-row-height record the value is 255.
  Cells.SetDefRowHeight(Get_DefRowHeight());
  // Chart sheets get their own page-setup defaults through this flag.
  PageSetup.EnsureRequiredRecords(Get_SheetType() == TSheetType::Chart);
  Window.EnsureRequiredRecords(static_cast<std::int32_t>(Get_SheetType()));
}

void TSheet::DeleteEmptyRowRecords() {
  const TDefaultRowHeightRecord* def = SheetGlobals.DefRowHeight.get();
  // Without a default-row-height record, rows are compared against height 255 and flags 0, the
  // same fallback Get_DefRowHeight uses.
  Cells.DeleteEmptyRowRecords(def != nullptr ? def->Get_Height() : 255, def != nullptr ? def->Get_Flags() : 0);
}

void TSheet::SaveToStream(IDataStream& writer, TSaveData* saveData) {
  SaveGenericSheet(writer, saveData, TXlsCellRange::Null());
}

void TSheet::SaveRangeToStream(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range,
                               std::int32_t /*sheetIndex*/) {
  SaveGenericSheet(writer, saveData, range);
}

void TSheet::SaveGenericSheet(IDataStream& writer, TSaveData* saveData, const TXlsCellRange& range) {
  CheckLoaded();
  // A null range means the whole sheet; otherwise columns carries the range's Left to Right to
  // limit the column info.
  const bool whole = range.IsNull();
  const TColRange columns{range.Left, range.Right};
  // The check comes before the BOF is written, so a missing saveData leaves the stream untouched.
  if (saveData == nullptr) XlsMessages::ThrowException(0);  // cells need the save's XF numbering
  // Dialog sheets skip the background picture, sort and filter, data connections, the RR sort
  // block and the standard width, and write only the default column width. Only worksheets write
  // scenarios, pivot views, merged cells, LRng, query tables, range records and web-publish
  // records.
  const bool dialog = Get_SheetType() == TSheetType::Dialog;
  const bool worksheet = Get_SheetType() == TSheetType::Worksheet;
  BOF->SaveToStream(writer, saveData, 0);
  // Written only for international sheets; TotalSheetSize counts it as 6 bytes.
  if (Get_International()) TWordValueRecord<0x0061>::SaveRecord(writer, 0);
  // Calculation options come from the workbook globals, yet every sheet section writes its own
  // copy.
  WorkbookGlobals->CalcOptions.SaveToStream(writer);
  SheetGlobals.SaveToStream(*this, *this, writer, saveData);
  PageSetup.SaveToStream(writer, saveData);
  if (!dialog) Save(BgPic.get(), writer, saveData);
  BigNameRecords.SaveToStream(writer, saveData, 0);
  ProtectionRecords.SaveToStream(writer, saveData, 0);
  if (dialog) {
    ColInfo.SaveDefColWidth(writer);
  } else {
    ColInfo.SaveToStream(writer, saveData, whole ? nullptr : &columns);
  }
  if (worksheet) Scenarios.SaveToStream(writer, saveData, 0);
  if (!dialog) SortAndFilter.SaveToStream(writer, saveData, 0);
  // For a range save, Cells gets the range and the drawing records on the next line are left out.
  Cells.SaveToStream(writer, saveData, whole ? nullptr : &range);
  if (whole) Drawing.SaveToStream(writer, saveData, 0);
  if (worksheet) PivotViews.SaveToStream(writer, saveData, 0);
  if (!dialog) DConn.SaveToStream(writer, saveData, 0);
  Window.SaveToStream(writer, saveData, dialog);
  CustomViews.SaveToStream(writer, saveData, 0);
  if (!dialog) {
    RRSortRecords.SaveToStream(writer, saveData, 0);
    ColInfo.SaveStandardWidth(writer);
  }
  if (worksheet) {
    MergedCells.SaveToStream(writer, saveData, 0);
    Save(LRng.get(), writer, saveData);
    QueryTables.SaveToStream(writer, saveData, 0);
    RangeRecords.SaveToStream(writer, saveData, 0);
  }
  Save(CodeName.get(), writer, saveData);
  if (worksheet) WebPubRecords.SaveToStream(writer, saveData, 0);
  Save(SheetExt.get(), writer, saveData);
  FeatRecords.SaveToStream(writer, saveData, 0);
  Feat11Records.SaveToStream(writer, saveData, 0);
  OtherRecords.SaveToStream(writer, saveData, 0);
  EOF_->SaveToStream(writer, saveData, 0);
}

std::int64_t TSheet::TotalSheetSize(const TSaveData* saveData, const TXlsCellRange& range) {
  // The cast serves only Window.TotalSize, which takes non-const save data.
  auto* data = const_cast<TSaveData*>(saveData);
  const bool whole = range.IsNull();
  const TColRange columns{range.Left, range.Right};
  const bool dialog = Get_SheetType() == TSheetType::Dialog;
  const bool worksheet = Get_SheetType() == TSheetType::Worksheet;
  SheetGlobals.PrepareToSave(*this, *this);
  // 6 bytes is the international word record: a record header plus one 16-bit value.
  std::int64_t size = (Get_International() ? 6 : 0) + TCalcOptions::TotalSize();
  size += SheetGlobals.TotalSize() + PageSetup.TotalSize() + (dialog ? 0 : Size(BgPic.get()));
  size += BigNameRecords.Get_TotalSize() + ProtectionRecords.Get_TotalSize();
  // Dialogs count only the default column width. Other sheets count column info without the
  // standard width, which is added further down together with the RR sort records, the same place
  // the save writes it.
  size += dialog ? TDefColWidthRecord::StandardSize() : ColInfo.TotalSizeNoStdWidth(whole ? nullptr : &columns);
  if (worksheet) size += Scenarios.Get_TotalSize();
  if (!dialog) size += SortAndFilter.Get_TotalSize();
  // A whole sheet counts all cells plus drawings; a range counts only the range's cells, matching
  // a range save that writes no drawing.
  size += whole ? Cells.TotalSizeAll() + Drawing.Get_TotalSize() : Cells.TotalRangeSize(range);
  if (worksheet) size += PivotViews.Get_TotalSize();
  if (!dialog) size += DConn.Get_TotalSize();
  size += Window.TotalSize(data, dialog) + CustomViews.Get_TotalSize();
  if (!dialog) size += RRSortRecords.Get_TotalSize() + ColInfo.StandardWidthSize();
  if (worksheet) {
    size += MergedCells.Get_TotalSize() + Size(LRng.get()) + QueryTables.Get_TotalSize();
    size += RangeRecords.Get_TotalSize() + WebPubRecords.Get_TotalSize();
  }
  size += Size(CodeName.get()) + Size(SheetExt.get());
  return size + FeatRecords.Get_TotalSize() + Feat11Records.Get_TotalSize() + OtherRecords.Get_TotalSize();
}

// The whole-sheet size is the size of a null range; the sheet index is ignored.
std::int64_t TSheet::TotalSize(const TSaveData* saveData) { return TotalRangeSize(saveData, TXlsCellRange::Null(), -1); }

std::int64_t TSheet::TotalRangeSize(const TSaveData* saveData, const TXlsCellRange& range, std::int32_t /*sheetIndex*/) {
  // SectionMarkersSize covers BOF and EOF; an excluded BOF is taken off, as in TRawSheet.
  std::int64_t size = SectionMarkersSize();
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) size -= BOF->TotalSize();
  return size + TotalSheetSize(saveData, range);
}

}  // namespace vv

namespace vv {

// Rows without a record report options 0.
std::int32_t TSheet::GetRowOptions(std::int32_t row) const { return Cells.HasRow(row) ? Cells.RowOptions(row) : 0; }

// Unlike Get_DefRowHeight, honours the ZeroHeight flag, so a sheet whose default rows are hidden
// reports 0.
std::int32_t TSheet::VisualDefRowHeight() const {
  const TDefaultRowHeightRecord* def = SheetGlobals.DefRowHeight.get();
  if (def == nullptr) return 255;
  if ((def->Get_Flags() & TDefaultRowHeightRecord::ZeroHeight) != 0) return 0;
  return def->Get_Height();
}

std::int32_t TSheet::GetRowHeight(std::int32_t row, bool hiddenIsZero) const {
  const std::int32_t height = Cells.RowHeight(row, hiddenIsZero);
  // A negative height from Cells takes the visual default; with ZeroHeight set such a row reports
  // 0.
  return height < 0 ? VisualDefRowHeight() : height;
}

bool TSheet::GetRowHidden(std::int32_t row) const { return Cells.HasRow(row) && Cells.Cells(row)->RowRecord()->IsHidden(); }

// The row record is created even when unhiding, so calling this with false on an absent row still
// adds one.
void TSheet::SetRowHidden(std::int32_t row, bool hidden) {
  Cells.AddRow(row);
  Cells.Cells(row)->RowRecord()->Hide(hidden);
}

std::int32_t TSheet::GetRowFormat(std::int32_t row) const {
  if (!Cells.HasRow(row)) return -1;
  const TRowRecord* record = Cells.Cells(row)->RowRecord();
  // -1 means the row has no record or is not flagged as formatted.
  return record->IsFormatted() ? record->Get_XF() : -1;
}

void TSheet::SetRowFormat(std::int32_t row, std::int32_t format, bool resetCells) {
  // A negative format resets the row to XF 0, but only on a row that already exists; on an absent
  // row it does nothing.
  if (format < 0) {
    if (!Cells.HasRow(row)) return;
    format = 0;
  }
  Cells.AddRow(row);
  TCellAndRowRecordList& cells = *Cells.Cells(row);
  cells.RowRecord()->Set_XF(format);
  if (!resetCells) return;
  // The walk runs backward so RemoveAt does not shift cells still to be visited. For example, with
  // format 15 and column C at XF 15, a blank cell in C is removed, while a number in C is given XF
  // 15.
  for (std::int32_t i = cells.Count() - 1; i >= 0; --i) {
    const TCell& cell = cells.Get_Item(i);
    if (cell.Get_IsBlank() && ColInfo.GetXF(cell.Get_Col()) == format) {
      cells.RemoveAt(i);
    } else {
      cells.SetXF(i, format);
    }
  }
}

// Creates the GUTS record when it is missing and marks it for recalculation; each outline-level
// setter calls this before changing levels.
void TSheet::EnsureStaleGuts() {
  if (!SheetGlobals.Guts) SheetGlobals.Guts = std::make_unique<TGutsRecord>();
  SheetGlobals.Guts->RecalcNeeded = true;
}

void TSheet::SetRowOutlineLevel(std::int32_t row, std::int32_t level) {
  // Clearing a level on a row without a record does nothing; otherwise the row record is created
  // so it can hold the level.
  if (level <= 0 && !Cells.HasRow(row)) return;
  EnsureStaleGuts();
  Cells.AddRow(row);
  Cells.Cells(row)->RowRecord()->SetRowOutlineLevel(level);
}

// Sums the heights of the half-open rows [from, to), hidden rows counting 0, then scales by 255
// with the sign of endRow - firstRow. For example, rows 2 to 5 with every row at 300 give 255*900,
// and swapped arguments give -255*900.
std::int64_t TSheet::CalcHeight(std::int32_t firstRow, std::int32_t endRow) const {
  const std::int32_t from = std::min(firstRow, endRow);
  const std::int32_t to = std::max(firstRow, endRow);
  std::int64_t sum = 0;
  for (std::int32_t r = from; r < to; ++r) sum += GetRowHeight(r, true);
  return firstRow <= endRow ? 255 * sum : -255 * sum;
}

std::int32_t TSheet::GetColWidth(std::int32_t col, bool hiddenIsZero) const {
  const TColInfo* run = Column(col);
  // A column with no run, or whose run is flagged as default width, takes the sheet's default
  // width; a hidden column gives 0 only when hiddenIsZero is set.
  if (run == nullptr) return ColInfo.Get_DefColWidth();
  if (hiddenIsZero && run->Get_IsHidden()) return 0;
  return run->IsDefW() ? ColInfo.Get_DefColWidth() : run->Width;
}

void TSheet::SetColWidth(std::int32_t col, std::int32_t width) {
  const TColInfo* run = Column(col);
  // A missing column gets a single-column run with XF 0 and the user-width bit. An existing run is
  // replaced for this column alone, keeping its XF and options, and only when the width differs.
  if (run == nullptr) {
    ColInfo.AddCol(new TColInfo(col, col, width, 0, TColInfo::UserWidthBit, true));
  } else if (run->Width != width) {
    ColInfo.AddCol(new TColInfo(col, col, width, run->XF, run->Options | TColInfo::UserWidthBit, true));
  }
}

bool TSheet::GetColHidden(std::int32_t col) const {
  const TColInfo* run = Column(col);
  return run != nullptr && run->Get_IsHidden();
}

void TSheet::SetColHidden(std::int32_t col, bool hidden) {
  const TColInfo* run = Column(col);
  if (run == nullptr) {
    // Unhiding a column that has no run changes nothing.
    if (hidden) ColInfo.AddCol(new TColInfo(col, col, ColInfo.Get_DefColWidth(), 0, TColInfo::HiddenBit, true));
    return;
  }
  if (run->Get_IsHidden() == hidden) return;
  if (hidden) {
    ColInfo.AddCol(new TColInfo(col, col, run->Width, run->XF, run->Options | TColInfo::HiddenBit, true));
  } else {
    // A stored width of 0 is swapped for the default width on unhide, so the column does not stay
    // at zero width.
    const std::int32_t width = run->Width == 0 ? ColInfo.Get_DefColWidth() : run->Width;
    ColInfo.AddCol(new TColInfo(col, col, width, run->XF, run->Options & ~TColInfo::HiddenBit, true));
  }
}

std::int32_t TSheet::GetColFormat(std::int32_t col) const {
  const TColInfo* run = Column(col);
  // -1 when the column has no run.
  return run == nullptr ? -1 : run->XF;
}

void TSheet::SetColFormat(std::int32_t col, std::int32_t format, bool resetCells) {
  // A negative format is stored as XF 0 on existing runs but creates no run for an uncovered
  // column; resetCells still applies XF 0.
  const std::int32_t stored = std::max(format, 0);
  const TColInfo* run = Column(col);
  if (run == nullptr) {
    if (format >= 0) ColInfo.AddCol(new TColInfo(col, col, ColInfo.Get_DefColWidth(), stored, 0, true));
  } else if (run->XF != stored) {
    ColInfo.AddCol(new TColInfo(col, col, run->Width, stored, run->Options, true));
  }
  if (resetCells) ResetColumns(col, col, stored);
}

void TSheet::SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t format, bool resetCells) {
  ColInfo.SetColFormat(firstCol, lastCol, format);
  // ColInfo gets the raw format, while the cells are given the format clamped to 0.
  if (resetCells) ResetColumns(firstCol, lastCol, std::max(format, 0));
}

void TSheet::ResetColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t format) {
  // Rows without a cell list are skipped.
  for (std::int32_t row = 0; row < Cells.Get_Count(); ++row) {
    TCellAndRowRecordList* cells = Cells.Cells(row);
    if (cells == nullptr) continue;
    std::int32_t index = 0;
    // Find gives either firstCol's index or the position of the first cell after it. For example,
    // with firstCol 2, lastCol 4 and cells at columns 1, 3 and 5, Find misses at index 1, cell 3
    // is set, and cell 5 ends the loop.
    const bool found = cells->Find(firstCol, index);
    if (found) cells->SetXF(index, format);
    // A single column needs only the Find result.
    if (firstCol == lastCol) continue;
    for (std::int32_t i = found ? index + 1 : index; i < cells->Count() && cells->Get_Item(i).Get_Col() <= lastCol; ++i)
      cells->SetXF(i, format);
  }
}

void TSheet::SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level) {
  EnsureStaleGuts();
  ColInfo.SetColOutlineLevel(firstCol, lastCol, level);
}

void TSheet::CollapseCols(std::int32_t col, std::int32_t level, bool flag, std::int32_t mode) {
  constexpr std::int32_t CollapsedBit = 0x1000;
  // The outline level sits in bits 8 to 10 of the column options; ungrouped columns are left
  // alone.
  const std::int32_t current = GetColOptions(col);
  const std::int32_t outline = (current >> 8) & 7;
  if (outline == 0) return;
  std::int32_t options = current;
  // Columns at or above level are hidden; with flag set, mode 1 sets CollapsedBit and mode 2
  // clears it. Shallower columns are shown, and with flag the column at level - 1 gets
  // CollapsedBit while others lose it. For example, at level 2 an outline-3 column is hidden, and
  // an outline-1 column is shown and marked.
  if (outline >= level) {
    options |= TColInfo::HiddenBit;
    if (flag && mode == 1) options |= CollapsedBit;
    if (flag && mode == 2) options &= ~CollapsedBit;
  } else {
    options &= ~TColInfo::HiddenBit;
    if (flag && outline == level - 1) {
      options |= CollapsedBit;
    } else {
      options &= ~CollapsedBit;
    }
  }
  // Options are rewritten only when they changed.
  if (options != current) SetColOptions(col, col, options);
}

std::int32_t TSheet::Get_DefRowHeight() const {
  return SheetGlobals.DefRowHeight ? SheetGlobals.DefRowHeight->Get_Height() : 255;
}

void TSheet::Set_DefRowHeight(std::int32_t height) {
  // Raises message 29 when there is no default-row-height record. The height is cut to 16 bits,
  // and Cells are refreshed with the new default.
  if (!SheetGlobals.DefRowHeight) XlsMessages::ThrowException(29);
  SheetGlobals.DefRowHeight->Set_Height(static_cast<std::uint16_t>(height));
  Cells.SetDefRowHeight(Get_DefRowHeight());
}

std::int32_t TSheet::Get_DefRowFlags() const {
  return SheetGlobals.DefRowHeight ? SheetGlobals.DefRowHeight->Get_Flags() : 0;
}

void TSheet::Set_DefRowFlags(std::int32_t flags) {
  // Raises message 29 when there is no default-row-height record; the flags are cut to 16 bits.
  if (!SheetGlobals.DefRowHeight) XlsMessages::ThrowException(29);
  SheetGlobals.DefRowHeight->Set_Flags(static_cast<std::uint16_t>(flags));
}

double TSheet::Get_LeftMargin() const { return MarginOr(PageSetup.LeftMargin, SideMargin); }

void TSheet::Set_Selected(bool selected) {
  // When WINDOW2 is absent, the window's required records are ensured before the selected flag is
  // set.
  if (!Window.Window2) Window.EnsureRequiredRecords(static_cast<std::int32_t>(Get_SheetType()));
  Window.Window2->Set_Selected(selected);
}

std::int32_t TSheet::Get_Zoom() const {
  // The zoom is the SCL numerator over its denominator as a percent, using integer division. A
  // missing or short record, or a zero denominator, gives 100; words 3 and 2 give 150.
  if (!Window.Scl || Window.Scl->Get_DataSize() < 4) return 100;
  const std::int32_t denominator = Window.Scl->GetWord(2);
  return denominator == 0 ? 100 : Window.Scl->GetWord(0) * 100 / denominator;
}

void TSheet::Set_Zoom(std::int32_t zoom) {
  constexpr std::int32_t SclId = 0x00A0;
  // A missing or short SCL is created first, then set to zoom over 100.
  if (!Window.Scl || Window.Scl->Get_DataSize() < 4) Window.Scl = std::make_unique<TxBaseRecord>(SclId, TBytes{100, 0, 100, 0});
  Window.Scl->SetWord(0, static_cast<std::uint16_t>(zoom));
  Window.Scl->SetWord(2, 100);
  // Without WINDOW2 only SCL changes.
  if (!Window.Window2) return;
  // PLV: future-record header (12 bytes), page-layout zoom, flags (bit 0: page-layout view).
  const bool pageLayout = Window.Plv && Window.Plv->Get_DataSize() >= 16 && (Window.Plv->GetWord(14) & 1) != 0;
  // The view zoom goes to the page-break-preview zoom when that mode is on, else to PLV's word at
  // offset 12 in page-layout view, else to the normal-view zoom.
  if ((Window.Window2->Options & TWindow2Record::PageBreakPreview) != 0) {
    Window.Window2->Set_SheetZoomPageBreakPreview(zoom);
  } else if (pageLayout) {
    Window.Plv->SetWord(12, static_cast<std::uint16_t>(zoom));
  } else {
    Window.Window2->Set_SheetZoomNormalView(zoom);
  }
}

std::u16string TSheet::Get_CodeName() const { return TCodeNameRecord::GetName(CodeName.get()); }

void TSheet::Set_CodeName(const std::u16string& name) { CodeName = TCodeNameRecord::Create(name); }

std::int32_t TSheet::Get_PrintOptions() const {
  // Chart sheets read their options with portrait false; with no setup record the options are 0.
  const bool portrait = Get_SheetType() != TSheetType::Chart;
  return PageSetup.Setup ? PageSetup.Setup->GetPrintOptions(portrait) : 0;
}

void TSheet::Set_PrintOptions(std::int64_t options) {
  // Values outside 0 to 0xFFFF raise message 31 with the value and its bounds; a missing setup
  // record raises message 29.
  if (options < 0 || options > 0xFFFF) XlsMessages::ThrowException(31, options, u"PrintOptions", 0, 0xFFFF);
  if (!PageSetup.Setup) XlsMessages::ThrowException(29);
  PageSetup.Setup->SetPrintOptions(static_cast<std::int32_t>(options));
}

void TSheet::CollapseOutlineRows(std::int32_t level, bool flag, std::int32_t mode) {
  // Visits every row index below the Cells count and acts only on rows that have records.
  for (std::int32_t row = 0; row < Cells.Get_Count(); ++row)
    if (Cells.HasRow(row)) CollapseRows(row, level, flag, mode);
}

void TSheet::CollapseOutlineCols(std::int32_t level, bool flag, std::int32_t mode) {
  std::vector<std::pair<std::int32_t, std::int32_t>> runs;  // collapsing splits and joins runs
  // The run bounds are copied first, so the loop below works on the original runs even as
  // CollapseCols replaces them.
  for (std::int32_t i = 0; i < ColInfo.Get_Count(); ++i) {
    const TColInfo* run = ColInfo.ColumnAtPos(i);
    if (run->GetColOutlineLevel() > 0) runs.emplace_back(run->FirstCol, run->LastCol);
  }
  for (const auto& [first, last] : runs)
    for (std::int32_t col = first; col <= last; ++col) CollapseCols(col, level, flag, mode);
}

bool TSheet::Get_PrintLandscape() const {
  const bool chart = Get_SheetType() == TSheetType::Chart;
  // Without a setup record, chart sheets report landscape and other sheets report portrait.
  return PageSetup.Setup ? PageSetup.Setup->GetPageLandscape(chart) : chart;
}

void TSheet::Set_PrintLandscape(bool landscape) {
  if (!PageSetup.Setup) XlsMessages::ThrowException(29);
  PageSetup.Setup->SetPageLandscape(landscape);
}

void TSheet::Set_PrinterDriverSettings(const TPrinterDriverSettings& settings) {
  PageSetup.SetPrinterDriverSettings(settings);
  // Clearing only the not-valid bit would leave the template's scale of 255 valid.
  if (!settings.Data.empty() && PageSetup.Setup) PageSetup.Setup->InitPrintOptions();
}

// No SHEETEXT record means an automatic tab colour.
TExcelColor TSheet::GetSheetTabColor() const { return SheetExt ? SheetExt->Get_TabColor() : TExcelColor::Automatic(); }

void TSheet::SetSheetTabColor(const TExcelColor& color, const IFormatWorkbook* workbook) {
  // An automatic colour drops the SHEETEXT record entirely; any other colour creates the record
  // when needed.
  if (color.IsAutomatic()) {
    SheetExt.reset();
    return;
  }
  if (!SheetExt) SheetExt = std::make_unique<TSheetExtRecord>();
  SheetExt->Set_TabColor(color, workbook);
}

}  // namespace vv
