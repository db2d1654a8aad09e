/*
 * Tests the stream layer: memory and file streams, the helpers that read or write until done, the
 * Sh routines, the buffered read and write wrappers, and LazyEncoding. TLoggingStream sits under
 * the wrappers as their target. It records each requested read and write size and each seek, and
 * it can cap how much one read returns so that short reads can be forced. ExpectMessage checks
 * both the exception type and its text. Every stream is local to its test, and the file test uses
 * its own temporary folder, which it removes at the end.
 */
#include "Source/Core/Stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "Source/Core/BufferedStreams.h"
#include "Source/Core/LazyEncoding.h"
#include "Source/Core/Sh.h"
#include "Source/Core/SysExceptions.h"

namespace vv {
namespace {

// Byte i is i * 7 cut to eight bits, so Sequence(4) is 0, 7, 14, 21 and longer runs wrap around.
TBytes Sequence(std::size_t n) {
  TBytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
  return b;
}

// A memory stream that logs the size of every read and write it is asked for.
class TLoggingStream : public TMemoryStream {
 public:
  // Logs the size asked for, not the size returned, then returns at most maxRead bytes.
  std::int64_t Read(void* buffer, std::int64_t count) override {
    reads.push_back(count);
    return TMemoryStream::Read(buffer, std::min<std::int64_t>(count, maxRead));
  }
  std::int64_t Write(const void* buffer, std::int64_t count) override {
    writes.push_back(count);
    return TMemoryStream::Write(buffer, count);
  }
  // Counted so a test can prove that a wrapper answers without seeking its target.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
    ++seeks;
    return TMemoryStream::Seek(offset, origin);
  }
  std::vector<std::int64_t> reads, writes;
  // Large enough that no read is capped unless a test lowers it.
  std::int64_t maxRead = 1 << 30;
  int seeks = 0;
};

template <class E, class F>
void ExpectMessage(F f, const std::u16string& message) {
  // An exception of another type is not caught here and fails the test on its own.
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

TEST(Streams, MemoryStreamRoutines) {
  const TBytes data = Sequence(10);
  // The stream covers bytes 2 to 6 of data, and its positions start at 0 there.
  std::unique_ptr<TMemoryStream> s(TMemoryStream_Create(data, 2, 5));
  EXPECT_EQ(s->GetPosition(), 0);
  EXPECT_EQ(TMemoryStream_ToArray(*s), TBytes(data.begin() + 2, data.begin() + 7));
  EXPECT_EQ(s->Seek(-3, TSeekOrigin::soCurrent), 0);  // held at the start
  std::uint8_t first = 0;
  EXPECT_EQ(s->Read(&first, 1), 1);
  EXPECT_EQ(first, data[2]);
  s->Seek(0, TSeekOrigin::soEnd);
  Stream_WriteByte(*s, 0xAB);
  EXPECT_EQ(TMemoryStream_ToArray(*s).back(), 0xAB);
  // An empty source is refused, and so is a window of 3 bytes from index 8 in ten bytes.
  EXPECT_THROW(TMemoryStream_Create(TBytes{}), EArgumentOutOfRangeException);
  EXPECT_THROW(TMemoryStream_Create(data, 8, 3), EArgumentOutOfRangeException);
}

// Positions and sizes after seeks past the end, writes there and truncation, for the memory
// stream and for a file, which the workbook is saved into.
TEST(Streams, SeekPastTheEndWriteAndTruncate) {
  // The process id keeps this folder apart from other runs.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_streams_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::u16string path = (dir / "s.bin").u16string();
  TMemoryStream memory;
  auto file = std::make_unique<TFileStream>(path, TFileMode::fmCreateNew);
  // The same steps run on both streams so that memory and file must behave alike.
  for (TStream* s : std::initializer_list<TStream*>{&memory, file.get()}) {
    SCOPED_TRACE(s == &memory ? "memory" : "file");
    s->WriteBuffer(Sequence(4).data(), 4);
    // Seeking past the end of four bytes is allowed and does not change the size.
    EXPECT_EQ(s->Seek(6, TSeekOrigin::soBeginning), 6);
    std::uint8_t byte = 0;
    EXPECT_EQ(s->Read(&byte, 1), 0);  // past the end: nothing, and no error
    EXPECT_EQ(s->GetSize(), 4);
    // Writing at position 6 grows the stream to 7 and leaves bytes 4 and 5 as a gap.
    Stream_WriteByte(*s, 0xAB);
    EXPECT_EQ(s->GetSize(), 7);
    EXPECT_EQ(s->GetPosition(), 7);
    TBytes all(7);
    s->SetPosition(0);
    s->ReadBuffer(all.data(), 7);
    EXPECT_EQ(all, (TBytes{0, 7, 14, 21, 0, 0, 0xAB}));  // the gap reads as zeros
    // Truncates to two bytes, so a seek of -1 from the end lands at 1 and a four-byte read returns
    // only the byte 7.
    s->SetSize(2);
    EXPECT_EQ(s->GetSize(), 2);
    EXPECT_EQ(s->Seek(-1, TSeekOrigin::soEnd), 1);
    TBytes rest(4);
    EXPECT_EQ(s->Read(rest.data(), 4), 1);
    EXPECT_EQ(rest[0], 7);
  }
  // Closes the file so its size on disk can be checked.
  file.reset();
  EXPECT_EQ(std::filesystem::file_size(dir / "s.bin"), 2u);
  // Creating a new file never replaces one that is there; creating it anew empties it.
  EXPECT_THROW(TFileStream(path, TFileMode::fmCreateNew), EFOpenError);
  EXPECT_EQ(std::filesystem::file_size(dir / "s.bin"), 2u);
  // The temporary is destroyed at once; opening with fmCreate is enough to empty the file.
  TFileStream(path, TFileMode::fmCreate);
  EXPECT_EQ(std::filesystem::file_size(dir / "s.bin"), 0u);
  std::filesystem::remove_all(dir);
}

TEST(Streams, ReadAllAndWriteAllLoopUntilDoneOrStuck) {
  TLoggingStream s;
  s.WriteBuffer(Sequence(10).data(), 10);
  s.SetPosition(0);
  s.maxRead = 4;
  TBytes out(10);
  // With reads capped at 4, the loop asks for what is still missing each time: 10, then 6 after 4
  // arrived, then 2 after 4 more.
  StreamReadAll(s, out.data(), 10);
  EXPECT_EQ(out, Sequence(10));
  EXPECT_EQ(s.reads, (std::vector<std::int64_t>{10, 6, 2}));
  // At the end of the stream a read returns 0, and the loop throws instead of spinning.
  ExpectMessage<EReadError>([&] { StreamReadAll(s, out.data(), 1); }, u"Stream read error");

  class TFullStream : public TMemoryStream {
    // This stream accepts nothing, so StreamWriteAll cannot make progress and throws.
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
  } full;
  ExpectMessage<EWriteError>([&] { StreamWriteAll(full, out.data(), 3); }, u"Stream write Error");
}

TEST(Sh, ExactAndSingleReads) {
  TLoggingStream s;
  s.WriteBuffer(Sequence(4).data(), 4);
  s.SetPosition(0);
  TBytes buffer(12);
  // Without the last argument, a request for 10 bytes from a four-byte stream throws.
  ExpectMessage<EReadError>([&] { Sh::Read(s, buffer, 0, 10); }, u"Stream read error");
  s.SetPosition(0);
  // With false, a short read is accepted: 4 bytes land at buffer[2..5] and their count is
  // returned.
  EXPECT_EQ(Sh::Read(s, buffer, 2, 10, false), 4);
  EXPECT_EQ(buffer[2 + 3], Sequence(4)[3]);
  // Even with false, a read that gets nothing at all throws, naming the bytes still missing.
  ExpectMessage<EReadError>([&] { Sh::Read(s, buffer, 0, 10, false); },
                            u"End of stream reached with 10 bytes left to read");
  // A zero-length read returns 0 without error, even at the end of the stream.
  EXPECT_EQ(Sh::Read(s, buffer, 0, 0), 0);
  // Offset 5 plus 10 bytes would reach 15 in a twelve-byte buffer.
  EXPECT_THROW(Sh::Read(s, buffer, 5, 10), EArgumentOutOfRangeException);  // never past the buffer
}

TEST(Sh, WritesAndCopy) {
  TMemoryStream out;
  // Written low byte first, so 0x01020304 gives 4, 3, 2, 1.
  Sh::Write32(out, 0x01020304);
  Sh::WriteByte(out, 0xFF);
  // Writes bytes 2 to 4 of Sequence(6), that is 14, 21, 28. The empty write on the next line adds
  // nothing.
  Sh::Write(out, Sequence(6), 2, 3);
  Sh::Write(out, TBytes{}, 0, 0);
  EXPECT_EQ(out.Memory(), (TBytes{4, 3, 2, 1, 0xFF, 14, 21, 28}));

  TMemoryStream source;
  source.WriteBuffer(Sequence(10000).data(), 10000);
  source.SetPosition(0);
  TLoggingStream destination;
  Sh::CopyStream(source, destination);
  // CopyStream moves data in 4095-byte chunks: 4095 + 4095 + 1810 = 10000.
  EXPECT_EQ(destination.writes, (std::vector<std::int64_t>{4095, 4095, 1810}));
  EXPECT_EQ(destination.Memory(), Sequence(10000));
}

TEST(TBufferedWriteStream, LargeWritesGoStraightThrough) {
  TLoggingStream target;
  {
    TBufferedWriteStream w(target);
    const TBytes block = Sequence(20000);
    // Each 20000-byte write goes to the target as a write of its own instead of being copied into
    // the buffer.
    for (int i = 0; i < 3; ++i) w.Write(block.data(), 20000);
    EXPECT_EQ(w.GetSize(), 60000);
  }
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{20000, 20000, 20000}));

