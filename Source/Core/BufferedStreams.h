// Stream wrappers: a reader that keeps its own position and size, and a writer that collects
// small writes into a 32 KB block. Neither owns the wrapped stream.
#pragma once
#include <cstdint>
#include <vector>

#include "Source/Core/Stream.h"

namespace vv {

class TBufferedReadStream : public TStream {
 public:
  explicit TBufferedReadStream(TStream& stream);

  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Passed to the wrapped stream; the remembered position does not change.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // A query of the position is answered without asking the wrapped stream.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return size_; }

 private:
  TStream& stream_;
  std::int64_t size_;
  std::int64_t position_;
};

class TBufferedWriteStream : public TStream {
 public:
  static constexpr std::int64_t BufferSize = 32768;
  static constexpr std::int64_t DirectWrite = 16384;  // writes of this size and more bypass the buffer

  explicit TBufferedWriteStream(TStream& stream);
  // Flushes; a write error here is lost, so call Flush first to see it.
  ~TBufferedWriteStream() override;

  // Write-only: raises Exception "Internal error".
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Flushes, then seeks the wrapped stream.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return size_; }
  // Writes the buffered bytes to the wrapped stream.
  void Flush();

 private:
  TStream& stream_;
  std::int64_t size_;
  std::int64_t position_;
  std::vector<std::uint8_t> buffer_;
  std::int64_t buffered_ = 0;
};

}  // namespace vv
