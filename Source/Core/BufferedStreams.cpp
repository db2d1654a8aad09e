/*
 * Wraps another stream for reading or for writing while tracking position and size locally. The
 * reader forwards each Read and Seek and only counts what it reads. The writer sends writes that
 * fall before the known end straight through, collects the rest in a 32 KB block, and passes the
 * block on in Flush. Writes of 16 KB or more bypass the block after a flush, and Seek flushes
 * first, so buffered bytes land where they were written.
 */
#include "Source/Core/BufferedStreams.h"

#include <algorithm>
#include <cstring>

#include "Source/Core/SysExceptions.h"

namespace vv {

TBufferedReadStream::TBufferedReadStream(TStream& stream)
    : stream_(stream), size_(stream.GetSize()), position_(stream.GetPosition()) {}

std::int64_t TBufferedReadStream::Read(void* buffer, std::int64_t count) {
  const std::int64_t n = stream_.Read(buffer, count);
  // Only a positive count moves the remembered position, so an empty or failed read leaves it
  // alone.
  if (n > 0) position_ += n;
  return n;
}

std::int64_t TBufferedReadStream::Write(const void* buffer, std::int64_t count) {
  return stream_.Write(buffer, count);
}

std::int64_t TBufferedReadStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // Any other seek goes to the wrapped stream, and its result becomes the remembered position.
  if (offset == 0 && origin == TSeekOrigin::soCurrent) return position_;
  position_ = stream_.Seek(offset, origin);
  return position_;
}

TBufferedWriteStream::TBufferedWriteStream(TStream& stream)
    : stream_(stream),
      size_(stream.GetSize()),
      position_(stream.GetPosition()),
      buffer_(static_cast<std::size_t>(BufferSize)) {}

TBufferedWriteStream::~TBufferedWriteStream() {
  try {
    // Exceptions are swallowed because a destructor must not throw.
    Flush();
  } catch (...) {
  }
}

std::int64_t TBufferedWriteStream::Read(void*, std::int64_t) { throw Exception(u"Internal error"); }

void TBufferedWriteStream::Flush() {
  if (buffered_ == 0) return;
  const std::int64_t n = buffered_;
  // Clearing buffered_ before writing means a failing write drops these bytes rather than sending
  // them again on a later Flush or in the destructor.
  buffered_ = 0;
  StreamWriteAll(stream_, buffer_.data(), n);
}

std::int64_t TBufferedWriteStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  // Flushes early when the new bytes would nearly fill the block; with 30000 bytes buffered, a
  // 10000-byte write flushes and then copies into an empty block.
  if (buffered_ + count >= BufferSize - 1) Flush();
  if (count >= DirectWrite) {
    Flush();
    StreamWriteAll(stream_, p, count);
    position_ += count;
    size_ = std::max(size_, position_);
    return count;
  }
  std::int64_t rest = count;
  // inside is the part of the write before the known end; it is zero while appending.
  const std::int64_t inside = std::min(rest, size_ - position_);
  if (inside > 0) {  // overwrites existing data: straight through
    StreamWriteAll(stream_, p, inside);
    position_ += inside;
    p += inside;
    rest -= inside;
  }
  size_ = std::max(size_, position_ + rest);  // the position may lie past the end after a seek
  while (rest > 0) {
    const std::int64_t piece = std::min(rest, BufferSize - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, static_cast<std::size_t>(piece));
    buffered_ += piece;
    position_ += piece;
    p += piece;
    rest -= piece;
    if (buffered_ == BufferSize) Flush();
  }
  return count;
}

std::int64_t TBufferedWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  Flush();
  const std::int64_t result = stream_.Seek(offset, origin);
  switch (origin) {
    // The remembered position is computed from offset, not from the wrapped stream's result; soEnd
    // uses the tracked size.
    case TSeekOrigin::soBeginning: position_ = offset; break;
    case TSeekOrigin::soCurrent: position_ += offset; break;
    case TSeekOrigin::soEnd: position_ = size_ + offset; break;
  }
  return result;
}

}  // namespace vv
