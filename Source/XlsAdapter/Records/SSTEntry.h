// One distinct text of the shared-string table. It is also the LABELSST record of every
// string cell showing the text: those cells share it and count their uses in RefCount.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TSSTEntry : public TClonable<TSSTEntry, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x00FD;

  explicit TSSTEntry(TExcelString text) : Text(std::move(text)) {}

  void AddRef() { ++RefCount; }
  // Never frees: the table drops unused entries before a save.
  void ReleaseRef() { --RefCount; }

  // A copied cell shares the entry.
  TBaseRecord* DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const override;
  void ReleaseRecVirt() override { ReleaseRef(); }
  std::int32_t Get_GetId() const override { return Id; }
  std::int32_t TotalSizeNoHeaders() const override { return 10; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  TCellValue GetValue() const override;
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;
  // The sorted save's order: option byte, text, run bytes, far-east bytes.
  std::int32_t CompareTo(const TBaseRecord* other) const override;
  bool Equals(const TObject* other) const override;
  std::int32_t GetHashCode() const override { return Text.GetHashCode(); }

  TExcelString Text;
  std::int32_t RefCount = 0;
  std::int64_t AbsStreamPos = 0;
  std::uint16_t RecordOffset = 0;
  std::int32_t SaveIndex = 0;
};

}  // namespace vv
