/*
 * Keeps bytes in one malloc-family block that grows through realloc, tracking the size in use
 * apart from the capacity. Growth takes at least one and a half times the old capacity, so
 * repeated appends cost amortized constant time. The block is freed with std::free through TFree.
 */
#include "platform/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace platform {

TByteBuffer& TByteBuffer::operator=(const TByteBuffer& other) {
  if (this != &other) {
    // clear keeps the block, so the copy reuses the existing capacity when it is large enough.
    clear();
    append(other.view());
  }
  return *this;
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept {
  if (this != &other) {
    FData = std::move(other.FData);
    // The source is left empty with no block, so its destructor frees nothing.
    FSize = std::exchange(other.FSize, 0);
    FCapacity = std::exchange(other.FCapacity, 0);
  }
  return *this;
}

void TByteBuffer::Reallocate(size_t capacity) {
  // The bytes past the size are left unwritten: their pages stay untouched until used.
  void* block = std::realloc(FData.get(), std::max<size_t>(capacity, 1));
  if (!block) throw std::bad_alloc();
  (void)FData.release();  // realloc has let the old block go
  FData.reset(static_cast<char*>(block));
  FCapacity = capacity;
}

void TByteBuffer::reserve(size_t n) {
  if (n > FCapacity) Reallocate(n);
}

void TByteBuffer::resize_for_overwrite(size_t n) {
  // For example, capacity 100 and n 101 reallocate to 150.
  if (n > FCapacity) Reallocate(std::max(n, FCapacity + FCapacity / 2));
  FSize = n;
}

void TByteBuffer::append(std::string_view bytes) {
  if (bytes.empty()) return;
  const size_t n = FSize + bytes.size();
  if (n > FCapacity) {
    // Bytes of this buffer are found again where the block moved to.
    const char* const old = FData.get();
    const std::less<const char*> before;
    // std::less gives a total order even for pointers into different blocks. Bytes inside [old,
    // old+FSize) would dangle once realloc moves the block, so they are found again by their
    // offset. For example, appending view() to a buffer of size 10 and capacity 10 grows it to 20
    // and copies from the new block.
    const bool own = old && !before(bytes.data(), old) && before(bytes.data(), old + FSize);
    const size_t offset = own ? static_cast<size_t>(bytes.data() - old) : 0;
    Reallocate(std::max(n, FCapacity + FCapacity / 2));
    if (own) bytes = std::string_view(FData.get() + offset, bytes.size());
  }
  std::memcpy(FData.get() + FSize, bytes.data(), bytes.size());
  FSize = n;
}

void TByteBuffer::shrink_to_fit() {
  // With a size of 0, this leaves a one-byte block and a capacity of 0.
  if (FCapacity > FSize) Reallocate(FSize);
}

void TByteBuffer::release() {
  FData.reset();
  FSize = FCapacity = 0;
}

}  // namespace platform
