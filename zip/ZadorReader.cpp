/*
 * Reads a zip archive's central directory from a TStream and opens members as streams over it.
 * TryOpen releases any earlier archive and finds the end record by scanning backwards. It takes
 * the entry count and directory offset from that record, or from a zip64 end record, then decodes
 * every central header into entries_, keyed by name with backslashes turned into slashes. GetFile
 * then checks a member's local header and returns a stored or deflate-decoding stream over the
 * same archive. Close deletes that archive only when the reader owns it.
 */
#include "zip/ZadorReader.h"

#include <algorithm>
#include <vector>

#include "Source/Core/Convert.h"
#include "Source/Core/LazyEncoding.h"
#include "Source/Core/SysExceptions.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "zip/ZipSignatures.h"
#include "zip/ZipStreams.h"

namespace vv {
namespace {

using namespace zipsig;
constexpr std::int64_t EndRecordSize = 22;
constexpr std::int64_t CentralHeaderSize = 46;
constexpr std::int64_t LocalHeaderSize = 30;
constexpr std::int64_t MaxComment = 0xFFFF;
// The number of bytes read per step of the backward end-record search.
constexpr std::int64_t Window = 1024;
// Deflate cannot expand a byte to more than 1032; a larger claimed size is damage.
constexpr std::int64_t MaxDeflateRatio = 1032;

// Little-endian reads of 2, 4 and 8 bytes.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32; }

// Names without the UTF-8 flag: IBM437, read as ASCII while they are ASCII.
LazyEncoding& NameDecoder() {
  // Built on first use and shared by every reader.
  static LazyEncoding decoder(437);
  return decoder;
}

std::u16string DecodeName(const std::uint8_t* bytes, std::int64_t count, bool utf8) {
  std::u16string name = utf8 ? platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes),
                                                                      static_cast<std::size_t>(count)))
                             : NameDecoder().GetString(bytes, count);
  // Separators are normalised so that names stored with backslashes are found by GetFile, which
  // converts its key the same way.
  std::replace(name.begin(), name.end(), u'\\', u'/');
  return name;
}

