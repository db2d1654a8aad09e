// CODENAME: the name a workbook's or a sheet's macro module knows it by. Body: the name as a
// text with a 16-bit length.
#pragma once
#include <memory>
#include <string>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

struct TCodeNameRecord {
  static constexpr std::int32_t RecordId = 0x01BA;

  // "" for no record; a body too short for its text raises the engine's error.
  static std::u16string GetName(const TxBaseRecord* record);
  // Nil for an empty name.
  static std::unique_ptr<TxBaseRecord> Create(const std::u16string& name);
};

}  // namespace vv
