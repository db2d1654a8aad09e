// BOOLERR: a Boolean (0 or 1) or an error code in one byte.
#pragma once
#include "Source/Core/BitConverter.h"
#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TBoolErrRecord : public TClonable<TBoolErrRecord, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x0205;

  explicit TBoolErrRecord(bool value) : Value(value ? 1 : 0), IsError(false) {}
  static TBoolErrRecord* FromError(std::uint8_t code) { return new TBoolErrRecord(code, true); }
  TBoolErrRecord(std::uint8_t value, bool isError) : Value(value), IsError(isError) {}
  // A loaded body of 8 bytes or more (adapter message 14 when shorter).
  static TBoolErrRecord* FromBody(const TBytes& body);

  // The code itself when it is one of the eight known error codes, else 0x2A (#N/A).
  static std::uint8_t ErrCodeToVvFormulaErrorValue(std::uint8_t code);

  std::int32_t Get_GetId() const override { return Id; }
  std::int32_t TotalSizeNoHeaders() const override { return 8; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  TCellValue GetValue() const override;
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;

  std::uint8_t Value;
  bool IsError;
};

}  // namespace vv
