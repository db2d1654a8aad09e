// Nested namespace bindings of an XML document. The writer binds namespace URI to prefix, a
// reader prefix to URI; lookups find the innermost binding.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/uDictionary.h"

namespace vv {

struct TNamespaceAndLevel {
  std::int32_t Level = 0;
  std::u16string Key;
  std::u16string Value;
};

class TNamespaceStack {
 public:
  // Level 1 with "xml" bound to "xml" and the empty key to the empty value.
  TNamespaceStack();

  // Applies a pending decrement, then enters a level.
  void IncLevel();
  // Leaves a level, dropping the bindings made inside it ("xml" always stays).
  void DoDecLevel();
  // Applies a pending decrement and marks the level just ended for dropping; the drop happens
  // when the next element starts or ends.
  void EndLevel();
  // Binds at the current level.
  void Add(std::u16string_view key, std::u16string_view value);
  bool TryGetValue(std::u16string_view key, std::u16string& value);
  // The key's innermost binding has exactly that value.
  bool AlreadyExists(std::u16string_view key, std::u16string_view value);
  // For each binding of the current level, newest first: adds its key to the set and appends
  // ` xmlns[:key] = "value"` to the text.
  void GetPrefixes(std::u16string& text, HashSet<std::u16string>& keys) const;

  std::int32_t Level() const { return level_; }

 private:
  void InvalidateCache();
  // The innermost binding's value, held in the cache; null when the key is not bound.
  const std::u16string* Lookup(std::u16string_view key);

  std::vector<TNamespaceAndLevel> bindings_;
  std::int32_t level_ = 1;
  bool pendingDecrement_ = false;
  std::u16string cacheKey_;
  std::u16string cacheValue_;
};

}  // namespace vv
