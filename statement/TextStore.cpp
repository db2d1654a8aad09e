#include "statement/TextStore.h"

#include "statement/TextArena.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace statement {

namespace {

using namespace text_block;

constexpr size_t kMaxOwn = 500;          // longer texts are held apart
constexpr size_t kMaxUnits = 0x3FFFFFF0;
// What the entries take at most, one per id; the used room and the flags share a unit.
constexpr size_t kMaxEntryUnits = TTextStore::kIds * (1 + kMaxOwn);
// Set in the used field once an entry has been shared: until then a removal need not
// look for texts that share the removed one.
constexpr char16_t kSharingBit = 0x8000;
// Set in the used field once a text held apart has been added: the store holds references.
constexpr char16_t kHeldBit = 0x4000;
constexpr char16_t kFlagBits = kSharingBit | kHeldBit;
static_assert(kMaxEntryUnits < kHeldBit && kMaxOwn < kHeldMark);

size_t EntryUnits(size_t length) { return length > kMaxOwn ? kHeldUnits : 1 + length; }

}  // namespace

// A text held apart from the stores' blocks: a long one, or one held once for the stores
// that repeat it; with a count of the stores.
struct THeldText {
  std::atomic<uint32_t> refs{1};
  uint32_t length = 0;
  char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
  std::u16string_view Text() { return std::u16string_view(Chars(), length); }
};

