// The texts of one transaction held together in one block instead of one string each: a
// statement holds many transactions and most of their texts are empty.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace statement {

struct THeldText;

// The layout of a store's block (see TTextStore::FBlock), for the inline Get.
namespace text_block {
constexpr size_t kHeadUnits = 4;     // used room and flags, capacity, present ids (two units)
constexpr unsigned kIdBits = 5;      // TTextStore::kIds ids
constexpr size_t kSharedMark = 0;    // the short-length field of a shared entry (no text is empty)
constexpr size_t kHeldMark = 0x7FF;  // the short-length field of an entry whose text is held apart
constexpr size_t kSharedUnits = 4;   // head, source id, start and length
constexpr size_t kHeldUnits = 1 + sizeof(void*) / sizeof(char16_t);  // head and the text's address

inline uint8_t IdAt(const char16_t* e) { return static_cast<uint8_t>(*e & ((1u << kIdBits) - 1)); }

// The room of the entry at `e`.
inline size_t UnitsAt(const char16_t* e) {
  const size_t shortLength = static_cast<size_t>(*e) >> kIdBits;
  if (shortLength - 1 < kHeldMark - 1) return 1 + shortLength;  // 0, the shared mark, wraps
  return shortLength == kSharedMark ? kSharedUnits : kHeldUnits;
}
}  // namespace text_block

class TTextStore {
 public:
  // Ids run from 0 to kIds - 1.
  static constexpr uint8_t kIds = 32;
  struct TEntry {
    uint8_t id;
    std::u16string_view text;
  };

  TTextStore() = default;
  ~TTextStore();
  TTextStore(const TTextStore&) = delete;
  TTextStore& operator=(const TTextStore&) = delete;

  // The text under `id`; empty when none was set. Valid until the store next changes.
  std::u16string_view Get(uint8_t id) const {
    using namespace text_block;
    if (id >= kIds || (Present() >> id & 1) == 0) return {};
    // Inline: readers of the texts call it for every column. The id is present.
    const char16_t* e = FBlock + kHeadUnits;
    while (IdAt(e) != id) e += UnitsAt(e);
    const size_t shortLength = static_cast<size_t>(*e) >> kIdBits;
    if (shortLength - 1 < kHeldMark - 1) return {e + 1, shortLength};  // a text of its own
    return SharedOrHeld(e);
  }
  // Replaces the text under `id`; an empty text removes it. `text` may be a view of this
  // store's own texts. Throws std::out_of_range for an id of kIds or more.
  void Set(uint8_t id, std::u16string_view text);
  // Set of a text that often comes again from one store to the next, such as a date: from
  // its second time in a row under `id` on this thread, it is held once for all the stores
  // that have it.
  void SetRepeated(uint8_t id, std::u16string_view text);
  // Set of each entry in turn, with the block grown once; a text that starts or
  // ends one set before it (or one already there) shares its characters.
  void SetMany(std::span<const TEntry> entries);
  // The text under `id` becomes the part of the text under `source` from `start` on, of
  // `length` characters at most; held as a reference to the source's characters where it
  // can be. Throws std::out_of_range for an id of kIds or more or a start past the source.
  void SetPart(uint8_t id, uint8_t source, size_t start, size_t length);
  // The text under `id` becomes the one `source` has under `id`, when that one is held apart
  // (a long text): both stores then hold the same characters, and a later change in either
  // leaves the other's text as it is. False, with nothing changed, for a text of the block.
  bool Share(uint8_t id, const TTextStore& source);
  // The text under `from` goes to `to`, in place of what `to` held; `from` is left empty.
  void Move(uint8_t from, uint8_t to);
  // Gives back the room past the texts, such as what replaced texts left.
  void Fit();
  // The room the texts take: Reserve(Units(), 0) in another store makes room for the same
  // texts.
  size_t Units() const { return Used(); }
  // Makes room for `texts` more texts of `characters` characters in all, so that Sets that
  // add them do not move the block.
  void Reserve(size_t characters, size_t texts);

 private:
  // Bit `id` set: a text under `id` is in the block.
  uint32_t Present() const {
    uint32_t present = 0;
    if (FBlock) std::memcpy(&present, FBlock + 2, sizeof present);
    return present;
  }
  void SetPresent(uint32_t present);
  // Of a present id only.
  std::u16string_view Find(uint8_t id) const;
  // The text of the shared or held entry at `e`.
  std::u16string_view SharedOrHeld(const char16_t* e) const;
  char16_t* EntryOf(uint8_t id) const;
  bool Holds(std::u16string_view text) const;
  size_t Used() const;
  size_t Capacity() const;
  // Whether an entry may share the characters of another.
  bool Sharing() const;
  bool HasFlag(char16_t flag) const;
  void SetFlag(char16_t flag);
  void SetCapacity(size_t units);  // keeps the flags
  void SetUsed(size_t units);
  // The entry goes; returns the text held apart it referred to (null if none), which the
  // caller lets go.
  THeldText* Remove(uint8_t id);
  void Unshare(uint8_t source);
  // The entry of the present `id` made `units` units long where it is, for another entry
  // of that id: texts that share its text get their own first, and `dropped` gets the text
  // held apart it referred to (null if none), which the caller lets go. Returns where it
  // starts.
  char16_t* Reshape(uint8_t id, size_t units, THeldText*& dropped);
  void AppendSharing(uint8_t id, std::u16string_view text);
  void AppendOwn(uint8_t id, std::u16string_view text);
  // The slow paths of Set and SetMany, apart so that the common paths stay short.
  [[gnu::noinline]] void SetCopy(uint8_t id, std::u16string_view text);
  [[gnu::noinline]] void SetOther(uint8_t id, std::u16string_view text);
  [[gnu::noinline]] void SetRepeatedOther(uint8_t id, std::u16string_view text);
  void AppendHeld(uint8_t id, THeldText* held);
  [[gnu::noinline]] void SetManyCopies(std::span<const TEntry> entries);
  // Room for `units` more units past those used.
  void Grow(size_t units);
  [[gnu::noinline]] void Allocate(size_t units);  // the first block

  // A unit of the used room, whose top bits mark a store where sharing has happened and
  // one holding texts apart, one of the capacity (both counted in units after the head)
  // and two of the present ids; then the entries in the order they were set. An entry is
  // a unit of the id and the length, then the characters; or the shared mark, the id of
  // the entry whose characters it starts or ends, its start and its length; or the held
  // mark and the address of a text held apart (a long one, or one repeated from store to
  // store).
  char16_t* FBlock = nullptr;  // cut by TTextArena
};

}  // namespace statement
