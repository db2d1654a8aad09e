// NUMBER: a number kept as its IEEE double, for numbers without an RK form.
#pragma once
#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TNumberRecord : public TClonable<TNumberRecord, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x0203;

  explicit TNumberRecord(double value) : Value(value) {}
  // A loaded body of 14 bytes or more (adapter message 14 when shorter).
  static TNumberRecord* FromBody(const TBytes& body);

  std::int32_t Get_GetId() const override { return Id; }
  std::int32_t TotalSizeNoHeaders() const override { return 14; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  TCellValue GetValue() const override { return TCellValue(Value); }
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;

  double Value;
};

}  // namespace vv
