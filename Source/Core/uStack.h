// The engine's stack, growing like its lists.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "Source/Core/uList.h"

namespace vv {

template <class T>
class TuStack {
 public:
  std::int32_t Count() const { return count_; }
  void Push(const T& item) {
    T copy(item);  // item may live in the array that is about to move
    if (count_ == static_cast<std::int32_t>(items_.size()))
      items_.resize(static_cast<std::size_t>(GetNextCapacity(count_)));
    items_[static_cast<std::size_t>(count_++)] = std::move(copy);
  }
  // Returns the top item and clears its slot; "Index out of bounds" when empty.
  T Pop() {
    if (count_ == 0) RaiseArgEx();
    T& slot = items_[static_cast<std::size_t>(--count_)];
    T item = std::move(slot);
    slot = T();
    return item;
  }
  const T& Peek() const {
    if (count_ == 0) RaiseArgEx();
    return items_[static_cast<std::size_t>(count_ - 1)];
  }
  void Clear() {
    std::vector<T>().swap(items_);
    count_ = 0;
  }

 private:
  std::vector<T> items_;
  std::int32_t count_ = 0;
};

template <class T>
using TFStack = TuStack<T>;

}  // namespace vv
