#include "Source/XlsAdapter/Model/BaseSection.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void TBaseSection::CheckLoaded() const {
  if (BOF == nullptr || EOF_ == nullptr) XlsMessages::ThrowException(29);
}

std::int64_t TBaseSection::SectionMarkersSize() const {
  CheckLoaded();
  return BOF->TotalSize() + EOF_->TotalSize();
}

}  // namespace vv
