// Base of the record loaders that turn a BIFF8 stream into records.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

class TBaseRecord;
class TxBaseRecord;
class TBOFRecord;
template <class T>
class TBaseRecordList;
class TBiff8XFMap;
class TSST;
class IFormatWorkbook;
struct TEncryptionData;
class TNameRecordList;
class TVirtualReader;
class TFunctionCache;
class TCoreWorkbookLoader;
struct TRCX;

// What a load reads records into; every reference is the caller's and may be nil.
struct TRecordLoaderContext {
  TBiff8XFMap* XFMap = nullptr;
  TSST* SST = nullptr;
  IFormatWorkbook* OwnerFile = nullptr;
  TEncryptionData* Encryption = nullptr;
  // The owning file's XF-extension mode: 1 leaves loaded XF extensions unapplied.
  std::int32_t XFExtMode = 0;
  TNameRecordList* Names = nullptr;
  TVirtualReader* VirtualReader = nullptr;
  TFunctionCache* FunctionCache = nullptr;
};

class TCoreBaseRecordLoader : public TVereVadObject {};

// Slots a loader does not supply raise adapter message 0.
class TBaseRecordLoader : public TCoreBaseRecordLoader {
 public:
  TBaseRecordLoader() : RecordHeader(4) {}
  explicit TBaseRecordLoader(const TRecordLoaderContext& context);

  // Units of a cell position; the BIFF8 loader's grid is 1.
  virtual std::int32_t Get_GridSize() const;
  // Reads the record whose header is in RecordHeader and dispatches it; rcx (nil in the
  // globals) receives the cell position; inGlobals picks the globals variant of a record.
  virtual void LoadRecord(TRCX* rcx, bool inGlobals);
  // Reads one record raw into the list, BOF raising and EOF lowering depth.
  virtual void LoadUnsupportedRecord(TBaseRecordList<TBaseRecord>& list, std::int32_t& depth);
  // Reads the next 4-byte header into RecordHeader.
  virtual void ReadHeader();
  virtual bool HasMultipleSheets() const { return true; }
  // One record of a chart sheet; owned by the caller.
  virtual TBaseRecord* LoadChartRecord();
  // The next record of the stream as a raw record owned by the caller; nil at the end.
  virtual TxBaseRecord* LoadxBaseRecord() = 0;
  // The OBJ or TXO record after a drawing record; nil (record consumed) for any other.
  virtual TBaseRecord* LoadDrawingRecord();
  // The next record when it is a BOF, else nil; the record is consumed either way.
  virtual TBOFRecord* LoadBOFRecord();
  virtual void SetWorkbookLoader(TCoreWorkbookLoader* /*workbookLoader*/) {}
  // sheet is the section whose records follow (a TSheet); nil for none.
  virtual void PushCurrentSheet(TVereVadObject* /*sheet*/) {}
  virtual void PopCurrentSheet() {}
  virtual TBaseRecord* LoadCellForChartRecord();
  virtual void EndReadingConditionalFormats() {}

  void LoadRecord(bool inGlobals) { LoadRecord(nullptr, inGlobals); }

  std::uint16_t HeaderId() const;
  std::uint16_t HeaderLength() const;

  TBiff8XFMap* XFMap = nullptr;
  // 16-bit record id and 16-bit body length of the record being read.
  TBytes RecordHeader;
  TSST* SST = nullptr;
  IFormatWorkbook* OwnerFile = nullptr;
  TEncryptionData* Encryption = nullptr;
  // Running checksum and number of the XF records read.
  std::uint32_t XFCrc = 0;
  std::int32_t XFCount = 0;
  std::int32_t XFExtMode = 0;
  TNameRecordList* Names = nullptr;
  TVirtualReader* VirtualReader = nullptr;
  TFunctionCache* FunctionCache = nullptr;
};

}  // namespace vv