namespace {

THeldText* NewHeld(std::u16string_view text) {
  void* memory = ::operator new(sizeof(THeldText) + text.size() * sizeof(char16_t));
  THeldText* held = new (memory) THeldText;
  held->length = static_cast<uint32_t>(text.size());
  std::memcpy(held->Chars(), text.data(), text.size() * sizeof(char16_t));
  return held;
}

void Unref(THeldText* held) {
  if (!held || held->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  held->~THeldText();
  ::operator delete(static_cast<void*>(held));
}

THeldText* HeldAt(const char16_t* e) {
  THeldText* held;
  std::memcpy(&held, e + 1, sizeof held);
  return held;
}

// The last text each id repeated on this thread, and (from its second time on) the
// text held once; trivially destructible, so that stores set while the thread's or the
// program's objects are destroyed may still look at it.
constexpr size_t kMinRepeated = kHeldUnits + 1;  // shorter texts take less room of their own
constexpr size_t kMaxRepeated = 24;
struct TLastRepeated {
  THeldText* held = nullptr;
  uint8_t length = 0;
  char16_t text[kMaxRepeated] = {};
};
struct TRepeatedCache {
  TLastRepeated last[TTextStore::kIds];
  THeldText* lastLong[TTextStore::kIds] = {};  // the last text held apart under each id
  bool closed = false;  // the thread is ending
};
constinit thread_local TRepeatedCache tRepeated;

// Lets the texts held for the thread go when it ends.
struct TRepeatedCloser {
  bool armed = false;
  ~TRepeatedCloser() {
    for (TLastRepeated& last : tRepeated.last) {
      Unref(last.held);
      last.held = nullptr;
    }
    for (THeldText*& held : tRepeated.lastLong) {
      Unref(held);
      held = nullptr;
    }
    tRepeated.closed = true;
  }
};
thread_local TRepeatedCloser tRepeatedCloser;

// Whether `units` units at `a` and at `b`, 4 or more, are the same: 8 bytes at a time, the
// last 8 overlapping those before. Inline, unlike memcmp: these texts are short.
bool SameUnits(const char16_t* a, const char16_t* b, size_t units) {
  const size_t bytes = units * sizeof(char16_t);
  auto word = [](const char16_t* text, size_t at) {
    uint64_t w;
    std::memcpy(&w, reinterpret_cast<const char*>(text) + at, sizeof w);
    return w;
  };
  for (size_t at = 0; at + 8 < bytes; at += 8)
    if (word(a, at) != word(b, at)) return false;
  return word(a, bytes - 8) == word(b, bytes - 8);
}

// The text held once for `text` under `id`, with a reference for the caller; null the
// first time a text comes.
THeldText* HeldRepeated(uint8_t id, std::u16string_view text) {
  static_assert(kMinRepeated >= 4);
  TLastRepeated& last = tRepeated.last[id];
  if (last.length == text.size() && SameUnits(last.text, text.data(), text.size())) {
    if (!last.held) {
      last.held = NewHeld(text);
      tRepeatedCloser.armed = true;  // constructs the closer for this thread
    }
    last.held->refs.fetch_add(1, std::memory_order_relaxed);
    return last.held;
  }
  Unref(last.held);
  last.held = nullptr;
  last.length = static_cast<uint8_t>(text.size());
  std::memcpy(last.text, text.data(), text.size() * sizeof(char16_t));
  return nullptr;
}

// The text held apart for a long `text` under `id`, with a reference for the caller: the
// one held for the last long text under `id` on this thread when it is the same, as long
// texts come again from store to store (a security's name and ticker on each of its trades),
// and each copy would cost its length.
THeldText* HeldLong(uint8_t id, std::u16string_view text) {
  THeldText*& last = tRepeated.lastLong[id];
  if (last && last->length == text.size() &&
      std::memcmp(last->Chars(), text.data(), text.size() * sizeof(char16_t)) == 0) {
    last->refs.fetch_add(1, std::memory_order_relaxed);
    return last;
  }
  THeldText* const held = NewHeld(text);
  if (tRepeated.closed) return held;
  Unref(last);
  held->refs.fetch_add(1, std::memory_order_relaxed);  // the cache's
  last = held;
  tRepeatedCloser.armed = true;  // constructs the closer for this thread
  return held;
}

void WriteUnits(char16_t* at, size_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  std::memcpy(at, &u, sizeof u);
}

// An entry decoded. A shared entry's text is a part of the (own) text of its source entry.
struct TDecoded {
  uint8_t id = 0;
  bool shared = false;
  const char16_t* chars = nullptr;  // own text
  size_t length = 0;
  uint8_t source = 0;  // shared text
  size_t start = 0;
  size_t units = 0;  // the entry's room
};

TDecoded Decode(const char16_t* e) {
  TDecoded d;
  d.id = static_cast<uint8_t>(*e & ((1u << kIdBits) - 1));
  const size_t shortLength = static_cast<size_t>(*e) >> kIdBits;
  if (shortLength == kSharedMark) {
    d.shared = true;
    d.source = static_cast<uint8_t>(e[1]);
    d.start = e[2];
    d.length = e[3];
    d.units = kSharedUnits;
  } else if (shortLength == kHeldMark) {
    d.length = HeldAt(e)->length;
    d.chars = HeldAt(e)->Chars();
    d.units = kHeldUnits;
  } else {
    d.length = shortLength;
    d.chars = e + 1;
    d.units = 1 + d.length;
  }
  return d;
}

// The text of the own entry at `e`, whose characters are in the entry.
std::u16string_view OwnTextAt(const char16_t* e) { return std::u16string_view(e + 1, static_cast<size_t>(*e) >> kIdBits); }

// The text of the entry at `e`, own or held apart (not shared).
std::u16string_view TextAt(const char16_t* e) {
  const size_t shortLength = static_cast<size_t>(*e) >> kIdBits;
  return shortLength < kHeldMark ? std::u16string_view(e + 1, shortLength) : HeldAt(e)->Text();
}

// Where `text`, not empty, stands at the start or the end of `own`, or npos. The first and
// the last units are compared first: most texts differ there.
size_t PlaceIn(std::u16string_view own, std::u16string_view text) {
  if (own.size() < text.size()) return std::u16string_view::npos;
  const size_t bytes = text.size() * sizeof(char16_t);  // memcmp: char_traits compares unit by unit
  if (own.front() == text.front() && std::memcmp(own.data(), text.data(), bytes) == 0) return 0;
  const size_t start = own.size() - text.size();
  if (own.back() == text.back() && std::memcmp(own.data() + start, text.data(), bytes) == 0) return start;
  return std::u16string_view::npos;
}

}  // namespace

TTextStore::~TTextStore() {
  if (!FBlock) return;
  if (HasFlag(kHeldBit)) {
    const char16_t* const end = FBlock + kHeadUnits + Used();
    for (const char16_t* e = FBlock + kHeadUnits; e < end; e += UnitsAt(e))
      if (*e >> kIdBits == kHeldMark) Unref(HeldAt(e));
  }
  TTextArena::Release(FBlock, kHeadUnits + Capacity());
}

size_t TTextStore::Used() const { return FBlock ? FBlock[0] & ~kFlagBits : 0; }
size_t TTextStore::Capacity() const { return FBlock ? FBlock[1] : 0; }
bool TTextStore::HasFlag(char16_t flag) const { return FBlock && (FBlock[0] & flag) != 0; }
bool TTextStore::Sharing() const { return HasFlag(kSharingBit); }
void TTextStore::SetCapacity(size_t units) { FBlock[1] = static_cast<char16_t>(units); }
void TTextStore::SetFlag(char16_t flag) { FBlock[0] |= flag; }
void TTextStore::SetUsed(size_t units) { FBlock[0] = static_cast<char16_t>(units | (FBlock[0] & kFlagBits)); }
void TTextStore::SetPresent(uint32_t present) { WriteUnits(FBlock + 2, present); }

void TTextStore::Allocate(size_t units) {
  size_t room = 0;
  FBlock = TTextArena::Allocate(kHeadUnits + std::min(units, kMaxEntryUnits), room);
  FBlock[0] = 0;
  SetCapacity(room - kHeadUnits);
  SetPresent(0);
}

// Inlined: a reader's Sets mostly grow the block.
[[gnu::always_inline]] inline void TTextStore::Grow(size_t units) {
  if (!FBlock) return Allocate(units);
  const size_t used = Used();
  units = std::min(units, kMaxEntryUnits - used);  // a reservation may ask for more
  size_t room = kHeadUnits + Capacity();
  if (kHeadUnits + used + units <= room) return;
  // The head moves with the block; the capacity changes.
  FBlock = TTextArena::Grow(FBlock, room, kHeadUnits + used + units, kHeadUnits + used);
  SetCapacity(room - kHeadUnits);
}

// No bound to the walk: the id is present.
char16_t* TTextStore::EntryOf(uint8_t id) const {
  char16_t* e = FBlock + kHeadUnits;
  while (IdAt(e) != id) e += UnitsAt(e);
  return e;
}

std::u16string_view TTextStore::Find(uint8_t id) const {
  const char16_t* e = EntryOf(id);
  return *e >> kIdBits != kSharedMark ? TextAt(e) : SharedOrHeld(e);
}

std::u16string_view TTextStore::SharedOrHeld(const char16_t* e) const {
  if (*e >> kIdBits != kSharedMark) return HeldAt(e)->Text();
  const std::u16string_view source = OwnTextAt(EntryOf(static_cast<uint8_t>(e[1])));
  return std::u16string_view(source.data() + e[2], e[3]);
}

bool TTextStore::Holds(std::u16string_view text) const {
  if (!FBlock || text.empty()) return false;
  const std::less_equal<const char16_t*> le;
  return le(FBlock, text.data()) && le(text.data(), FBlock + kHeadUnits + Capacity());
}

// A text held apart the entry referred to is let go by the caller, once it is done with
// views of it.
THeldText* TTextStore::Remove(uint8_t id) {
  char16_t* e = EntryOf(id);
  if (Sharing() && *e >> kIdBits != kSharedMark) {
    Unshare(id);
    e = EntryOf(id);  // the block changed
  }
  THeldText* const held = *e >> kIdBits == kHeldMark ? HeldAt(e) : nullptr;
  char16_t* const next = e + UnitsAt(e);
  char16_t* const end = FBlock + kHeadUnits + Used();
  std::memmove(e, next, (end - next) * sizeof(char16_t));
  SetUsed(Used() - (next - e));
  SetPresent(Present() & ~(1u << id));
  return held;
}

// Inlined: it is most of a Set.
[[gnu::always_inline]] inline void TTextStore::AppendOwn(uint8_t id, std::u16string_view text) {
  const size_t length = text.size();
  const size_t units = EntryUnits(length);
  if (!FBlock || Used() + units > Capacity()) Grow(units);
  const size_t used = Used();
  char16_t* out = FBlock + kHeadUnits + used;
  if (length <= kMaxOwn) {
    *out++ = static_cast<char16_t>(id | length << kIdBits);
    std::memcpy(out, text.data(), length * sizeof(char16_t));
  } else {
    THeldText* const held = HeldLong(id, text);
    *out++ = static_cast<char16_t>(id | kHeldMark << kIdBits);
    std::memcpy(out, &held, sizeof held);
    SetFlag(kHeldBit);
  }
  SetUsed(used + units);
  SetPresent(Present() | 1u << id);
}

// The texts shared with `source` get characters of their own.
void TTextStore::Unshare(uint8_t source) {
  uint32_t sharers = 0;
  const char16_t* e = FBlock + kHeadUnits;
  const char16_t* const end = e + Used();
  for (TDecoded d; e < end; e += d.units) {
    d = Decode(e);
    if (d.shared && d.source == source) sharers |= 1u << d.id;
  }
  for (uint8_t id = 0; sharers != 0; ++id, sharers >>= 1) {
    if ((sharers & 1) == 0) continue;
    const std::u16string text(Find(id));
    Remove(id);  // shares nothing itself, nor is it held apart
    AppendOwn(id, text);
  }
}

// A text as long as a shared entry or longer is shared with the start or the end of a text
// of its own already there when it can be.
void TTextStore::AppendSharing(uint8_t id, std::u16string_view text) {
  if (text.size() >= kSharedUnits && FBlock) {
    const char16_t* e = FBlock + kHeadUnits;
    const char16_t* const end = e + Used();
    for (std::u16string_view own; e < end; e = own.data() + own.size()) {
      const size_t mark = *e >> kIdBits;
      if (mark == kSharedMark || mark == kHeldMark) {  // skipped: no source
        own = std::u16string_view(e, mark == kSharedMark ? kSharedUnits : kHeldUnits);
        continue;
      }
      own = OwnTextAt(e);
      const size_t start = PlaceIn(own, text);
      if (start == std::u16string_view::npos) continue;
      const uint8_t source = IdAt(e);
      Grow(kSharedUnits);
      char16_t* out = FBlock + kHeadUnits + Used();
      out[0] = static_cast<char16_t>(id | kSharedMark << kIdBits);
      out[1] = source;
      out[2] = static_cast<char16_t>(start);
      out[3] = static_cast<char16_t>(text.size());
      SetUsed(Used() + kSharedUnits);
      SetPresent(Present() | 1u << id);
      SetFlag(kSharingBit);
      return;
    }
  }
  AppendOwn(id, text);
}

void TTextStore::Set(uint8_t id, std::u16string_view text) {
  // The usual Set: a short text under an id without one, in room the block has. The block
  // stays where it is, so `text` may even view its texts. Short, so as to need no frame.
  if (id < kIds && FBlock && text.size() - 1 < kMaxOwn) {
    const uint32_t present = Present();
    const size_t used = Used(), units = 1 + text.size();
    if ((present >> id & 1) == 0 && used + units <= Capacity()) {
      char16_t* const out = FBlock + kHeadUnits + used;
      out[0] = static_cast<char16_t>(id | text.size() << kIdBits);
      SetUsed(used + units);
      SetPresent(present | 1u << id);
      std::memmove(out + 1, text.data(), text.size() * sizeof(char16_t));
      return;
    }
  }
  SetOther(id, text);
}

void TTextStore::SetOther(uint8_t id, std::u16string_view text) {
  if (id >= kIds) throw std::out_of_range("text id");
  if (Holds(text)) return SetCopy(id, text);
  if (text.size() >= kMaxUnits) throw std::bad_alloc();
  if (Present() >> id & 1 && text.size() - 1 < kMaxOwn) {
    // In the place of the text it replaces: the texts read most keep theirs at the front.
    THeldText* dropped;
    char16_t* const e = Reshape(id, 1 + text.size(), dropped);
    e[0] = static_cast<char16_t>(id | text.size() << kIdBits);
    std::memcpy(e + 1, text.data(), text.size() * sizeof(char16_t));
    return Unref(dropped);  // `text` may view it
  }
  THeldText* const dropped = Present() >> id & 1 ? Remove(id) : nullptr;  // `text` may view it
  if (!text.empty()) AppendOwn(id, text);
  Unref(dropped);
}

char16_t* TTextStore::Reshape(uint8_t id, size_t units, THeldText*& dropped) {
  char16_t* e = EntryOf(id);
  if (Sharing() && *e >> kIdBits != kSharedMark) {
    Unshare(id);
    e = EntryOf(id);  // the block changed
  }
  dropped = *e >> kIdBits == kHeldMark ? HeldAt(e) : nullptr;
  const size_t old = UnitsAt(e);
  if (units > old) {
    const size_t at = e - FBlock;
    Grow(units - old);
    e = FBlock + at;
  }
  char16_t* const next = e + old;
  std::memmove(e + units, next, (FBlock + kHeadUnits + Used() - next) * sizeof(char16_t));
  SetUsed(Used() + units - old);
  return e;
}

void TTextStore::SetRepeated(uint8_t id, std::u16string_view text) {
  // The usual case: the text held for the last store that had it, under an id without a
  // text, in room the block has. Short, so as to need no frame.
  if (id < kIds && FBlock && (Present() >> id & 1) == 0 && Used() + kHeldUnits <= Capacity() &&
      !tRepeated.closed) {
    const TLastRepeated& last = tRepeated.last[id];  // a text held is kMinRepeated long or more
    if (last.held && last.length == text.size() && SameUnits(last.text, text.data(), text.size()))
      return AppendHeld(id, last.held);
  }
  SetRepeatedOther(id, text);
}

// Appends an entry for `held`, taking a reference to it, in room the block has.
void TTextStore::AppendHeld(uint8_t id, THeldText* held) {
  const size_t used = Used();
  char16_t* const out = FBlock + kHeadUnits + used;
  out[0] = static_cast<char16_t>(id | kHeldMark << kIdBits);
  std::memcpy(out + 1, &held, sizeof held);
  SetUsed(used + kHeldUnits);
  SetFlag(kHeldBit);
  SetPresent(Present() | 1u << id);
  held->refs.fetch_add(1, std::memory_order_relaxed);  // last: the block is read again after it
}

void TTextStore::SetRepeatedOther(uint8_t id, std::u16string_view text) {
  if (id >= kIds) throw std::out_of_range("text id");
  if (text.size() < kMinRepeated || text.size() > kMaxRepeated || tRepeated.closed)
    return Set(id, text);
  // `text` is read before the block changes: it may view the store's own texts.
  THeldText* const repeated = HeldRepeated(id, text);
  if (!repeated) return Set(id, text);
  THeldText* const dropped = Present() >> id & 1 ? Remove(id) : nullptr;
  if (!FBlock || Used() + kHeldUnits > Capacity()) Grow(kHeldUnits);
  char16_t* const out = FBlock + kHeadUnits + Used();
  out[0] = static_cast<char16_t>(id | kHeldMark << kIdBits);
  std::memcpy(out + 1, &repeated, sizeof repeated);
  SetUsed(Used() + kHeldUnits);
  SetPresent(Present() | 1u << id);
  SetFlag(kHeldBit);
  Unref(dropped);
}

bool TTextStore::Share(uint8_t id, const TTextStore& source) {
  if (id >= kIds || (source.Present() >> id & 1) == 0) return false;
  const char16_t* const e = source.EntryOf(id);
  if (*e >> kIdBits != kHeldMark) return false;
  THeldText* const held = HeldAt(e);  // stays while `dropped` may be the same text
  THeldText* const dropped = Present() >> id & 1 ? Remove(id) : nullptr;
  if (!FBlock || Used() + kHeldUnits > Capacity()) Grow(kHeldUnits);
  AppendHeld(id, held);
  Unref(dropped);
  return true;
}

// Set of a view of the store's own texts: the block changes under it.
void TTextStore::SetCopy(uint8_t id, std::u16string_view text) {
  const std::u16string copy(text);
  Set(id, copy);
}

// SetMany of entries some of which view the store's own texts: copies first, as the block
// changes under the views.
void TTextStore::SetManyCopies(std::span<const TEntry> entries) {
  std::vector<std::u16string> copies;
  copies.reserve(entries.size());
  for (const TEntry& entry : entries) copies.emplace_back(entry.text);
  size_t i = 0;
  for (const TEntry& entry : entries) Set(entry.id, copies[i++]);
}

void TTextStore::SetMany(std::span<const TEntry> entries) {
  size_t units = 0;
  bool aliased = false;
  for (const TEntry& entry : entries) {
    if (entry.id >= kIds) throw std::out_of_range("text id");
    if (entry.text.size() >= kMaxUnits) throw std::bad_alloc();
    units += EntryUnits(entry.text.size());
    aliased = aliased || Holds(entry.text);
  }
  // Views of a text held apart would outlive its removal: copies too.
  if (aliased || HasFlag(kHeldBit)) return SetManyCopies(entries);
  for (const TEntry& entry : entries)
    if (Present() >> entry.id & 1) Remove(entry.id);  // none held apart here
  Grow(units);  // at most what the entries take, duplicates and empty texts included
  for (const TEntry& entry : entries) {
    // An id given twice: the last one stays. No entry views a text held for the first.
    if (Present() >> entry.id & 1) Unref(Remove(entry.id));
    if (!entry.text.empty()) AppendSharing(entry.id, entry.text);
  }
  Fit();  // what shared texts and replaced ones left unused
}

void TTextStore::Fit() {
  if (!FBlock) return;
  size_t room = kHeadUnits + Capacity();
  TTextArena::Shrink(FBlock, room, kHeadUnits + Used());
  SetCapacity(room - kHeadUnits);
}

void TTextStore::SetPart(uint8_t id, uint8_t source, size_t start, size_t length) {
  if (id >= kIds || source >= kIds) throw std::out_of_range("text id");
  // Only an own text of another id is a source; a short part takes less room of its own.
  const char16_t* const e = Present() >> source & 1 ? EntryOf(source) : nullptr;
  const size_t mark = e ? *e >> kIdBits : kSharedMark;
  if (id == source || mark == kSharedMark || mark == kHeldMark || length < kSharedUnits || start + kSharedUnits > mark) {
    const std::u16string_view whole = Get(source);
    if (start > whole.size()) throw std::out_of_range("text part");
    return Set(id, whole.substr(start, length));
  }
  length = std::min(length, mark - start);
  // The source stays an own text: only texts that share the replaced one change.
  THeldText* dropped = nullptr;
  char16_t* out;
  if (Present() >> id & 1) {
    out = Reshape(id, kSharedUnits, dropped);
  } else {
    if (Used() + kSharedUnits > Capacity()) Grow(kSharedUnits);
    out = FBlock + kHeadUnits + Used();
    SetUsed(Used() + kSharedUnits);
  }
  out[0] = static_cast<char16_t>(id | kSharedMark << kIdBits);
  out[1] = source;
  out[2] = static_cast<char16_t>(start);
  out[3] = static_cast<char16_t>(length);
  SetPresent(Present() | 1u << id);
  SetFlag(kSharingBit);
  Unref(dropped);
}

void TTextStore::Move(uint8_t from, uint8_t to) {
  if (from >= kIds || to >= kIds) throw std::out_of_range("text id");
  if (from == to) return;
  if ((Present() >> from & 1) == 0) return Set(to, {});
  // A text of `from` that shares the one of `to` gets characters of its own first.
  if (Present() >> to & 1) Unref(Remove(to));
  char16_t* const e = EntryOf(from);
  *e = static_cast<char16_t>((*e & ~((1u << kIdBits) - 1)) | to);
  if (Sharing()) {
    const char16_t* const end = FBlock + kHeadUnits + Used();
    for (char16_t* s = FBlock + kHeadUnits; s < end; s += UnitsAt(s))
      if (*s >> kIdBits == kSharedMark && s[1] == from) s[1] = to;
  }
  SetPresent((Present() & ~(1u << from)) | 1u << to);
}

void TTextStore::Reserve(size_t characters, size_t texts) {
  if (characters >= kMaxUnits || texts >= kMaxUnits) throw std::bad_alloc();
  Grow(characters + texts);
}

}  // namespace statement
