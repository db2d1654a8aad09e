#include "statement/TextStore.h"

#include "statement/TextArena.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace statement {

namespace {

constexpr size_t kHeadUnits = 6;        // used room, capacity and present ids, two units each
constexpr unsigned kIdBits = 5;         // TTextStore::kIds ids
constexpr size_t kLongMark = 0x7FF;     // the short-length field of a long entry
constexpr size_t kMaxUnits = 0x7FFFFFF0;

size_t EntryUnits(size_t length) { return (length < kLongMark ? 1 : 3) + length; }

// The length of the entry at `e` and where its characters start.
size_t LengthAt(const char16_t* e, const char16_t*& chars) {
  const size_t shortLength = static_cast<size_t>(*e) >> kIdBits;
  if (shortLength != kLongMark) {
    chars = e + 1;
    return shortLength;
  }
  chars = e + 3;
  return e[1] | (static_cast<size_t>(e[2]) << 16);
}

uint8_t IdAt(const char16_t* e) { return static_cast<uint8_t>(*e & ((1u << kIdBits) - 1)); }

uint32_t ReadUnits(const char16_t* at) {
  uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

void WriteUnits(char16_t* at, size_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  std::memcpy(at, &u, sizeof u);
}

}  // namespace

TTextStore::~TTextStore() {
  if (FBlock) TTextArena::Release(FBlock, kHeadUnits + Capacity());
}

size_t TTextStore::Used() const { return FBlock ? ReadUnits(FBlock) : 0; }
size_t TTextStore::Capacity() const { return FBlock ? ReadUnits(FBlock + 2) : 0; }
void TTextStore::SetUsed(size_t units) { WriteUnits(FBlock, units); }
void TTextStore::SetPresent(uint32_t present) { WriteUnits(FBlock + 4, present); }

std::u16string_view TTextStore::Find(uint8_t id) const {
  const char16_t* e = FBlock + kHeadUnits;
  const char16_t* const end = e + Used();
  while (e < end) {
    const char16_t* chars;
    const size_t length = LengthAt(e, chars);
    if (IdAt(e) == id) return std::u16string_view(chars, length);
    e = chars + length;
  }
  return {};
}

bool TTextStore::Holds(std::u16string_view text) const {
  if (!FBlock || text.empty()) return false;
  const std::less_equal<const char16_t*> le;
  return le(FBlock, text.data()) && le(text.data(), FBlock + kHeadUnits + Capacity());
}

void TTextStore::Remove(uint8_t id) {
  char16_t* e = FBlock + kHeadUnits;
  char16_t* const end = e + Used();
  while (e < end) {
    const char16_t* chars;
    const size_t length = LengthAt(e, chars);
    char16_t* const next = e + (chars - e) + length;
    if (IdAt(e) == id) {
      std::memmove(e, next, (end - next) * sizeof(char16_t));
      SetUsed(Used() - (next - e));
      SetPresent(Present() & ~(1u << id));
      return;
    }
    e = next;
  }
}

void TTextStore::Grow(size_t units) {
  const size_t used = Used();
  if (units > kMaxUnits - used) throw std::bad_alloc();
  const size_t capacity = Capacity();
  if (used + units <= capacity) return;
  size_t room = kHeadUnits + capacity;
  const bool fresh = !FBlock;
  FBlock = FBlock ? TTextArena::Grow(FBlock, room, kHeadUnits + used + units, kHeadUnits + used)
                  : TTextArena::Allocate(kHeadUnits + units, room);
  if (fresh) SetPresent(0);
  WriteUnits(FBlock, used);
  WriteUnits(FBlock + 2, room - kHeadUnits);
}

// Room for the entry is there.
void TTextStore::Append(uint8_t id, std::u16string_view text) {
  const size_t used = Used();
  char16_t* out = FBlock + kHeadUnits + used;
  const size_t length = text.size();
  if (length < kLongMark) {
    *out++ = static_cast<char16_t>(id | length << kIdBits);
  } else {
    *out++ = static_cast<char16_t>(id | kLongMark << kIdBits);
    *out++ = static_cast<char16_t>(length & 0xFFFF);
    *out++ = static_cast<char16_t>(length >> 16);
  }
  std::copy(text.begin(), text.end(), out);
  SetUsed(used + EntryUnits(length));
  SetPresent(Present() | 1u << id);
}

void TTextStore::Set(uint8_t id, std::u16string_view text) {
  if (id >= kIds) throw std::out_of_range("text id");
  if (Holds(text)) {
    const std::u16string copy(text);  // the block changes under the view
    Set(id, copy);
    return;
  }
  if (text.size() >= kMaxUnits) throw std::bad_alloc();
  if (Present() >> id & 1) Remove(id);
  if (text.empty()) return;
  Grow(EntryUnits(text.size()));
  Append(id, text);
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
  if (aliased) {
    // Copies first: the block changes under the views.
    std::vector<std::u16string> copies;
    copies.reserve(entries.size());
    for (const TEntry& entry : entries) copies.emplace_back(entry.text);
    size_t i = 0;
    for (const TEntry& entry : entries) Set(entry.id, copies[i++]);
    return;
  }
  for (const TEntry& entry : entries)
    if (Present() >> entry.id & 1) Remove(entry.id);
  Grow(units);  // at most what the entries take, duplicates and empty texts included
  for (const TEntry& entry : entries) {
    if (Present() >> entry.id & 1) Remove(entry.id);  // an id given twice: the last one stays
    if (!entry.text.empty()) Append(entry.id, entry.text);
  }
}

void TTextStore::Reserve(size_t characters, size_t texts) {
  if (characters >= kMaxUnits || texts >= kMaxUnits) throw std::bad_alloc();
  Grow(characters + texts + 2 * std::min(texts, characters / kLongMark));
}

}  // namespace statement