  TLoggingStream exact;
  {
    TBufferedWriteStream w(exact);
    const TBytes small = Sequence(10);
    const TBytes block = Sequence(TBufferedWriteStream::DirectWrite);
    w.Write(small.data(), 10);
    // The 10 buffered bytes go out first so the order holds. Then a write of exactly DirectWrite
    // bytes goes straight through.
    w.Write(block.data(), TBufferedWriteStream::DirectWrite);
  }
  EXPECT_EQ(exact.writes, (std::vector<std::int64_t>{10, TBufferedWriteStream::DirectWrite}));
}

TEST(TBufferedWriteStream, AWritePastTheEndGrowsTheSizeToItsEnd) {
  TLoggingStream target;
  TBufferedWriteStream w(target);
  const TBytes data = Sequence(10);
  w.Write(data.data(), 10);
  // Seeking ten bytes past the end and writing five there makes size and position 20 + 5 = 25.
  // Flush then brings the target to the same size.
  w.Seek(20, TSeekOrigin::soBeginning);
  w.Write(data.data(), 5);
  EXPECT_EQ(w.GetSize(), 25);
  EXPECT_EQ(w.GetPosition(), 25);
  w.Flush();
  EXPECT_EQ(target.GetSize(), 25);
}

TEST(TBufferedWriteStream, SmallWritesAreCollected) {
  TLoggingStream target;
  const TBytes block = Sequence(1000);
  {
    TBufferedWriteStream w(target);
    for (int i = 0; i < 40; ++i) {
      w.Write(block.data(), 1000);
      if (i == 31) {
        // 32 writes, 32000 bytes, still fit in the buffer, so the target has seen nothing yet.
        EXPECT_TRUE(target.writes.empty());
      }
    }
    EXPECT_EQ(target.writes, (std::vector<std::int64_t>{32000}));  // flushed when the 33rd arrived
    EXPECT_EQ(w.GetSize(), 40000);
    EXPECT_EQ(w.GetPosition(), 40000);
  }
  // The remaining 8000 bytes are flushed when the wrapper is destroyed, and the last block ends
  // the target's data.
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{32000, 8000}));
  EXPECT_EQ(target.GetSize(), 40000);
  EXPECT_EQ(TBytes(target.Memory().begin() + 39000, target.Memory().end()), block);
}

