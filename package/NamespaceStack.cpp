/*
 * Keeps namespace bindings in one vector, each tagged with the level it was made at, searches them
 * newest first and caches the last answer. Leaving a level is deferred, so an element's bindings
 * stay visible until the next IncLevel or EndLevel.
 */
#include "package/NamespaceStack.h"

namespace vv {

TNamespaceStack::TNamespaceStack() {
  Add(u"xml", u"xml");
  Add(u"", u"");
}

void TNamespaceStack::InvalidateCache() {
  // Lookup compares against this key before searching, so it must be a key no binding uses.
  cacheKey_ = u"\u0001\u0002\u0001";  // equal to no real key
  cacheValue_.clear();
}

void TNamespaceStack::IncLevel() {
  if (pendingDecrement_) DoDecLevel();
  ++level_;
}

void TNamespaceStack::DoDecLevel() {
  --level_;
  const std::size_t before = bindings_.size();
  while (bindings_.size() > 1 && bindings_.back().Level > level_) bindings_.pop_back();
  pendingDecrement_ = false;
  // Only a removal can leave the cache holding a binding that is gone.
  if (bindings_.size() != before) InvalidateCache();
}

void TNamespaceStack::EndLevel() {
  if (pendingDecrement_) DoDecLevel();
  pendingDecrement_ = true;
}

void TNamespaceStack::Add(std::u16string_view key, std::u16string_view value) {
  bindings_.push_back(TNamespaceAndLevel{level_, std::u16string(key), std::u16string(value)});
  // A new binding is the innermost one for its key, so it becomes the cached answer at once.
  cacheKey_ = key;
  cacheValue_ = value;
}

const std::u16string* TNamespaceStack::Lookup(std::u16string_view key) {
  if (key == cacheKey_) return &cacheValue_;
  for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
    if (it->Key != key) continue;
    cacheKey_ = it->Key;
    cacheValue_ = it->Value;
    return &cacheValue_;
  }
  return nullptr;
}

bool TNamespaceStack::TryGetValue(std::u16string_view key, std::u16string& value) {
  const std::u16string* found = Lookup(key);
  if (found) value = *found;
  return found != nullptr;
}

bool TNamespaceStack::AlreadyExists(std::u16string_view key, std::u16string_view value) {
  const std::u16string* found = Lookup(key);
  return found && *found == value;
}

void TNamespaceStack::GetPrefixes(std::u16string& text, HashSet<std::u16string>& keys) const {
  // One level's bindings sit together at the vector's end, so the walk stops at the first older
  // level.
  for (auto it = bindings_.rbegin(); it != bindings_.rend() && it->Level == level_; ++it) {
    keys.Add(it->Key);
    text += u" xmlns";
    if (!it->Key.empty()) text += u":" + it->Key;
    text += u" = \"" + it->Value + u"\"";
  }
}

}  // namespace vv
