// An optional value: a value of T and a has-value flag.
#pragma once

#include "Source/Core/SysExceptions.h"

namespace vv {

template <class T>
class Nullable {
 public:
  Nullable() = default;
  Nullable(const T& value) : value_(value), hasValue_(true) {}

  static Nullable Create(const T& value) { return Nullable(value); }
  static Nullable GetNull() { return Nullable(); }

  bool GetHasValue() const { return hasValue_; }
  bool GetIsNull() const { return !hasValue_; }
  // Raises Exception "Invalid operation, Nullable type has no value" without a value.
  const T& GetValue() const {
    if (!hasValue_) throw Exception(u"Invalid operation, Nullable type has no value");
    return value_;
  }
  // The value, or the default of T.
  T NotNull() const { return hasValue_ ? value_ : T{}; }

  // Both without value, or both with equal values.
  friend bool operator==(const Nullable& a, const Nullable& b) {
    if (a.hasValue_ != b.hasValue_) return false;
    return !a.hasValue_ || a.value_ == b.value_;
  }

 private:
  T value_{};
  bool hasValue_ = false;
};

}  // namespace vv
