/*
 * Packs a cell into a header word and a value. The header holds the column in its upper half, the
 * XF index in its low 16 bits, and an inline flag. The value is either an RK number stored inline
 * or the address of a cell record. When saving, an RK record is written from the inline value, or
 * the work is passed to the record. The Mul methods write a run of neighbours that CanJoinNext
 * accepts as one multiple record.
 */
#include "Source/XlsAdapter/Model/Cell.h"

#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/BlankRecord.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {

TCell::TCell(std::int32_t col, std::int32_t xf, TBaseRowColRecord* record) : header_(MakeHeader(col, xf)) {
  // An RK record is not kept: its value moves inline and the record goes to ReleaseRecVirt, so
  // only non-RK cells hold a pointer.
  if (record != nullptr && record->CellType() == TCellJoinKind::RK) {
    auto* rk = static_cast<TRKRecord*>(record);
    header_ |= InlineFlag;
    SetValue(rk->RKValue);
    rk->ReleaseRecVirt();
  } else {
    // Any other record is stored as its address. A null record gives value 0, which the methods
    // below treat as no record.
    SetValue(reinterpret_cast<std::uintptr_t>(record));
  }
}

TCell TCell::FromRK(std::int32_t col, std::int32_t xf, std::uint32_t rk) {
  return TCell(MakeHeader(col, xf) | InlineFlag, rk);
}

TCell TCell::CreateBlank(std::int32_t col, std::int32_t xf) { return TCell(col, xf, TBlankRecord::Instance()); }

bool TCell::Get_IsBlank() const {
  const TBaseRowColRecord* r = Get_AsCell();
  return r != nullptr && r->CellType() == TCellJoinKind::Blank;
}

// Keeps the column and inline flag and replaces the XF with its low 16 bits; the value is shared,
// not cloned.
TCell TCell::ChangeXF(std::int32_t xf) const { return TCell((header_ & 0xFFFF0000u) | (xf & 0xFFFF), Value()); }

TCell TCell::ChangeCol(std::int32_t col) const {
  // The column is masked to 14 bits, so 16384 would wrap to 0.
  return TCell((header_ & (InlineFlag | 0xFFFF)) | (static_cast<std::uint32_t>(col) & 0x3FFF) << 16, Value());
}

TCell TCell::Clone(TCoreSheetInfo* sheetInfo) const {
  // RK values and empty cells are copied as they are; only a record is cloned, through
  // TBaseRecord::Clone with sheetInfo.
  if (IsRK() || Value() == 0) return *this;
  auto* copy = static_cast<TBaseRowColRecord*>(TBaseRecord::Clone(Get_AsCell(), sheetInfo));
  return TCell(header_, reinterpret_cast<std::uintptr_t>(copy));
}

void TCell::FreeRec() const {
  if (TBaseRowColRecord* r = Get_AsCell()) r->FreeRec();
}

TCellValue TCell::GetValue() const {
  if (IsRK()) return TCellValue(TRKRecord::DecodeRK(RKValue()));
  const TCellRecord* r = Get_AsCellRecord();
  return r != nullptr ? r->GetValue() : TCellValue::Empty();
}

TCellValue TCell::GetValue(const IFormatWorkbook* workbook) const {
  // Returns the rich value only for a cell record with a workbook; otherwise the plain value.
  const TCellRecord* r = IsRK() || workbook == nullptr ? nullptr : Get_AsCellRecord();
  return r != nullptr ? r->GetRichValue(*workbook) : GetValue();
}

double TCell::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  if (IsRK()) {
    kind = TCellValueKind::Number;
    errorCode = NoErrorCode;
    return TRKRecord::DecodeRK(RKValue());
  }
  if (const TCellRecord* r = Get_AsCellRecord()) return r->GetNumericValue(kind, errorCode);
  kind = TCellValueKind::Empty;
  errorCode = NoErrorCode;
  return 0;
}

