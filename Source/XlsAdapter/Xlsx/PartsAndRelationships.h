// A package part kept from a file that was read, with the parts it relates to, to be written
// into a new package again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Core/BitConverter.h"

namespace vv {

struct TPartsAndRelationships {
  TBytes Data;
  std::u16string ContentType;
  std::u16string Id;      // the relationship's id in its source
  std::u16string Target;  // relative to the source part
  std::u16string RelationshipType;
  std::int32_t TargetMode = 0;  // 0 internal, 1 external
  std::vector<TPartsAndRelationships> Children;
};

}  // namespace vv
