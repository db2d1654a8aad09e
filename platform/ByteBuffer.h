// Bytes in one block that grows without writing the room it adds: a file read into it, or
// text appended to it, is written once, not zero-filled first.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

class TByteBuffer {
 public:
  TByteBuffer() = default;
  explicit TByteBuffer(std::string_view bytes) { append(bytes); }
  TByteBuffer(const TByteBuffer& other) : TByteBuffer(other.view()) {}
  TByteBuffer(TByteBuffer&& other) noexcept { *this = std::move(other); }
  TByteBuffer& operator=(const TByteBuffer& other);
  TByteBuffer& operator=(TByteBuffer&& other) noexcept;

  char* data() { return FData.get(); }
  const char* data() const { return FData.get(); }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  size_t capacity() const { return FCapacity; }
  std::string_view view() const { return {FData.get(), FSize}; }
  char& operator[](size_t i) { return FData.get()[i]; }
  char operator[](size_t i) const { return FData.get()[i]; }

  // Makes the size `n`. Bytes past the old size hold anything until the caller writes them.
  void resize_for_overwrite(size_t n);
  void reserve(size_t n);
  // `bytes` may lie in this buffer.
  void append(std::string_view bytes);
  void clear() { FSize = 0; }
  // Gives back the room past the size; a block shrinks where it lies, without a copy.
  void shrink_to_fit();
  // Gives the block back.
  void release();

  friend bool operator==(const TByteBuffer& a, const TByteBuffer& b) { return a.view() == b.view(); }

 private:
  struct TFree {
    void operator()(char* p) const { std::free(p); }
  };
  // Moves the bytes to a block of `capacity` bytes (at least one); throws std::bad_alloc.
  void Reallocate(size_t capacity);

  // realloc, unlike new[], can grow or shrink a block in place.
  std::unique_ptr<char, TFree> FData;
  size_t FSize = 0, FCapacity = 0;
};

}  // namespace platform
