// What the globals collect while they load: the XF checksum record and the XF extensions.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/VereVadObject.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"

namespace vv {

class TCoreWorkbookLoader : public TVereVadObject {};

class TWorkbookLoader : public TCoreWorkbookLoader {
 public:
  // -1 until an XFCRC record is read.
  std::int32_t XFCRCCount = -1;
  std::uint32_t XFCRCValue = 0;
  std::vector<std::unique_ptr<TXFExtRecord>> XFExts;
};

}  // namespace vv
