// Base of the workbook's sheet list.
#pragma once

#include "Source/Core/VereVadObject.h"

namespace vv {

class TCoreSheetList : public TVereVadObject {
 public:
  ~TCoreSheetList() override = 0;
};

inline TCoreSheetList::~TCoreSheetList() = default;

}  // namespace vv
