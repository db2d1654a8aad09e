// The byte source a record loader reads a workbook stream from: the selected stream of a
// compound file, or bytes in memory (tests, fuzzing, streams already read).
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"

namespace vv {

class TOle2File;

class IRecordInput {
 public:
  virtual ~IRecordInput() = default;
  // Exactly count bytes; a stream that ends first raises adapter message 13 with the bytes
  // missing, before anything is copied.
  virtual void Read(std::uint8_t* buffer, std::int32_t count) = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Length() const = 0;
  // Forward only; a target before the position or past the end raises adapter message 4.
  virtual void SeekForward(std::int64_t target) = 0;

  std::int64_t Remaining() const { return Length() - Position(); }
};

class TOle2RecordInput : public IRecordInput {
 public:
  // The file's selected stream, read from its present position.
  explicit TOle2RecordInput(TOle2File& file) : file_(file) {}
  void Read(std::uint8_t* buffer, std::int32_t count) override;
  std::int64_t Position() const override;
  std::int64_t Length() const override;
  void SeekForward(std::int64_t target) override;

 private:
  TOle2File& file_;
};

// Reads a byte range it does not own; the bytes must outlive the input.
class TMemoryRecordInput : public IRecordInput {
 public:
  TMemoryRecordInput(const std::uint8_t* data, std::int64_t size) : data_(data), size_(size) {}
  explicit TMemoryRecordInput(const TBytes& bytes)
      : TMemoryRecordInput(bytes.data(), static_cast<std::int64_t>(bytes.size())) {}
  void Read(std::uint8_t* buffer, std::int32_t count) override;
  std::int64_t Position() const override { return position_; }
  std::int64_t Length() const override { return size_; }
  void SeekForward(std::int64_t target) override;

 private:
  const std::uint8_t* data_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

}  // namespace vv
