/*
 * Border and fill lists share entries: Add folds equal values into one counted entry, AddOrReplace
 * edits in place only for a sole user, and MakeUnique moves a use to the canonical entry.
 */
#include "Source/XlsAdapter/Records/BorderList.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

template <class T>
std::int32_t TUniqueValueList<T>::Add(const T& value) {
  std::int32_t position = 0;
  if (lookup_.TryGetValue(value, position)) {
    ++uses_[std::size_t(position)];
    return position;
  }
  position = Count();
  items_.push_back(value.Clone());
  uses_.push_back(1);
  lookup_.Add(value, position);
  return position;
}

template <class T>
void TUniqueValueList<T>::AddForced(const T& value) {
  items_.push_back(value.Clone());
  uses_.push_back(1);
  lookup_.SetItem(value, Count() - 1);
}

template <class T>
std::int32_t TUniqueValueList<T>::AddOrReplace(std::int32_t position, const T& value) {
  const auto p = std::size_t(position);
  // Replaced in place only when this format is the sole user and the position is past the fixed
  // ones; the old value's lookup entry is dropped only if it pointed here.
  if (uses_.at(p) <= 1 && position > lastFixed_) {
    std::int32_t mapped = -1;
    if (lookup_.TryGetValue(items_[p], mapped) && mapped == position) lookup_.Remove(items_[p]);
    lookup_.SetItem(value, position);
    items_[p] = value.Clone();
    uses_[p] = 1;
    return position;
  }
  // Otherwise the value goes to a shared or new entry, and this position gives up one use unless
  // Add returned it.
  const std::int32_t q = Add(value);
  if (q != position && uses_[p] > 0) --uses_[p];
  return q;
}

template <class T>
std::int32_t TUniqueValueList<T>::MakeUnique(std::int32_t position) {
  // Positions up to lastUnfolded are kept, even when equal to a later value.
  if (position <= lastUnfolded_) return position;
  std::int32_t q = position;
  if (!lookup_.TryGetValue(items_.at(std::size_t(position)), q) || q == position) return position;
  if (uses_[std::size_t(position)] > 0) --uses_[std::size_t(position)];
  ++uses_[std::size_t(q)];
  return q;
}

template class TUniqueValueList<TVvBorders>;
template class TUniqueValueList<TVvFillPattern>;

std::int32_t TPatternList::Add(const TVvFillPattern& value) {
  if (value.Pattern == TVvPatternStyle::Gradient && value.Gradient() == nullptr) XlsMessages::ThrowException(84);
  return TUniqueValueList::Add(value);
}

void TPatternList::EnsureRequiredFills() {
  // With no entries both fills are added; with one, only gray125.
  if (Count() == 0) AddForced(TVvFillPattern::Create());
  if (Count() <= 1) {
    TVvFillPattern gray = TVvFillPattern::Create();
    gray.Pattern = TVvPatternStyle::Gray125;
    AddForced(gray);
  }
}

}  // namespace vv
