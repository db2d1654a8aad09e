/*
 * Out-of-line helpers for the list template: the range error, the capacity growth rule and a fill
 * of 32-bit slots.
 */
#include "Source/Core/uList.h"

#include <limits>

#include "Source/Core/SysExceptions.h"

namespace vv {

void RaiseArgEx() { throw EArgumentOutOfRangeException(u"Index out of bounds"); }

std::int32_t GetNextCapacity(std::int64_t n) {
  // Example: 512 gives 1024 and 1024 gives 2024; the result is range-checked in 64 bits before it
  // is narrowed.
  const std::int64_t next = n == 0 ? 4 : (n < 1000 ? n * 2 : n + 1000);
  if (next > std::numeric_limits<std::int32_t>::max() || next < std::numeric_limits<std::int32_t>::min())
    throw EIntOverflow(u"Integer overflow");
  return static_cast<std::int32_t>(next);
}

void FillDWord(std::uint32_t* destination, std::int32_t count, std::uint32_t value) {
  for (std::int32_t i = 0; i < count; ++i) destination[i] = value;
}

}  // namespace vv
