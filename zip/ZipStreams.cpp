/*
 * Implements the three entry streams on top of zlib's raw deflate and inflate. A stored stream
 * seeks the archive only when its position has moved. The compressing stream copies writes into a
 * 256 KiB input buffer and, when it fills, swaps it with working_ under mutex_ for the worker. The
 * decompressing stream refills a buffer of up to 64 KiB from the archive and sets the archive
 * position before each read.
 */
#include "zip/ZipStreams.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "Source/Core/SysExceptions.h"

namespace vv {
namespace {

// The output chunk size of the deflater and the largest input chunk of the inflater.
constexpr std::size_t BufferSize = 1 << 16;
// Input gathered for one hand-over to the compressing worker; smaller parts never start one.
constexpr std::size_t InputBufferSize = 1 << 18;

[[noreturn]] void CantSeek() { throw Exception(u"Can't seek in a compression stream."); }
[[noreturn]] void CantRead() { throw Exception(u"Can't read from a compression stream."); }
[[noreturn]] void BadData() { throw Exception(u"Invalid compressed data in the zip file."); }

// zlib's length is a uInt, so the data goes in chunks of at most 1 GiB. A starting crc of 0 is
// zlib's initial value.
std::uint32_t Crc32(std::uint32_t crc, const void* buffer, std::int64_t count) {
  const auto* p = static_cast<const Bytef*>(buffer);
  while (count > 0) {
    const auto n = static_cast<uInt>(std::min<std::int64_t>(count, 1 << 30));
    crc = static_cast<std::uint32_t>(crc32(crc, p, n));
    p += n;
    count -= n;
  }
  return crc;
}

// An origin outside the three cases leaves the position unchanged.
std::int64_t NewPosition(std::int64_t offset, TSeekOrigin origin, std::int64_t position, std::int64_t size) {
  switch (origin) {
    case TSeekOrigin::soBeginning:
      return offset;
    case TSeekOrigin::soCurrent:
      return position + offset;
    case TSeekOrigin::soEnd:
      return size + offset;
  }
  return position;
}

}  // namespace

// ---- TStoredStream

TStoredStream::TStoredStream(TStream& archive, std::int64_t start, std::int64_t size, bool writing)
    : archive_(archive), start_(start), size_(size), writing_(writing) {}

void TStoredStream::Reposition() {
  // Another stream or the reader may have moved the archive, so the stream seeks only when the
  // archive position differs.
  if (archive_.GetPosition() != start_ + position_) archive_.SetPosition(start_ + position_);
}

std::int64_t TStoredStream::Read(void* buffer, std::int64_t count) {
  if (writing_) CantRead();
  // Reads are clamped to the window: with size 100, position 90 and count 50, only 10 bytes are
  // read.
  count = std::min(count, size_ - position_);
  if (count <= 0) return 0;
  Reposition();
  const std::int64_t n = archive_.Read(buffer, count);
  position_ += n;
  return n;
}

std::int64_t TStoredStream::Write(const void* buffer, std::int64_t count) {
  if (!writing_) throw EWriteError(u"Stream write Error");
  if (count <= 0) return 0;
  Reposition();
  StreamWriteAll(archive_, buffer, count);
  crc_ = Crc32(crc_, buffer, count);
  position_ += count;
  // A writer starts with size 0 and only appends, so the size follows the position.
  size_ = std::max(size_, position_);
  return count;
}

std::int64_t TStoredStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t p = NewPosition(offset, origin, position_, size_);
  if (p < 0 || p > size_) throw Exception(u"Trying to read after the end of the stream.");
  // In write mode a seek to the current position still works, which is how callers ask for the
  // position.
  if (writing_ && p != position_) CantSeek();
  position_ = p;
  return p;
}

// ---- TXCompressStream

