// The engine's growable value list and the algorithms shared by all its lists.
//
// The items array is as long as the capacity; slots from the count on always hold the default
// value of T. Capacities grow 4, 8, 16 ... 512, 1024, 2024, 3024 ... (GetNextCapacity).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "Source/Core/Comparer.h"

namespace vv {

// Raises EArgumentOutOfRangeException "Index out of bounds".
[[noreturn]] void RaiseArgEx();
// The capacity after n: 4 for 0, doubled below 1000, then +1000; EIntOverflow past 32 bits.
std::int32_t GetNextCapacity(std::int64_t n);
// Fills count consecutive 32-bit slots with one value.
void FillDWord(std::uint32_t* destination, std::int32_t count, std::uint32_t value);

struct ListHelper;

template <class T>
class TuList {
 public:
  TuList() = default;
  virtual ~TuList() = default;
  TuList(const TuList&) = default;
  TuList& operator=(const TuList&) = default;

  std::int32_t Count() const { return count_; }
  const T& GetItem(std::int32_t index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)];
  }
  const T& operator[](std::int32_t index) const { return GetItem(index); }
  // Stores without freeing anything.
  void SetItem(std::int32_t index, const T& item) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)] = item;
  }
  // Appends; returns the index of the new item.
  std::int32_t Add(const T& item) {
    if (count_ == GetCapacity()) {
      T copy(item);  // item may live in the array that is about to move
      SetCapacity(GetNextCapacity(count_));
      items_[static_cast<std::size_t>(count_)] = std::move(copy);
    } else {
      items_[static_cast<std::size_t>(count_)] = item;
    }
    return count_++;
  }
  // Drops the items array: capacity 0, count 0.
  virtual void Clear() {
    std::vector<T>().swap(items_);
    count_ = 0;
  }
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(items_.size()); }
  // Capacity becomes n, never below the count.
  void SetCapacity(std::int32_t n) {
    if (n < count_) n = count_;
    const auto size = static_cast<std::size_t>(n);
    if (size < items_.size()) {
      items_.resize(size);
      items_.shrink_to_fit();
    } else {
      items_.resize(size);
    }
  }
  void TrimExcess() { SetCapacity(count_); }
  // Trims the capacity to the count and returns a copy of the items.
  std::vector<T> ToArray() {
    TrimExcess();
    return items_;
  }

  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + count_; }

 protected:
  void CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= count_) RaiseArgEx();
  }

  std::vector<T> items_;
  std::int32_t count_ = 0;

  friend struct ListHelper;
};

template <class T>
using TFList = TuList<T>;

template <class T>
struct ListCreator {
  // A list whose items array already has that capacity (count 0).
  static TFList<T> Create(std::int32_t capacity) {
    TFList<T> list;
    list.SetCapacity(capacity);
    return list;
  }
};

// List of unsigned 32-bit values (sector chains, index maps).
class UInt32List : public TFList<std::uint32_t> {};

struct ListHelper {
  // Inserts at 0 <= index <= count; grows by the growth rule when full.
  template <class T>
  static void Insert(TuList<T>& list, std::int32_t index, const T& item) {
    if (index < 0 || index > list.count_) RaiseArgEx();
    T copy(item);  // item may live in the list itself
    if (list.count_ == list.GetCapacity()) list.SetCapacity(GetNextCapacity(list.count_));
    auto first = list.items_.begin() + index;
    std::move_backward(first, list.items_.begin() + list.count_, list.items_.begin() + list.count_ + 1);
    *first = T();
    *first = std::move(copy);
    ++list.count_;
  }

  template <class T>
  static void InsertRange(TuList<T>& list, std::int32_t index, std::span<const T> items) {
    if (items.empty()) return;
    if (index < 0 || index > list.count_) RaiseArgEx();
    const auto n = static_cast<std::int64_t>(items.size());
    const std::int64_t needed = list.count_ + n;
    if (needed > list.GetCapacity()) list.SetCapacity(GetNextCapacity(needed));
    auto first = list.items_.begin() + index;
    std::move_backward(first, list.items_.begin() + list.count_, list.items_.begin() + needed);
    std::copy(items.begin(), items.end(), first);
    list.count_ = static_cast<std::int32_t>(needed);
  }

  template <class T>
  static void Delete(TuList<T>& list, std::int32_t index) {
    list.CheckIndex(index);
    auto& items = list.items_;
    items[static_cast<std::size_t>(index)] = T();
    std::move(items.begin() + index + 1, items.begin() + list.count_, items.begin() + index);
    items[static_cast<std::size_t>(list.count_ - 1)] = T();
    --list.count_;
  }

  // n = 0 does nothing; otherwise index and n must describe a range inside the list.
  template <class T>
  static void DeleteRange(TuList<T>& list, std::int32_t index, std::int32_t n) {
    if (n == 0) return;
    CheckRange(list, index, n);
    auto& items = list.items_;
    std::fill(items.begin() + index, items.begin() + index + n, T());
    std::move(items.begin() + index + n, items.begin() + list.count_, items.begin() + index);
    std::fill(items.begin() + (list.count_ - n), items.begin() + list.count_, T());
    list.count_ -= n;
  }

