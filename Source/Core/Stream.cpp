/*
 * Implements the stream classes. The base class builds its size and exact-transfer helpers on the
 * virtual Read, Write and Seek, the memory stream keeps a byte block with its own position, and
 * the file stream wraps a POSIX descriptor. Partial transfers return counts, with 0 for end or
 * failure; StreamReadAll and StreamWriteAll loop over them and turn a zero into EReadError or
 * EWriteError.
 */
#include "Source/Core/Stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/uList.h"
#include "platform/Text.h"

namespace vv {

std::int64_t TStream::GetSize() {
  // Finds the size by seeking to the end and back to the saved position, so it needs a seekable
  // stream and moves the position while it runs.
  const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw Exception(u"Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) { StreamReadAll(*this, buffer, count); }

void TStream::WriteBuffer(const void* buffer, std::int64_t count) { StreamWriteAll(*this, buffer, count); }

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // Seek may put the position past the end, which makes available negative; n <= 0 then reports
  // end of data, e.g. size 10, position 12 and count 4 give 0.
  const std::int64_t available = GetSize() - position_;
  const std::int64_t n = std::min(count, available);
  if (n <= 0) return 0;
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // Grows the block to the write's end first so the copy stays inside it; a write after seeking
  // past the end thus lengthens the block across the gap.
  if (end > GetSize()) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = position_;
  else if (origin == TSeekOrigin::soEnd) base = GetSize();
  // Only a negative result is clamped: Seek(-5, soCurrent) at position 3 gives 0, while offsets
  // beyond the end are kept.
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  // Pulls the position back when the block shrinks below it.
  position_ = std::min(position_, GetSize());
}

namespace {

int OpenFlags(TFileMode mode) {
  switch (mode) {
    case TFileMode::fmOpenRead: return O_RDONLY;
    case TFileMode::fmOpenReadWrite: return O_RDWR;
    case TFileMode::fmCreate: return O_RDWR | O_CREAT | O_TRUNC;
    case TFileMode::fmCreateNew: return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

}  // namespace

TFileStream::TFileStream(std::u16string_view fileName, TFileMode mode) {
  const std::string path = platform::Utf16ToUtf8(fileName);
  // The UTF-16 name is converted to UTF-8 for open; 0666 is the permission for created files,
  // before the process umask applies.
  fd_ = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd_ < 0)
    throw EFOpenError(u"Cannot open file \"" + std::u16string(fileName) + u"\". " +
                      platform::Utf8ToUtf16(std::strerror(errno)));
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  // Retries a read interrupted by a signal; any other failure is reported as 0 bytes, which the
  // exact-read loop turns into EReadError.
  do n = ::read(fd_, buffer, static_cast<std::size_t>(count));
  while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : n;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do n = ::write(fd_, buffer, static_cast<std::size_t>(count));
  while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : n;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : (origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END);
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) throw Exception(u"Stream seek error");
  return r;
}

void TFileStream::SetSize(std::int64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EWriteError(u"Stream write Error");
}

TMemoryStream* TMemoryStream_Create(const TBytes& bytes) {
  return TMemoryStream_Create(bytes, 0, static_cast<std::int64_t>(bytes.size()));
}

TMemoryStream* TMemoryStream_Create(const TBytes& bytes, std::int64_t offset, std::int64_t count) {
  // Rejects a zero count too, so an empty byte array raises the argument exception.
  if (count <= 0 || offset < 0 || static_cast<std::uint64_t>(offset) > bytes.size() ||
      static_cast<std::uint64_t>(count) > bytes.size() - static_cast<std::uint64_t>(offset))
    RaiseArgEx();
  // The unique_ptr owns the stream until release, so it is freed if WriteBuffer throws.
  auto stream = std::make_unique<TMemoryStream>();
  stream->WriteBuffer(bytes.data() + offset, count);
  stream->SetPosition(0);
  return stream.release();
}

TBytes TMemoryStream_ToArray(const TMemoryStream& stream) { return stream.Memory(); }

void Stream_WriteByte(TStream& stream, std::uint8_t value) { StreamWriteAll(stream, &value, 1); }

void StreamReadAll(TStream& stream, void* buffer, std::int64_t count) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t n = stream.Read(p, count);
    // Each pass keeps what the read delivered and asks for the rest: for count 10 and reads of 6
    // and then 4, the loop ends after two passes.
    if (n <= 0) throw EReadError(u"Stream read error");
    p += n;
    count -= n;
  }
}

void StreamWriteAll(TStream& stream, const void* buffer, std::int64_t count) {
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  while (count > 0) {
    const std::int64_t n = stream.Write(p, count);
    if (n <= 0) throw EWriteError(u"Stream write Error");
    p += n;
    count -= n;
  }
}

void TFFile::Delete(std::u16string_view path) {
  std::error_code ec;
  // The error_code overload is used, so a missing path or a failed removal raises nothing.
  std::filesystem::remove(std::filesystem::path(platform::Utf16ToUtf8(path)), ec);
}

}  // namespace vv
