/*
 * Load swaps the cached sector, writing a changed one back first; Save writes it at its stream
 * offset.
 */
#include "Source/XlsAdapter/Ole2/SectorBuffer.h"

namespace vv {

void TSectorBuffer::Load(std::int64_t sector) {
  if (sector == sector_) return;
  if (dirty_) Save();
  // Cleared before reading so a failing read leaves no stale sector number.
  sector_ = -1;
  header_.ReadSector(stream_, sector, data_);
  sector_ = sector;
}

void TSectorBuffer::Save() {
  if (sector_ < 0) return;
  stream_.SetPosition(header_.SectToStPos(sector_));
  StreamWriteAll(stream_, data_.data(), static_cast<std::int64_t>(data_.size()));
  dirty_ = false;
}

}  // namespace vv
