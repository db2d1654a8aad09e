// The workbook protection block of the globals and the file records kept around their start.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/Records/ProtectionRecords.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

namespace vv {

// Each record optional; written in field order.
struct TWorkbookProtection {
  std::unique_ptr<TWindowProtectRecord> WindowProtect;
  std::unique_ptr<TProtectRecord> Protect;
  std::unique_ptr<TPasswordRecord> Password;
  std::unique_ptr<TProt4RevRecord> Prot4Rev;
  std::unique_ptr<TProt4RevPassRecord> Prot4RevPass;

  void SaveToStream(IDataStream& writer, TSaveData* saveData) const;
  std::int32_t TotalSize() const;
};

// FILESHARING, WRITEPROT, WRITEACCESS and the interface records kept between BOF and WRITEACCESS.
struct TFileEncryption {
  std::unique_ptr<TxBaseRecord> FileSharing;
  std::unique_ptr<TxBaseRecord> WriteProt;
  std::unique_ptr<TWriteAccessRecord> WriteAccess;
  TMiscRecordList InterfaceRecords;

  void SetFileSharing(std::unique_ptr<TxBaseRecord> record) { FileSharing = std::move(record); }
  void SetWriteProt(std::unique_ptr<TxBaseRecord> record) { WriteProt = std::move(record); }
  // WRITEPROT.
  void SaveFirstPart(IDataStream& writer, TSaveData* saveData) const;
  // The interface records, WRITEACCESS, FILESHARING.
  void SaveSecondPart(IDataStream& writer, TSaveData* saveData);
  // Both parts; WRITEACCESS counts 0 when the save leaves it out.
  std::int32_t TotalSize(const TSaveData* saveData) const;
};

}  // namespace vv
