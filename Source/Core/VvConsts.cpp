/*
 * Maps compression settings to zlib levels: Fastest 1, None 0, Best 9, any other -1.
 */
#include "Source/Core/VvConsts.h"

namespace vv {

int ConvertZLibCompressionLevel(TCompressionLevel level) {
  switch (level) {
    case TCompressionLevel::Fastest: return 1;
    case TCompressionLevel::None: return 0;
    case TCompressionLevel::Best: return 9;
    default: return -1;
  }
}

}  // namespace vv
