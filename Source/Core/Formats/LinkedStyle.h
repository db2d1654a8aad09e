// Which parts of a cell format come from its parent style.
#pragma once
#include <cstdint>

#include "Source/Core/VereVadHash.h"

namespace vv {

struct TLinkedStyle {
  bool AutomaticLink = false;
  bool LinkedNumberFormat = false;
  bool LinkedFont = false;
  bool LinkedAlignment = false;
  bool LinkedBorder = false;
  bool LinkedFill = false;
  bool LinkedProtection = false;

  // Everything linked.
  static TLinkedStyle Create() { return {true, true, true, true, true, true, true}; }
  // Copies the six linked flags, not AutomaticLink.
  void Assign(const TLinkedStyle& other) {
    const bool automatic = AutomaticLink;
    *this = other;
    AutomaticLink = automatic;
  }
  bool SameData(const TLinkedStyle& other) const {
    TLinkedStyle a = *this;
    a.AutomaticLink = other.AutomaticLink;
    return a == other;
  }
  TLinkedStyle Clone() const { return *this; }
  std::int32_t GetHashCode() const {
    return HashCoder::GetHash({AutomaticLink, LinkedNumberFormat, LinkedFont, LinkedAlignment, LinkedBorder,
                               LinkedFill, LinkedProtection});
  }
  friend bool operator==(const TLinkedStyle&, const TLinkedStyle&) = default;
};

}  // namespace vv