  template <class T>
  static void CheckRange(const TuList<T>& list, std::int32_t index, std::int32_t n) {
    if (index < 0 || index > list.count_ || n < 0 || static_cast<std::int64_t>(index) + n > list.count_)
      RaiseArgEx();
  }

  // Deletes the first item that compares equal; nothing when none does.
  template <class T>
  static void Remove(TuList<T>& list, const T& item, const IComparer<T>* comparer = nullptr) {
    const IComparer<T>* c = comparer ? comparer : TComparer<T>::Default();
    for (std::int32_t i = 0; i < list.count_; ++i) {
      if (c->Compare(list.items_[static_cast<std::size_t>(i)], item) == 0) {
        Delete(list, i);
        return;
      }
    }
  }

  template <class T>
  static void Reverse(TuList<T>& list) {
    std::reverse(list.items_.begin(), list.items_.begin() + list.count_);
  }

  template <class T>
  static void Sort(TuList<T>& list, const IComparer<T>* comparer = nullptr) {
    const IComparer<T>* c = comparer ? comparer : TComparer<T>::Default();
    SortBy(list, [c](const T& a, const T& b) { return c->Compare(a, b); });
  }

  // Keeps equal items in their order; trims the capacity to the count first.
  template <class T>
  static void StableSort(TuList<T>& list, const IComparer<T>* comparer = nullptr) {
    const IComparer<T>* c = comparer ? comparer : TComparer<T>::Default();
    StableSortBy(list, [c](const T& a, const T& b) { return c->Compare(a, b); });
  }

  // The index of an equal item, else the complement (-1 - i) of the insertion index i.
  template <class T>
  static std::int32_t BinarySearch(const TuList<T>& list, const T& item,
                                   const IComparer<T>* comparer = nullptr) {
    const IComparer<T>* c = comparer ? comparer : TComparer<T>::Default();
    return BinarySearchBy(list, [&](const T& a) { return c->Compare(a, item); });
  }

  template <class T>
  static std::vector<T> ToArray(const TuList<T>& list) {
    return std::vector<T>(list.items_.begin(), list.items_.begin() + list.count_);
  }

  // Appends n copies of a 32-bit value; nothing when n <= 0.
  template <class T>
  static void AddManyInts(TuList<T>& list, T value, std::int32_t n) {
    static_assert(sizeof(T) == 4, "a list of 32-bit values");
    if (n <= 0) return;
    Reserve(list, static_cast<std::int64_t>(list.count_) + n);
    std::fill(list.items_.begin() + list.count_, list.items_.begin() + list.count_ + n, value);
    list.count_ += n;
  }

  // Appends n little-endian 32-bit values read from the first 4*n bytes; nothing when n <= 0.
  template <class T>
  static void AddArrayByte(TuList<T>& list, std::span<const std::uint8_t> bytes, std::int32_t n) {
    static_assert(sizeof(T) == 4, "a list of 32-bit values");
    if (n <= 0) return;
    if (static_cast<std::uint64_t>(n) * 4 > bytes.size()) RaiseArgEx();
    Reserve(list, static_cast<std::int64_t>(list.count_) + n);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::uint8_t* p = bytes.data() + static_cast<std::size_t>(i) * 4;
      const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
      list.items_[static_cast<std::size_t>(list.count_ + i)] = static_cast<T>(v);
    }
    list.count_ += n;
  }

  // Algorithms over a comparison function, for lists whose comparer has another item type.
  template <class T, class Cmp>
  static void SortBy(TuList<T>& list, Cmp cmp) {
    std::sort(list.items_.begin(), list.items_.begin() + list.count_,
              [&](const T& a, const T& b) { return cmp(a, b) < 0; });
  }
  template <class T, class Cmp>
  static void StableSortBy(TuList<T>& list, Cmp cmp) {
    list.TrimExcess();
    std::stable_sort(list.items_.begin(), list.items_.begin() + list.count_,
                     [&](const T& a, const T& b) { return cmp(a, b) < 0; });
  }
  // compareToItem(x) orders a list item x against the searched item.
  template <class T, class Cmp>
  static std::int32_t BinarySearchBy(const TuList<T>& list, Cmp compareToItem) {
    std::int32_t lo = 0, hi = list.count_ - 1;
    while (lo <= hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      const int c = compareToItem(list.items_[static_cast<std::size_t>(mid)]);
      if (c == 0) return mid;
      if (c < 0) lo = mid + 1;
      else hi = mid - 1;
    }
    return ~lo;
  }

 private:
  template <class T>
  static void Reserve(TuList<T>& list, std::int64_t needed) {
    if (needed > list.GetCapacity()) list.SetCapacity(GetNextCapacity(needed));
  }
};

}  // namespace vv
