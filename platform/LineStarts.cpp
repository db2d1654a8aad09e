/*
 * Fills the block layout: push_back and append add starts one by one or 64 at once. StartBlock
 * closes the previous block with its 65th offset, and AppendOffset gives a block high halves once
 * an offset passes 16 bits. Line i's offset sits at i + i/64, so each finished block must keep
 * exactly 65 offsets.
 */
#include "platform/LineStarts.h"

#include <new>

#include "platform/Pages.h"

namespace platform {

namespace {

constexpr size_t kBlockOffsets = TLineStarts::kBlockLines + 1;

}  // namespace

void TLineStarts::StartBlock(size_t start) {
  if (start > UINT32_MAX) throw std::bad_alloc();
  const size_t offsets = FOffsets.size();
  try {
    // The previous block's 65th offset, the end of its 64th line: base 1000 and new start 5000
    // give 4000.
    if (!FBlocks.empty()) AppendOffset(start - FBlocks.back().Base);  // where its last line ends
    FOffsets.push_back(0);
    FBlocks.push_back({static_cast<uint32_t>(start), 0, 0});
  } catch (...) {
    // Undoing the 65th offset keeps 65 entries per block when the new block fails.
    FOffsets.resize(offsets);  // each block keeps kBlockOffsets offsets
    throw;
  }
  if (FBlocks.size() > 1) {
    TBlock& last = FBlocks[FBlocks.size() - 2];
    if (last.High == 0) last.Near = kBlockLines;
  }
  ++FSize;
}

void TLineStarts::PushFar(size_t offset) {
  AppendOffset(offset);
  ++FSize;
}

// Offsets only grow, so those of a block set before its first far one have zero high halves.
void TLineStarts::AppendOffset(size_t offset) {
  TBlock& block = FBlocks.back();
  if (offset > UINT32_MAX - block.Base) throw std::bad_alloc();
  if (offset > UINT16_MAX && block.High == 0) {
    // High is 16 bits and 1-based, so at most UINT16_MAX slices fit.
    if (FHigh.size() / kBlockOffsets >= UINT16_MAX) throw std::bad_alloc();
    FHigh.resize(FHigh.size() + kBlockOffsets, 0);
    block.High = static_cast<uint16_t>(FHigh.size() / kBlockOffsets);
    // With Near at 0, NearRange sends every line of this block to SlowRange.
    block.Near = 0;
  }
  const size_t at = FOffsets.size();
  FOffsets.push_back(static_cast<uint16_t>(offset));
  // Each block's offsets start at a multiple of 65. A start of 70000 from base 0 stores 4464 here
  // and 1 in FHigh.
  if (block.High != 0) FHigh[(block.High - 1) * kBlockOffsets + at % kBlockOffsets] = static_cast<uint16_t>(offset >> 16);
}

TLineStarts::TRange TLineStarts::SlowRange(size_t i, size_t lastEnd) const {
  const TBlock& block = FBlocks[i / kBlockLines];
  const uint16_t* const high = block.High != 0 ? FHigh.data() + (block.High - 1) * kBlockOffsets : nullptr;
  auto start = [&](size_t at) {
    return block.Base + (high ? size_t{high[at % kBlockOffsets]} << 16 : 0) + FOffsets[at];
  };
  const size_t at = OffsetAt(i);
  return {start(at), i + 1 < FSize ? start(at + 1) : lastEnd};
}

void TLineStarts::append(const size_t* starts, size_t n) {
  // Starts only grow: a block is near when its last start is.
  if (n == kBlockLines && FSize % kBlockLines == 0 && starts[n - 1] - starts[0] <= UINT16_MAX &&
      starts[n - 1] <= UINT32_MAX)
    return AppendNearBlock(starts);
  for (size_t k = 0; k < n; ++k) push_back(starts[k]);
}

void TLineStarts::AppendNearBlock(const size_t* starts) {
  PopulateBeforeAppend(FOffsets, kBlockOffsets);  // room reserved ahead fills block after block
  StartBlock(starts[0]);
  const size_t at = FOffsets.size();
  FOffsets.resize(at + kBlockLines - 1);
  uint16_t* const offsets = FOffsets.data() + at - 1;  // from the block's first, whose offset is 0
  for (size_t k = 0; k < kBlockLines; ++k) offsets[k] = static_cast<uint16_t>(starts[k] - starts[0]);
  // 63: the 64th line's end is known only when the next block starts.
  FBlocks.back().Near = kBlockLines - 1;
  FSize += kBlockLines - 1;
}

void TLineStarts::reserve(size_t lines) {
  const size_t blocks = (lines + kBlockLines - 1) / kBlockLines;
  FBlocks.reserve(blocks);
  // There is one extra offset per block: 100 lines take 2 blocks and 102 offsets.
  FOffsets.reserve(lines + blocks);
}

namespace {

template <class Vector>
void ShrinkWhenWasteful(Vector& v) {
  // For example, capacity 800 with size 690 leaves 110 unused, which is over 100, so it shrinks.
  if (v.capacity() - v.size() > v.capacity() / 8) v.shrink_to_fit();
}

}  // namespace

void TLineStarts::shrink_to_fit() {
  ShrinkWhenWasteful(FBlocks);
  ShrinkWhenWasteful(FOffsets);
}

void TLineStarts::clear() {
  FSize = 0;
  FBlocks.clear();
  FOffsets.clear();
  FHigh.clear();
}

}  // namespace platform
