#include "Source/Core/uDictionary.h"

#include "Source/Core/SysExceptions.h"

namespace vv {

std::int32_t TuBaseDictionary::CalcPrime(std::int32_t n) {
  // n * 1.5 + 1 = (3n + 2) / 2; an odd numerator is a tie, which goes to the even neighbour.
  const std::int64_t twice = 3 * static_cast<std::int64_t>(n) + 2;
  std::int64_t r = twice / 2;
  if (twice % 2 != 0 && r % 2 != 0) r += twice > 0 ? 1 : -1;
  if (r < 17) r = 17;
  if (r > 0x7FFFFFFF) throw EIntOverflow(u"Integer overflow");
  return static_cast<std::int32_t>(r);
}

void TuBaseDictionary::ThrowRepeatedKey() { throw Exception(u"Duplicated key in uDictionary"); }

void TuBaseDictionary::ThrowKeyNotFound() { throw Exception(u"Key not found in uDictionary"); }

}  // namespace vv