TEST(TBufferedWriteStream, OverwritingExistingDataWritesThrough) {
  TLoggingStream target;
  TBufferedWriteStream w(target);
  const TBytes data = Sequence(100);
  w.Write(data.data(), 100);
  w.Seek(40, TSeekOrigin::soBeginning);
  // Seeking flushed the 100 buffered bytes first.
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{100}));
  const TBytes ten(10, 0xEE);
  // A write over existing data is passed on at once instead of being buffered, and the size stays
  // 100.
  w.Write(ten.data(), 10);
  EXPECT_EQ(target.writes, (std::vector<std::int64_t>{100, 10}));
  EXPECT_EQ(w.GetSize(), 100);
  // A large write inside the data does not grow the size beyond its end.
  w.Seek(0, TSeekOrigin::soBeginning);
  const TBytes big(20000, 1);
  // The size becomes the end of this write, 20000, which is larger than the old 100.
  w.Write(big.data(), 20000);
  EXPECT_EQ(w.GetSize(), 20000);
  w.Seek(-5, TSeekOrigin::soEnd);
  EXPECT_EQ(w.GetPosition(), 19995);
  w.Write(ten.data(), 10);  // 5 bytes inside, 5 appended
  w.Flush();
  EXPECT_EQ(w.GetSize(), 20005);
  EXPECT_EQ(target.GetSize(), 20005);
  // The write wrapper cannot read.
  EXPECT_THROW(w.Read(nullptr, 1), Exception);
}

