// The printer driver's own data, kept in a sheet's PLS record and the CONTINUE records after it.
#pragma once
#include "Source/Core/BitConverter.h"

namespace vv {

struct TPrinterDriverSettings {
  TBytes Data;
  friend bool operator==(const TPrinterDriverSettings&, const TPrinterDriverSettings&) = default;
};

}  // namespace vv