TXCompressStream::TXCompressStream(TStream& archive, int level)
    : archive_(archive),
      z_(std::make_unique<z_stream>()),
      out_(std::make_unique_for_overwrite<std::uint8_t[]>(BufferSize)),
      start_(archive.GetPosition()) {
  // Window bits of -15 give raw deflate with no zlib header or trailer, which is what zip stores.
  // z_ is reset on failure so the destructor skips deflateEnd.
  if (deflateInit2(z_.get(), level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    z_.reset();
    throw Exception(u"Compression mode not supported.");
  }
}

TXCompressStream::~TXCompressStream() {
  StopWorker();
  if (z_) deflateEnd(z_.get());
}

void TXCompressStream::Deflate(int flush) {
  for (;;) {
    z_->next_out = out_.get();
    z_->avail_out = static_cast<uInt>(BufferSize);
    const int rc = deflate(z_.get(), flush);
    const std::size_t produced = BufferSize - z_->avail_out;
    if (produced > 0) StreamWriteAll(archive_, out_.get(), static_cast<std::int64_t>(produced));
    if (rc == Z_STREAM_END) return;
    if (rc != Z_OK && rc != Z_BUF_ERROR) BadData();
    // With Z_NO_FLUSH, output room left over means all input was taken. Z_BUF_ERROR means no
    // progress is possible. With Z_FINISH the loop runs until Z_STREAM_END.
    if (z_->avail_out != 0 && (flush == Z_NO_FLUSH || rc == Z_BUF_ERROR)) return;
  }
}

void TXCompressStream::Compress(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    // avail_in is a uInt, so the input goes in chunks of at most 1 GiB.
    const auto n = static_cast<uInt>(std::min<std::size_t>(count, 1 << 30));
    z_->next_in = const_cast<Bytef*>(bytes);
    z_->avail_in = n;
    Deflate(Z_NO_FLUSH);
    bytes += n;
    count -= n;
  }
}

void TXCompressStream::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // busy_ is tested before stop_, so a buffer that was handed over is deflated before the worker
    // returns.
    changed_.wait(lock, [this] { return busy_ || stop_; });
    if (!busy_) return;
    // Deflating runs without the lock, so Write can fill input_ in the meantime.
    lock.unlock();
    std::exception_ptr error;
    try {
      Compress(working_.get(), workingCount_);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    // Only the first error is kept.
    if (error && !error_) error_ = error;
    busy_ = false;
    changed_.notify_all();
  }
}

void TXCompressStream::WaitIdle() {
  if (worker_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
  }
  // error_ is never cleared, so every later call raises it again.
  if (error_) std::rethrow_exception(error_);
}

void TXCompressStream::HandOver() {
  // Waiting first frees working_ before the swap, which exchanges pointers rather than bytes.
  WaitIdle();
  input_.swap(working_);
  workingCount_ = inputCount_;
  inputCount_ = 0;
  // std::thread reports a failed start as system_error. In that case the buffer is deflated on the
  // caller's thread and busy_ stays false.
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread(&TXCompressStream::Work, this);
    } catch (const std::system_error&) {
      Compress(working_.get(), workingCount_);  // no thread to be had: deflate here
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    busy_ = true;
  }
  changed_.notify_all();
}

void TXCompressStream::StopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // stop_ is set under the lock so the worker's wait predicate sees it.
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::int64_t TXCompressStream::Read(void*, std::int64_t) { CantRead(); }

std::int64_t TXCompressStream::Write(const void* buffer, std::int64_t count) {
  if (finished_) throw EWriteError(u"Stream write Error");
  // The CRC covers every byte at once, whether it is buffered or handed over.
  crc_ = Crc32(crc_, buffer, count);  // here, as the worker's deflate is the slower side
  // Not cleared: only the bytes written are touched, which for most parts is a page or two.
  if (!input_) input_ = std::make_unique_for_overwrite<std::uint8_t[]>(InputBufferSize);
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  std::int64_t left = count;
  while (left > 0) {
    // Writing 300 KiB into an empty buffer fills 256 KiB, hands it over, and leaves 44 KiB in
    // input_. Writes that fit in the remaining space never start the worker.
    const std::size_t n = std::min(static_cast<std::size_t>(left), InputBufferSize - inputCount_);
    std::memcpy(input_.get() + inputCount_, p, n);
    inputCount_ += n;
    p += n;
    left -= static_cast<std::int64_t>(n);
    if (inputCount_ == InputBufferSize) {
      if (!working_) working_ = std::make_unique_for_overwrite<std::uint8_t[]>(InputBufferSize);
      HandOver();
    }
  }
  count_ += count;
  return count;
}

std::int64_t TXCompressStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Only a target equal to the uncompressed count passes, such as Seek(0, soCurrent) or Seek(0,
  // soEnd).
  if (NewPosition(offset, origin, count_, count_) != count_) CantSeek();
  return count_;
}

