// The selected cells of a sheet window, one selection a pane, written as SELECTION records.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/XlsCellRange.h"

namespace vv {

class TPaneRecord;
class TWindow2Record;

// SELECTION as loaded. Body: pane (u8), active row, active column, index of the active range,
// range count (u16 each), then 6 bytes a range: first and last row (u16), first and last
// column (u8).
class TBiff8SelectionRecord : public TClonable<TBiff8SelectionRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x001D;

  using TClonable::TClonable;

  // Adapter message 14 for fields beyond the body.
  std::int32_t Get_PanePosition() const;
  std::int32_t Get_ActiveCellRow() const { return GetWord(1); }
  std::int32_t Get_ActiveCellCol() const { return GetWord(3); }
  std::int32_t Get_ActiveCellRef() const { return GetWord(5); }
  std::vector<TXlsCellRange> Get_SelectedCells() const;
};

struct TPaneSelection {
  // Ranges written a record at most.
  static constexpr std::int32_t MaxRangesPerRecord = 1367;

  std::int32_t ActiveRow = 0;
  std::int32_t ActiveCol = 0;
  std::int32_t ActiveCellId = 0;
  // 0-based.
  std::vector<TXlsCellRange> Ranges;

  // Takes the active cell from the record and appends its ranges.
  void AddRecord(const TBiff8SelectionRecord& record);
  // Nothing for no ranges; a negative row or column becomes the first range's corner.
  void Select(std::vector<TXlsCellRange> ranges, std::int32_t row, std::int32_t col, std::int32_t activeRange);
  // SELECTION records of at most 1367 ranges, each repeating the active cell. A last row or
  // column beyond BIFF8 raises adapter message 49 or 50.
  void SaveToStream(IDataStream& writer, std::int32_t pane) const;
  std::int32_t TotalSize() const;
};

class TSheetSelection {
 public:
  static constexpr std::int32_t PaneCount = 4;
  static constexpr std::int32_t TopLeft = 3;

  // Consumes the record; a pane outside 0 to 3 drops it.
  void AddBiff8Record(std::unique_ptr<TBiff8SelectionRecord> record);
  void Select(std::int32_t pane, std::vector<TXlsCellRange> ranges, std::int32_t row, std::int32_t col,
              std::int32_t activeRange);
  // Nil when the pane has none.
  const TPaneSelection* GetSelection(std::int32_t pane) const;
  // 1-based active cell; the null address when the pane has no selection.
  TCellAddress GetActiveCellBase1(std::int32_t pane) const;
  std::int32_t ActiveCellId(std::int32_t pane) const;

  // Which panes a save writes: none without a window; with frozen panes the PANE record's
  // active one; else the top left without PANE, or every pane its split shows.
  bool MustSavePane(std::int32_t pane, const TWindow2Record* window2, const TPaneRecord* paneRecord) const;
  // Panes in the order 3, 1, 2, 0; nothing when the save leaves selections out.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, const TWindow2Record* window2,
                    const TPaneRecord* paneRecord) const;
  std::int32_t TotalSize(TSaveData* saveData, const TWindow2Record* window2, const TPaneRecord* paneRecord) const;
  // Freezing keeps the top-left selection as pane 0; unfreezing keeps pane 0 as the top left.
  void SwitchPanes(bool frozen);

 private:
  std::array<std::optional<TPaneSelection>, PaneCount> panes_;
};

}  // namespace vv
