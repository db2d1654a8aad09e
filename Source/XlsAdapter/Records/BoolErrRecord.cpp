/*
 * Builds BOOLERR records from loaded bodies, and writes, reads and converts their one-byte value,
 * mapping any unknown error code to 0x2A.
 */
#include "Source/XlsAdapter/Records/BoolErrRecord.h"

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TBoolErrRecord* TBoolErrRecord::FromBody(const TBytes& body) {
  if (body.size() < 8) XlsMessages::ThrowException(14);
  // Byte 6 holds the value and byte 7 the error flag, after row, column and XF.
  return new TBoolErrRecord(body[6], body[7] != 0);
}

std::uint8_t TBoolErrRecord::ErrCodeToVvFormulaErrorValue(std::uint8_t code) {
  switch (code) {
    case 0x00: case 0x07: case 0x0F: case 0x17: case 0x1D: case 0x24: case 0x2A: case 0x2B:
      return code;
    default:
      return 0x2A;
  }
}

void TBoolErrRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  // Only the two value bytes are written here; error codes are normalized, so a stored 0x99 goes
  // out as 0x2A.
  const std::uint8_t error = IsError ? ErrCodeToVvFormulaErrorValue(Value) : Value;
  writer.WriteMem(&error, 1);
  const std::uint8_t flag = IsError ? 1 : 0;
  writer.WriteMem(&flag, 1);
}

TCellValue TBoolErrRecord::GetValue() const {
  // A Boolean is true for any nonzero byte.
  return IsError ? TCellValue::FromError(ErrCodeToVvFormulaErrorValue(Value)) : TCellValue(Value != 0);
}

double TBoolErrRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  if (IsError) {
    kind = TCellValueKind::Error;
    errorCode = ErrCodeToVvFormulaErrorValue(Value);
    return 0;
  }
  kind = TCellValueKind::Boolean;
  errorCode = NoErrorCode;
  return Value != 0 ? 1 : 0;
}

}  // namespace vv
