/*
 * Reads and checks the fixed start of a compound file and maps sector numbers to stream positions.
 * The constructor records where the container starts in the stream, copies its first 76 bytes into
 * data_, and accepts only the 8-byte signature with shifts 9 and 6. Field getters and setters then
 * work on that copy, and SectToStPos, SectorsInStream and ReadSector all count from basePosition_.
 */
#include "Source/XlsAdapter/Ole2/Ole2Header.h"

#include <algorithm>

#include "Source/Core/Sh.h"
#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/Ole2/LittleEndianFields.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TOle2Header::TOle2Header(TStream& stream, bool checkMode) {
  basePosition_ = stream.GetPosition();
  const std::int64_t available = stream.GetSize() - basePosition_;
  bool valid = available >= Size;
  if (valid) {
    StreamReadAll(stream, data_.data(), Size);
    valid = std::equal(Signature.begin(), Signature.end(), data_.begin());
  }
  // Only 512-byte sectors with 64-byte mini sectors are read: positions assume a 512-byte header.
  if (valid) valid = GetWord(30) == 9 && GetWord(32) == 6;
  if (!valid) {
    notOle2_ = true;
    if (!checkMode) throw Exception(XlsMessages::GetString(7));
    return;
  }
  sectorShift_ = GetWord(30);
  sectorSize_ = 1 << sectorShift_;
  cutoff_ = GetCardinal(56);
}

std::int64_t TOle2Header::SectorsInStream(TStream& stream) const {
  // Counts the bytes after the 512-byte header and rounds up to whole sectors: 1000 such bytes
  // give (1000+511)/512 = 2, and none or a negative count gives 0.
  const std::int64_t bytes = stream.GetSize() - basePosition_ - 512;
  return bytes <= 0 ? 0 : (bytes + sectorSize_ - 1) / sectorSize_;
}

void TOle2Header::ReadSector(TStream& stream, std::int64_t sector, TBytes& buffer) const {
  buffer.resize(static_cast<std::size_t>(sectorSize_));
  stream.SetPosition(SectToStPos(sector));
  std::int64_t done = 0;
  while (done < sectorSize_) done += Sh::Read(stream, buffer, done, sectorSize_ - done, false);
}

std::uint16_t TOle2Header::GetWord(std::int32_t offset) const {
  // Little-endian: the bytes 0x09, 0x00 give 9.
  return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

std::uint32_t TOle2Header::GetCardinal(std::int32_t offset) const { return GetField32(data_, offset); }

void TOle2Header::SetCardinal(std::int32_t offset, std::uint32_t value) { SetField32(data_, offset, value); }

}  // namespace vv
