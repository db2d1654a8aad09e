// Limits of the BIFF8 record format.
#pragma once
#include <cstdint>

#include "Source/Core/VvConsts.h"

namespace vv {

class XlsConsts {
 public:
  static constexpr std::int32_t Get_MaxRowHeight() { return TVvConsts::Get_MaxRowHeight(); }
  // The largest cell-format index a ROW record may carry.
  static constexpr std::int32_t Get_MaxXFDefs() { return TVvConsts::Excel97Mode == 1 ? 4000 : 0xFFFF; }

  static constexpr std::int32_t MaxBiff8Row = 0xFFFF;
  static constexpr std::int32_t MaxBiff8Col = 0xFF;
  static constexpr std::int32_t MaxBiff8XF = 4000;
};

}  // namespace vv
