/*
 * Loads the FAT and mini FAT of a compound file as flat lists of next-sector links and walks
 * chains through them. The FAT takes its sector numbers from the slots right after the header,
 * then from the DIF chain; the mini FAT needs the finished FAT to follow its own chain. While a
 * table loads, a TOleCycleDetector sees each link once and records suspicious sectors, which
 * GetNextSector then refuses to leave. Every sector count read from the header is first bounded by
 * the sectors the stream holds.
 */
#include "Source/XlsAdapter/Ole2/Ole2FAT.h"

#include "Source/Core/BitConverter.h"
#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

[[noreturn]] void FileInvalid() { XlsMessages::ThrowException(4); }

}  // namespace

// k is 1-based, so the entry describes sector k - 1. Example: at k = 5 a value of 4 poisons sector
// 4; a value already marked, or past the detector's size, also poisons sector 4, as the sector
// holding the bad link.
void TOleCycleDetector::Check(std::uint32_t value, std::int64_t k) {
  // Values with the top bit set are markers, not links.
  if (value > 0x7FFFFFFF) return;
  if (value == k - 1) {
    poisoned_.insert(value);
  } else if (value >= used_.size() || used_[value]) {
    poisoned_.insert(static_cast<std::uint32_t>(k - 1));
  } else {
    used_[value] = true;
  }
}

std::unique_ptr<TOle2FAT> TOle2FAT::CreateNew(TStream& stream, const TOle2Header& header) {
  using namespace Ole2Sect;
  // A FAT cannot have more sectors than the stream, nor (with the header's free slots) more
  // slots than these: larger counts in the header are damage, not allocation sizes.
  const std::int64_t inStream = header.SectorsInStream(stream);
  const std::int64_t maxSlots = inStream + HeaderDifSlots;
  const std::int64_t fatSectors = std::min<std::int64_t>(header.FatSectorCount(), maxSlots);
  TOleCycleDetector detector(fatSectors * EntriesPerSector + HeaderDifSlots + 16);
  // Chain starts are marked up front, so a FAT link pointing into one of them counts as a second
  // reference.
  detector.Mark(header.FirstDirSector());
  if (header.FirstDifSector() > 0) detector.Mark(header.FirstDifSector());
  if (header.FirstMiniFatSector() > 0) detector.Mark(header.FirstMiniFatSector());

  auto fat = std::make_unique<TOle2FAT>();
  // Preallocation is capped at 1 << 16 sectors' worth of entries so a large header count cannot
  // force a huge allocation up front.
  fat->entries_.SetCapacity(static_cast<std::int32_t>(std::min<std::int64_t>(fatSectors, 1 << 16) * EntriesPerSector));
  std::int64_t slotsTaken = 0;
  TBytes sector;
  // Takes the slots of one DIF block; false when a slot ends the list.
  auto takeSlots = [&](const TBytes& slots, std::int64_t offset, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint32_t slot = BitConverter::ToUInt32(slots, offset + 4 * i);
      if (slot == EndOfChain) return false;
      if (++slotsTaken > maxSlots) FileInvalid();
      // A free slot still adds a full sector of Free entries so the sectors named by later slots
      // keep their positions in the table.
      if (slot == Free) {
        ListHelper::AddManyInts<std::uint32_t>(fat->entries_, Free, EntriesPerSector);
        continue;
      }
      if (slot >= inStream) FileInvalid();
      header.ReadSector(stream, slot, sector);
      fat->AddSector(sector, EntriesPerSector, detector);
    }
    return true;
  };

  TBytes headerSlots(HeaderDifSlots * 4);
  // The first FAT sector numbers sit right after the fixed header.
  stream.SetPosition(header.BasePosition() + TOle2Header::Size);
  StreamReadAll(stream, headerSlots.data(), static_cast<std::int64_t>(headerSlots.size()));
  bool more = takeSlots(headerSlots, 0, HeaderDifSlots);
  const std::int64_t difCount = header.DifSectorCount();
  if (difCount > inStream) FileInvalid();
  std::uint32_t dif = header.FirstDifSector();
  TBytes difSector;
  for (std::int64_t d = 0; d < difCount && more; ++d) {
    if (dif == EndOfChain || dif >= inStream) FileInvalid();
    header.ReadSector(stream, dif, difSector);
    // Each DIF sector yields one slot fewer than it holds; its last four bytes name the next DIF
    // sector.
    more = takeSlots(difSector, 0, EntriesPerSector - 1);
    dif = BitConverter::ToUInt32(difSector, (EntriesPerSector - 1) * 4);
  }
  fat->poisoned_ = detector.TakePoisoned();
  return fat;
}

