// The streams of one zip entry: a stored window on the archive, a raw-deflate writer and a
// raw-inflate reader. None owns the archive stream.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Source/Core/Stream.h"

typedef struct z_stream_s z_stream;

namespace vv {

// A window on the archive: read mode reads the window's bytes, write mode appends at the
// window's end and keeps a CRC-32 of what was written.
class TStoredStream : public TStream {
 public:
  TStoredStream(TStream& archive, std::int64_t start, std::int64_t size, bool writing);

  // "Can't read from a compression stream." in write mode.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Outside 0..size: "Trying to read after the end of the stream."; in write mode, any move:
  // "Can't seek in a compression stream.".
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return size_; }

  std::uint32_t Crc() const { return crc_; }

 private:
  void Reposition();

  TStream& archive_;
  std::int64_t start_;
  std::int64_t position_ = 0;
  std::int64_t size_;
  bool writing_;
  std::uint32_t crc_ = 0;
};

// Raw deflate (window bits -15, memory level 8, default strategy) into the archive from its
// current position. Written bytes gather in a buffer; once a part has filled it, a worker thread
// deflates each full buffer while the writer fills the next, so building the XML and deflating
// it overlap. Only the worker touches the archive until Finish, which writes the compressor's
// remaining output and ends the worker. An error of the worker (a failed archive write) is
// raised by the next Write, GetSize or Finish.
class TXCompressStream : public TStream {
 public:
  TXCompressStream(TStream& archive, int level);
  ~TXCompressStream() override;
  TXCompressStream(const TXCompressStream&) = delete;
  TXCompressStream& operator=(const TXCompressStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only asks for the position (the uncompressed count); moving raises.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // Compressed bytes that have reached the archive.
  std::int64_t GetSize() override;

  void Finish();
  std::int64_t Start() const { return start_; }
  std::int64_t UncompressedCount() const { return count_; }
  std::uint32_t Crc() const { return crc_; }

 private:
  void Deflate(int flush);
  // Deflates the bytes: on the worker, or on the caller while the worker is idle.
  void Compress(const std::uint8_t* bytes, std::size_t count);
  // Gives the full input buffer to the worker, starting it the first time.
  void HandOver();
  // Waits until the worker has finished its buffer; raises its error.
  void WaitIdle();
  void StopWorker();
  void Work();

  TStream& archive_;
  std::unique_ptr<z_stream> z_;
  std::unique_ptr<std::uint8_t[]> out_;  // BufferSize bytes, not cleared
  std::int64_t start_;
  std::int64_t count_ = 0;
  std::uint32_t crc_ = 0;
  bool finished_ = false;

  std::unique_ptr<std::uint8_t[]> input_;  // filled by Write; InputBufferSize bytes
  std::size_t inputCount_ = 0;
  std::unique_ptr<std::uint8_t[]> working_;  // deflated by the worker; as large
  std::size_t workingCount_ = 0;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;  // working_ waits for or is in the worker
  bool stop_ = false;
  std::exception_ptr error_;
};

// Raw inflate of compressedSize archive bytes from start; the stream ends after
// uncompressedSize bytes, or earlier when the compressed data ends. Corrupt data raises
// "Invalid compressed data in the zip file.".
class TXDecompressStream : public TStream {
 public:
  TXDecompressStream(TStream& archive, std::int64_t start, std::int64_t compressedSize, std::int64_t uncompressedSize);
  ~TXDecompressStream() override;
  TXDecompressStream(const TXDecompressStream&) = delete;
  TXDecompressStream& operator=(const TXDecompressStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Forward moves skip, backward moves start again from the beginning.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return uncompressedSize_; }

 private:
  void Reset();

  TStream& archive_;
  std::unique_ptr<z_stream> z_;
  std::vector<std::uint8_t> in_;
  std::int64_t start_;
  std::int64_t compressedSize_;
  std::int64_t uncompressedSize_;
  std::int64_t inputRead_ = 0;
  std::int64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace vv
