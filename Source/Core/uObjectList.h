// Lists of objects that may own (free) their items.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/VereVadObject.h"
#include "Source/Core/uList.h"

namespace vv {

// A list of objects; when it owns its items, removing, replacing or destroying frees them.
class TuObjectList : public TuList<TObject*> {
 public:
  TuObjectList(std::int32_t capacity, bool ownsItems);
  ~TuObjectList() override;
  TuObjectList(const TuObjectList&) = delete;
  TuObjectList& operator=(const TuObjectList&) = delete;

  bool OwnsItems() const { return ownsItems_; }

  // Frees items 0 ... count-1 when owning, then drops the items array.
  void Clear() override;
  // Removes the item at index, freeing it when owning.
  void Delete(std::int32_t index);
  void DeleteAndNotFree(std::int32_t index);
  // Removes count items from index, freeing them when owning; the range is checked first.
  void RemoveRange(std::int32_t index, std::int32_t count);
  // First index holding that very object; -1 when absent.
  std::int32_t IndexOfPointer(const TObject* obj) const;
  void RemovePointer(const TObject* obj);
  void Insert(std::int32_t index, TObject* obj);
  // Replaces the item without freeing the old one.
  void SetButDontDestroy(std::int32_t index, TObject* obj);
  // Count and capacity become n; new slots hold nil; items beyond n are dropped unfreed.
  void SetCount(std::int32_t n);

 protected:
  // Replaces the item at index, freeing the old one when owning (never the object stored).
  void SetOwned(std::int32_t index, TObject* obj);
  void FreeItem(TObject* obj) const {
    if (ownsItems_) delete obj;
  }

 private:
  bool ownsItems_;
};

template <class T>
class TuVList;

template <class T>
class TuVListEnumerator {
 public:
  explicit TuVListEnumerator(const TuVList<T>* list) : list_(list) {}
  bool MoveNext() { return ++index_ < list_->Count(); }
  T* Current() const { return list_->GetItemTyped(index_); }

 private:
  const TuVList<T>* list_;
  std::int32_t index_ = -1;
};

// An object list of class T with an optional comparer for sorting and searching.
template <class T>
class TuVList : public TuObjectList {
 public:
  TuVList(std::int32_t capacity, bool ownsItems) : TuObjectList(capacity, ownsItems) {}
  // An owning list of capacity 4 with that comparer.
  explicit TuVList(const IComparer<T*>* comparer) : TuObjectList(4, true), comparer_(comparer) {}

  T* GetItemTyped(std::int32_t index) const { return static_cast<T*>(GetItem(index)); }
  T* operator[](std::int32_t index) const { return GetItemTyped(index); }
  // Frees the replaced item when owning; storing the item already there frees nothing.
  void SetItemTyped(std::int32_t index, T* item) { SetOwned(index, item); }
  std::int32_t Add(T* item) { return TuObjectList::Add(item); }
  // Appends and takes the object over; nothing leaks when growing fails.
  std::int32_t Add(std::unique_ptr<T> item) {
    const std::int32_t i = TuObjectList::Add(item.get());
    item.release();
    return i;
  }
  void Insert(std::int32_t index, T* item) { TuObjectList::Insert(index, item); }

  const IComparer<T*>* Comparer() const { return comparer_; }
  void SetComparer(const IComparer<T*>* comparer) { comparer_ = comparer; }

  void Sort() { ListHelper::SortBy(*this, Adapt(comparer_)); }
  void StableSort(const IComparer<T*>* comparer) { ListHelper::StableSortBy(*this, Adapt(comparer)); }
  std::int32_t BinarySearch(T* item) const {
    auto cmp = Adapt(comparer_);
    return ListHelper::BinarySearchBy(*this, [&](TObject* x) { return cmp(x, item); });
  }
  std::vector<T*> ToArray() const {
    std::vector<T*> result;
    result.reserve(static_cast<std::size_t>(Count()));
    for (TObject* o : *this) result.push_back(static_cast<T*>(o));
    return result;
  }
  TuVListEnumerator<T> GetEnumerator() const { return TuVListEnumerator<T>(this); }

  // Range-for over the typed items.
  class iterator {
   public:
    iterator(TObject* const* p) : p_(p) {}
    T* operator*() const { return static_cast<T*>(*p_); }
    iterator& operator++() {
      ++p_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return p_ != o.p_; }

   private:
    TObject* const* p_;
  };
  iterator begin() const { return iterator(TuObjectList::begin()); }
  iterator end() const { return iterator(TuObjectList::end()); }

 private:
  static auto Adapt(const IComparer<T*>* comparer) {
    const IComparer<T*>* c = comparer ? comparer : TComparer<T*>::Default();
    return [c](TObject* a, TObject* b) { return c->Compare(static_cast<T*>(a), static_cast<T*>(b)); };
  }

  const IComparer<T*>* comparer_ = nullptr;
};

// Owning list of capacity 4.
template <class T>
class TFVList : public TuVList<T> {
 public:
  TFVList() : TuVList<T>(4, true) {}
  using TuVList<T>::TuVList;
};

// Non-owning list of capacity 4.
template <class T>
class TFOList : public TuVList<T> {
 public:
  TFOList() : TuVList<T>(4, false) {}
  using TuVList<T>::TuVList;
};

}  // namespace vv
