/*
 * Loads and saves sheet-window selections. Loaded SELECTION records are merged by pane into
 * TPaneSelection values held in a four-slot array, and a save writes back only the panes that the
 * window and PANE records call for. Each pane's ranges are split into records of at most 1367
 * ranges. TotalSize walks the same panes and the same split as SaveToStream, so the computed size
 * matches the bytes written. SwitchPanes moves one selection between pane 0 and the top-left slot
 * when freezing changes.
 */
#include "Source/XlsAdapter/Records/Selection.h"

#include <algorithm>

#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/PaneRecord.h"
#include "Source/XlsAdapter/Records/Window2Record.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// The fixed part is a pane byte followed by four words: active row, active column, active range
// index and range count.
constexpr std::int32_t FixedSize = 9;
constexpr std::int32_t RangeSize = 6;
// The same order drives both SaveToStream and TotalSize, so the two always visit the same panes.
constexpr std::int32_t PaneSaveOrder[] = {3, 1, 2, 0};

bool LeavesSelectionsOut(const TSaveData* saveData) {
  return saveData != nullptr && saveData->Excludes(ExcludePaneAndSelection);
}

}  // namespace

std::int32_t TBiff8SelectionRecord::Get_PanePosition() const {
  if (Data.empty()) XlsMessages::ThrowException(14);
  return Data[0];
}

std::vector<TXlsCellRange> TBiff8SelectionRecord::Get_SelectedCells() const {
  const std::int64_t count = GetWord(7);
  // Every 6-byte range must lie inside the body before any is read. For example, two ranges need 9
  // + 12 = 21 bytes.
  if (FixedSize + count * RangeSize > Get_DataSize()) XlsMessages::ThrowException(14);
  std::vector<TXlsCellRange> ranges;
  ranges.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t p = FixedSize + i * RangeSize;
    // The record stores both rows and then both columns, while the arguments go in the order first
    // row, first column, last row, last column.
    ranges.emplace_back(GetWord(p), Data[static_cast<std::size_t>(p + 4)], GetWord(p + 2),
                        Data[static_cast<std::size_t>(p + 5)]);
  }
  return ranges;
}

void TPaneSelection::AddRecord(const TBiff8SelectionRecord& record) {
  const std::vector<TXlsCellRange> ranges = record.Get_SelectedCells();
  // Each record overwrites the active cell, so for a pane spread over several records the last one
  // read wins, while the ranges accumulate in reading order.
  ActiveRow = record.Get_ActiveCellRow();
  ActiveCol = record.Get_ActiveCellCol();
  ActiveCellId = record.Get_ActiveCellRef();
  Ranges.insert(Ranges.end(), ranges.begin(), ranges.end());
}

void TPaneSelection::Select(std::vector<TXlsCellRange> ranges, std::int32_t row, std::int32_t col,
                            std::int32_t activeRange) {
  if (ranges.empty()) return;
  // For example, row -1 with a first range starting at row 4 gives active row 4.
  ActiveRow = row < 0 ? ranges[0].Top : row;
  ActiveCol = col < 0 ? ranges[0].Left : col;
  ActiveCellId = activeRange;
  Ranges = std::move(ranges);
}

void TPaneSelection::SaveToStream(IDataStream& writer, std::int32_t pane) const {
  const auto total = static_cast<std::int32_t>(Ranges.size());
  // The active cell is checked only when records will be written; with no ranges the loop below
  // writes nothing.
  if (total > 0) {
    Biff8Utils::CheckRow(ActiveRow);
    Biff8Utils::CheckCol(ActiveCol);
  }
  // For example, 3000 ranges give records of 1367, 1367 and 266 ranges, each with its own header
  // and active cell.
  for (std::int32_t first = 0; first < total; first += MaxRangesPerRecord) {
    const std::int32_t count = std::min(MaxRangesPerRecord, total - first);
    TBytes body(static_cast<std::size_t>(FixedSize + count * RangeSize));
    body[0] = static_cast<std::uint8_t>(pane);
    BitOps::SetWord(body, 1, ActiveRow);
    BitOps::SetWord(body, 3, ActiveCol);
    BitOps::SetWord(body, 5, ActiveCellId);
    BitOps::SetWord(body, 7, count);
    for (std::int32_t i = 0; i < count; ++i) {
      const TXlsCellRange& r = Ranges[static_cast<std::size_t>(first + i)];
      const std::size_t p = static_cast<std::size_t>(FixedSize + i * RangeSize);
      Biff8Utils::CheckRow(r.Top);
      Biff8Utils::CheckCol(r.Left);
      BitOps::SetWord(body, static_cast<std::int64_t>(p), r.Top);
      // Only the last row and column are contracted; the first row and column are checked and
      // stored as they are.
      BitOps::SetWord(body, static_cast<std::int64_t>(p + 2), Biff8Utils::CheckAndContractBiff8Row(r.Bottom));
      body[p + 4] = static_cast<std::uint8_t>(r.Left);
      body[p + 5] = static_cast<std::uint8_t>(Biff8Utils::CheckAndContractBiff8Col(r.Right));
    }
    // The body always fits the u16 length: at most 9 + 1367 * 6 = 8211 bytes.
    writer.WriteHeader(TBiff8SelectionRecord::RecordId, static_cast<std::uint16_t>(body.size()));
    writer.Write(body, static_cast<std::int32_t>(body.size()));
  }
}

