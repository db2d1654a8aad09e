/*
 * Gives the base loader its constructor and default bodies for the slots a concrete loader must
 * supply. The constructor copies each context reference into the matching field and sizes
 * RecordHeader to 4 bytes. Each default body raises adapter message 0. HeaderId and HeaderLength
 * decode the two 16-bit words of RecordHeader once a concrete ReadHeader has filled it.
 */
#include "Source/XlsAdapter/BaseRecordLoader.h"

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TBaseRecordLoader::TBaseRecordLoader(const TRecordLoaderContext& context)
    : XFMap(context.XFMap),
      RecordHeader(4),
      SST(context.SST),
      OwnerFile(context.OwnerFile),
      Encryption(context.Encryption),
      XFExtMode(context.XFExtMode),
      Names(context.Names),
      VirtualReader(context.VirtualReader),
      FunctionCache(context.FunctionCache) {}

std::int32_t TBaseRecordLoader::Get_GridSize() const { XlsMessages::ThrowException(0); }

void TBaseRecordLoader::LoadRecord(TRCX* /*rcx*/, bool /*inGlobals*/) { XlsMessages::ThrowException(0); }

void TBaseRecordLoader::LoadUnsupportedRecord(TBaseRecordList<TBaseRecord>& /*list*/, std::int32_t& /*depth*/) {
  XlsMessages::ThrowException(0);
}

void TBaseRecordLoader::ReadHeader() { XlsMessages::ThrowException(0); }

TBaseRecord* TBaseRecordLoader::LoadChartRecord() { XlsMessages::ThrowException(0); }

TBaseRecord* TBaseRecordLoader::LoadDrawingRecord() { XlsMessages::ThrowException(0); }

TBOFRecord* TBaseRecordLoader::LoadBOFRecord() { XlsMessages::ThrowException(0); }

TBaseRecord* TBaseRecordLoader::LoadCellForChartRecord() { XlsMessages::ThrowException(0); }

// Bytes 0 and 1 of RecordHeader hold the record id.
std::uint16_t TBaseRecordLoader::HeaderId() const { return BitOps::GetWord(RecordHeader, 0); }

// Bytes 2 and 3 hold the body length, which never exceeds 0xFFFF.
std::uint16_t TBaseRecordLoader::HeaderLength() const { return BitOps::GetWord(RecordHeader, 2); }

}  // namespace vv
