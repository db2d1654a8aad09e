/*
 * Implements the two record inputs, over a compound-file stream and over borrowed memory. One pair
 * of bounds checks runs before each read or seek, so both inputs fail the same way and nothing is
 * copied or moved on a failure.
 */
#include "Source/XlsAdapter/Biff8/RecordInput.h"

#include <cstring>

#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

void CheckRead(const IRecordInput& input, std::int32_t count) {
  if (count < 0) XlsMessages::ThrowException(4);
  // Example: reading 10 bytes with 4 left gives missing 6, reported with message 13.
  const std::int64_t missing = count - input.Remaining();
  if (missing > 0) XlsMessages::ThrowException(13, missing);
}

void CheckSeek(const IRecordInput& input, std::int64_t target) {
  // Backward seeks and seeks past the end raise message 4; seeking to the end itself is allowed.
  if (target < input.Position() || target > input.Length()) XlsMessages::ThrowException(4);
}

}  // namespace

void TOle2RecordInput::Read(std::uint8_t* buffer, std::int32_t count) {
  CheckRead(*this, count);
  file_.Read(buffer, count);
}

std::int64_t TOle2RecordInput::Position() const { return file_.Position(); }

std::int64_t TOle2RecordInput::Length() const { return file_.Length(); }

void TOle2RecordInput::SeekForward(std::int64_t target) {
  CheckSeek(*this, target);
  file_.SeekForward(target);
}

void TMemoryRecordInput::Read(std::uint8_t* buffer, std::int32_t count) {
  CheckRead(*this, count);
  // memcpy is skipped for a zero count.
  if (count > 0) std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(count));
  position_ += count;
}

void TMemoryRecordInput::SeekForward(std::int64_t target) {
  CheckSeek(*this, target);
  position_ = target;
}

}  // namespace vv
