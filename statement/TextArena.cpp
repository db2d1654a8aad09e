#include "statement/TextArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/Pages.h"

namespace statement {

namespace {

// Blocks of up to kLargeUnits units are cut from chunks that start on a multiple of
// kChunkBytes and hold no block starting past their first kChunkBytes, so that a block's
// chunk is found from its address. Larger blocks have a chunk of their own, just before
// them. Chunks are carved one after the other from slabs, which are freed when their last
// chunk is.
constexpr size_t kChunkBytes = size_t{1} << 16;
constexpr size_t kSlabBytes = size_t{1} << 20;

struct TSlab {
  std::atomic<uint32_t> refs{1};  // chunks carved and not freed, plus one while carved from
  char* next = nullptr;           // where the next chunk starts
  char* end = nullptr;
};

struct alignas(8) TChunk {
  // Blocks cut from the chunk and not released, plus one while it is its thread's current
  // chunk.
  std::atomic<uint32_t> refs{1};
  size_t size = 0;           // units of room after the header
  size_t top = 0;            // units cut so far; touched by the cutting thread only
  TSlab* slab = nullptr;     // none for a large block's chunk
  char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
};
static_assert(sizeof(TChunk) % 8 == 0, "objects start on 8 bytes");

constexpr size_t kChunkUnits = (kChunkBytes - sizeof(TChunk)) / sizeof(char16_t);
constexpr size_t kLargeUnits = kChunkUnits / 8;
// The most units a block may hold: its size in bytes, with a chunk's header, must not
// wrap, which a 32-bit size_t would do long before 2^40.
constexpr size_t kMaxUnits = static_cast<size_t>(std::min<uint64_t>(uint64_t{1} << 40, SIZE_MAX / 4));

// Text blocks are cut to the unit; objects in steps of 8 bytes, so that they stay aligned.
// Never empty: a block starting at its chunk's end would lead to the next chunk.
size_t Rounded(size_t units, TTextArena::TStream stream) {
  if (stream == TTextArena::TStream::Texts) return std::max<size_t>(units, 1);
  return std::max<size_t>((units + 3) & ~size_t{3}, 4);
}

bool IsLarge(size_t capacity) { return capacity > kLargeUnits; }

std::atomic<size_t> gChunksInUse{0};
std::mutex gSlabMutex;
TSlab* gSlab = nullptr;  // the slab chunks are carved from; guarded by gSlabMutex

void Unref(TSlab* slab) {
  if (slab->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  slab->~TSlab();
  ::operator delete(static_cast<void*>(slab));
}

// A slab: its head, then chunks from the first multiple of kChunkBytes past it.
TSlab* NewSlab() {
  char* const memory = static_cast<char*>(::operator new(kSlabBytes));
  TSlab* slab = new (memory) TSlab;
  const uintptr_t past = reinterpret_cast<uintptr_t>(memory) + sizeof(TSlab);
  slab->next = memory + sizeof(TSlab) + (kChunkBytes - past % kChunkBytes) % kChunkBytes;
  slab->end = memory + kSlabBytes;
  return slab;
}

// A chunk of kChunkBytes (the last of a slab may be smaller) holding one reference. Its
// first `populate` bytes are made present before its header is written.
TChunk* NewChunk(size_t populate = 0) {
  char* at = nullptr;
  size_t bytes = 0;
  TSlab* slab = nullptr;
  {
    const std::lock_guard lock(gSlabMutex);
    if (!gSlab || static_cast<size_t>(gSlab->end - gSlab->next) < sizeof(TChunk) + kLargeUnits * sizeof(char16_t)) {
      if (gSlab) Unref(gSlab);
      gSlab = nullptr;  // NewSlab may throw
      gSlab = NewSlab();
    }
    slab = gSlab;
    at = slab->next;
    bytes = std::min<size_t>(kChunkBytes, slab->end - at);
    slab->next = at + bytes;
    slab->refs.fetch_add(1, std::memory_order_relaxed);
  }
  platform::PopulateForWrite(at, std::min(populate, bytes));
  TChunk* chunk = new (at) TChunk;
  chunk->size = (bytes - sizeof(TChunk)) / sizeof(char16_t);
  chunk->slab = slab;
  gChunksInUse.fetch_add(1, std::memory_order_relaxed);
  return chunk;
}

// The chunk of a block larger than kLargeUnits, just before it.
TChunk* NewLargeChunk(size_t size) {
  void* memory = ::operator new(sizeof(TChunk) + size * sizeof(char16_t));
  TChunk* chunk = new (memory) TChunk;
  chunk->size = size;
  gChunksInUse.fetch_add(1, std::memory_order_relaxed);
  return chunk;
}

void Unref(TChunk* chunk) {
  if (chunk->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  TSlab* const slab = chunk->slab;
  chunk->~TChunk();
  gChunksInUse.fetch_sub(1, std::memory_order_relaxed);
  if (slab)
    Unref(slab);
  else
    ::operator delete(static_cast<void*>(chunk));
}

// Just before a large block; else at the multiple of kChunkBytes at or below the block.
TChunk* ChunkOf(char16_t* block, size_t capacity) {
  char* const at = reinterpret_cast<char*>(block);
  const size_t offset = IsLarge(capacity) ? sizeof(TChunk) : reinterpret_cast<uintptr_t>(at) % kChunkBytes;
  return std::launder(reinterpret_cast<TChunk*>(at - offset));
}

// Room of released blocks kept for a neighbour that grows; holds one reference to its chunk.
struct TSpare {
  TChunk* chunk = nullptr;
  char16_t* begin = nullptr;
  char16_t* end = nullptr;
};

// The thread's current chunk and spare room; trivially destructible, so that blocks
// released while the thread's or the program's objects are destroyed may still look at it.
struct TThreadArena {
  TChunk* current = nullptr;
  TSpare spare;
  // The current chunk's pages are present up to `ready`; `ahead` is how far past its last
  // cut the next step makes them present.
  char* ready = nullptr;
  size_t ahead = 0;
  bool closed = false;  // the thread is ending: blocks get chunks of their own
};
constinit thread_local TThreadArena tArenas[2];  // by TTextArena::TStream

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

// Pages of the current chunk are made present a step at a time just past its last cut, as
// its cuts reach them (a fresh chunk's first step before its header is written): a call
// per step costs less than a fault per page. Steps end on 4 KiB boundaries and start at
// one page, doubling up to kMaxAhead, so a thread that cuts little takes no more than the
// pages it writes, and one that cuts much at most kMaxAhead more.
constexpr size_t kPageStep = 4096;
constexpr size_t kMaxAhead = platform::kPopulateStep;

[[gnu::noinline]] void PopulateAhead(TThreadArena& a, TChunk* chunk) {
  const uintptr_t end = reinterpret_cast<uintptr_t>(chunk->Units() + chunk->top);
  const uintptr_t limit = reinterpret_cast<uintptr_t>(chunk->Units() + chunk->size);
  a.ahead = std::clamp(a.ahead * 2, kPageStep, kMaxAhead);
  const uintptr_t to = std::min(limit, (end + a.ahead) & ~uintptr_t{kPageStep - 1});
  platform::PopulateForWrite(a.ready, to - reinterpret_cast<uintptr_t>(a.ready));
  a.ready = reinterpret_cast<char*>(to);
}

// Makes the pages present up to the end of the current chunk's last cut.
inline void Populate(TThreadArena& a, TChunk* chunk) {
  if (reinterpret_cast<char*>(chunk->Units() + chunk->top) > a.ready) PopulateAhead(a, chunk);
}

// Cuts `units` from `chunk`, which has the room.
char16_t* Cut(TChunk* chunk, size_t units) {
  char16_t* block = chunk->Units() + chunk->top;
  chunk->top += units;
  return block;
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

// Grows `block` into the spare room beside it, if there is enough; else null.
char16_t* GrowIntoSpare(TThreadArena& a, char16_t* block, size_t& capacity, size_t grown, size_t kept) {
  TChunk* chunk = ChunkOf(block, capacity);
  char16_t* const end = block + capacity;
  TSpare& spare = a.spare;
  if (spare.chunk == chunk && spare.begin == end && spare.end - block >= static_cast<ptrdiff_t>(grown)) {
    spare.begin = block + grown;  // the room after the block
    if (spare.begin == spare.end) DropSpare(a);
    capacity = grown;
    return block;
  }
  if (spare.chunk == chunk && spare.end == block && end - spare.begin >= static_cast<ptrdiff_t>(grown)) {
    // The room before the block: the block moves down into it.
    char16_t* const moved = spare.begin;
    std::memmove(moved, block, kept * sizeof(char16_t));
    if (moved + grown == end) {
      DropSpare(a);
    } else {
      spare.begin = moved + grown;
      spare.end = end;
    }
    capacity = grown;
    return moved;
  }
  return nullptr;
}

char16_t* GrowElsewhere(TThreadArena& a, char16_t* block, size_t& capacity, size_t grown, size_t kept);

}  // namespace

char16_t* TTextArena::Allocate(size_t units, size_t& capacity, TStream stream) {
  if (units > kMaxUnits) throw std::bad_alloc();
  TThreadArena& a = ArenaOf(stream);
  capacity = Rounded(units, stream);
  if (IsLarge(capacity)) return Cut(NewLargeChunk(capacity), capacity);  // its one reference is the block's
  if (a.closed) return Cut(NewChunk(), capacity);  // a chunk for the block alone
  TChunk* chunk = a.current;
  if (!chunk || chunk->size - chunk->top < capacity) {
    TChunk* fresh = NewChunk(a.ahead);
    tCloser.armed = true;  // constructs the closer for this thread
    if (chunk) Unref(chunk);
    a.current = chunk = fresh;
    a.ready = std::min(reinterpret_cast<char*>(fresh) + a.ahead, reinterpret_cast<char*>(fresh->Units() + fresh->size));
  }
  chunk->refs.fetch_add(1, std::memory_order_relaxed);
  char16_t* const block = Cut(chunk, capacity);
  Populate(a, chunk);
  return block;
}

char16_t* TTextArena::Grow(char16_t* block, size_t& capacity, size_t units, size_t kept) {
  if (units > kMaxUnits) throw std::bad_alloc();
  TThreadArena& a = ArenaOf(TStream::Texts);
  const size_t grown = Rounded(units, TStream::Texts);
  if (grown <= capacity) return block;
  TChunk* chunk = ChunkOf(block, capacity);
  char16_t* const end = block + capacity;
  // A block growing large moves to a chunk of its own: its capacity tells where its chunk is.
  if (!IsLarge(grown) && IsLastCut(a, chunk, end) && chunk->size - chunk->top >= grown - capacity) {
    chunk->top += grown - capacity;
    capacity = grown;
    Populate(a, chunk);
    return block;
  }
  return GrowElsewhere(a, block, capacity, grown, kept);
}

namespace {

// Grow of a block that is not the last cut or has no room after it.
[[gnu::noinline]] char16_t* GrowElsewhere(TThreadArena& a, char16_t* block, size_t& capacity, size_t grown,
                                          size_t kept) {
  if (char16_t* grownBlock = IsLarge(grown) ? nullptr : GrowIntoSpare(a, block, capacity, grown, kept))
    return grownBlock;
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
  const size_t kept = Rounded(units, TStream::Texts);
  if (kept >= capacity || a.closed || IsLarge(capacity)) return;
  TChunk* chunk = ChunkOf(block, capacity);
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
  TChunk* chunk = ChunkOf(block, capacity);
  if (a.closed || IsLarge(capacity)) {
    Unref(chunk);  // a chunk of its own, or no spare room any more
    return;
  }
  if (IsLastCut(a, chunk, block + capacity)) {
    // Cut again next; so is the spare room just before it.
    TSpare& spare = a.spare;
    const bool spareBefore = spare.chunk == chunk && spare.end == block;
    chunk->top = (spareBefore ? spare.begin : block) - chunk->Units();
    if (spareBefore) DropSpare(a);
    Unref(chunk);
    return;
  }
  Keep(a, chunk, block, block + capacity);
}

size_t TTextArena::ChunksInUse() { return gChunksInUse.load(std::memory_order_relaxed); }

void* TTextArena::AllocateObject(size_t bytes) {
  size_t capacity = 0;
  return Allocate((bytes + 1) / 2, capacity, TStream::Objects);
}

void TTextArena::ReleaseObject(void* object, size_t bytes) {
  if (object) Release(static_cast<char16_t*>(object), Rounded((bytes + 1) / 2, TStream::Objects), TStream::Objects);
}

}  // namespace statement
