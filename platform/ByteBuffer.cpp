#include "platform/ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

TByteBuffer& TByteBuffer::operator=(const TByteBuffer& other) {
  if (this != &other) {
    clear();
    append(other.view());
  }
  return *this;
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept {
  if (this != &other) {
    FData = std::move(other.FData);
    FSize = std::exchange(other.FSize, 0);
    FCapacity = std::exchange(other.FCapacity, 0);
  }
  return *this;
}

std::unique_ptr<char[]> TByteBuffer::Regrown(size_t capacity) const {
  // new char[] leaves the bytes unwritten: the pages stay untouched until used.
  std::unique_ptr<char[]> block(new char[capacity]);
  if (FSize > 0) std::memcpy(block.get(), FData.get(), FSize);
  return block;
}

void TByteBuffer::reserve(size_t n) {
  if (n <= FCapacity) return;
  FData = Regrown(n);
  FCapacity = n;
}

void TByteBuffer::resize_for_overwrite(size_t n) {
  if (n > FCapacity) reserve(std::max(n, FCapacity + FCapacity / 2));
  FSize = n;
}

void TByteBuffer::append(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t n = FSize + bytes.size();
  if (n <= FCapacity) {
    std::memcpy(FData.get() + FSize, bytes.data(), bytes.size());
  } else {
    // The old block is let go only after the copy: `bytes` may lie in it.
    const size_t capacity = std::max(n, FCapacity + FCapacity / 2);
    std::unique_ptr<char[]> block = Regrown(capacity);
    std::memcpy(block.get() + FSize, bytes.data(), bytes.size());
    FData = std::move(block);
    FCapacity = capacity;
  }
  FSize = n;
}

void TByteBuffer::release() {
  FData.reset();
  FSize = FCapacity = 0;
}

}  // namespace platform
