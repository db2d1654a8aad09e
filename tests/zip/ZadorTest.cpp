/*
 * Tests the zip writer and reader against each other, against zlib, unzip and Python's zipfile,
 * and against hand-damaged bytes. Archives are built in memory with WriteArchive and read back
 * through OpenArchive. Header fields are read and patched with the little-endian helpers at the
 * zip format's fixed offsets. Writer tests pin the fixed header fields, the method chosen by name,
 * the DOS date-time encoding and how write failures surface. Reader tests cover archives of other
 * tools, archive comments, zip64 end records and the exact message raised for each kind of damage,
 * and stream tests exercise stored windows, deflating and inflating directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShellQuote.h"

#include "Source/Core/SysExceptions.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "zip/ZadorReader.h"
#include "zip/ZadorWriter.h"
#include "zip/ZipStreams.h"

namespace vv {
namespace {

// Archives written to memory, and the fields read from their bytes.
struct TZipMember {
  std::u16string Name;
  // -1 leaves the choice to the writer (GetCompressionMode, by name); 0 forces stored and 8
  // deflated.
  std::int32_t Method;
  TBytes Data;
};

// Adds the members in order to one archive in a memory stream. Close writes the central directory
// and end record, so the bytes are taken only after it.
TBytes WriteArchive(const std::vector<TZipMember>& members) {
  TMemoryStream out;
  {
    TZadorWriter writer;
    writer.CreateZip(&out, false);
    for (const TZipMember& m : members) {
      TStream& s = writer.Add(m.Name, m.Method);
      // Empty members get no write at all, so empty files and folder names come from Add alone.
      if (!m.Data.empty()) s.WriteBuffer(m.Data.data(), static_cast<std::int64_t>(m.Data.size()));
    }
    writer.Close();
  }
  return out.Memory();
}

TBytes ReadAll(TStream& s) {
  TBytes data;
  // 997 is not a power of two, so reads end at offsets that don't line up with power-of-two block
  // sizes inside the streams.
  std::uint8_t buffer[997];
  // Appends exactly n bytes each time and stops only when Read returns 0 or less, so a short read
  // is not taken as the end.
  for (std::int64_t n; (n = s.Read(buffer, sizeof buffer)) > 0;) data.insert(data.end(), buffer, buffer + n);
  return data;
}

// Little-endian, as zip headers store numbers: bytes 50 4B 03 04 read by Le32 give 0x04034B50.
std::uint32_t Le16(const TBytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t Le32(const TBytes& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
// Only the low 16 bits of v are kept.
void SetLe16(TBytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void SetLe32(TBytes& b, std::size_t at, std::uint32_t v) {
  SetLe16(b, at, v & 0xFFFF);
  SetLe16(b, at + 2, v >> 16);
}

// A reader over a copy of the bytes (the reader owns the stream).
std::unique_ptr<TZadorReader> OpenArchive(const TBytes& bytes, bool ignoreCase = false) {
  // The stream is rewound after the write so Open starts reading at byte 0; empty bytes still give
  // the reader an empty stream.
  auto reader = std::make_unique<TZadorReader>(ignoreCase);
  auto* s = new TMemoryStream();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s->SetPosition(0);
  reader->Open(s, true);
  return reader;
}

// Deterministic bytes from a linear congruential generator. About one byte in seven takes an
// arbitrary value and the rest are 'a' to 'd', so the data deflates well but not trivially. The
// same size and seed always give the same bytes, so tests can rebuild expected data.
TBytes Pattern(std::size_t n, std::uint32_t seed) {
  TBytes b(n);
  std::uint32_t x = seed;
  for (auto& v : b) {
    x = x * 1103515245 + 12345;
    v = static_cast<std::uint8_t>((x >> 16) % 7 == 0 ? x >> 8 : 'a' + (x >> 20) % 4);
  }
  return b;
}

// Passes only if f throws an Exception whose Message equals message exactly. No throw is a
// failure, and other exception types propagate.
void ExpectMessage(const std::function<void()>& f, const std::u16string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// zlib's CRC-32 started from 0, the checksum that zip headers store.
std::uint32_t Crc(const TBytes& b) {
  return static_cast<std::uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
}

// Built once as a function-local static. It covers a member over one compressor buffer, a forced
// stored member, an empty file, a folder name ending in "/" and a non-ASCII name.
const std::vector<TZipMember>& Members() {
  static const std::vector<TZipMember> members = {
      {u"xl/workbook.xml", -1, Pattern(3000, 1)},
      {u"xl/media/image1.PNG", -1, Pattern(500, 2)},
      {u"empty.xml", -1, {}},
      {u"folder/", -1, {}},
      {u"big.bin", 8, Pattern(300000, 3)},  // more than one compressor buffer
      {u"stored.bin", 0, Pattern(70000, 4)},
      {u"na\u00EFve \u20AC.txt", -1, Pattern(10, 5)},
  };
  return members;
}

// Checks every field of every entry against what was written, then the bytes through GetFile.
TEST(TZadorWriter, EveryMemberReadsBackWithItsBytesAndCrc) {
  const TBytes archive = WriteArchive(Members());
  auto reader = OpenArchive(archive);
  ASSERT_EQ(reader->Files().Count(), static_cast<std::int32_t>(Members().size()));
  for (std::int32_t i = 0; i < reader->Files().Count(); ++i) {
    const TZipFileInfo& e = *reader->Files()[i];
    const auto& m = Members()[static_cast<std::size_t>(i)];
    SCOPED_TRACE(platform::N(m.Name));
    EXPECT_EQ(e.Name, m.Name);
    // Index i is matched with Members()[i], so entries must be listed in the order they were
    // added.
    EXPECT_EQ(e.Method, m.Method == -1 ? TZadorWriter::GetCompressionMode(m.Name) : m.Method);
    EXPECT_EQ(e.UncompressedSize, m.Data.size());
    EXPECT_EQ(e.Crc, Crc(m.Data));
    // Entries added without a date-time get 29221, which the Python check below sees as 1980-01-01
    // 00:00.
    EXPECT_DOUBLE_EQ(e.DateTime, 29221);
    auto s = reader->GetFile(m.Name);
    EXPECT_EQ(s->GetSize(), static_cast<std::int64_t>(m.Data.size()));
    EXPECT_EQ(ReadAll(*s), m.Data);
  }
}

TEST(TZadorWriter, HeadersCarryTheFixedFieldsAndPatchedSizes) {
  const TBytes archive = WriteArchive({{u"xl/workbook.xml", -1, Pattern(100, 1)}, {u"a.png", -1, {1, 2, 3}}});
  // Local header of the first entry.
  EXPECT_EQ(Le32(archive, 0), 0x04034B50u);
  // Version needed to extract is 20; the central header below repeats it as version made by.
  EXPECT_EQ(Le16(archive, 4), 20u);
  // Flag 0x0800 marks the name as UTF-8, the flag_bits the Python script asserts.
  EXPECT_EQ(Le16(archive, 6), 0x0800u);
  EXPECT_EQ(Le16(archive, 8), 8u);
  EXPECT_EQ(Le16(archive, 10), 0u);
  // Date 0x0021 is 33 = day 1 + month 1 * 32 + (1980 - 1980) * 512, so time 0 and this date are
  // 1980-01-01 00:00.
  EXPECT_EQ(Le16(archive, 12), 0x0021u);
  EXPECT_EQ(Le32(archive, 14), Crc(Pattern(100, 1)));
  // Uncompressed size 100, and name length 15 is "xl/workbook.xml".
  EXPECT_EQ(Le32(archive, 22), 100u);
  EXPECT_EQ(Le16(archive, 26), 15u);
  EXPECT_EQ(Le16(archive, 28), 0u);
  // The compressed size is known only after deflating, yet it sits in the local header before the
  // data, so the writer patches it there.
  const std::uint32_t compressed = Le32(archive, 18);
  // 30 fixed bytes, the 15-byte name and the data: nothing lies between the data and the next
  // local header.
  const std::size_t second = 30 + 15 + compressed;
  EXPECT_EQ(Le32(archive, second), 0x04034B50u);
  // "a.png" is stored by name, so method 0 and a compressed size of 3 equal to its data.
  EXPECT_EQ(Le16(archive, second + 8), 0u);
  EXPECT_EQ(Le32(archive, second + 18), 3u);
  // End record, then the central header of the second entry.
  const std::size_t end = archive.size() - 22;
  EXPECT_EQ(Le32(archive, end), 0x06054B50u);
  // Entries on this disk and entries in total are both 2.
  EXPECT_EQ(Le16(archive, end + 8), 2u);
  EXPECT_EQ(Le16(archive, end + 10), 2u);
  const std::size_t central = Le32(archive, end + 16);
  // The directory offset plus its size must end exactly where the end record begins.
  EXPECT_EQ(central + Le32(archive, end + 12), end);
  // The first central header is 46 fixed bytes plus the 15-byte name, with no extra field or
  // comment, so c2 is the second header.
  const std::size_t c2 = central + 46 + 15;
  EXPECT_EQ(Le32(archive, c2), 0x02014B50u);
  EXPECT_EQ(Le16(archive, c2 + 4), 0x0014u);
  // Local bytes 4 to 29 (version needed through extra length) must equal central bytes 6 to 31, so
  // the patched sizes agree in both headers.
  EXPECT_TRUE(std::equal(archive.begin() + second + 4, archive.begin() + second + 30, archive.begin() + c2 + 6));
  // The central header's local-header offset points at the second local header.
  EXPECT_EQ(Le32(archive, c2 + 42), second);
  // Comment length, disk number, internal and external attributes; the end record's disk numbers.
  EXPECT_EQ(std::count(archive.begin() + c2 + 32, archive.begin() + c2 + 42, 0), 10);
  EXPECT_EQ(Le32(archive, end + 4), 0u);
}

TEST(TZadorWriter, ArchivesPassUnzipAndPythonZipfile) {
  // The process id in the file name keeps parallel runs from sharing the file.
  const auto path = std::filesystem::temp_directory_path() / ("bm_zip_" + std::to_string(::getpid()) + ".zip");
  const TBytes archive = WriteArchive(Members());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  // unzip -t tests each member's CRC; exit status 0 means all passed.
  EXPECT_EQ(std::system(("unzip -tq " + ShellQuote(path.string()) + " >/dev/null").c_str()), 0);
  const auto script = path.string() + ".py";
  // With the UTF-8 flag set, zipfile decodes the last name as UTF-8, so it must equal "naïve
  // €.txt".
  std::ofstream(script) << "import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1])\n"
                           "assert z.testzip() is None\n"
                           "i = z.getinfo('xl/workbook.xml')\n"
                           "assert i.flag_bits == 0x800 and i.date_time == (1980, 1, 1, 0, 0, 0)\n"
                           "assert z.namelist()[-1] == 'na\\u00efve \\u20ac.txt'\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(path.string())).c_str()), 0);
  // EXPECT failures don't return early, so both files are removed even when a check above failed.
  std::filesystem::remove(script);
  std::filesystem::remove(path);
}

// From the cases: a final extension of png, jpeg, jpg, xlsx, xlsm, xlsb, xltx, xltm, 7z, rar or
// zip, in any letter case, is stored (0), and so is a name ending in "/". Otherwise the entry
// deflates (8). The extension must match whole ("a.pngx") and be in the last path segment
// ("x.png/readme").
TEST(TZadorWriter, ChoosesTheMethodByName) {
  const struct {
    const char16_t* name;
    std::int32_t method;
  } cases[] = {
      {u"xl/workbook.xml", 8}, {u"xl/media/image1.PNG", 0}, {u"a.jpeg", 0},      {u"b.XLSM", 0}, {u"c.7z", 0},
      {u"folder/", 0},         {u"x.png/readme", 8},        {u"noextension", 8}, {u"a.pngx", 8},
      {u"d.jpg", 0},           {u"e.xlsx", 0},              {u"f.Xlsb", 0},      {u"g.xltx", 0}, {u"h.xltm", 0},
      {u"i.rar", 0},           {u"j.zip", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TZadorWriter::GetCompressionMode(c.name), c.method) << platform::N(c.name);
}

TEST(TZadorWriter, DosDateAndTimeRoundTripAndOutOfRangeYearsAreZero) {
  double t;
  platform::TryEncodeDate(2024, 2, 29, t);
  const double time = (13 * 3600 + 45 * 60 + 58) / 86400.0;
  std::uint16_t date, dosTime;
  // 2024-02-29 13:45:58 gives date 29 + 2 * 32 + 44 * 512, with the year less 1980 in the top
  // seven bits. The time is 29 + 45 * 32 + 13 * 2048, the 58 seconds halved to 29.
  TZadorWriter::EncodeDosDateTime(t + time, date, dosTime);
  EXPECT_EQ(date, 29 + 2 * 32 + 44 * 512);
  EXPECT_EQ(dosTime, 29 + 45 * 32 + 13 * 2048);
  // 58 seconds is even, so halving loses nothing and the round trip is exact to 1e-9.
  EXPECT_NEAR(TZadorReader::GetDateTime(date, dosTime), t + time, 1e-9);
  // An entry added with that date-time carries it in both headers.
  TMemoryStream out;
  {
    TZadorWriter writer;
    writer.CreateZip(&out, false);
    writer.Add(u"a.txt", 0, t + time).WriteBuffer("a", 1);
    writer.Close();
  }
  // The local header keeps the time at 10 and the date at 12.
  EXPECT_EQ(Le16(out.Memory(), 10), dosTime);
  EXPECT_EQ(Le16(out.Memory(), 12), date);
  EXPECT_NEAR(OpenArchive(out.Memory())->Files()[0]->DateTime, t + time, 1e-9);
  platform::TryEncodeDate(2107, 12, 31, t);
  TZadorWriter::EncodeDosDateTime(t + 0.5, date, dosTime);
  // Year field 127 is the largest seven bits hold, so 2107-12-31 is the last day that encodes.
  EXPECT_EQ(date, 31 + 12 * 32 + 127 * 512);
  for (const double outside : {29220.99, 75972.0, -1e300, 1e300, std::nan("")}) {
    TZadorWriter::EncodeDosDateTime(outside, date, dosTime);
    EXPECT_EQ(date + dosTime, 0) << outside;
  }
}

TEST(TZadorReader, GetDateTimeMendsOutOfRangeFields) {
  double expected;
  platform::TryEncodeDate(1980, 1, 1, expected);
  // GetDateTime(0, 0) therefore gives 1980-01-01, the DOS epoch.
  EXPECT_DOUBLE_EQ(TZadorReader::GetDateTime(0, 0), expected);  // month and day 0 raised to 1
  platform::TryEncodeDate(2000, 12, 1, expected);
  // Month 15 is lowered to 12, hour 31 to 23, minute 63 to 59, and 31 two-second units (62 s) to
  // 59, giving 2000-12-01 23:59:59.
  EXPECT_DOUBLE_EQ(TZadorReader::GetDateTime(20 * 512 + 15 * 32 + 1, 31 * 2048 + 63 * 32 + 31),
                   expected + (23 * 3600 + 59 * 60 + 59) / 86400.0);
  // Each field is kept to its own range, but a day past its month's length raises rather than
  // being mended.
  EXPECT_THROW(TZadorReader::GetDateTime(20 * 512 + 4 * 32 + 31, 0), Exception);  // 31 April
}

TEST(TZadorReader, ReadsArchivesOfOtherTools) {
  // Written by Python: a "\" separated name, an extra field, a comment holding an end-record
  // signature, and a name in IBM437 without the UTF-8 flag.
  std::ifstream in(BM_TEST_DATA "/zip/foreign.zip", std::ios::binary);
  const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Opened with ignoreCase true, which the lookups below rely on.
  auto reader = OpenArchive(bytes, true);
  ASSERT_EQ(reader->Files().Count(), 2);
  // The second name, lacking the UTF-8 flag, is decoded as IBM437 to "café.bin".
  EXPECT_EQ(reader->Files()[1]->Name, u"caf\u00E9.bin");
  // FileExists finds the name in its "/" form regardless of case but not in the "\" form. GetFile
  // below does accept the "\" form.
  EXPECT_TRUE(reader->FileExists(u"dir/sub/A.TXT"));
  EXPECT_FALSE(reader->FileExists(u"Dir\\Sub\\a.txt"));
  TBytes expected;
  for (int i = 0; i < 20; ++i)
    for (char c : std::string("hello hello hello hello\n")) expected.push_back(c);
  auto a = reader->GetFile(u"Dir\\Sub\\a.txt");
  EXPECT_EQ(ReadAll(*a), expected);
  a.reset();
  // Case folding covers non-ASCII letters too: "CAFÉ" finds "café".
  EXPECT_EQ(ReadAll(*reader->GetFile(u"CAF\u00C9.bin")).size(), 256u);
  double date;
  platform::TryEncodeDate(2019, 4, 30, date);
  // The first entry's DOS fields read as 2019-04-30 13:45:58.
  EXPECT_NEAR(reader->Files()[0]->DateTime, date + (13 * 3600 + 45 * 60 + 58) / 86400.0, 1e-9);
}

TEST(TZadorReader, FindsTheEndRecordBehindAComment) {
  TBytes archive = WriteArchive({{u"a.txt", 0, {'x'}}});
  // A 100-byte comment whose start looks like an end record with the wrong length.
  TBytes comment(100, ' ');
  // A fake signature at comment offset 10 puts that record's comment length at offset 30. It
  // claims 22 + 58 = 80 bytes to the file's end, but 90 remain, so the reader must pass it over
  // and keep searching back to the real record.
  SetLe32(comment, 10, 0x06054B50);
  SetLe16(comment, 30, 58);
  // The real end record's comment length is set to the 100 bytes appended.
  SetLe16(archive, archive.size() - 2, 100);
  archive.insert(archive.end(), comment.begin(), comment.end());
  auto reader = OpenArchive(archive);
  EXPECT_EQ(ReadAll(*reader->GetFile(u"a.txt")), TBytes{'x'});
  // Comments that put the end record at the start of the first 1024-byte window, across that
  // window's edge, several windows back, and at the longest comment there can be.
  for (const std::uint32_t length : {1002u, 1010u, 5000u, 65535u}) {
    SCOPED_TRACE(length);
    TBytes longer = WriteArchive({{u"a.txt", 0, {'y'}}});
    // The end record is 22 bytes, so a 1002-byte comment puts it at exactly the start of the last
    // 1024 bytes, and 1010 makes it straddle that window's edge. The 'c' filler holds no
    // signature.
    SetLe16(longer, longer.size() - 2, length);
    longer.resize(longer.size() + length, 'c');
    EXPECT_EQ(ReadAll(*OpenArchive(longer)->GetFile(u"a.txt")), TBytes{'y'});
  }
}

// Gives the first central header a 5-byte extra field and a 4-byte comment after its 5-byte name
// "a.txt". The reader must step over 46 + 5 + 5 + 4 bytes to reach the second header.
TEST(TZadorReader, SkipsTheExtraFieldAndCommentOfCentralHeaders) {
  TBytes archive = WriteArchive({{u"a.txt", 0, {'a'}}, {u"b.txt", 0, {'b'}}});
  const std::size_t end = archive.size() - 22;
  const std::size_t first = Le32(archive, end + 16);
  const TBytes extra = {0x55, 0x54, 1, 0, 0}, comment = {'n', 'o', 't', 'e'};
  SetLe16(archive, first + 30, static_cast<std::uint32_t>(extra.size()));
  SetLe16(archive, first + 32, static_cast<std::uint32_t>(comment.size()));
  const auto at = archive.begin() + static_cast<std::ptrdiff_t>(first + 46 + 5);
  // insert returns an iterator to the inserted comment, so the extra goes in front of it: name,
  // extra, comment, the order the format requires.
  archive.insert(archive.insert(at, comment.begin(), comment.end()), extra.begin(), extra.end());
  auto reader = OpenArchive(archive);
  ASSERT_EQ(reader->Files().Count(), 2);
  EXPECT_EQ(ReadAll(*reader->GetFile(u"b.txt")), TBytes{'b'});
}

// An archive with more entries than the end record counts (python's zipfile past 65535) keeps
// the count and the directory's offset in a zip64 end record.
TEST(TZadorReader, ReadsCountAndOffsetFromAZip64EndRecord) {
  // One deflated, one stored and one empty entry, so the zip64 directory is read for each method.
  const TBytes plain = WriteArchive({{u"a.txt", 8, Pattern(3000, 4)}, {u"b.txt", 0, {'b'}}, {u"c.txt", 0, {}}});
  const std::size_t end = plain.size() - 22;
  const std::uint32_t central = Le32(plain, end + 16);
  // The zip64 end record and its locator, put between the directory and the end record.
  auto zip64 = [&](bool saturateOffset, std::uint32_t recordAt) {
    // Everything before the end record is kept; a 56-byte zip64 end record and a 20-byte locator
    // are put in front of the original end record.
    TBytes b(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(end));
    TBytes record(56 + 20);
    SetLe32(record, 0, 0x06064B50);
    // The record's size field counts the bytes after its first 12: 56 - 12 = 44.
    SetLe32(record, 4, 44);
    // Version made by and version needed are both 45.
    SetLe16(record, 12, 45);
    SetLe16(record, 14, 45);
    // Entries on this disk and in total (64-bit fields at 24 and 32) are 3. Then come the
    // directory's size at 40 and its offset at 48.
    SetLe32(record, 24, 3);
    SetLe32(record, 32, 3);
    SetLe32(record, 40, static_cast<std::uint32_t>(end - central));
    SetLe32(record, 48, central);
    // The locator holds the zip64 record's offset at 64 and the total number of disks, 1, at 72.
    SetLe32(record, 56, 0x07064B50);
    SetLe32(record, 64, recordAt);
    SetLe32(record, 72, 1);
    b.insert(b.end(), record.begin(), record.end());
    b.insert(b.end(), plain.begin() + static_cast<std::ptrdiff_t>(end), plain.end());
    const std::size_t newEnd = b.size() - 22;
    // 0xFFFF in both counts sends the reader to the zip64 record for the count. With
    // saturateOffset the directory offset is 0xFFFFFFFF as well; without it the real 32-bit offset
    // stays.
    SetLe16(b, newEnd + 8, 0xFFFF);
    SetLe16(b, newEnd + 10, 0xFFFF);
    if (saturateOffset) SetLe32(b, newEnd + 16, 0xFFFFFFFF);
    return b;
  };
  for (const bool saturateOffset : {false, true}) {
    SCOPED_TRACE(saturateOffset);
    // The zip64 record starts where the old end record began, which is end.
    auto reader = OpenArchive(zip64(saturateOffset, static_cast<std::uint32_t>(end)));
    ASSERT_EQ(reader->Files().Count(), 3);
    EXPECT_EQ(ReadAll(*reader->GetFile(u"a.txt")), Pattern(3000, 4));
    EXPECT_EQ(ReadAll(*reader->GetFile(u"b.txt")), TBytes{'b'});
  }
  // A locator pointing 4 bytes before the record, with the offset saturated, makes Open fail with
  // the generic text.
  ExpectMessage([&] { OpenArchive(zip64(true, static_cast<std::uint32_t>(end - 4))); }, u"Invalid zip file.");
}

TEST(TZadorReader, DamagedArchivesRaiseTheFixedTexts) {
  const TBytes good = WriteArchive({{u"a.txt", 8, Pattern(2000, 9)}, {u"b.txt", 0, {'b'}}});
  const std::size_t end = good.size() - 22;
  const std::size_t central = Le32(good, end + 16);
  // Central header fields are patched at their zip offsets: 10 method, 20 compressed size, 24
  // uncompressed size, 28 name length, 42 local header offset. The second header starts at central
  // + 46 + 5, so a name length of 6 there runs one byte into the end record.
  const struct {
    const char* what;
    std::function<void(TBytes&)> damage;
    std::u16string open, get;  // the texts of Open and of GetFile(a.txt); empty: no error
  } cases[] = {
      {"shorter than an end record", [](TBytes& b) { b.resize(21); }, u"Invalid zip file.", u""},
      {"no end record", [&](TBytes& b) { b[end] = 'X'; }, u"Invalid zip file.", u""},
      {"directory after the end record", [&](TBytes& b) { SetLe32(b, end + 16, end + 1); }, u"Invalid zip file.", u""},
      {"wrong central signature", [&](TBytes& b) { b[central] = 'X'; }, u"Invalid zip file.", u""},
      {"more entries than headers", [&](TBytes& b) { SetLe16(b, end + 10, 3); }, u"Invalid zip file.", u""},
      {"name runs past the directory", [&](TBytes& b) { SetLe16(b, central + 28, 60000); }, u"Invalid zip file.", u""},
      {"last name runs into the end record", [&](TBytes& b) { SetLe16(b, central + 46 + 5 + 28, 6); },
       u"Invalid zip file.", u""},
      {"no entries: directory at the end record",
       [&](TBytes& b) {
         // Zero entries with the directory placed right at the end record is still refused.
         SetLe16(b, end + 10, 0);
         SetLe32(b, end + 16, end);
       },
       u"Invalid zip file.", u""},
      {"wrong local signature", [](TBytes& b) { b[0] = 'X'; }, u"", u"Invalid local header in the zip file."},
      {"local header past the end", [&](TBytes& b) { SetLe32(b, central + 42, end); }, u"",
       u"Invalid local header in the zip file."},
      {"local extra field past the end", [](TBytes& b) { SetLe16(b, 28, 65000); }, u"",
       u"Invalid local header in the zip file."},
      {"unknown method", [&](TBytes& b) { SetLe16(b, central + 10, 12); }, u"", u"Compression mode not supported."},
      {"data past the end", [&](TBytes& b) { SetLe32(b, central + 20, 100000); }, u"", u"Invalid zip file."},
      {"size beyond any deflate ratio", [&](TBytes& b) { SetLe32(b, central + 24, 0xFFFFFFF0); }, u"",
       u"Invalid zip file."},
      {"corrupt deflate data",
       [&](TBytes& b) {
         // The first member's deflate data begins after the 30-byte local header and the 5-byte
         // name. 0xFF there sets block type bits 11, which deflate reserves.
         b[30 + 5] = 0xFF;
         b[31 + 5] = 0xFF;
       },
       u"", u"Invalid compressed data in the zip file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes bytes = good;
    c.damage(bytes);
    // Open errors end the case; otherwise Open must succeed and the failure must come from reading
    // a.txt.
    if (!c.open.empty()) {
      ExpectMessage([&] { OpenArchive(bytes); }, c.open);
      continue;
    }
    auto reader = OpenArchive(bytes);
    ExpectMessage([&] { ReadAll(*reader->GetFile(u"a.txt")); }, c.get);
  }
}

TEST(TZadorReader, TryOpenKeepsWhatItReadAndMissingNamesRaise) {
  TBytes bytes = WriteArchive({{u"a.txt", 0, {'a'}}, {u"b.txt", 0, {'b'}}});
  const std::size_t end = bytes.size() - 22;
  // The second central header follows the first's 46 bytes and 5-byte name; this damages its
  // signature.
  bytes[Le32(bytes, end + 16) + 46 + 5] = 'X';  // second central header
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  TZadorReader reader(false);
  // TryOpen reports failure yet keeps the entries read before the damaged header, so a.txt stays
  // listed.
  EXPECT_FALSE(reader.TryOpen(&s, false));
  ASSERT_EQ(reader.Files().Count(), 1);
  EXPECT_TRUE(reader.FileExists(u"a.txt"));
  // This reader was built with ignoreCase false, so "A.txt" misses and the dictionary's own
  // key-not-found text comes through.
  ExpectMessage([&] { reader.GetFile(u"A.txt"); }, u"Key not found in uDictionary");
  // Of two entries with one name, both are listed and the later one is found (as when a tool
  // appends a newer copy of a member).
  const TBytes twice = WriteArchive({{u"a.txt", 0, {'1'}}, {u"b.txt", 0, {'b'}}, {u"a.txt", 8, {'2'}}});
  auto both = OpenArchive(twice);
  EXPECT_EQ(both->Files().Count(), 3);
  // The later "a.txt" (deflated, '2') wins the name lookup, while all three entries stay in
  // Files().
  EXPECT_EQ(ReadAll(*both->GetFile(u"a.txt")), TBytes{'2'});
  // Opening another archive forgets the names of the first.
  const TBytes other = WriteArchive({{u"c.txt", 0, {'c'}}});
  TMemoryStream s2;
  s2.WriteBuffer(other.data(), static_cast<std::int64_t>(other.size()));
  // Open on the same reader replaces the name table, so a.txt from the first archive is gone.
  reader.Open(&s2, false);
  EXPECT_FALSE(reader.FileExists(u"a.txt"));
  EXPECT_TRUE(reader.FileExists(u"c.txt"));
}

TEST(TZadorWriter, RefusesUnknownMethodsLongNamesAndClosesOnce) {
  TMemoryStream out;
  TZadorWriter writer;
  writer.CreateZip(&out, false);
  ExpectMessage([&] { writer.Add(u"a", 12); }, u"Compression mode not supported.");
  // € takes 3 UTF-8 bytes: 21846 of them are 65538 bytes, past the 65535 a 16-bit name length
  // holds, and 21845 make exactly 65535.
  ExpectMessage([&] { writer.Add(std::u16string(21846, u'\u20AC'), 0); }, u"File name is too long.");
  writer.Add(std::u16string(21845, u'\u20AC'), 0);  // 65535 bytes, the most the header holds
  writer.Add(u"a.txt", 0).WriteBuffer("abc", 3);
  writer.Close();
  const std::int64_t size = out.GetSize();
  writer.Close();  // a second close appends no second directory
  EXPECT_EQ(out.GetSize(), size);
  EXPECT_EQ(ReadAll(*OpenArchive(out.Memory())->GetFile(u"a.txt")), (TBytes{'a', 'b', 'c'}));
  // The first entry's local name length at 26 holds that 65535.
  EXPECT_EQ(Le16(out.Memory(), 26), 65535u);
}

TEST(TZadorWriter, CreateZipFinishesTheOpenArchiveAndStartsAnEmptyOne) {
  TMemoryStream first, second;
  TZadorWriter writer;
  writer.CreateZip(&first, false);
  writer.Add(u"a.txt", 0).WriteBuffer("a", 1);
  // Starting the second archive finishes the first, so first is a complete archive holding only
  // a.txt though Close is called once.
  writer.CreateZip(&second, false);
  writer.Add(u"b.txt", 8).WriteBuffer("bb", 2);
  writer.Close();
  for (const auto& [stream, name, data] :
       {std::tuple(&first, u"a.txt", TBytes{'a'}), std::tuple(&second, u"b.txt", TBytes{'b', 'b'})}) {
    auto reader = OpenArchive(stream->Memory());
    ASSERT_EQ(reader->Files().Count(), 1);
    EXPECT_EQ(ReadAll(*reader->GetFile(name)), data);
  }
}

// An empty deflated entry has CRC 0 and size 0. Its compressed size is the 2 bytes a raw deflate
// of nothing produces, starting with 0x03.
TEST(TZadorWriter, EmptyDeflatedEntryIsTheCompressorsEmptyStream) {
  const TBytes archive = WriteArchive({{u"e.xml", -1, {}}});
  EXPECT_EQ(Le32(archive, 14), 0u);
  EXPECT_EQ(Le32(archive, 22), 0u);
  EXPECT_EQ(Le32(archive, 18), 2u);  // 03 00
  EXPECT_EQ(archive[30 + 5], 0x03);
}

// Raw deflate (windowBits -15: no zlib header or trailer, as zip stores it) with memory level 8
// and the default strategy. The output buffer is deflateBound's size, so one Z_FINISH call
// finishes the stream.
TBytes RawDeflate(const TBytes& data, int level) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  TBytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(TZadorWriter, DeflatesAtZlibsDefaultLevel) {
  const TBytes data = Pattern(20000, 6);
  const TBytes archive = WriteArchive({{u"d.xml", -1, data}});
  const auto at = archive.begin() + 30 + 5;
  // Byte-for-byte equality ties the writer to zlib's default level and these deflate parameters.
  EXPECT_TRUE(TBytes(at, at + Le32(archive, 18)) == RawDeflate(data, Z_DEFAULT_COMPRESSION));
}

// Deflating is handed to a worker in large pieces: the entry's bytes must still be exactly
// zlib's raw deflate of the whole, however the writes were cut.
TEST(ZipStreams, DeflatedEntryIsZlibsOneShotDeflateWhateverTheWrites) {
  const TBytes data = Pattern(1100000, 9);  // four hand-overs and a rest
  TMemoryStream archive;
  archive.WriteBuffer("PK", 2);  // what precedes the entry is no part of its size
  std::uint32_t crc;
  {
    TXCompressStream deflating(archive, Z_DEFAULT_COMPRESSION);
    // Piece sizes run 1, 8, 57, 400, 2801, 9635, … (piece * 7 % 9973 + 1), so writes cross the
    // hand-over boundaries at uneven places.
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 7 % 9973 + 1)
      deflating.WriteBuffer(data.data() + at, static_cast<std::int64_t>(std::min(piece, data.size() - at)));
    // UncompressedCount counts the bytes taken in, already before Finish.
    EXPECT_EQ(deflating.UncompressedCount(), static_cast<std::int64_t>(data.size()));
    deflating.Finish();
    // GetSize counts only this stream's compressed output, not the two "PK" bytes written before
    // it.
    EXPECT_EQ(deflating.GetSize(), archive.GetSize() - 2);
    // The CRC is read inside the block, while the stream still exists.
    crc = deflating.Crc();
  }
  EXPECT_EQ(crc, Crc(data));
  EXPECT_TRUE(TBytes(archive.Memory().begin() + 2, archive.Memory().end()) == RawDeflate(data, Z_DEFAULT_COMPRESSION));
}

// An archive stream that fails once it holds a given number of bytes, as a full disk does;
// or fails that one write and takes the later ones.
class TFailingStream : public TMemoryStream {
 public:
  // With once false every write that would go past limit throws. With once true only the first
  // such write throws and later ones are taken.
  explicit TFailingStream(std::int64_t limit, bool once = false) : limit_(limit), once_(once) {}
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    // The check is against where the write would end: position plus count.
    if (GetPosition() + count > limit_ && !(once_ && failed_)) {
      failed_ = true;
      throw EWriteError(u"Stream write Error");
    }
    return TMemoryStream::Write(buffer, count);
  }

 private:
  std::int64_t limit_;
  bool once_;
  bool failed_ = false;
};

TEST(ZipStreams, AFailedArchiveWriteIsRaisedByTheWriter) {
  const TBytes data = Pattern(1100000, 10);
  // Failing once, the lost bytes are those of the worker's only buffer: the error must still
  // reach the writer.
  const struct {
    std::int64_t limit;
    bool once;
    std::size_t size;
  } cases[] = {{100, false, data.size()}, {200000, false, data.size()}, {100, true, 300000}};
  for (const auto& c : cases) {
    TFailingStream out(c.limit, c.once);
    TZadorWriter writer;
    writer.CreateZip(&out, false);
    // The failure may surface in a write or in Close, so both run inside the checked lambda.
    ExpectMessage(
        [&] {
          TStream& s = writer.Add(u"sheet.xml", 8);
          for (std::size_t at = 0; at < c.size; at += 4096)
            s.WriteBuffer(data.data() + at, static_cast<std::int64_t>(std::min<std::size_t>(4096, c.size - at)));
          writer.Close();
        },
        u"Stream write Error");
  }
}

TEST(TZadorWriter, AFailedCloseLeavesTheWriterClosedAndReusable) {
  TFailingStream out(50);
  TZadorWriter writer;
  writer.CreateZip(&out, false);
  // Add and this write succeed; only Close is expected to raise the error.
  writer.Add(u"sheet.xml", 8).WriteBuffer(Pattern(1000, 11).data(), 1000);
  ExpectMessage([&] { writer.Close(); }, u"Stream write Error");
  writer.Close();  // nothing more to write
  TMemoryStream next;
  // After the failed Close the writer takes a new stream and writes a complete archive to it.
  writer.CreateZip(&next, false);
  writer.Add(u"b.txt", 0).WriteBuffer("b", 1);
  writer.Close();
  auto reader = OpenArchive(next.Memory());
  ASSERT_EQ(reader->Files().Count(), 1);
  EXPECT_EQ(ReadAll(*reader->GetFile(u"b.txt")), TBytes{'b'});
}

TEST(ZipStreams, StoredStreamsKeepToTheirWindow) {
  TMemoryStream archive;
  archive.WriteBuffer("0123456789", 10);
  // A read window of 5 bytes starting at offset 2 of the archive.
  TStoredStream reading(archive, 2, 5, false);
  std::uint8_t b[10];
  // Asked for 10, it gives only the window's 5 bytes, "23456".
  EXPECT_EQ(reading.Read(b, 10), 5);
  EXPECT_EQ(std::string(b, b + 5), "23456");
  // Seek from the end counts in the window: 5 - 2 = 3, leaving 2 bytes to read.
  EXPECT_EQ(reading.Seek(-2, TSeekOrigin::soEnd), 3);
  EXPECT_EQ(reading.Read(b, 10), 2);
  // Seeks past the window's size or before its start raise, even on a reading stream.
  ExpectMessage([&] { reading.Seek(6, TSeekOrigin::soBeginning); }, u"Trying to read after the end of the stream.");
  ExpectMessage([&] { reading.Seek(-1, TSeekOrigin::soBeginning); }, u"Trying to read after the end of the stream.");

  // A writing window at offset 10 with size 0 that grows as bytes are written.
  TStoredStream writing(archive, 10, 0, true);
  writing.WriteBuffer("ab", 2);
  EXPECT_EQ(writing.GetSize(), 2);
  // Seek(0, soCurrent) only reports the position, so it is allowed where other seeks raise.
  EXPECT_EQ(writing.Seek(0, TSeekOrigin::soCurrent), 2);
  ExpectMessage([&] { writing.Seek(0, TSeekOrigin::soBeginning); }, u"Can't seek in a compression stream.");
  ExpectMessage([&] { writing.Read(b, 1); }, u"Can't read from a compression stream.");
  // -1 is Z_DEFAULT_COMPRESSION's value; a deflating stream also refuses reads and seeks.
  TXCompressStream deflating(archive, -1);
  ExpectMessage([&] { deflating.Read(b, 1); }, u"Can't read from a compression stream.");
  ExpectMessage([&] { deflating.Seek(1, TSeekOrigin::soBeginning); }, u"Can't seek in a compression stream.");
}

// Highly compressible members: the compressed bytes are all taken in while the decompressor
// still holds output for the next reads, which must not end the member early.
TEST(ZipStreams, InflatingGoesOnAfterTheLastCompressedByteIsTaken) {
  // Runs of 'a' deflate to very few compressed bytes, so the input is used up long before the
  // output.
  for (std::size_t size : {100000, 1000000}) {
    const TBytes data(size, 'a');
    auto reader = OpenArchive(WriteArchive({{u"a.xml", 8, data}}));
    EXPECT_EQ(ReadAll(*reader->GetFile(u"a.xml")).size(), size);
  }
}

TEST(ZipStreams, InflatingSeeksForwardAndBack) {
  const TBytes data = Pattern(10000, 7);
  auto reader = OpenArchive(WriteArchive({{u"d.bin", 8, data}}));
  auto s = reader->GetFile(u"d.bin");
  std::uint8_t b[4];
  // Seeking back from 9000 to 10 must still give the right bytes.
  s->Seek(9000, TSeekOrigin::soBeginning);
  s->ReadBuffer(b, 4);
  EXPECT_TRUE(std::equal(b, b + 4, data.begin() + 9000));
  s->Seek(10, TSeekOrigin::soBeginning);
  s->ReadBuffer(b, 4);
  EXPECT_TRUE(std::equal(b, b + 4, data.begin() + 10));
  // Seeking past the entry's size or before its start raises.
  ExpectMessage([&] { s->Seek(1, TSeekOrigin::soEnd); }, u"Trying to read after the end of the stream.");
  ExpectMessage([&] { s->Seek(-1, TSeekOrigin::soBeginning); }, u"Trying to read after the end of the stream.");

  // An entry whose directory size is below its data's size ends at the directory size.
  TBytes archive = WriteArchive({{u"d.bin", 8, data}});
  const std::size_t header = Le32(archive, archive.size() - 22 + 16);
  // The uncompressed size in the central header is lowered to 100.
  SetLe32(archive, header + 24, 100);
  EXPECT_EQ(ReadAll(*OpenArchive(archive)->GetFile(u"d.bin")), TBytes(data.begin(), data.begin() + 100));
  // Up to 1032 bytes for each compressed byte and one more is believed; past that is damage.
  const std::uint32_t most = (Le32(archive, header + 20) + 1) * 1032;
  SetLe32(archive, header + 24, most);
  // Read to the end, it gives the real data, since the size is above the data's length.
  EXPECT_EQ(ReadAll(*OpenArchive(archive)->GetFile(u"d.bin")), data);
  SetLe32(archive, header + 24, most + 1);
  // One byte over that limit fails at GetFile, before any read.
  ExpectMessage([&] { OpenArchive(archive)->GetFile(u"d.bin"); }, u"Invalid zip file.");
}

}  // namespace
}  // namespace vv