// Positions the stream, then loops because Read may return fewer bytes than asked. Returns false
// if the stream ends or fails before count bytes arrive.
bool ReadAt(TStream& s, std::int64_t position, std::uint8_t* buffer, std::int64_t count) {
  s.SetPosition(position);
  std::int64_t done = 0;
  while (done < count) {
    const std::int64_t n = s.Read(buffer + done, count - done);
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

TZadorReader::TZadorReader(bool ignoreCase) : entries_(ignoreCase) {}

TZadorReader::~TZadorReader() { Close(); }

void TZadorReader::Close() {
  entries_.Clear();
  // The stream is deleted only when the open call said the reader owns it. The pointer and flag
  // are reset either way, so a second Close does nothing.
  if (ownsArchive_) delete archive_;
  archive_ = nullptr;
  ownsArchive_ = false;
}

void TZadorReader::Open(TStream* archive, bool ownsStream) {
  if (!TryOpen(archive, ownsStream)) throw Exception(u"Invalid zip file.");
}

bool TZadorReader::TryOpen(TStream* archive, bool ownsStream) {
  // Releases any archive already open before taking the new one.
  Close();
  archive_ = archive;
  ownsArchive_ = ownsStream;
  try {
    return LoadCentralDirectory();
  } catch (...) {
    Close();
    throw;
  }
}

// The end record whose comment ends exactly at the end of the archive; -1 when none.
std::int64_t TZadorReader::FindEndRecord(std::int64_t size) {
  // Each pass reads at most Window bytes ending at windowEnd and tests every start p from
  // windowEnd - 22 downwards. p is accepted only when the comment length stored at p + 20 equals
  // the bytes between the record and the end of the archive, so a stray signature inside a comment
  // does not match.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(size, Window)));
  std::int64_t windowEnd = size;
  for (;;) {
    const std::int64_t windowStart = std::max<std::int64_t>(0, windowEnd - Window);
    if (!ReadAt(*archive_, windowStart, buffer.data(), windowEnd - windowStart)) return -1;
    for (std::int64_t p = windowEnd - EndRecordSize; p >= windowStart; --p) {
      const std::int64_t comment = size - EndRecordSize - p;
      // Once p is so far back that the comment would exceed 0xFFFF bytes, no valid end record can
      // lie further back.
      if (comment > MaxComment) return -1;
      const std::uint8_t* r = buffer.data() + (p - windowStart);
      if (U32(r) == EndSignature && U16(r + 20) == comment) return p;
    }
    if (windowStart == 0) return -1;
    // The next window ends 21 bytes into this one, so it tests exactly the starts below
    // windowStart, and each still has its 22 bytes in the buffer. For a 2000-byte archive, the
    // first pass reads 976 to 2000 and tests 1978 down to 976; the second reads 0 to 997 and tests
    // 975 down to 0.
    windowEnd = windowStart + EndRecordSize - 1;  // overlap so no record is cut
  }
}

// More entries, or a directory further on, than the end record holds: the true values are in
// the zip64 end record that a locator just before the end record names.
void TZadorReader::ReadZip64End(std::int64_t endRecord, std::int64_t& count, std::int64_t& start) {
  constexpr std::int64_t LocatorSize = 20, Zip64EndSize = 56;
  std::uint8_t locator[LocatorSize];
  // count and start stay as they are unless a locator signature sits in the 20 bytes before the
  // end record.
  if (endRecord < LocatorSize + Zip64EndSize || !ReadAt(*archive_, endRecord - LocatorSize, locator, LocatorSize) ||
      U32(locator) != Zip64LocatorSignature)
    return;
  const std::uint64_t at = U64(locator + 8);
  std::uint8_t record[Zip64EndSize];
  // The zip64 end record must lie wholly before the locator.
  if (at > static_cast<std::uint64_t>(endRecord - LocatorSize - Zip64EndSize) ||
      !ReadAt(*archive_, static_cast<std::int64_t>(at), record, Zip64EndSize) || U32(record) != Zip64EndSignature)
    return;
  // Every central header takes at least 46 bytes before the end record.
  const std::uint64_t entries = U64(record + 32), offset = U64(record + 48);
  // Rejects a directory offset that is not before the zip64 end record, or an entry count that
  // could not fit in the bytes between them.
  if (offset >= at || entries > (at - offset) / CentralHeaderSize) return;
  count = static_cast<std::int64_t>(entries);
  start = static_cast<std::int64_t>(offset);
}

bool TZadorReader::LoadCentralDirectory() {
  const std::int64_t size = archive_->GetSize();
  if (size < EndRecordSize) return false;
  const std::int64_t endRecord = FindEndRecord(size);
  if (endRecord < 0) return false;
  std::uint8_t end[EndRecordSize];
  if (!ReadAt(*archive_, endRecord, end, EndRecordSize)) return false;
  std::int64_t count = U16(end + 10);
  std::int64_t start = U32(end + 16);
  // 0xFFFF and 0xFFFFFFFF in the end record mean the real values are in the zip64 end record.
  if (count == 0xFFFF || start == 0xFFFFFFFF) ReadZip64End(endRecord, count, start);
  if (start >= endRecord) return false;

  // The directory is taken to run from start up to the end record and is read in one piece; every
  // header is then bounds-checked against this buffer.
  std::vector<std::uint8_t> directory(static_cast<std::size_t>(endRecord - start));
  if (!ReadAt(*archive_, start, directory.data(), endRecord - start)) return false;
  entries_.Clear();
  std::int64_t p = 0;
  const auto length = static_cast<std::int64_t>(directory.size());
  for (std::int64_t i = 0; i < count; ++i) {
    if (p + CentralHeaderSize > length) return false;
    const std::uint8_t* h = directory.data() + p;
    if (U32(h) != CentralSignature) return false;
    const std::int64_t nameLength = U16(h + 28);
    // The extra field and comment lengths, skipped to reach the next header.
    const std::int64_t skipped = U16(h + 30) + U16(h + 32);
    if (p + CentralHeaderSize + nameLength + skipped > length) return false;
    auto e = std::make_unique<TZipFileInfo>();
    // Bit 0x0800 of the flags selects UTF-8 decoding for the name.
    e->Name = DecodeName(h + CentralHeaderSize, nameLength, (U16(h + 8) & 0x0800) != 0);
    e->Method = U16(h + 10);
    // The DOS time is at h + 12 and the date at h + 14; GetDateTime takes the date first.
    e->DateTime = GetDateTime(U16(h + 14), U16(h + 12));
    e->Crc = U32(h + 16);
    e->CompressedSize = U32(h + 20);
    e->UncompressedSize = U32(h + 24);
    e->Offset = U32(h + 42);
    entries_.Add(std::move(e));
    p += CentralHeaderSize + nameLength + skipped;
  }
  return true;
}

bool TZadorReader::FileExists(std::u16string_view name) const { return entries_.ContainsKey(std::u16string(name)); }

std::unique_ptr<TStream> TZadorReader::GetFile(std::u16string_view name) {
  std::u16string key(name);
  std::replace(key.begin(), key.end(), u'\\', u'/');
  const TZipFileInfo& e = *entries_.GetItem(key);
  const std::int64_t size = archive_->GetSize();
  std::uint8_t h[LocalHeaderSize];
  if (e.Offset + LocalHeaderSize > size || !ReadAt(*archive_, e.Offset, h, LocalHeaderSize) || U32(h) != LocalSignature)
    throw Exception(u"Invalid local header in the zip file.");
  // The data starts after the local header's own name and extra lengths, which can differ from the
  // central ones.
  const std::int64_t dataStart = e.Offset + LocalHeaderSize + U16(h + 26) + U16(h + 28);
  if (dataStart > size) throw Exception(u"Invalid local header in the zip file.");
  if (e.Method != 0 && e.Method != 8) throw Exception(u"Compression mode not supported.");
  // A deflated member may not claim more than 1032 output bytes per compressed byte, with one byte
  // of slack. For example, 10 compressed bytes allow at most 11 * 1032 = 11352.
  if (dataStart + e.CompressedSize > size ||
      (e.Method == 8 && e.UncompressedSize > (e.CompressedSize + 1) * MaxDeflateRatio))
    throw Exception(u"Invalid zip file.");
  archive_->SetPosition(dataStart);
  // Method 0 is stored, so the compressed bytes are the data itself.
  if (e.Method == 0) return std::make_unique<TStoredStream>(*archive_, dataStart, e.CompressedSize, false);
  return std::make_unique<TXDecompressStream>(*archive_, dataStart, e.CompressedSize, e.UncompressedSize);
}

double TZadorReader::GetDateTime(std::uint16_t date, std::uint16_t time) {
  // A DOS date holds the year from 1980 in bits 9-15, the month in bits 5-8 and the day in bits
  // 0-4. A DOS time holds hours in bits 11-15, minutes in 5-10 and two-second units in 0-4.
  // Out-of-range parts are clamped, so date 0x0021 gives 1 January 1980 and time 0 gives midnight.
  const int year = std::min(date / 512 + 1980, 9999);
  const int month = std::clamp(date / 32 % 16, 1, 12);
  const int day = std::max(date % 32, 1);
  const int hour = std::min(time / 2048, 23);
  const int minute = std::min(time / 32 % 64, 59);
  const int second = std::min(time % 32 * 2, 59);
  double d, t;
  // Clamping does not catch a day past the month's end, such as 31 February, which still fails
  // here. The time parts are already clamped into range, so TryEncodeTime's result is not checked.
  if (!platform::TryEncodeDate(year, month, day, d)) throw EConvertError(u"Invalid argument to date encode");
  platform::TryEncodeTime(hour, minute, second, 0, t);
  return d + t;
}

}  // namespace vv
