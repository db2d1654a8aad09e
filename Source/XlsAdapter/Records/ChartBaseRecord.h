// A raw record of the chart range of ids (above 0x1000), kept as its id, body and CONTINUE chain.
#pragma once

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class TxChartBaseRecord : public TClonable<TxChartBaseRecord> {
 public:
  using TClonable::TClonable;
  TxChartBaseRecord(const TxChartBaseRecord& other) = default;
};

}  // namespace vv
