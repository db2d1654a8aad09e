/*
 * Builds, edits and writes the WINDOW1 record. Its body stays the loaded bytes and is edited in
 * place through word accessors. Any records kept after it are written directly behind it.
 */
#include "Source/XlsAdapter/Records/Window1Record.h"

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TWindow1Record::TWindow1Record()
    : TClonable(RecordId, TBytes{0x00, 0x00, 0x00, 0x00, 0xF9, 0x51, 0x47, 0x31, 0x38,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x58, 0x02}) {}

TWindow1Record::TWindow1Record(std::int32_t id, TBytes data) : TClonable(id, std::move(data)) {}

TWindow1Record::TWindow1Record(const TWindow1Record& other) : TClonable(other) { Attached.CopyFrom(&other.Attached, nullptr); }

void TWindow1Record::Set_ActiveSheet(std::int32_t sheet) {
  SetWord(10, static_cast<std::uint16_t>(sheet));
  SetWord(12, 0);
  SetWord(14, 1);
}

void TWindow1Record::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) {
  if (saveData != nullptr && saveData->Excludes(ExcludeWindow1)) return;
  // The edits below reach byte 9, so a body shorter than 10 bytes raises adapter message 14.
  if (Data.size() < 10) XlsMessages::ThrowException(14);
  // A copy is edited, so the stored body keeps a zero width or height and its high option byte.
  TBytes body = Data;
  BitOps::SetWord(body, 4, Get_dxWin());
  BitOps::SetWord(body, 6, Get_dyWin());
  body[9] = 0;
  SaveDataToStream(writer, body);
  Attached.SaveToStream(writer, saveData, row);
}

std::int32_t TWindow1Record::TotalSize() const {
  // 4 header bytes plus the stored body plus the attached records, whatever the save excludes.
  return 4 + Get_DataSize() + static_cast<std::int32_t>(Attached.Get_TotalSize());
}

}  // namespace vv
