/*
 * Default hash of an object from its address, matching TObject's identity equality.
 */
#include "Source/Core/VereVadObject.h"

#include <functional>

namespace vv {

std::int32_t TObject::GetHashCode() const {
  return static_cast<std::int32_t>(std::hash<const void*>{}(this));
}

}  // namespace vv
