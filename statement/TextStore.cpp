#include "statement/TextStore.h"

#include <algorithm>
#include <new>

namespace statement {

namespace {

constexpr char16_t kEnd = 0xFFFF;
constexpr size_t kHead = 3;  // id and the two halves of the length

size_t LengthAt(const char16_t* entry) { return entry[1] | (static_cast<size_t>(entry[2]) << 16); }
size_t EntrySize(const char16_t* entry) { return kHead + LengthAt(entry); }

}  // namespace

std::u16string_view TTextStore::Get(uint8_t id) const {
  if (!FBlock) return {};
  for (const char16_t* e = FBlock.get(); *e != kEnd; e += EntrySize(e))
    if (*e == id) return std::u16string_view(e + kHead, LengthAt(e));
  return {};
}

void TTextStore::Set(uint8_t id, std::u16string_view text) {
  if (text.size() > 0xFFFFFFFFu) throw std::bad_alloc();
  // The kept entries' room and whether there is anything to change.
  size_t kept = 0;
  bool found = false;
  if (FBlock)
    for (const char16_t* e = FBlock.get(); *e != kEnd; e += EntrySize(e)) {
      if (*e == id)
        found = true;
      else
        kept += EntrySize(e);
    }
  if (!found && text.empty()) return;
  if (kept == 0 && text.empty()) {
    FBlock.reset();
    return;
  }
  // The new block is filled before the old one goes: `text` may lie in it.
  const size_t size = kept + (text.empty() ? 0 : kHead + text.size()) + 1;
  std::unique_ptr<char16_t[]> block(new char16_t[size]);
  char16_t* out = block.get();
  auto put = [&out, id, text] {
    *out++ = id;
    *out++ = static_cast<char16_t>(text.size() & 0xFFFF);
    *out++ = static_cast<char16_t>(text.size() >> 16);
    out = std::copy(text.begin(), text.end(), out);
  };
  bool placed = text.empty();
  if (FBlock)
    for (const char16_t* e = FBlock.get(); *e != kEnd; e += EntrySize(e)) {
      if (*e == id) continue;
      if (!placed && *e > id) {
        put();
        placed = true;
      }
      out = std::copy(e, e + EntrySize(e), out);
    }
  if (!placed) put();
  *out = kEnd;
  FBlock = std::move(block);
}

}  // namespace statement
