/*
 * Builds, classifies and writes BOF records from one fixed default body. New workbook and sheet
 * BOFs copy that body and patch the build, section type and version bytes. BiffFileFormat maps
 * byte 13 to a file format. Saving copies bytes 4 to 13 from the default body over whatever the
 * record holds, so only the other bytes of a loaded body reach the file.
 */
#include "Source/XlsAdapter/Records/StreamMarkers.h"

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

const TBytes DefaultBody = {0x00, 0x06, 0x05, 0x00, 0xAA, 0x1F, 0xCD, 0x07,
                            0xC9, 0x00, 0x01, 0x00, 0x06, 0x04, 0x00, 0x00};
// StampStart and StampEnd bound the half-open range of bytes taken from DefaultBody when saving.
constexpr std::int32_t StampStart = 4;
constexpr std::int32_t StampEnd = 14;
constexpr std::int32_t BuildForVersion8 = 14420;

}  // namespace

TBOFRecord::TBOFRecord(std::int32_t id, TBytes data) : TClonable(id, std::move(data)) {
  // The size is tested first so GetWord never reads a body of fewer than 2 bytes.
  if (Data.size() < 2 || GetWord(0) != 0x0600) XlsMessages::ThrowException(16);
}

TBOFRecord* TBOFRecord::CreateEmptyWorkbook(std::int32_t lastEditedVersion, std::int32_t build) {
  auto* bof = new TBOFRecord(RecordId, DefaultBody);
  TBytes& d = bof->Data;
  // A build of 0 or -1 keeps the build word of the default body.
  if (build > 0) bof->SetWord(4, static_cast<std::uint16_t>(build));
  // Byte 13 becomes 6, 7 or 8. Version 6 with build 14420 or above gives 8, sets byte 10 to 2 and
  // clears the top two bits of byte 9. Version 6 with a lower build gives 7, sets byte 10 to 1 and
  // sets those bits. Versions below 5 keep the default body's bytes.
  if (lastEditedVersion == 5) {
    d[13] = 6;
  } else if (lastEditedVersion >= 6 && build >= BuildForVersion8) {
    d[13] = 8;
    d[10] = 2;
    d[9] &= 0x3F;
  } else if (lastEditedVersion >= 6) {
    d[13] = 7;
    d[10] = 1;
    d[9] |= 0xC0;
  }
  return bof;
}

TBOFRecord* TBOFRecord::CreateEmptyWorksheet(std::int32_t sheetKind) {
  auto* bof = new TBOFRecord(RecordId, DefaultBody);
  // Dialog sheets (2) share the worksheet type; an unknown kind keeps the default body's type
  // word.
  switch (sheetKind) {
    case 0:
    case 2: bof->SetWord(2, BOFWorksheet); break;
    case 1: bof->SetWord(2, BOFChart); break;
    case 3: bof->SetWord(2, BOFMacroSheet); break;
    default: break;
  }
  return bof;
}

TExcelFileFormat TBOFRecord::BiffFileFormat() const {
  // A body too short to reach byte 13 counts as version 0 and so as 2003; version 5 and anything
  // above 7 fall to 2016.
  const std::int32_t version = Data.size() > 13 ? Data[13] : 0;
  if (version < 4) return TExcelFileFormat::v2003;
  switch (version) {
    case 4: return TExcelFileFormat::v2007;
    case 6: return TExcelFileFormat::v2010;
    case 7: return TExcelFileFormat::v2013;
    default: return TExcelFileFormat::v2016;
  }
}

void TBOFRecord::SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t /*row*/) {
  // Tested before the size limit so an excluded BOF never raises.
  if (saveData != nullptr && saveData->Excludes(ExcludeBof)) return;
  if (Data.size() > 0xFFFF) XlsMessages::ThrowException(0);
  const auto size = static_cast<std::int32_t>(Data.size());
  writer.WriteHeader(static_cast<std::uint16_t>(Id), static_cast<std::uint16_t>(size));
  // A body ending before byte 14 cannot take the whole stamp, so it is copied unchanged.
  if (size < StampEnd) {
    writer.WriteRaw(Data, size);
    return;
  }
  writer.WriteRaw(Data, 0, StampStart);
  writer.WriteRaw(DefaultBody, StampStart, StampEnd - StampStart);
  writer.WriteRaw(Data, StampEnd, size - StampEnd);
}

}  // namespace vv
