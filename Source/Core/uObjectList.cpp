/*
 * Implements how an object list removes, replaces and resizes its items. Each removing path first
 * takes the pointers out of the list and only then hands them to FreeItem, which deletes them only
 * when the list owns its items. DeleteAndNotFree, SetButDontDestroy and SetCount only detach slots
 * and never free them.
 */
#include "Source/Core/uObjectList.h"

namespace vv {

TuObjectList::TuObjectList(std::int32_t capacity, bool ownsItems) : ownsItems_(ownsItems) {
  SetCapacity(capacity);
}

// The qualified call frees owned items through this class's Clear while the object is being
// destroyed.
TuObjectList::~TuObjectList() { TuObjectList::Clear(); }

void TuObjectList::Clear() {
  if (ownsItems_) {
    for (std::int32_t i = 0; i < count_; ++i) {
      TObject* obj = items_[static_cast<std::size_t>(i)];
      // The slot is nulled before the delete, so the list never holds a pointer to an object whose
      // destructor is running.
      items_[static_cast<std::size_t>(i)] = nullptr;
      delete obj;
    }
  }
  TuList<TObject*>::Clear();
}

void TuObjectList::Delete(std::int32_t index) {
  // The pointer is read before the slot is removed and freed only afterwards, so the object's
  // destructor runs when it is no longer in the list.
  TObject* obj = GetItem(index);
  ListHelper::Delete(*this, index);
  FreeItem(obj);
}

void TuObjectList::DeleteAndNotFree(std::int32_t index) { ListHelper::Delete(*this, index); }

void TuObjectList::RemoveRange(std::int32_t index, std::int32_t count) {
  if (count == 0) return;
  ListHelper::CheckRange(*this, index, count);
  // The range is checked first so this iterator arithmetic stays in bounds. For index 2 and count
  // 3, slots 2 to 4 are copied out before they are removed.
  std::vector<TObject*> removed(items_.begin() + index, items_.begin() + index + count);
  ListHelper::DeleteRange(*this, index, count);
  for (TObject* obj : removed) FreeItem(obj);
}

std::int32_t TuObjectList::IndexOfPointer(const TObject* obj) const {
  for (std::int32_t i = 0; i < count_; ++i)
    if (items_[static_cast<std::size_t>(i)] == obj) return i;
  return -1;
}

void TuObjectList::RemovePointer(const TObject* obj) {
  const std::int32_t i = IndexOfPointer(obj);
  if (i >= 0) Delete(i);
}

void TuObjectList::Insert(std::int32_t index, TObject* obj) { ListHelper::Insert(*this, index, obj); }

void TuObjectList::SetButDontDestroy(std::int32_t index, TObject* obj) { SetItem(index, obj); }

void TuObjectList::SetCount(std::int32_t n) {
  if (n < 0) RaiseArgEx();
  // Dropped slots are nulled without being freed. Going from count 5 to n 2 clears slots 2, 3 and
  // 4.
  if (n < count_) std::fill(items_.begin() + n, items_.begin() + count_, nullptr);
  count_ = n;
  SetCapacity(n);
}

void TuObjectList::SetOwned(std::int32_t index, TObject* obj) {
  TObject* old = GetItem(index);
  // Storing the same pointer again returns early, because FreeItem would otherwise delete the
  // object just stored.
  if (old == obj) return;
  items_[static_cast<std::size_t>(index)] = obj;
  FreeItem(old);
}

}  // namespace vv
