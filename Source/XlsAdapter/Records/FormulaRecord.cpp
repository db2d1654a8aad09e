#include "Source/XlsAdapter/Records/FormulaRecord.h"

#include <bit>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Result kinds of a non-numeric result.
constexpr std::uint8_t TextResult = 0;
constexpr std::uint8_t BooleanResult = 1;
constexpr std::uint8_t ErrorResult = 2;
constexpr std::uint8_t EmptyTextResult = 3;

}  // namespace

TFormulaRecord* TFormulaRecord::FromBody(const TBytes& body, const TContinueRecord* chain) {
  if (body.size() < 22) XlsMessages::ThrowException(14);
  auto* record = new TFormulaRecord();
  record->Data.assign(body.begin() + 6, body.end());
  record->AddChain(chain);
  return record;
}

bool TFormulaRecord::IsFollowerId(std::int32_t id) {
  switch (id) {
    case 0x04BC:  // SHRFMLA
    case 0x0221:  // ARRAY
    case 0x0236:  // TABLE
    case StringId:
      return true;
    default:
      return false;
  }
}

void TFormulaRecord::AddChain(const TContinueRecord* chain) {
  for (const TContinueRecord* link = chain; link != nullptr; link = link->Continue.get())
    Followers.push_back({static_cast<std::uint16_t>(link->Id), link->Data});
}

void TFormulaRecord::AddFollower(const TxBaseRecord& record) {
  if (record.Id == StringId) {
    auto* current = const_cast<TxBaseRecord*>(&record);  // read only: Create walks the chain
    std::int32_t position = 0;
    ResultText = TExcelString::Create(2, current, position, false).Data;
  }
  Followers.push_back({static_cast<std::uint16_t>(record.Id), record.Data});
  AddChain(record.Continue.get());
}

std::int32_t TFormulaRecord::TotalSize() const {
  std::int32_t size = TotalSizeNoHeaders() + 4;
  for (const TFollower& f : Followers) size += 4 + static_cast<std::int32_t>(f.Body.size());
  return size;
}

void TFormulaRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  writer.Write(Data, static_cast<std::int32_t>(Data.size()));
  for (const TFollower& f : Followers) {
    writer.WriteHeader(f.Id, static_cast<std::uint16_t>(f.Body.size()));
    writer.Write(f.Body, static_cast<std::int32_t>(f.Body.size()));
  }
}

TCellValue TFormulaRecord::GetValue() const {
  if (!HasSpecialResult()) {
    TCellValueKind kind;
    std::uint8_t error;
    return TCellValue(GetNumericValue(kind, error));
  }
  switch (Data[0]) {
    case TextResult: return TCellValue(ResultText);
    case BooleanResult: return TCellValue(Data[2] != 0);
    case ErrorResult: return TCellValue::FromError(TBoolErrRecord::ErrCodeToVvFormulaErrorValue(Data[2]));
    case EmptyTextResult: return TCellValue(std::u16string());
    default: return TCellValue::Empty();
  }
}

double TFormulaRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  errorCode = NoErrorCode;
  if (!HasSpecialResult()) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | Data[static_cast<std::size_t>(i)];
    kind = TCellValueKind::Number;
    return std::bit_cast<double>(bits);
  }
  switch (Data[0]) {
    case TextResult:
      kind = TCellValueKind::StringValue;
      return ResultText.empty() ? 0 : 1;
    case EmptyTextResult:
      kind = TCellValueKind::StringValue;
      return 0;
    case BooleanResult:
      kind = TCellValueKind::Boolean;
      return Data[2] != 0 ? 1 : 0;
    case ErrorResult:
      kind = TCellValueKind::Error;
      errorCode = TBoolErrRecord::ErrCodeToVvFormulaErrorValue(Data[2]);
      return 0;
    default:
      kind = TCellValueKind::Empty;
      return 0;
  }
}

}  // namespace vv