std::int32_t TCell::TotalSize() const {
  // An RK cell is a 4-byte header plus a 10-byte body.
  if (IsRK()) return 14;
  const TBaseRowColRecord* r = Get_AsCell();
  return r != nullptr ? r->TotalSize() : 0;
}

void TCell::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row, std::int32_t formatMode) const {
  Biff8Utils::CheckRow(row);
  Biff8Utils::CheckCol(Get_Col());
  TBaseRowColRecord* record = Get_AsCell();
  // The header comes first; a non-RK cell with no record writes nothing at all.
  if (IsRK()) writer.WriteHeader(TRKRecord::Id, 10);
  else if (record != nullptr) writer.WriteHeader(static_cast<std::uint16_t>(record->Get_GetId()), static_cast<std::uint16_t>(record->TotalSizeNoHeaders()));
  else return;
  // One 32-bit word with the row in its low half and the column above it: row 5, column 2 gives
  // 0x00020005, which is written as the row, then the column.
  writer.Write32(static_cast<std::uint32_t>(Get_Col()) * 65536 + (static_cast<std::uint32_t>(row) & 0xFFFF));
  // formatMode 1 maps the XF through saveData, -1 writes XF 0, and any other value writes no XF
  // field.
  if (formatMode == 1) writer.Write16(static_cast<std::uint16_t>(saveData->GetBiff8FromCellXF(Get_XF())));
  else if (formatMode == -1) writer.Write16(0);
  if (IsRK()) writer.Write32(RKValue());
  else record->SaveToStream(writer, saveData, row);
}

bool TCell::CanJoinNext(const TCell& next, std::int32_t lastCol) const {
  const std::int32_t nextCol = next.Get_Col();
  // Only the very next column, no further than lastCol, can join the run.
  if (nextCol != Get_Col() + 1 || nextCol > lastCol) return false;
  if (IsRK()) return next.IsRK();
  // An RK cell joins only another RK cell; other cells join only when both are blank.
  return !next.IsRK() && Get_IsBlank() && next.Get_IsBlank();
}

void TCell::SaveFirstMul(IDataStream& writer, TSaveData* saveData, std::int32_t runSize, std::int32_t row) const {
  Biff8Utils::CheckRow(row);  // the run's row is written as 16 bits
  Biff8Utils::CheckCol(Get_Col());
  if (IsRK()) TRKRecord::SaveFirstMul(writer, saveData, row, Get_Col(), Get_XF(), runSize, RKValue());
  else static_cast<TCellRecord*>(Get_AsCell())->SaveFirstMul(writer, saveData, row, Get_Col(), Get_XF(), runSize);
}

void TCell::SaveMidMul(IDataStream& writer, TSaveData* saveData) const {
  if (IsRK()) TRKRecord::SaveMidMul(writer, saveData, Get_XF(), RKValue());
  else static_cast<TCellRecord*>(Get_AsCell())->SaveMidMul(writer, saveData, Get_XF());
}

void TCell::SaveLastMul(IDataStream& writer, TSaveData* saveData) const {
  if (IsRK()) TRKRecord::SaveLastMul(writer, saveData, Get_Col(), Get_XF(), RKValue());
  else static_cast<TCellRecord*>(Get_AsCell())->SaveLastMul(writer, saveData, Get_Col(), Get_XF());
}

// For RK cells a run takes 14 bytes for the first cell, 6 for each middle cell and 8 for the last.
std::int32_t TCell::TotalSizeFirst() const { return IsRK() ? 14 : static_cast<TCellRecord*>(Get_AsCell())->TotalSizeFirst(); }
std::int32_t TCell::TotalSizeMid() const { return IsRK() ? 6 : static_cast<TCellRecord*>(Get_AsCell())->TotalSizeMid(); }
std::int32_t TCell::TotalSizeLast() const { return IsRK() ? 8 : static_cast<TCellRecord*>(Get_AsCell())->TotalSizeLast(); }

}  // namespace vv
