// Base object classes of the engine and the helpers that release objects.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vv {

// Root of the engine's class tree: virtual destruction, equality and hash.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

  // Identity unless a class says otherwise.
  virtual bool Equals(const TObject* other) const { return other == this; }
  virtual std::int32_t GetHashCode() const;
};

// Base of most engine classes; its lifetime is managed by its owner.
class TVereVadObject : public TObject {
 public:
  // a nil: whether b is nil; otherwise a's Equals of b.
  static bool EqualsObj(const TObject* a, const TObject* b) {
    return a == nullptr ? b == nullptr : a->Equals(b);
  }
};

// Base of reference-counted engine objects: freed when the last reference is released.
class TRefCountObject : public TVereVadObject {
 public:
  std::int32_t AddRef() { return ++refCount_; }
  std::int32_t Release() {
    const std::int32_t n = --refCount_;
    if (n == 0) delete this;
    return n;
  }
  std::int32_t RefCount() const { return refCount_; }

 private:
  std::int32_t refCount_ = 0;
};

// Base of event-argument objects.
class EventArgs : public TVereVadObject {};

// Frees the object when it is not nil.
inline void TrueFree(TObject* obj) { delete obj; }

// Clears the variable, then frees the object it held.
template <class T>
void FreeObj(T*& var) {
  T* obj = var;
  var = nullptr;
  delete obj;
}

// Frees the object in a, moves b's object into a and clears b.
template <class T>
void SwapNil(T*& a, T*& b) {
  if (a != b) FreeObj(a);
  a = b;
  b = nullptr;
}

// The same object when it is of class T or derived from it; nil otherwise.
template <class T>
struct TryCast {
  static T* Convert(TObject* obj) { return dynamic_cast<T*>(obj); }
  static const T* Convert(const TObject* obj) { return dynamic_cast<const T*>(obj); }
};

template <class T>
struct ArrUtilsObj {
  // Frees every object from the last slot to the first, clearing each slot.
  static void DestroyItems(std::vector<T*>& items) {
    for (auto i = items.size(); i-- > 0;) FreeObj(items[i]);
  }
};

// Orders objects by their CompareTo; nil sorts after everything else.
template <class T>
struct TComparableComparer {
  static int Compare(const T* a, const T* b) {
    if (a == nullptr) return b == nullptr ? 0 : 1;
    if (b == nullptr) return -1;
    return a->CompareTo(b);
  }
};

// Lazily made object published with an atomic compare-exchange.
template <class T>
struct TLazy {
  static T* Init(std::atomic<T*>& field, const std::function<T*()>& factory) {
    T* current = field.load(std::memory_order_acquire);
    if (current != nullptr) return current;
    T* made = factory();
    T* expected = nullptr;
    if (field.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    delete made;
    return expected;
  }
};

}  // namespace vv
