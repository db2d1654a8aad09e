// The texts of one transaction held together in one block, in the order of their ids,
// instead of one string each: a statement holds many transactions and most of their texts
// are empty.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace statement {

class TTextStore {
 public:
  TTextStore() = default;
  TTextStore(const TTextStore&) = delete;
  TTextStore& operator=(const TTextStore&) = delete;

  // The text under `id`; empty when none was set. Valid until the next Set.
  std::u16string_view Get(uint8_t id) const;
  // Replaces the text under `id`; an empty text removes it. `text` may be a view of this
  // store's own texts.
  void Set(uint8_t id, std::u16string_view text);

 private:
  // Entries of (id, length low half, length high half, characters) by rising id, then kEnd.
  std::unique_ptr<char16_t[]> FBlock;
};

}  // namespace statement
