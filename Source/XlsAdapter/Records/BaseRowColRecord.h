// The base of every record that lives in a row: cell value records and ROW records.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// How the cell-block save may join neighbouring cells into one record.
enum class TCellJoinKind : std::int32_t { None = 0, RK = 1, Blank = 2 };

class TBaseRowColRecord : public TBaseRecord {
 public:
  TBaseRecord* DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const override { return MemberwiseClone(); }
  std::int32_t TotalSize() const override { return TotalSizeNoHeaders() + 4; }
  // Row and column, 16 bits each.
  std::int32_t TotalSizeNoHeaders() const override { return 4; }

  virtual bool Get_AllowCopyOnOnlyFormula() const { return false; }
  // Releases one use of the record (frees an owned one).
  virtual void FreeRec() { ReleaseRecVirt(); }
  virtual TCellJoinKind CellType() const { return TCellJoinKind::None; }

  // value += delta; outside 0 ... maximum raises the adapter message with value + 1 and
  // maximum + 1.
  static void IncRef(std::int32_t& value, std::int32_t delta, std::int32_t maximum, std::int32_t message);
};

}  // namespace vv