std::int64_t TXCompressStream::GetSize() {
  // Waiting first means the worker's output has reached the archive. Bytes still in input_ are not
  // counted.
  WaitIdle();
  return archive_.GetPosition() - start_;
}

void TXCompressStream::Finish() {
  if (finished_) return;
  // Setting finished_ first makes a second call do nothing and makes Write raise from then on.
  finished_ = true;
  WaitIdle();
  // The worker and this thread share z_, so the worker is stopped before the rest is deflated
  // here. If nothing was ever written, input_ is null with a count of 0, and Compress does
  // nothing.
  StopWorker();
  Compress(input_.get(), inputCount_);
  inputCount_ = 0;
  z_->next_in = nullptr;
  z_->avail_in = 0;
  Deflate(Z_FINISH);
}

// ---- TXDecompressStream

TXDecompressStream::TXDecompressStream(TStream& archive, std::int64_t start, std::int64_t compressedSize,
                                       std::int64_t uncompressedSize)
    : archive_(archive),
      z_(std::make_unique<z_stream>()),
      in_(static_cast<std::size_t>(std::clamp<std::int64_t>(compressedSize, 1, BufferSize))),
      start_(start),
      compressedSize_(compressedSize),
      uncompressedSize_(uncompressedSize) {
  // Raw inflate with window bits of -15 matches the headerless data the compressor writes.
  if (inflateInit2(z_.get(), -15) != Z_OK) {
    z_.reset();
    BadData();
  }
}

TXDecompressStream::~TXDecompressStream() {
  if (z_) inflateEnd(z_.get());
}

void TXDecompressStream::Reset() {
  inflateReset(z_.get());
  // Bytes left in the old input buffer are dropped by setting avail_in to 0.
  z_->avail_in = 0;
  inputRead_ = 0;
  position_ = 0;
  ended_ = false;
}

std::int64_t TXDecompressStream::Read(void* buffer, std::int64_t count) {
  count = std::min(count, uncompressedSize_ - position_);
  if (count <= 0 || ended_) return 0;
  z_->next_out = static_cast<Bytef*>(buffer);
  // avail_out is a uInt, so one call returns at most 1 GiB even when more is asked for.
  z_->avail_out = static_cast<uInt>(std::min<std::int64_t>(count, 1 << 30));
  while (z_->avail_out > 0 && !ended_) {
    if (z_->avail_in == 0) {
      const std::int64_t want =
          std::min<std::int64_t>(static_cast<std::int64_t>(in_.size()), compressedSize_ - inputRead_);
      std::int64_t got = 0;
      if (want > 0) {
        // The position is set on every refill because other streams share the archive.
        archive_.SetPosition(start_ + inputRead_);
        got = archive_.Read(in_.data(), want);
      }
      if (got > 0) {
        inputRead_ += got;
        z_->next_in = in_.data();
        z_->avail_in = static_cast<uInt>(got);
      }
      // Without more input the decompressor may still hold output from the last bytes.
    }
    const int rc = inflate(z_.get(), Z_NO_FLUSH);
    if (rc == Z_STREAM_END)
      ended_ = true;
    else if (rc == Z_BUF_ERROR && z_->avail_in == 0)
      break;  // the compressed data ends early
    else if (rc != Z_OK)
      BadData();
  }
  // The bytes produced are how far next_out has advanced.
  const std::int64_t n = static_cast<std::int64_t>(z_->next_out - static_cast<Bytef*>(buffer));
  position_ += n;
  return n;
}

std::int64_t TXDecompressStream::Write(const void*, std::int64_t) { throw EWriteError(u"Stream write Error"); }

std::int64_t TXDecompressStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t p = NewPosition(offset, origin, position_, uncompressedSize_);
  if (p < 0 || p > uncompressedSize_) throw Exception(u"Trying to read after the end of the stream.");
  // Going back restarts the inflater from the first compressed byte. From position 10000, a seek
  // to 5000 resets and then reads 4096 + 904 bytes.
  if (p < position_) Reset();
  std::uint8_t skip[4096];
  while (position_ < p)
    if (Read(skip, std::min<std::int64_t>(sizeof skip, p - position_)) == 0) break;
  return position_;
}

}  // namespace vv
