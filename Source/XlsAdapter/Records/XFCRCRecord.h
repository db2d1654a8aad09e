// The XF checksum record: the number of XF records and the CRC of their bodies, which seals an
// XF table followed by XF extensions.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class TXFCRCRecord : public TClonable<TXFCRCRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x087C;
  static constexpr std::int32_t BodySize = 20;

  // A loaded body; shorter than 20 bytes raises adapter message 14.
  TXFCRCRecord(std::int32_t id, const TBytes& body);
  TXFCRCRecord(const TXFCRCRecord&) = default;

  // Folds bytes into the running checksum.
  static void UpdateCRC(const std::uint8_t* bytes, std::size_t count, std::uint32_t& crc);
  static void UpdateCRC(const TBytes& bytes, std::uint32_t& crc) { UpdateCRC(bytes.data(), bytes.size(), crc); }
  static void Save(IDataStream& writer, std::int32_t count, std::uint32_t crc);

  std::int32_t Count() const { return count_; }
  std::uint32_t Crc() const { return crc_; }

  // Not kept among the workbook's records.
  std::int32_t Get_GetId() const override { return -1; }
  // A checksum is always computed anew by Save: these raise core message 0.
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override;
  std::int32_t TotalSizeNoHeaders() const override;

 private:
  std::int32_t count_ = 0;
  std::uint32_t crc_ = 0;
};

}  // namespace vv
