// The first 512 bytes of a compound file: its first 76 bytes kept as read, fields read and written
// in place, and the mapping of sector numbers to stream positions.
#pragma once
#include <array>
#include <cstdint>

#include "Source/Core/Stream.h"

namespace vv {

namespace Ole2Sect {
constexpr std::uint32_t Free = 0xFFFFFFFF;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::int32_t NoStream = -1;
constexpr std::int32_t SectorSize = 512;
constexpr std::int32_t EntriesPerSector = SectorSize / 4;
constexpr std::int32_t HeaderDifSlots = 109;
constexpr std::int32_t DirEntrySize = 128;
}  // namespace Ole2Sect

class TOle2Header {
 public:
  static constexpr std::int32_t Size = 76;
  static constexpr std::array<std::uint8_t, 8> Signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

  // Reads the header at the stream's position. A stream that holds no compound file (fewer than
  // 76 bytes, another signature, or sector shifts other than 9 and 6) sets NotOle2; without
  // checkMode that raises a plain exception with adapter message 7 instead.
  TOle2Header(TStream& stream, bool checkMode);

  bool NotOle2() const { return notOle2_; }
  std::int64_t BasePosition() const { return basePosition_; }
  void SetBasePosition(std::int64_t position) { basePosition_ = position; }
  std::int32_t SectorSize() const { return sectorSize_; }
  std::int32_t SectorShift() const { return sectorShift_; }
  std::int32_t MiniSectorSize() const { return 1 << GetWord(32); }
  std::uint32_t MiniStreamCutoff() const { return cutoff_; }

  std::uint32_t FatSectorCount() const { return GetCardinal(44); }
  void SetFatSectorCount(std::uint32_t value) { SetCardinal(44, value); }
  std::uint32_t FirstDirSector() const { return GetCardinal(48); }
  void SetFirstDirSector(std::uint32_t value) { SetCardinal(48, value); }
  std::uint32_t FirstMiniFatSector() const { return GetCardinal(60); }
  void SetFirstMiniFatSector(std::uint32_t value) { SetCardinal(60, value); }
  std::uint32_t MiniFatSectorCount() const { return GetCardinal(64); }
  void SetMiniFatSectorCount(std::uint32_t value) { SetCardinal(64, value); }
  void SetDirSectorCount(std::uint32_t value) { SetCardinal(40, value); }
  std::uint32_t FirstDifSector() const { return GetCardinal(68); }
  void SetFirstDifSector(std::uint32_t value) { SetCardinal(68, value); }
  std::uint32_t DifSectorCount() const { return GetCardinal(72); }
  void SetDifSectorCount(std::uint32_t value) { SetCardinal(72, value); }

  // Stream position of a sector, in this container or in one starting at basePosition.
  std::int64_t SectToStPos(std::int64_t sector) const { return SectToStPos(sector, basePosition_); }
  std::int64_t SectToStPos(std::int64_t sector, std::int64_t basePosition) const {
    return basePosition + 512 + sector * sectorSize_;
  }
  // Sectors of 512 bytes the stream holds after the header.
  std::int64_t SectorsInStream(TStream& stream) const;
  // Reads one whole sector; a stream that ends inside it raises EReadError (core message 99).
  void ReadSector(TStream& stream, std::int64_t sector, TBytes& buffer) const;

  // The first 76 bytes as they are now.
  const std::array<std::uint8_t, Size>& Data() const { return data_; }

 private:
  std::uint16_t GetWord(std::int32_t offset) const;
  std::uint32_t GetCardinal(std::int32_t offset) const;
  void SetCardinal(std::int32_t offset, std::uint32_t value);

  bool notOle2_ = false;
  std::array<std::uint8_t, Size> data_{};
  std::int64_t basePosition_ = 0;
  std::int32_t sectorSize_ = 512;
  std::int32_t sectorShift_ = 9;
  std::uint32_t cutoff_ = 4096;
};

}  // namespace vv
