// Blocks of UTF-16 units for the transactions' text stores, cut one after the other from
// large chunks instead of allocated one by one: a reader fills transaction after
// transaction, and the block of the one it fills, the last cut, grows in place.
//
// Each thread cuts from a chunk of its own. A chunk is freed when the thread has moved on
// to another one and every block cut from it has been released, in whatever order and on
// whatever thread; so a block lives as long as its owner keeps it. Blocks carry no head:
// their chunk is found from their address and capacity, which is why every call takes the
// capacity the arena last gave.
//
// The room of the last block released (with released neighbours merged into it) is kept
// for a block beside it that grows: a pass that enlarges the texts of transaction after
// transaction moves each block into the room its predecessor left.
#pragma once
#include <cstddef>

namespace statement {

class TTextArena {
 public:
  // Blocks of one stream are cut one after the other, apart from those of the other. The
  // text blocks grow and shrink; the object stream holds blocks that keep their size.
  enum class TStream { Texts, Objects };

  // A block of at least `units` units; its capacity goes to `capacity`.
  static char16_t* Allocate(size_t units, size_t& capacity, TStream stream = TStream::Texts);
  // A text block `block`, of `capacity` units, grown to at least `units` units: the same block when it
  // can grow where it is, else another one holding its first `kept` units, `block` being
  // released. The new capacity goes to `capacity`.
  static char16_t* Grow(char16_t* block, size_t& capacity, size_t units, size_t kept);
  // Gives back what text block `block`, of `capacity` units, holds past its first `units` units.
  static void Shrink(char16_t* block, size_t& capacity, size_t units);
  // Gives `block`, of `capacity` units, back.
  static void Release(char16_t* block, size_t capacity, TStream stream = TStream::Texts);

  // Room for an object of `bytes` bytes, aligned to 8, in the object stream; and back.
  static void* AllocateObject(size_t bytes);
  static void ReleaseObject(void* object, size_t bytes);

  // Chunks not yet freed, of all threads: those holding blocks and the threads' current
  // ones.
  static size_t ChunksInUse();
};

}  // namespace statement
