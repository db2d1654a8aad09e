/*
 * Checks a record header's size against MaxSize only when it is read.
 */
#include "Source/XlsAdapter/Records/RecordHeader.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

std::uint16_t TRecordHeader::Get_Size() const {
  // Set_Size stores any value; the check happens here on every read.
  if (size_ > MaxSize) RaiseExcelInvalid();
  return size_;
}

void TRecordHeader::RaiseExcelInvalid() { XlsMessages::ThrowException(4); }

}  // namespace vv
