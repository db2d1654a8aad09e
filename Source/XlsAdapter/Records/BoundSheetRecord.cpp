/*
 * Builds BOUNDSHEET records from loaded bodies or from flags, stream position and name, with the
 * name at byte 6 as an 8-bit-count text; the list keeps visibility in the low two bits of the
 * first option byte.
 */
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"

#include <algorithm>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/StrOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

constexpr std::size_t NamePosition = 6;

// The name is encoded with a 1-byte length; the offset goes into bytes 0-3 and the flags into 4-5.
TBytes Body(std::uint16_t optionFlags, std::int64_t offset, std::u16string_view name) {
  const TExcelString s = TExcelString::Create(1, name);
  TBytes body(NamePosition + static_cast<std::size_t>(s.TotalSize()));
  BitOps::SetCardinal(body, 0, offset);
  BitOps::SetWord(body, 4, optionFlags);
  s.CopyToPtr(body, NamePosition);
  return body;
}

}  // namespace

TBoundSheetRecord::TBoundSheetRecord(std::int32_t id, TBytes data) : TClonable(id, std::move(data)) {
  // Six fixed bytes plus at least the name's length and option bytes.
  if (Data.size() < NamePosition + 2) XlsMessages::ThrowException(4);
}

TBoundSheetRecord::TBoundSheetRecord(std::uint16_t optionFlags, std::int64_t offset, std::u16string_view name)
    : TClonable(RecordId, Body(optionFlags, offset, name)) {}

TBoundSheetRecord* TBoundSheetRecord::CreateWithRelationship(std::uint16_t optionFlags, std::u16string_view name,
                                                             std::u16string relationshipId) {
  auto* record = new TBoundSheetRecord(optionFlags, 0, name);
  record->RelationshipId = std::move(relationshipId);
  return record;
}

std::u16string TBoundSheetRecord::Get_SheetName() const {
  std::u16string name;
  std::int64_t byteCount = 0;
  StrOps::GetSimpleString(false, Data, NamePosition, name, byteCount);
  return name;
}

void TBoundSheetRecord::Set_SheetName(std::u16string_view name) {
  TBytes body = Body(0, 0, name);
  // The new body is built with zero offset and flags, then the old first six bytes are copied over
  // it, keeping offset, visibility and type.
  std::copy(Data.begin(), Data.begin() + NamePosition, body.begin());
  Data = std::move(body);
}

void TBoundSheetRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  const auto size = static_cast<std::int32_t>(Data.size());
  writer.WriteHeader(static_cast<std::uint16_t>(Id), static_cast<std::uint16_t>(size));
  // The four position bytes go out through WriteRaw, the rest through Write.
  writer.WriteRaw(Data, 0, 4);
  writer.Write(Data, 4, size - 4);
}

TXlsSheetVisible TBoundSheetRecordList::GetSheetVisible(std::int32_t index) const {
  // Value 3 counts as visible.
  switch (Get_Item(index)->Get_OptionFlags1() & 3) {
    case 1:
      return TXlsSheetVisible::Hidden;
    case 2:
      return TXlsSheetVisible::VeryHidden;
    default:
      return TXlsSheetVisible::Visible;
  }
}

void TBoundSheetRecordList::SetSheetVisible(std::int32_t index, TXlsSheetVisible visible) {
  TBoundSheetRecord* r = Get_Item(index);
  std::uint8_t bits = 0;
  if (visible == TXlsSheetVisible::Hidden) bits = 1;
  if (visible == TXlsSheetVisible::VeryHidden) bits = 2;
  // Bits 2-7 are kept; flags 0x05 set to very hidden become 0x06.
  r->Set_OptionFlags1(static_cast<std::uint8_t>((r->Get_OptionFlags1() & 0xFC) | bits));
}

}  // namespace vv
