// Base of the record loaders that turn a BIFF8 stream into records.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

class TxBaseRecord;

class TCoreBaseRecordLoader : public TVereVadObject {};

class TBaseRecordLoader : public TCoreBaseRecordLoader {
 public:
  TBaseRecordLoader() : RecordHeader(4) {}

  // The next record of the stream as a raw record owned by the caller; nil at the end.
  virtual TxBaseRecord* LoadxBaseRecord() = 0;
  virtual bool HasMultipleSheets() const { return true; }
  virtual void PushCurrentSheet() {}
  virtual void PopCurrentSheet() {}
  virtual void EndReadingConditionalFormats() {}

  // 16-bit record id and 16-bit body length of the record being read.
  TBytes RecordHeader;
};

}  // namespace vv