std::int32_t TPaneSelection::TotalSize() const {
  const auto total = static_cast<std::int32_t>(Ranges.size());
  const std::int32_t records = (total + MaxRangesPerRecord - 1) / MaxRangesPerRecord;
  // This is the rounded-up record count times header plus fixed part, plus 6 bytes per range. For
  // example, 3000 ranges give 3 * 13 + 18000 = 18039.
  return records * (4 + FixedSize) + total * RangeSize;
}

void TSheetSelection::AddBiff8Record(std::unique_ptr<TBiff8SelectionRecord> record) {
  const std::int32_t pane = record->Get_PanePosition();
  if (pane < 0 || pane >= PaneCount) return;
  // The selection is copied out, appended to and stored back, so records for the same pane merge;
  // an empty slot starts from a default selection.
  TPaneSelection added = panes_[static_cast<std::size_t>(pane)].value_or(TPaneSelection());
  added.AddRecord(*record);
  panes_[static_cast<std::size_t>(pane)] = std::move(added);
}

void TSheetSelection::Select(std::int32_t pane, std::vector<TXlsCellRange> ranges, std::int32_t row,
                             std::int32_t col, std::int32_t activeRange) {
  if (pane < 0 || pane >= PaneCount) XlsMessages::ThrowException(0);
  auto& slot = panes_[static_cast<std::size_t>(pane)];
  // The slot is created before Select runs. With empty ranges it stays at its defaults but now
  // exists, though it writes no records.
  if (!slot) slot.emplace();
  slot->Select(std::move(ranges), row, col, activeRange);
}

const TPaneSelection* TSheetSelection::GetSelection(std::int32_t pane) const {
  if (pane < 0 || pane >= PaneCount || !panes_[static_cast<std::size_t>(pane)]) return nullptr;
  return &*panes_[static_cast<std::size_t>(pane)];
}

TCellAddress TSheetSelection::GetActiveCellBase1(std::int32_t pane) const {
  const TPaneSelection* s = GetSelection(pane);
  return s == nullptr ? TCellAddress::Empty() : TCellAddress(s->ActiveRow + 1, s->ActiveCol + 1);
}

std::int32_t TSheetSelection::ActiveCellId(std::int32_t pane) const {
  const TPaneSelection* s = GetSelection(pane);
  return s == nullptr ? 0 : s->ActiveCellId;
}

bool TSheetSelection::MustSavePane(std::int32_t pane, const TWindow2Record* window2,
                                   const TPaneRecord* paneRecord) const {
  if (GetSelection(pane) == nullptr || window2 == nullptr) return false;
  // With frozen panes, no PANE record means no selection is saved.
  if (window2->Get_IsFrozen()) return paneRecord != nullptr && paneRecord->ActivePaneForSelection() == pane;
  if (paneRecord == nullptr) return pane == TopLeft;
  return paneRecord->IncludesPaneForSelection(pane);
}

void TSheetSelection::SaveToStream(IDataStream& writer, TSaveData* saveData, const TWindow2Record* window2,
                                   const TPaneRecord* paneRecord) const {
  if (LeavesSelectionsOut(saveData)) return;
  for (std::int32_t pane : PaneSaveOrder)
    if (MustSavePane(pane, window2, paneRecord)) GetSelection(pane)->SaveToStream(writer, pane);
}

std::int32_t TSheetSelection::TotalSize(TSaveData* saveData, const TWindow2Record* window2,
                                        const TPaneRecord* paneRecord) const {
  if (LeavesSelectionsOut(saveData)) return 0;
  std::int32_t size = 0;
  for (std::int32_t pane : PaneSaveOrder)
    if (MustSavePane(pane, window2, paneRecord)) size += GetSelection(pane)->TotalSize();
  return size;
}

void TSheetSelection::SwitchPanes(bool frozen) {
  // Freezing moves slot 3 into slot 0, and unfreezing moves slot 0 into slot 3. The reset then
  // clears every other slot, including whatever the swap left in the source slot.
  const std::size_t from = frozen ? TopLeft : 0;
  const std::size_t to = frozen ? 0 : TopLeft;
  panes_[to].swap(panes_[from]);
  for (std::size_t p = 0; p < panes_.size(); ++p)
    if (p != to) panes_[p].reset();
}

}  // namespace vv
