// RECALCID: the build of the calculation engine that last recalculated the workbook.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// Body: record id 0x01C1 (u16), zero (u16), build id (u32).
class TRecalcIdRecord : public TClonable<TRecalcIdRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x01C1;

  using TClonable::TClonable;
  explicit TRecalcIdRecord(std::uint32_t buildId);

  // 0 for a body shorter than 8 bytes.
  std::uint32_t Get_RecalcId() const;
  // A short body is first replaced by a full one.
  void Set_RecalcId(std::uint32_t buildId);
  // The build of a recalculation version 2 to 7; core message 0 for any other.
  static std::uint32_t GetBuildId(std::int32_t recalcVersion);
  // A new record for the version.
  static void SaveToStream(IDataStream& writer, std::int32_t recalcVersion);
  static constexpr std::int32_t StandardSize() { return 12; }
  using TxBaseRecord::SaveToStream;
};

}  // namespace vv
