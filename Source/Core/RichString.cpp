#include "Source/Core/RichString.h"

#include <algorithm>

namespace vv {

TBytes TRTFRun::ToRawByteArray(std::span<const TRTFRun> runs) {
  std::vector<TRTFRun> sorted(runs.begin(), runs.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TRTFRun& a, const TRTFRun& b) { return a.FirstChar < b.FirstChar; });
  TBytes bytes;
  bytes.reserve(4 * sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i + 1 < sorted.size() && sorted[i + 1].FirstChar == sorted[i].FirstChar) continue;
    for (std::int32_t v : {sorted[i].FirstChar, sorted[i].FontIndex}) {
      bytes.push_back(static_cast<std::uint8_t>(v));
      bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  }
  return bytes;
}

}  // namespace vv
