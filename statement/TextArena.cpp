#include "statement/TextArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

namespace statement {

namespace {

struct alignas(8) TChunk {
  // Blocks cut from the chunk and not released, plus one while it is its thread's current
  // chunk.
  std::atomic<uint32_t> refs{1};
  size_t size = 0;  // units of room after the header
  size_t top = 0;   // units cut so far; touched by the cutting thread only
  char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
};
static_assert(sizeof(TChunk) % 8 == 0, "blocks start on 8 bytes");

constexpr size_t kChunkUnits = 32 * 1024;        // 64 KB of room
constexpr size_t kLargeUnits = kChunkUnits / 8;  // larger blocks get a chunk of their own
constexpr size_t kTagUnits = 4;  // 8 bytes before each block holding its chunk
static_assert(sizeof(TChunk*) <= kTagUnits * sizeof(char16_t));
constexpr size_t kMaxUnits = size_t{1} << 40;

// Block sizes in steps of 8 bytes, so that the tags stay aligned.
size_t Rounded(size_t units) { return (units + 3) & ~size_t{3}; }

TChunk* NewChunk(size_t size) {
  void* memory = ::operator new(sizeof(TChunk) + size * sizeof(char16_t));
  TChunk* chunk = new (memory) TChunk;
  chunk->size = size;
  return chunk;
}

void Unref(TChunk* chunk) {
  if (chunk->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  chunk->~TChunk();
  ::operator delete(chunk);
}

TChunk* ChunkOf(const char16_t* block) {
  TChunk* chunk;
  std::memcpy(&chunk, block - kTagUnits, sizeof chunk);
  return chunk;
}

// Room of released blocks kept for a neighbour that grows; holds one reference to its chunk.
struct TSpare {
  TChunk* chunk = nullptr;
  char16_t* begin = nullptr;  // a tag
  char16_t* end = nullptr;
};

// The thread's current chunk and spare room; trivially destructible, so that blocks
// released while the thread's or the program's objects are destroyed may still look at it.
struct TThreadArena {
  TChunk* current = nullptr;
  TSpare spare;
  bool closed = false;  // the thread is ending: blocks get chunks of their own
};
thread_local TThreadArena tArenas[2];  // by TTextArena::TStream

TThreadArena& ArenaOf(TTextArena::TStream stream) { return tArenas[static_cast<int>(stream)]; }

void DropSpare(TThreadArena& a) {
  if (a.spare.chunk) Unref(a.spare.chunk);
  a.spare = TSpare();
}

// Lets the current chunk and the spare room go when the thread ends.
struct TArenaCloser {
  bool armed = false;
  ~TArenaCloser() {
    for (TThreadArena& a : tArenas) {
      DropSpare(a);
      if (a.current) Unref(a.current);
      a.current = nullptr;
      a.closed = true;
    }
  }
};
thread_local TArenaCloser tCloser;

// Cuts `units` (with the tag) from `chunk`, which has the room.
char16_t* Cut(TChunk* chunk, size_t units) {
  char16_t* tag = chunk->Units() + chunk->top;
  std::memcpy(tag, &chunk, sizeof chunk);
  chunk->top += kTagUnits + units;
  return tag + kTagUnits;
}

// Whether a block ending at `end` is the last cut from the thread's current chunk.
bool IsLastCut(const TThreadArena& a, TChunk* chunk, const char16_t* end) {
  return chunk == a.current && end == chunk->Units() + chunk->top;
}

// Keeps the room from `begin` to `end`, whose reference to `chunk` passes to the spare.
void Keep(TThreadArena& a, TChunk* chunk, char16_t* begin, char16_t* end) {
  TSpare& spare = a.spare;
  if (spare.chunk == chunk && (spare.end == begin || spare.begin == end)) {
    if (spare.end == begin)
      spare.end = end;
    else
      spare.begin = begin;
    Unref(chunk);  // the spare has one already
    return;
  }
  DropSpare(a);
  spare = {chunk, begin, end};
  tCloser.armed = true;  // a thread that only releases lets its spare go too
}

char16_t* GrowElsewhere(TThreadArena& a, char16_t* block, size_t& capacity, size_t grown, size_t kept);

}  // namespace

char16_t* TTextArena::Allocate(size_t units, size_t& capacity, TStream stream) {
  if (units > kMaxUnits) throw std::bad_alloc();
  TThreadArena& a = ArenaOf(stream);
  capacity = Rounded(units);
  const size_t taken = kTagUnits + capacity;
  if (capacity > kLargeUnits || a.closed) {
    TChunk* own = NewChunk(taken);  // its one reference is the block's
    return Cut(own, capacity);
  }
  TChunk* chunk = a.current;
  if (!chunk || chunk->size - chunk->top < taken) {
    TChunk* fresh = NewChunk(kChunkUnits);
    tCloser.armed = true;  // constructs the closer for this thread
    if (chunk) Unref(chunk);
    a.current = chunk = fresh;
  }
  chunk->refs.fetch_add(1, std::memory_order_relaxed);
  return Cut(chunk, capacity);
}

char16_t* TTextArena::Grow(char16_t* block, size_t& capacity, size_t units, size_t kept) {
  if (units > kMaxUnits) throw std::bad_alloc();
  TThreadArena& a = ArenaOf(TStream::Texts);
  const size_t grown = Rounded(units);
  if (grown <= capacity) return block;
  TChunk* chunk = ChunkOf(block);
  char16_t* const end = block + capacity;
  if (IsLastCut(a, chunk, end) && chunk->size - chunk->top >= grown - capacity) {
    chunk->top += grown - capacity;
    capacity = grown;
    return block;
  }
  return GrowElsewhere(a, block, capacity, grown, kept);
}

namespace {

// Grow of a block that is not the last cut or has no room after it.
[[gnu::noinline]] char16_t* GrowElsewhere(TThreadArena& a, char16_t* block, size_t& capacity, size_t grown,
                                          size_t kept) {
  TChunk* chunk = ChunkOf(block);
  char16_t* const begin = block - kTagUnits;
  char16_t* const end = block + capacity;
  TSpare& spare = a.spare;
  if (spare.chunk == chunk && spare.begin == end && spare.end - block >= static_cast<ptrdiff_t>(grown)) {
    spare.begin = block + grown;  // the room after the block
    if (spare.begin == spare.end) DropSpare(a);
    capacity = grown;
    return block;
  }
  if (spare.chunk == chunk && spare.end == begin && end - spare.begin >= static_cast<ptrdiff_t>(kTagUnits + grown)) {
    // The room before the block: the block moves down into it.
    char16_t* const tag = spare.begin;
    std::memmove(tag + kTagUnits, block, kept * sizeof(char16_t));
    std::memcpy(tag, &chunk, sizeof chunk);
    char16_t* const moved = tag + kTagUnits;
    if (moved + grown == end) {
      DropSpare(a);
    } else {
      spare.begin = moved + grown;
      spare.end = end;
    }
    capacity = grown;
    return moved;
  }
  size_t room = 0;
  char16_t* fresh = TTextArena::Allocate(grown, room);
  std::copy(block, block + kept, fresh);
  TTextArena::Release(block, capacity);
  capacity = room;
  return fresh;
}

}  // namespace

void TTextArena::Shrink(char16_t* block, size_t& capacity, size_t units) {
  TThreadArena& a = ArenaOf(TStream::Texts);
  const size_t kept = Rounded(units);
  TChunk* chunk = ChunkOf(block);
  if (kept >= capacity || a.closed || chunk->size == kTagUnits + capacity) return;
  if (IsLastCut(a, chunk, block + capacity)) {
    chunk->top -= capacity - kept;
  } else {
    chunk->refs.fetch_add(1, std::memory_order_relaxed);  // the spare's
    Keep(a, chunk, block + kept, block + capacity);
  }
  capacity = kept;
}

void TTextArena::Release(char16_t* block, size_t capacity, TStream stream) {
  TThreadArena& a = ArenaOf(stream);
  TChunk* chunk = ChunkOf(block);
  char16_t* const begin = block - kTagUnits;
  if (a.closed || chunk->size == kTagUnits + capacity) {
    Unref(chunk);  // a chunk of its own, or no spare room any more
    return;
  }
  if (IsLastCut(a, chunk, block + capacity)) {
    // Cut again next; so is the spare room just before it.
    TSpare& spare = a.spare;
    const bool spareBefore = spare.chunk == chunk && spare.end == begin;
    chunk->top = (spareBefore ? spare.begin : begin) - chunk->Units();
    if (spareBefore) DropSpare(a);
    Unref(chunk);
    return;
  }
  Keep(a, chunk, begin, block + capacity);
}

void* TTextArena::AllocateObject(size_t bytes) {
  size_t capacity = 0;
  return Allocate((bytes + 1) / 2, capacity, TStream::Objects);
}

void TTextArena::ReleaseObject(void* object, size_t bytes) {
  if (object) Release(static_cast<char16_t*>(object), Rounded((bytes + 1) / 2), TStream::Objects);
}

}  // namespace statement
