// The sector allocation tables of a compound file: the FAT, the mini FAT, and the detector that
// marks sectors whose links look damaged while a table loads.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/Core/uList.h"
#include "Source/XlsAdapter/Ole2/Ole2Header.h"

namespace vv {

// Marks every sector a link points to; a sector pointing to itself, beyond the table or to a
// sector already pointed to is poisoned, and walking a link out of it fails later.
class TOleCycleDetector {
 public:
  explicit TOleCycleDetector(std::int64_t size) : used_(static_cast<std::size_t>(size)) {}
  void Mark(std::uint32_t sector) {
    if (sector < used_.size()) used_[sector] = true;
  }
  // value: the entry just appended at 1-based list position k.
  void Check(std::uint32_t value, std::int64_t k);
  std::unordered_set<std::uint32_t> TakePoisoned() { return std::move(poisoned_); }

 private:
  std::vector<bool> used_;
  std::unordered_set<std::uint32_t> poisoned_;
};

class TOle2FAT {
 public:
  TOle2FAT() = default;
  // Loads the FAT from the sectors named by the header's DIF slots and the DIF chain. Counts that
  // the stream cannot hold, or a DIF chain ending early, raise adapter message 4.
  static std::unique_ptr<TOle2FAT> CreateNew(TStream& stream, const TOle2Header& header);

  std::int32_t Count() const { return entries_.Count(); }
  std::uint32_t operator[](std::int32_t index) const { return entries_[index]; }
  void Add(std::uint32_t value) { entries_.Add(value); }
  void SetItem(std::int32_t index, std::uint32_t value) { entries_.SetItem(index, value); }
  const UInt32List& Entries() const { return entries_; }

  // The link out of a sector; adapter message 4 for a poisoned sector or one outside the table.
  std::uint32_t GetNextSector(std::uint32_t sector) const;
  // The sector reached after steps links from start (no poison test). Walking on from the last
  // result of the same start makes reading a stream front to back one step per sector.
  std::uint32_t FindSector(std::uint32_t start, std::int64_t steps);
  // Adapter message 4 unless the sector lies in the table.
  void CheckSector(std::uint32_t sector) const;

 private:
  void AddSector(const TBytes& sector, std::int32_t slots, TOleCycleDetector& detector);

  UInt32List entries_;
  std::unordered_set<std::uint32_t> poisoned_;
  std::uint32_t lastStart_ = Ole2Sect::Free;
  std::int64_t lastSteps_ = 0;
  std::uint32_t lastResult_ = 0;
};

class TOle2MiniFAT {
 public:
  // Reads the header's count of mini FAT sectors along the FAT chain from its first one.
  static std::unique_ptr<TOle2MiniFAT> CreateNew(TStream& stream, const TOle2Header& header, const TOle2FAT& fat);

  std::int32_t Count() const { return entries_.Count(); }
  std::uint32_t GetNextSector(std::uint32_t sector) const;
  std::uint32_t FindSector(std::uint32_t start, std::int64_t steps) const;

 private:
  UInt32List entries_;
  std::unordered_set<std::uint32_t> poisoned_;
};

}  // namespace vv