TEST(TBufferedReadStream, AnswersPositionAndSizeItself) {
  TLoggingStream target;
  target.WriteBuffer(Sequence(50).data(), 50);
  target.SetPosition(10);
  TBufferedReadStream r(target);
  // Seeks made while the wrapper is built are allowed; none may follow.
  const int seeksAfterCreate = target.seeks;
  EXPECT_EQ(r.GetSize(), 50);
  EXPECT_EQ(r.GetPosition(), 10);
  TBytes out(5);
  EXPECT_EQ(r.Read(out.data(), 5), 5);
  EXPECT_EQ(r.GetPosition(), 15);
  // Size, position and a read were all answered without seeking the target.
  EXPECT_EQ(target.seeks, seeksAfterCreate);
  EXPECT_EQ(r.Seek(2, TSeekOrigin::soBeginning), 2);
  EXPECT_EQ(r.GetPosition(), 2);
  const std::uint8_t x = 0x99;
  r.Write(&x, 1);  // passed on; the remembered position stays
  // The byte lands in the target at index 2, the wrapper's position.
  EXPECT_EQ(target.Memory()[2], 0x99);
  EXPECT_EQ(r.GetPosition(), 2);
}

TEST(LazyEncoding, DecodesAsciiWithoutTheCodePage) {
  LazyEncoding enc(1252);
  const std::uint8_t abc[] = {0x61, 0x62, 0x63};
  // Pure ASCII is decoded without building the code-page encoding.
  EXPECT_EQ(enc.GetString(abc, 3), u"abc");
  EXPECT_FALSE(enc.EncodingCreated());
  EXPECT_EQ(enc.GetString(abc, 0), u"");
  const std::uint8_t e[] = {0xE9, 0x80};
  // A byte above 0x7F creates the encoding; under code page 1252 these two bytes are é and €.
  EXPECT_EQ(enc.GetString(e, 2), u"\u00E9\u20AC");
  EXPECT_TRUE(enc.EncodingCreated());
  // ASCII still decodes the same once the encoding exists.
  EXPECT_EQ(enc.GetString(abc, 3), u"abc");
}

}  // namespace
}  // namespace vv
