// The owning, ordered list of records of any kind that a section carries through unchanged.
#pragma once

#include "Source/XlsAdapter/BaseRecordList.h"

namespace vv {

class TMiscRecordList : public TBaseRecordList<TBaseRecord> {
 public:
  using TBaseRecordList::TBaseRecordList;
};

}  // namespace vv
