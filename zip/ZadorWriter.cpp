/*
 * Writes a zip archive in one pass over a seekable stream. Add writes an entry's local header with
 * a CRC and sizes of 0 and returns a stored or deflating stream for the content. FinishEntry, run
 * by the next Add or by Close, takes that stream's CRC and counts and patches them into the
 * header. Close then appends one central header per listed entry and the end record. Each record
 * is built in memory in little-endian order and written with one call.
 */
#include "zip/ZadorWriter.h"

#include <string>

#include "Source/Core/Convert.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvConsts.h"
#include "Source/Core/VvStrings.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "zip/ZipSignatures.h"
#include "zip/ZipStreams.h"

namespace vv {
namespace {

using namespace zipsig;
constexpr std::uint16_t Utf8NameFlag = 0x0800;
constexpr double Jan1980 = 29221;   // 1 January 1980 as a day number
constexpr double Year2108 = 75972;  // 1 January 2108

// U16 keeps only the low 16 bits of its argument, and U32 writes the low half first, so
// U32(0x12345678) appends the bytes 78 56 34 12.
class TLittleEndian {
 public:
  void U16(std::uint32_t v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    bytes_.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Append(const std::string& s) { bytes_ += s; }
  void WriteTo(TStream& s) const { StreamWriteAll(s, bytes_.data(), static_cast<std::int64_t>(bytes_.size())); }

 private:
  std::string bytes_;
};

// Raises ERangeError for values a 32-bit field can't hold, such as an entry of 4 GiB or an offset
// past it, since no zip64 record is written.
std::uint32_t Fit32(std::int64_t v) {
  if (v < 0 || v > 0xFFFFFFFFLL) throw ERangeError(u"Range check error");
  return static_cast<std::uint32_t>(v);
}

// The same check for 16-bit fields, so a 65536th entry already raises.
std::uint16_t Fit16(std::int64_t v) {
  if (v < 0 || v > 0xFFFF) throw ERangeError(u"Range check error");
  return static_cast<std::uint16_t>(v);
}

// Offsets 4 to 29 of the local header, shared with the central header.
void CommonFields(TLittleEndian& b, const TZipFileInfo& e, std::size_t nameLength) {
  std::uint16_t date, time;
  TZadorWriter::EncodeDosDateTime(e.DateTime, date, time);
  // The fields follow the zip header order: version needed, flags, method, time, date, CRC, both
  // sizes, name length and an extra-field length of 0.
  b.U16(20);
  // The flag is set on every entry because names are always written as UTF-8.
  b.U16(Utf8NameFlag);
  b.U16(static_cast<std::uint16_t>(e.Method));
  b.U16(time);
  b.U16(date);
  b.U32(e.Crc);
  b.U32(e.CompressedSize);
  b.U32(e.UncompressedSize);
  // The cast keeps every bit, because Add refuses a name whose UTF-8 form is longer than 0xFFFF
  // bytes, and the central header encodes the same name again.
  b.U16(static_cast<std::uint16_t>(nameLength));
  b.U16(0);
}

}  // namespace

TZadorWriter::TZadorWriter() = default;

// A destructor is noexcept, so an error escaping Close would end the program.
TZadorWriter::~TZadorWriter() {
  try {
    Close();
  } catch (...) {
  }
}

void TZadorWriter::CreateZip(TStream* output, bool ownsStream) {
  // A previous archive is closed first, so it still gets its central directory.
  Close();
  output_ = output;
  ownsOutput_ = ownsStream;
}

// Only the last dot after the last slash counts: "a.b/file" is deflated (8), "photo.PNG" is stored
// (0) because the extension test ignores case, and "x.tar.zip" is stored because of ".zip".
std::int32_t TZadorWriter::GetCompressionMode(std::u16string_view name) {
  if (!name.empty() && name.back() == u'/') return 0;
  const std::size_t slash = name.rfind(u'/');
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return 8;
  static constexpr std::u16string_view Stored[] = {u".png",  u".jpg",  u".jpeg", u".xlsx", u".xlsm", u".xlsb",
                                                   u".xltx", u".xltm", u".7z",   u".rar",  u".zip"};
  for (std::u16string_view ext : Stored)
    if (String_Equals(name.substr(dot), ext, StringComparison::OrdinalIgnoreCase)) return 0;
  return 8;
}

void TZadorWriter::EncodeDosDateTime(double dateTime, std::uint16_t& date, std::uint16_t& time) {
  date = time = 0;
  // The negated test also turns away NaN.
  if (!(dateTime >= Jan1980 && dateTime < Year2108)) return;
  int year, month, day, hour, minute, second, msec;
  platform::DecodeDate(dateTime, year, month, day);
  // This keeps year - 1980 within 0..127, the 7 bits the date field has.
  if (year < 1980 || year > 2107) return;
  platform::DecodeTime(dateTime, hour, minute, second, msec);
  // For example, 15 March 2024 gives 15 + 3*32 + 44*512 = 22639, and 13:45:31 gives 31/2 + 45*32 +
  // 13*2048 = 28079, so odd seconds drop to even.
  date = static_cast<std::uint16_t>(day + month * 32 + (year - 1980) * 512);
  time = static_cast<std::uint16_t>(second / 2 + minute * 32 + hour * 2048);
}

TStream& TZadorWriter::Add(std::u16string_view name, std::int32_t method) { return Add(name, method, Jan1980); }

TStream& TZadorWriter::Add(std::u16string_view name, std::int32_t method, double dateTime) {
  if (!output_) throw Exception(u"There is no open zip file.");
  // The previous entry is finished before the new header is written, because its patch seeks back
  // into its own header and then returns to the end.
  FinishEntry();
  if (method == -1) method = GetCompressionMode(name);
  if (method != 0 && method != 8) throw Exception(u"Compression mode not supported.");
  const std::string utf8 = platform::Utf16ToUtf8(name);
  // The name length field is 16 bits.
  if (utf8.size() > 0xFFFF) throw Exception(u"File name is too long.");
  auto entry = std::make_unique<TZipFileInfo>();
  entry->Name = std::u16string(name);
  entry->Method = method;
  // The offset is taken before the header is written. It is where the local header starts, the
  // place FinishEntry patches and the value the central header stores.
  entry->Offset = output_->GetPosition();
  entry->DateTime = dateTime;
  // The header is written from the new entry, whose CRC and sizes are still 0 until FinishEntry
  // patches them.
  WriteLocalHeader(*entries_.Add(std::move(entry)), utf8);
  // A stored entry's window starts after the header with size 0 and grows as data is appended. The
  // deflating stream takes the current position as its start.
  if (method == 0)
    entryStream_ = std::make_unique<TStoredStream>(*output_, output_->GetPosition(), 0, true);
  else
    entryStream_ = std::make_unique<TXCompressStream>(*output_, TVvConsts::XlsxCompressionLevelZLib());
  return *entryStream_;
}

void TZadorWriter::WriteLocalHeader(const TZipFileInfo& entry, const std::string& name) {
  TLittleEndian b;
  b.U32(LocalSignature);
  CommonFields(b, entry, name.size());
  b.Append(name);
  b.WriteTo(*output_);
}

void TZadorWriter::FinishEntry() {
  if (!entryStream_) return;
  std::uint32_t crc;
  std::int64_t dataStart, uncompressed;
  if (auto* stored = dynamic_cast<TStoredStream*>(entryStream_.get())) {
    crc = stored->Crc();
    uncompressed = stored->GetSize();
    // Stored data goes straight to the output and can't seek, so it is the last "uncompressed"
    // bytes before the current position.
    dataStart = output_->GetPosition() - uncompressed;
  } else {
    auto& deflated = static_cast<TXCompressStream&>(*entryStream_);
    // Finish writes the compressor's remaining output, so it has to run before the CRC, the start
    // and the end position are read.
    deflated.Finish();
    crc = deflated.Crc();
    dataStart = deflated.Start();
    uncompressed = deflated.UncompressedCount();
  }
  entryStream_.reset();
  const std::int64_t end = output_->GetPosition();
  TZipFileInfo& e = *entries_.Last();
  e.Crc = crc;
  // Fit32 raises for an entry of 4 GiB or more.
  e.CompressedSize = Fit32(end - dataStart);
  e.UncompressedSize = Fit32(uncompressed);
  TLittleEndian b;
  b.U32(e.Crc);
  b.U32(e.CompressedSize);
  b.U32(e.UncompressedSize);
  // The CRC sits at offset 14 of the local header (4 signature + 2 version + 2 flags + 2 method +
  // 2 time + 2 date), followed by both sizes. The output then returns to the end for the next
  // entry or the directory.
  output_->SetPosition(e.Offset + 14);
  b.WriteTo(*output_);
  output_->SetPosition(end);
}

void TZadorWriter::WriteCentralHeader(const TZipFileInfo& entry) {
  const std::string name = platform::Utf16ToUtf8(entry.Name);
  TLittleEndian b;
  b.U32(CentralSignature);
  // The central header has one more 16-bit field before the shared ones.
  b.U16(0x0014);
  CommonFields(b, entry, name.size());
  b.U16(0);  // comment length
  b.U16(0);  // disk number
  b.U16(0);  // internal attributes
  b.U32(0);  // external attributes
  b.U32(Fit32(entry.Offset));
  b.Append(name);
  b.WriteTo(*output_);
}

void TZadorWriter::WriteEndRecord(std::int64_t start, std::int64_t size) {
  // This disk's count and the total count are equal because there is one disk.
  const std::uint16_t count = Fit16(entries_.Count());
  TLittleEndian b;
  b.U32(EndSignature);
  // Both disk numbers are 0. The last 0 written below is the comment length.
  b.U16(0);
  b.U16(0);
  b.U16(count);
  b.U16(count);
  b.U32(Fit32(size));
  b.U32(Fit32(start));
  b.U16(0);
  b.WriteTo(*output_);
}

void TZadorWriter::Close() {
  if (!output_) return;
  // This frees the owned stream when Close leaves, including when a write raises.
  std::unique_ptr<TStream> owned(ownsOutput_ ? output_ : nullptr);
  try {
    FinishEntry();
    // The directory starts right after the last entry's data.
    const std::int64_t start = output_->GetPosition();
    for (TZipFileInfo* e : entries_) WriteCentralHeader(*e);
    WriteEndRecord(start, output_->GetPosition() - start);
  } catch (...) {
    // Closed either way: a second Close must not append another directory.
    entryStream_.reset();
    output_ = nullptr;
    entries_.Clear();
    throw;
  }
  output_ = nullptr;
  entries_.Clear();
}

}  // namespace vv
