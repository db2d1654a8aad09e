/*
 * Gives accessors and writers to the workbook option records that need more than the generic
 * clonable record. The interface header defaults an empty body. BOOKBOOL edits bits of its first
 * word. WRITEACCESS reads and writes a space-padded user name and is left out when the save
 * excludes it.
 */
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

#include <algorithm>

#include "Source/Core/VvStrings.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/StrOps.h"
#include "platform/Text.h"

namespace vv {

TInterfaceHdrRecord::TInterfaceHdrRecord(std::int32_t id, TBytes data) : TClonable(id, std::move(data)) {
  if (Data.empty()) Data = {0xB0, 0x04};
}

void TInterfaceHdrRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  // The header carries the body's own length, and the body goes out through WriteRaw as it stands.
  writer.WriteHeader(static_cast<std::uint16_t>(Id), static_cast<std::uint16_t>(Data.size()));
  writer.WriteRaw(Data, static_cast<std::int32_t>(Data.size()));
}

void TBookBoolRecord::SetFlag(std::uint16_t mask, bool value) {
  const std::uint16_t word = GetWord(0);
  // Example: word 0x0021, mask 0x0001, value false gives 0x0020.
  SetWord(0, value ? (word | mask) : (word & ~mask));
}

void TBookBoolRecord::Set_UpdateLinks(TUpdateLinkOption mode) {
  const auto m = static_cast<std::int32_t>(mode);
  if (m < 0 || m > 2) return;
  const std::uint16_t word = GetWord(0);
  // 0xFF9F clears only bits 5 and 6; Always (2) on word 0x0001 gives 0x0041.
  SetWord(0, static_cast<std::uint16_t>((word & 0xFF9F) | (m << 5)));
}

std::u16string TWriteAccessRecord::Get_UserName() const {
  std::u16string name;
  std::int64_t byteCount = 0;
  // Reads the string from offset 0; the byte count it used is not needed.
  StrOps::GetSimpleString(true, Data, 0, name, byteCount);
  return name;
}

void TWriteAccessRecord::Set_UserName(std::u16string_view name) {
  const TExcelString s = TExcelString::Create(2, std::u16string(platform::LeftChars(name, MaxUserNameLength)));
  const auto size = static_cast<std::size_t>(s.TotalSize());
  // The body only grows, never shrinks, so a shorter name keeps the old length.
  if (Data.size() < size) Data.resize(size);
  s.CopyToPtr(Data, 0);
  // Every byte after the string becomes a space: a 112-byte body and a 10-byte string leave 102
  // spaces.
  std::fill(Data.begin() + static_cast<std::ptrdiff_t>(size), Data.end(), std::uint8_t{0x20});
}

void TWriteAccessRecord::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) {
  // Otherwise it is written as the generic record.
  if (saveData != nullptr && saveData->Excludes(ExcludeWriteAccess)) return;
  TxBaseRecord::SaveToStream(writer, saveData, row);
}

}  // namespace vv
