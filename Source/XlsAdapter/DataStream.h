// The record output stream every BIFF8 record writes itself through, and an in-memory one.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/BitConverter.h"

namespace vv {

class IDataStream {
 public:
  virtual ~IDataStream() = default;
  // Record id and body size, 4 bytes, never encoded.
  virtual void WriteHeader(std::uint16_t id, std::uint16_t size) = 0;
  // Checked 0-based row / column, then 16 bits.
  virtual void WriteRow(std::int32_t row) = 0;
  virtual void WriteCol(std::int32_t col) = 0;
  virtual void WriteColByte(std::int32_t col) = 0;
  virtual void Write16(std::uint16_t value) = 0;
  virtual void Write32(std::uint32_t value) = 0;
  void Write32(std::int32_t value) { Write32(static_cast<std::uint32_t>(value)); }
  virtual void WriteMem(const void* data, std::int32_t count) = 0;
  virtual void Write(const TBytes& data, std::int32_t count) = 0;
  virtual void Write(const TBytes& data, std::int32_t offset, std::int32_t count) = 0;
  virtual void WriteRaw(const TBytes& data, std::int32_t count) = 0;
  virtual void WriteRaw(const TBytes& data, std::int32_t offset, std::int32_t count) = 0;
  // Bytes written so far.
  virtual std::int64_t Position() const = 0;
  virtual std::u16string FileName() const { return {}; }
};

// Collects the written bytes in memory (sizing, tests).
class TMemoryDataStream : public IDataStream {
 public:
  void WriteHeader(std::uint16_t id, std::uint16_t size) override;
  void WriteRow(std::int32_t row) override;
  void WriteCol(std::int32_t col) override;
  void WriteColByte(std::int32_t col) override;
  void Write16(std::uint16_t value) override;
  void Write32(std::uint32_t value) override;
  using IDataStream::Write32;
  void WriteMem(const void* data, std::int32_t count) override;
  void Write(const TBytes& data, std::int32_t count) override { Write(data, 0, count); }
  void Write(const TBytes& data, std::int32_t offset, std::int32_t count) override;
  void WriteRaw(const TBytes& data, std::int32_t count) override { Write(data, 0, count); }
  void WriteRaw(const TBytes& data, std::int32_t offset, std::int32_t count) override { Write(data, offset, count); }
  std::int64_t Position() const override { return static_cast<std::int64_t>(bytes_.size()); }

  const TBytes& Bytes() const { return bytes_; }

 private:
  TBytes bytes_;
};

}  // namespace vv
