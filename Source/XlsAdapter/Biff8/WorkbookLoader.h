// What the globals collect while they load: the XF checksum record and the XF extensions.
#pragma once
#include <cstdint>

#include "Source/Core/VereVadObject.h"
#include "Source/XlsAdapter/Records/MiscRecordList.h"

namespace vv {

class TCoreWorkbookLoader : public TVereVadObject {};

class TWorkbookLoader : public TCoreWorkbookLoader {
 public:
  // -1 until an XFCRC record is read.
  std::int32_t XFCRCCount = -1;
  std::uint32_t XFCRCValue = 0;
  TMiscRecordList XFExts;
};

}  // namespace vv