void TOle2FAT::AddSector(const TBytes& sector, std::int32_t slots, TOleCycleDetector& detector) {
  const std::int32_t first = entries_.Count();
  ListHelper::AddArrayByte<std::uint32_t>(entries_, sector, slots);
  for (std::int32_t j = 0; j < slots; ++j) detector.Check(entries_[first + j], first + j + 1);
}

void TOle2FAT::CheckSector(std::uint32_t sector) const {
  if (sector >= static_cast<std::uint32_t>(entries_.Count())) FileInvalid();
}

std::uint32_t TOle2FAT::GetNextSector(std::uint32_t sector) const {
  CheckSector(sector);
  if (!poisoned_.empty() && poisoned_.count(sector)) FileInvalid();
  return entries_[static_cast<std::int32_t>(sector)];
}

std::uint32_t TOle2FAT::FindSector(std::uint32_t start, std::int64_t steps) {
  std::uint32_t sector = start;
  std::int64_t done = 0;
  // Example: FindSector(s, 3) then FindSector(s, 4) walks one link from the cached result; fewer
  // steps or another start walks from the beginning.
  if (start == lastStart_ && steps >= lastSteps_) {
    sector = lastResult_;
    done = lastSteps_;
  }
  for (; done < steps; ++done) {
    CheckSector(sector);
    sector = entries_[static_cast<std::int32_t>(sector)];
  }
  lastStart_ = start;
  lastSteps_ = steps;
  lastResult_ = sector;
  return sector;
}

std::unique_ptr<TOle2MiniFAT> TOle2MiniFAT::CreateNew(TStream& stream, const TOle2Header& header,
                                                      const TOle2FAT& fat) {
  using namespace Ole2Sect;
  const std::int64_t count = header.MiniFatSectorCount();
  if (count > header.SectorsInStream(stream)) throw Exception(XlsMessages::GetString(4));
  TOleCycleDetector detector(count * EntriesPerSector + 16);
  auto miniFat = std::make_unique<TOle2MiniFAT>();
  miniFat->entries_.SetCapacity(static_cast<std::int32_t>(count * EntriesPerSector));
  std::uint32_t s = header.FirstMiniFatSector();
  TBytes sector;
  for (std::int64_t i = 0; i < count; ++i) {
    // Later mini FAT sectors come through the FAT's poison-checked links, so a damaged chain stops
    // here.
    if (i > 0) s = fat.GetNextSector(s);
    if (s == EndOfChain) throw Exception(XlsMessages::GetString(4));
    fat.CheckSector(s);
    header.ReadSector(stream, s, sector);
    for (std::int32_t j = 0; j < EntriesPerSector; ++j) {
      const std::uint32_t value = BitConverter::ToUInt32(sector, 4 * j);
      miniFat->entries_.Add(value);
      // The count after Add is the 1-based position that Check expects.
      detector.Check(value, miniFat->entries_.Count());
    }
  }
  miniFat->poisoned_ = detector.TakePoisoned();
  return miniFat;
}

std::uint32_t TOle2MiniFAT::GetNextSector(std::uint32_t sector) const {
  if (sector >= static_cast<std::uint32_t>(entries_.Count())) FileInvalid();
  if (!poisoned_.empty() && poisoned_.count(sector)) FileInvalid();
  return entries_[static_cast<std::int32_t>(sector)];
}

// Unlike the FAT's FindSector, there is no cache and no poison test; each step only checks the
// range.
std::uint32_t TOle2MiniFAT::FindSector(std::uint32_t start, std::int64_t steps) const {
  std::uint32_t sector = start;
  for (std::int64_t done = 0; done < steps; ++done) {
    if (sector >= static_cast<std::uint32_t>(entries_.Count())) FileInvalid();
    sector = entries_[static_cast<std::int32_t>(sector)];
  }
  return sector;
}

}  // namespace vv
