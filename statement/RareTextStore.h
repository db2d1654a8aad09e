// Texts most transactions leave empty, held together in one block per transaction instead
// of one string (and one list node) each.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace statement {

class TRareTextStore {
 public:
  TRareTextStore() = default;
  TRareTextStore(const TRareTextStore&) = delete;
  TRareTextStore& operator=(const TRareTextStore&) = delete;

  // The text under `id`; empty when none was set. Valid until the next Set.
  std::u16string_view Get(uint8_t id) const;
  // Replaces the text under `id`; an empty text removes it. `text` may be a view of this
  // store's own texts.
  void Set(uint8_t id, std::u16string_view text);

 private:
  // Entries of (id, length low half, length high half, characters), then kEnd.
  std::unique_ptr<char16_t[]> FBlock;
};

}  // namespace statement
