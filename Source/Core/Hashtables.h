// Ready-made hash tables over the engine dictionary; none owns its values.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/StringComparers.h"
#include "Source/Core/uDictionary.h"

namespace vv {

class StringStringHashtable : public TFDictionary<std::u16string, std::u16string> {
 public:
  StringStringHashtable() : TuDictionary(0, TVvStringComparer::Ordinal()) {}
};

class StringIntHashtable : public TFDictionary<std::u16string, std::int32_t> {
 public:
  StringIntHashtable() : TuDictionary(0, TVvStringComparer::Ordinal()) {}
};

class IntStringHashtable : public TFDictionary<std::int32_t, std::u16string> {
 public:
  IntStringHashtable() : TuDictionary(0, nullptr) {}
};

// Keys equal when they differ only in the case of a-z.
class TCaseInsensitiveHashtableStrInt : public TFDictionary<std::u16string, std::int32_t> {
 public:
  TCaseInsensitiveHashtableStrInt() : TuDictionary(0, TCaseInsensitiveStringComparer::Instance()) {}
};

}  // namespace vv
