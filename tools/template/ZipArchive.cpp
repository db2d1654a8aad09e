/*
 * Writes a zip archive of deflated members and reads it back before returning it. For each member,
 * WriteZip lays out a local header with no extra field, the member's name and its raw-deflated
 * bytes, recording the CRC, sizes and offset in a TEntry. It then writes one central header per
 * member, each with a 36-byte NTFS extra field, followed by the end record. Local and central
 * headers share the fields Common writes. CheckZip compares those fields, inflates each member and
 * matches its bytes and CRC-32 against the input.
 */
#include "tools/template/ZipArchive.h"

#include <zlib.h>

namespace tmpl {

namespace {

constexpr std::uint32_t kLocalSig = 0x04034B50, kCentralSig = 0x02014B50, kEndSig = 0x06054B50;
constexpr std::uint16_t kVersion = 20;        // needed to extract; made by 2.0 on MS-DOS
constexpr std::uint16_t kFlags = 0;           // names are ASCII: no UTF-8 flag
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDosTime = 0x0000;    // members are dated 1 January 1980 00:00,
constexpr std::uint16_t kDosDate = 0x0021;    // the earliest DOS date
// A 4-byte extra-block header plus 32 data bytes, exactly what NtfsExtra writes.
constexpr std::uint16_t kNtfsExtraSize = 36;  // NTFS time stamps, all three left zero

struct TEntry {
  std::uint32_t crc, compressedSize, offset;
  TBytes compressed;
};

// Window bits -15 give a raw deflate stream with no zlib header or trailer, the form that method 8
// stores. The output is sized by deflateBound, so a single Z_FINISH call must complete. deflateEnd
// runs before rc is checked, so the stream is released either way.
TBytes RawDeflate(const TBytes& data) {
  z_stream z{};
  Check(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK, "deflateInit2");
  TBytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  Check(rc == Z_STREAM_END, "deflate did not finish");
  return out;
}

TBytes RawInflate(const TBytes& data, std::size_t size, const std::string& what) {
  z_stream z{};
  Check(inflateInit2(&z, -15) == Z_OK, "inflateInit2");
  // The buffer has one byte more than expected. Output longer than size either stops short of
  // Z_STREAM_END or comes back longer than the member, and both cases fail the checks.
  TBytes out(size + 1);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  Check(rc == Z_STREAM_END, what + " does not inflate");
  return out;
}

std::uint32_t Crc(const TBytes& data) {
  // Starts from 0, so this is the plain CRC-32 of the whole buffer.
  return static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
}

// The 26 bytes that the local and central headers share.
void Common(TWriter& w, const TZipMember& m, const TEntry& e) {
  // Local headers write these fields right after their signature, and central headers after the
  // made-by field. That is why CheckZip compares the bytes at local + 4 with those at central + 6.
  w.U16(kVersion);
  w.U16(kFlags);
  w.U16(kDeflated);
  w.U16(kDosTime);
  w.U16(kDosDate);
  w.U32(e.crc);
  w.U32(e.compressedSize);
  w.U32(m.data.size());
  w.U16(m.name.size());
}

void NtfsExtra(TWriter& w) {
  // Extra block id 0x000A with 32 data bytes: 4 reserved, then tag 1 with 24 bytes holding three
  // zero 8-byte times, 36 bytes in all.
  w.U16(0x000A);  // NTFS
  w.U16(32);
  w.U32(0);       // reserved
  w.U16(0x0001);  // times attribute
  w.U16(24);
  w.Zeros(24);    // modified, accessed, created
}

void Ascii(TWriter& w, const std::string& s) {
  for (char ch : s) w.U8(static_cast<unsigned char>(ch));
}

}  // namespace

TBytes WriteZip(const std::vector<TZipMember>& members) {
  TWriter w;
  std::vector<TEntry> entries;
  for (const TZipMember& m : members) {
    // The offset is taken before the local header is written, so it points at the local signature.
    TEntry e{Crc(m.data), 0, static_cast<std::uint32_t>(w.Size()), RawDeflate(m.data)};
    e.compressedSize = static_cast<std::uint32_t>(e.compressed.size());
    w.U32(kLocalSig);
    Common(w, m, e);
    w.U16(0);  // no extra field in the local header
    Ascii(w, m.name);
    w.Raw(e.compressed);
    entries.push_back(std::move(e));
  }
  // The central directory starts where the last member's data ends; its start and size both go
  // into the end record.
  std::size_t centralStart = w.Size();
  for (std::size_t i = 0; i < members.size(); ++i) {
    w.U32(kCentralSig);
    w.U16(kVersion);  // made by: MS-DOS, 2.0
    Common(w, members[i], entries[i]);
    w.U16(kNtfsExtraSize);
    w.U16(0);  // comment
    w.U16(0);  // disk
    w.U16(0);  // internal attributes
    w.U32(0);  // external attributes
    w.U32(entries[i].offset);
    Ascii(w, members[i].name);
    NtfsExtra(w);
  }
  std::size_t centralSize = w.Size() - centralStart;
  w.U32(kEndSig);
  // Both disk numbers are 0, followed by the entry count on this disk and the total count.
  w.U16(0);
  w.U16(0);
  w.U16(members.size());
  w.U16(members.size());
  w.U32(centralSize);
  w.U32(centralStart);
  w.U16(0);  // no archive comment
  // Every archive is read back before it is returned.
  CheckZip(w.Data(), members);
  return std::move(w.Data());
}

void CheckZip(const TBytes& z, const std::vector<TZipMember>& members) {
  Check(z.size() >= 22, "archive shorter than its end record");
  // The end record is 22 bytes and the archive carries no comment, so it must be the last 22
  // bytes.
  std::size_t end = z.size() - 22;
  CheckEq<std::uint32_t>(Get32(z, end), kEndSig, "end record signature");
  CheckEq<std::size_t>(Get16(z, end + 10), members.size(), "archive entry count");
  CheckEq<std::uint32_t>(Get16(z, end + 20), 0, "archive comment length");
  std::size_t pos = Get32(z, end + 16);
  // The central directory must end exactly where the end record begins.
  CheckEq<std::size_t>(pos + Get32(z, end + 12), end, "central directory end");
  for (const TZipMember& m : members) {
    const std::string n = "zip member " + m.name;
    CheckEq<std::uint32_t>(Get32(z, pos), kCentralSig, n + " central signature");
    CheckEq<std::uint32_t>(Get16(z, pos + 4), kVersion, n + " made by");
    CheckEq<std::uint32_t>(Get16(z, pos + 6), kVersion, n + " version needed");
    CheckEq<std::uint32_t>(Get16(z, pos + 8), kFlags, n + " flags");
    CheckEq<std::uint32_t>(Get16(z, pos + 10), kDeflated, n + " method");
    CheckEq<std::uint32_t>(Get16(z, pos + 30), kNtfsExtraSize, n + " extra field size");
    std::uint32_t crc = Get32(z, pos + 16), compressed = Get32(z, pos + 20);
    CheckEq<std::size_t>(Get32(z, pos + 24), m.data.size(), n + " size");
    std::size_t nameLen = Get16(z, pos + 28);
    TBytes name = Slice(z, pos + 46, nameLen);
    Check(std::string(name.begin(), name.end()) == m.name, n + " central name");
    std::size_t local = Get32(z, pos + 42);
    CheckEq<std::uint32_t>(Get32(z, local), kLocalSig, n + " local signature");
    // local + 4 and central + 6 both start the fields Common writes, so one comparison covers
    // version, flags, method, date, time, CRC and sizes.
    Check(Slice(z, local + 4, 24) == Slice(z, pos + 6, 24), n + " local header differs from the central one");
    CheckEq<std::uint32_t>(Get16(z, local + 28), 0, n + " local extra field");
    // The data starts after the 30-byte local header and the name, since the local extra length
    // was just checked to be 0.
    TBytes data = RawInflate(Slice(z, local + 30 + nameLen, compressed), m.data.size(), n);
    Check(data == m.data, n + " inflated bytes");
    CheckEq(Crc(data), crc, n + " CRC-32");
    // Each central header is 46 bytes plus the name and the fixed NTFS extra field.
    pos += 46 + nameLen + kNtfsExtraSize;
  }
}

}  // namespace tmpl
