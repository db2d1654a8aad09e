// MULRK and MULBLANK as loaded: one record for neighbouring cells of a row, split into single
// cell entries when the sheet is read. Saving joins them again (the cell-block save).
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// One cell of a run: its column, its XF index and, in a MULRK, its RK value.
struct TMultipleValueItem {
  std::int32_t Col = 0;
  std::int32_t XF = 0;
  std::uint32_t RK = 0;
};

class TMultipleValueRecord : public TxBaseRecord {
 public:
  using TxBaseRecord::TxBaseRecord;

  std::int32_t Get_Row() const { return GetWord(0); }
  std::int32_t Get_FirstCol() const { return GetWord(2); }
  // Cells the body holds; 0 for a body too short for its fixed fields.
  std::int32_t Get_Count() const;
  // Takes the next cell out; false when none is left. Cells are read within the body only.
  bool ExtractOneRecord(TMultipleValueItem& item);
  // Whether the cells are RK numbers (else blanks).
  virtual bool HoldsRK() const = 0;

 protected:
  virtual std::int32_t ItemSize() const = 0;

 private:
  std::int32_t next_ = 0;
};

// Cells are (XF, RK value) pairs.
class TMulRKRecord : public TClonable<TMulRKRecord, TMultipleValueRecord> {
 public:
  static constexpr std::int32_t Id = 0x00BD;
  explicit TMulRKRecord(TBytes data) : TClonable(Id, std::move(data)) {}
  bool HoldsRK() const override { return true; }

 protected:
  std::int32_t ItemSize() const override { return 6; }
};

// Cells are XF indexes of blanks.
class TMulBlankRecord : public TClonable<TMulBlankRecord, TMultipleValueRecord> {
 public:
  static constexpr std::int32_t Id = 0x00BE;
  explicit TMulBlankRecord(TBytes data) : TClonable(Id, std::move(data)) {}
  bool HoldsRK() const override { return false; }

 protected:
  std::int32_t ItemSize() const override { return 2; }
};

}  // namespace vv
