// The stream classes the engine reads and writes through, and small stream routines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/BitConverter.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TVereVadObject {
 public:
  // Reads up to count bytes; returns how many arrived (0 at the end).
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes up to count bytes; returns how many were written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position; returns the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t GetSize();
  virtual void SetSize(std::int64_t size);

  std::int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Exactly count bytes, else EReadError / EWriteError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
};

// A stream over a growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;

  const TBytes& Memory() const { return data_; }

 private:
  TBytes data_;
  std::int64_t position_ = 0;
};

enum class TFileMode {
  fmOpenRead,       // an existing file, read only
  fmOpenReadWrite,  // an existing file
  fmCreate,         // a new or truncated file
  fmCreateNew,      // a new file; fails when the file exists
};

// A stream over a file; EFOpenError when the file cannot be opened.
class TFileStream : public TStream {
 public:
  TFileStream(std::u16string_view fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

 private:
  int fd_ = -1;
};

// A new memory stream (owned by the caller) holding a copy of the non-empty bytes, at position 0.
TMemoryStream* TMemoryStream_Create(const TBytes& bytes);
TMemoryStream* TMemoryStream_Create(const TBytes& bytes, std::int64_t offset, std::int64_t count);
// A copy of the whole content, whatever the position.
TBytes TMemoryStream_ToArray(const TMemoryStream& stream);
void Stream_WriteByte(TStream& stream, std::uint8_t value);
// Reads until count bytes are in the buffer; a read that delivers nothing raises EReadError
// "Stream read error".
void StreamReadAll(TStream& stream, void* buffer, std::int64_t count);
// Writes until count bytes are written; a write that takes nothing raises EWriteError
// "Stream write Error".
void StreamWriteAll(TStream& stream, const void* buffer, std::int64_t count);

struct TFFile {
  static void Delete(std::u16string_view path);
};

}  // namespace vv
