/*
 * Groups the optional protection records and the file-sharing, write-protect and write-access
 * records of the workbook globals. Each present record is written in a fixed order, and TotalSize
 * sums the same records; an absent record writes nothing and counts 0. TFileEncryption is written
 * in two separate parts, first and second.
 */
#include "Source/XlsAdapter/Records/WorkbookProtection.h"

#include "Source/XlsAdapter/SaveData.h"

namespace vv {
namespace {

template <class T>
void Save(const std::unique_ptr<T>& record, IDataStream& writer, TSaveData* saveData) {
  // A null record is skipped; row is always 0 for these globals.
  if (record) record->SaveToStream(writer, saveData, 0);
}

template <class T>
std::int32_t Size(const std::unique_ptr<T>& record) {
  return record ? record->TotalSize() : 0;
}

}  // namespace

void TWorkbookProtection::SaveToStream(IDataStream& writer, TSaveData* saveData) const {
  Save(WindowProtect, writer, saveData);
  Save(Protect, writer, saveData);
  Save(Password, writer, saveData);
  Save(Prot4Rev, writer, saveData);
  Save(Prot4RevPass, writer, saveData);
}

std::int32_t TWorkbookProtection::TotalSize() const {
  // Sums the same five records SaveToStream writes, so the two must list the same fields.
  return Size(WindowProtect) + Size(Protect) + Size(Password) + Size(Prot4Rev) + Size(Prot4RevPass);
}

void TFileEncryption::SaveFirstPart(IDataStream& writer, TSaveData* saveData) const {
  Save(WriteProt, writer, saveData);
}

void TFileEncryption::SaveSecondPart(IDataStream& writer, TSaveData* saveData) {
  InterfaceRecords.SaveToStream(writer, saveData, 0);
  Save(WriteAccess, writer, saveData);
  Save(FileSharing, writer, saveData);
}

std::int32_t TFileEncryption::TotalSize(const TSaveData* saveData) const {
  // WRITEACCESS writes nothing when the save excludes it, so its size counts 0 too; a null
  // saveData excludes nothing.
  const bool writeAccess = saveData == nullptr || !saveData->Excludes(ExcludeWriteAccess);
  return Size(WriteProt) + static_cast<std::int32_t>(InterfaceRecords.Get_TotalSize()) +
         (writeAccess ? Size(WriteAccess) : 0) + Size(FileSharing);
}

}  // namespace vv
