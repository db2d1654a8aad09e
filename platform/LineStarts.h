// Where each line of a text starts, in about two bytes a line, any line found in constant
// time: each block of 64 lines has a base, the start of its first line, and 65 16-bit
// offsets from it, those of its lines' starts and of the next block's. A block that spans
// 64 KiB or more (long lines) also keeps the high halves of its offsets, on the side.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

class TLineStarts {
 public:
  static constexpr size_t kBlockLines = 64;

  struct TRange {
    size_t Begin, End;
  };

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  size_t operator[](size_t i) const { return Range(i, 0).Begin; }
  // Where line i starts and where the next one starts, or `lastEnd` for the last line.
  TRange Range(size_t i, size_t lastEnd) const {
    TRange r;
    return NearRange(i, r) ? r : SlowRange(i, lastEnd);
  }
  // Range() for the usual line, one followed by another in a block without high halves;
  // false, with `r` unset, for any other.
  bool NearRange(size_t i, TRange& r) const {
    const TBlock& block = FBlocks[i / kBlockLines];
    if (i % kBlockLines >= block.Near) [[unlikely]] return false;
    const size_t at = OffsetAt(i);
    r = {block.Base + size_t{FOffsets[at]}, block.Base + size_t{FOffsets[at + 1]}};
    return true;
  }

  // Appends the next line's start, not less than the last one. A start beyond UINT32_MAX
  // throws std::bad_alloc and appends nothing.
  void push_back(size_t start) {
    const size_t k = FSize % kBlockLines;
    if (k == 0) return StartBlock(start);
    TBlock& block = FBlocks.back();
    const size_t offset = start - block.Base;
    // Starts only grow: once one is far from the block's base, so are all after it.
    if (offset > UINT16_MAX || start > UINT32_MAX) [[unlikely]] return PushFar(offset);
    FOffsets.push_back(static_cast<uint16_t>(offset));
    block.Near = static_cast<uint16_t>(k);
    ++FSize;
  }
  // push_back for each of `n` starts; a whole block at once where it can.
  void append(const size_t* starts, size_t n);
  void reserve(size_t lines);
  // Gives back reserved room when more than an eighth of it is left unused.
  void shrink_to_fit();
  void clear();

  friend bool operator==(const TLineStarts& a, const TLineStarts& b) = default;

 private:
  struct TBlock {
    uint32_t Base;
    // How many of the block's first lines have their next line's start recorded, all
    // near; none when the block has high halves.
    uint16_t Near;
    // 0, or 1 + which of FHigh's blocks of high halves is this block's. Blocks that have
    // them span 64 KiB each: fewer than UINT16_MAX fit below 4 GiB.
    uint16_t High;
    friend bool operator==(const TBlock&, const TBlock&) = default;
  };
  // A block's offsets follow those of the blocks before it, kBlockLines + 1 each.
  static size_t OffsetAt(size_t line) { return line + line / kBlockLines; }

  // A block of kBlockLines near starts, after whole blocks.
  void AppendNearBlock(const size_t* starts);
  void StartBlock(size_t start);
  void PushFar(size_t offset);
  // Appends the offset of the next start from the last block's base.
  void AppendOffset(size_t offset);
  // Range() for a line without a next one or in a block with high halves.
  TRange SlowRange(size_t i, size_t lastEnd) const;

  // Gives room that resize() leaves unwritten: a block's offsets are written as they are
  // made, and a statement has millions.
  template <class T>
  struct TNoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = TNoInitAllocator<U>;
    };
    TNoInitAllocator() = default;
    template <class U>
    TNoInitAllocator(const TNoInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  size_t FSize = 0;
  std::vector<TBlock> FBlocks;
  std::vector<uint16_t, TNoInitAllocator<uint16_t>> FOffsets;  // low halves; the last block's end is set by the next
  std::vector<uint16_t> FHigh;  // kBlockLines + 1 for each block that has them
};

}  // namespace platform
