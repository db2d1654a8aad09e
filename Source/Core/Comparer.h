// Ordering and equality comparers used by the engine's lists and dictionaries.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "Source/Core/VereVadHash.h"

namespace vv {

template <class T>
class IComparer {
 public:
  virtual ~IComparer() = default;
  // Negative, zero or positive as a sorts before, with or after b.
  virtual int Compare(const T& a, const T& b) const = 0;
};

template <class T>
class IEqualityComparer {
 public:
  virtual ~IEqualityComparer() = default;
  virtual bool Equals(const T& a, const T& b) const = 0;
  virtual std::int32_t GetHashCode(const T& value) const = 0;
};

// The default order of T: by value for numbers and texts, by address for pointers.
template <class T>
class TComparer : public IComparer<T> {
 public:
  int Compare(const T& a, const T& b) const override {
    if constexpr (std::is_pointer_v<T>) {
      return std::less<T>{}(a, b) ? -1 : (std::less<T>{}(b, a) ? 1 : 0);
    } else {
      return a < b ? -1 : (b < a ? 1 : 0);
    }
  }
  static const IComparer<T>* Default() {
    static const TComparer<T> instance;
    return &instance;
  }
};

// An ordering comparer made from a function.
template <class T>
class TDelegatedComparer : public IComparer<T> {
 public:
  explicit TDelegatedComparer(std::function<int(const T&, const T&)> fn) : fn_(std::move(fn)) {}
  int Compare(const T& a, const T& b) const override { return fn_(a, b); }

 private:
  std::function<int(const T&, const T&)> fn_;
};

// The default equality of T: operator== and a hash consistent with it.
template <class T>
class TEqualityComparer : public IEqualityComparer<T> {
 public:
  bool Equals(const T& a, const T& b) const override { return a == b; }
  std::int32_t GetHashCode(const T& value) const override {
    if constexpr (std::is_same_v<T, std::u16string>) {
      return HashCoder::Hash(std::u16string_view(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      return HashCoder::Hash(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      return HashCoder::Hash(static_cast<std::int64_t>(value));
    } else {
      return static_cast<std::int32_t>(std::hash<T>{}(value));
    }
  }
  static const IEqualityComparer<T>* Default() {
    static const TEqualityComparer<T> instance;
    return &instance;
  }
};

}  // namespace vv
