/*
 * Keeps the fill position and padding positions of a formatted text in step with edits. Callers
 * record entries, shift them as characters are inserted or removed, and merge another set at an
 * offset. Padding stays sorted with one entry per position.
 */
#include "Source/Core/Formats/AdaptativeFormats.h"

#include <algorithm>

namespace vv {

void TAdaptativeFormats::AddPadding(int position, std::u16string chars) {
  // A binary search keeps the sorted, one-per-position order.
  auto it = std::lower_bound(Padding.begin(), Padding.end(), position,
                             [](const TCharAndPos& e, int p) { return e.Position < p; });
  if (it != Padding.end() && it->Position == position) {
    it->Chars = std::move(chars);
    return;
  }
  Padding.insert(it, TCharAndPos{position, std::move(chars)});
}

void TAdaptativeFormats::InsertedPosition(int position, int count) {
  if (FillPosition >= position) FillPosition += count;
  for (auto& e : Padding)
    if (e.Position >= position) e.Position += count;
}

void TAdaptativeFormats::RemovedPosition(int position, int count) {
  // A fill inside the removed span is lost and reset to -1.
  if (FillPosition >= position + count) FillPosition -= count;
  else if (FillPosition >= position) FillPosition = -1;
  std::erase_if(Padding, [&](const TCharAndPos& e) { return e.Position >= position && e.Position < position + count; });
  for (auto& e : Padding)
    if (e.Position >= position + count) e.Position -= count;
}

void TAdaptativeFormats::Mix(const TAdaptativeFormats& other, int offset) {
  // Goes through AddPadding, so the other's entries replace entries at the same position.
  for (const auto& e : other.Padding) AddPadding(e.Position + offset, e.Chars);
  if (FillPosition < 0 && other.FillPosition >= 0) FillPosition = other.FillPosition + offset;
}

}  // namespace vv
