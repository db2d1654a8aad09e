// One sector of a compound file held in memory, written back when it changed.
#pragma once
#include <cstdint>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Ole2/Ole2Header.h"

namespace vv {

class TSectorBuffer {
 public:
  TSectorBuffer(const TOle2Header& header, TStream& stream) : header_(header), stream_(stream) {}

  // Makes the sector the one held (nothing when it already is), writing a changed one back first.
  void Load(std::int64_t sector);
  // Writes the held sector back at once.
  void Save();
  std::int64_t Sector() const { return sector_; }
  TBytes& Data() { return data_; }
  void SetDirty() { dirty_ = true; }

 private:
  const TOle2Header& header_;
  TStream& stream_;
  TBytes data_ = TBytes(Ole2Sect::SectorSize);
  bool dirty_ = false;
  std::int64_t sector_ = -1;
};

}  // namespace vv
