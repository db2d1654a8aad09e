// Windows locale identifiers (LCIDs) and the culture names they stand for.
#pragma once
#include <cstdint>
#include <string>

namespace vv {

// The culture name of a locale identifier; empty for one the table lacks.
std::u16string GetLocaleNameFromLCID(std::uint32_t lcid);

}  // namespace vv
