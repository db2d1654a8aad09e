/*
 * Holds the behaviour shared by every section: the BOF/EOF presence check, their combined size,
 * and replacing the markers and future storage with copies from another section.
 */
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

namespace {

// Copies a record through DoCopyTo(nullptr) and takes ownership of the copy; a null source gives
// null.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& record) {
  return std::unique_ptr<T>(record ? static_cast<T*>(record->DoCopyTo(nullptr)) : nullptr);
}

}  // namespace

void TBaseSection::CopySectionFrom(const TBaseSection& source) {
  BOF = CopyOf(source.BOF);
  EOF_ = CopyOf(source.EOF_);
  // Clearing first makes the copy replace the existing records rather than add to them.
  FutureStorage.Clear();
  FutureStorage.CopyFrom(&source.FutureStorage, nullptr);
}

}  // namespace vv
