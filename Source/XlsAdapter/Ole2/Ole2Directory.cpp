/*
 * Wraps one raw 128-byte directory entry, reading and writing its name, type, colour, links, start
 * sector and size at fixed offsets, and prunes deleted entries from a TDirEntryList linked by
 * index. ResolveDeletions runs two passes: MarkDeleted flags each named entry and everything below
 * it, then FixNode walks from the root's child and splices each flagged entry out with DeleteNode.
 * Walks use explicit stacks and step bounds tied to the list size, so cyclic or out-of-range links
 * raise adapter message 4.
 */
#include "Source/XlsAdapter/Ole2/Ole2Directory.h"

#include <algorithm>
#include <cstring>

#include "Source/XlsAdapter/Ole2/LittleEndianFields.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

char16_t UpperAZ(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

[[noreturn]] void FileInvalid() { XlsMessages::ThrowException(4); }

// Marks an entry and what hangs below it; siblings only below the named entry.
void MarkDeleted(TDirEntryList& list, std::int32_t index, std::int32_t depth) {
  // An explicit stack of (index, depth) pairs keeps deep trees off the call stack; depth 0 is the
  // named entry, whose own siblings must survive.
  std::vector<std::pair<std::int32_t, std::int32_t>> pending{{index, depth}};
  while (!pending.empty()) {
    const auto [i, d] = pending.back();
    pending.pop_back();
    if (i < 0 || static_cast<std::size_t>(i) >= list.size() || list[i].Deleted) continue;
    list[i].Deleted = true;
    pending.emplace_back(list[i].ChildSid, d + 1);
    if (d > 0) {
      pending.emplace_back(list[i].LeftSid, d + 1);
      pending.emplace_back(list[i].RightSid, d + 1);
    }
  }
}

// Replaces the link to a deleted entry by what survives of its siblings.
void DeleteNode(TDirEntryList& list, std::int32_t& link) {
  TOneDirEntry& gone = list[link];
  if (gone.LeftSid < 0 || gone.RightSid < 0) {
    link = gone.LeftSid < 0 ? gone.RightSid : gone.LeftSid;
    return;
  }
  // With both sides present the entry is replaced as in a search-tree deletion. Example: gone has
  // left 3 and right 5, entry 5's left is 7 and 7 has no left; then 5's left takes 7's right, 7's
  // right becomes 5, 7's left becomes 3, and the link points to 7.
  if (static_cast<std::size_t>(gone.RightSid) >= list.size()) FileInvalid();
  // The leftmost entry of the right subtree takes the deleted entry's place.
  std::int32_t parent = -1, leftmost = gone.RightSid;
  for (std::size_t steps = 0; list[leftmost].LeftSid >= 0; ++steps) {
    if (steps > list.size()) FileInvalid();
    parent = leftmost;
    leftmost = list[leftmost].LeftSid;
    if (static_cast<std::size_t>(leftmost) >= list.size()) FileInvalid();
  }
  if (parent >= 0) {
    list[parent].LeftSid = list[leftmost].RightSid;
    list[leftmost].RightSid = gone.RightSid;
  }
  list[leftmost].LeftSid = gone.LeftSid;
  link = leftmost;
}

void FixNode(TDirEntryList& list, std::int32_t& rootLink) {
  // Pending holds pointers to link fields inside list entries; they stay valid because nothing
  // here resizes the list.
  std::vector<std::int32_t*> pending{&rootLink};
  std::vector<bool> visited(list.size());
  while (!pending.empty()) {
    std::int32_t* link = pending.back();
    pending.pop_back();
    // The replacement may itself be deleted, so the link is spliced again until it reaches a
    // surviving entry or none.
    for (std::size_t steps = 0; *link > 0 && static_cast<std::size_t>(*link) < list.size() && list[*link].Deleted; ++steps) {
      if (steps > list.size()) FileInvalid();
      DeleteNode(list, *link);
    }
    if (*link <= 0) continue;
    // Reaching an entry a second time means two links share it or they form a cycle.
    if (static_cast<std::size_t>(*link) >= list.size() || visited[*link]) FileInvalid();
    visited[*link] = true;
    TOneDirEntry& e = list[*link];
    pending.push_back(&e.ChildSid);
    pending.push_back(&e.RightSid);
    pending.push_back(&e.LeftSid);
  }
}

}  // namespace

bool ResolveDeletions(TDirEntryList& list, const std::vector<std::u16string>& names) {
  bool recolour = false;
  // Index 0, the root, is never deleted, and names match exactly, case included.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (std::find(names.begin(), names.end(), list[i].Name) == names.end()) continue;
    if (list[i].Deleted) continue;
    MarkDeleted(list, static_cast<std::int32_t>(i), 0);
    if (list[i].Colour == 1) recolour = true;
  }
  if (!list.empty()) FixNode(list, list[0].ChildSid);
  return recolour;
}

TOle2Directory::TOle2Directory(const std::uint8_t* entry) {
  std::memcpy(data_.data(), entry, Size);
  // Only the low 32 bits of the size field are read; Save writes back only those, leaving bytes
  // 124 to 127 as loaded.
  size_ = Get32(120);
}

std::u16string TOle2Directory::Name() const {
  const std::int32_t length = data_[64];
  if (length < 2 || length > 64) return {};
  // The length counts bytes including the terminating zero: a field of 10 gives 4 characters from
  // bytes 0 to 7, and an odd 11 also gives 4.
  std::u16string name(static_cast<std::size_t>((length - 2) / 2), u'\0');
  for (std::size_t i = 0; i < name.size(); ++i)
    name[i] = static_cast<char16_t>(data_[2 * i] | (data_[2 * i + 1] << 8));
  return name;
}

void TOle2Directory::SetLinks(std::int32_t left, std::int32_t right, std::int32_t child) {
  Set32(68, static_cast<std::uint32_t>(left));
  Set32(72, static_cast<std::uint32_t>(right));
  Set32(76, static_cast<std::uint32_t>(child));
}

void TOle2Directory::Clear() {
  std::fill(data_.begin(), data_.begin() + 68, 0);
  std::fill(data_.begin() + 80, data_.end(), 0);
  SetLinks(-1, -1, -1);
  size_ = 0;
}

void TOle2Directory::Save(std::uint8_t* destination) const {
  std::memcpy(destination, data_.data(), Size);
  for (int i = 0; i < 4; ++i) destination[120 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(size_) >> (8 * i));
}

bool TOle2Directory::SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAZ(a[i]) != UpperAZ(b[i])) return false;
  return true;
}

int TOle2Directory::Compare(std::u16string_view a, std::u16string_view b) {
  // Example: "Ab" sorts before "abc" by length alone, and "ab" before "AC" because B is below C.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperAZ(a[i]), y = UpperAZ(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::uint32_t TOle2Directory::Get32(std::int32_t offset) const { return GetField32(data_, offset); }

void TOle2Directory::Set32(std::int32_t offset, std::uint32_t value) { SetField32(data_, offset, value); }

}  // namespace vv
