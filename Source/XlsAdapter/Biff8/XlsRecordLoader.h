// The BIFF8 record loader: reads the records of a workbook stream one at a time, joins the
// continuation records that follow a record into its CONTINUE chain, creates the record object
// of each id and hands it to the dispatcher. Every byte is untrusted: a damaged stream raises
// an adapter message and nothing is read beyond the stream or allocated beyond one record.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/Biff8/BinRecordLoader.h"

namespace vv {

class IRecordInput;

class TXlsRecordLoader : public TBinRecordLoader {
 public:
  static constexpr std::int32_t MaxRecordLength = 8233;

  // dataStream is positioned at the start of the workbook stream; globals (nil: none) receive
  // the records. Nothing here is owned.
  TXlsRecordLoader(IRecordInput& dataStream, const TRecordLoaderContext& context, TWorkbookGlobals* globals);

  std::int32_t Get_GridSize() const override { return 1; }
  void LoadRecord(TRCX* rcx, bool inGlobals) override;
  void LoadUnsupportedRecord(TBaseRecordList<TBaseRecord>& list, std::int32_t& depth) override;
  void ReadHeader() override;
  // Chart sheets are not modelled: their records come raw.
  TBaseRecord* LoadChartRecord() override { return LoadxBaseRecord(); }
  // The synthetic EOF that closes a stream without one is returned once; nil after it.
  TxBaseRecord* LoadxBaseRecord() override;
  // OBJ and TXO come raw.
  TBaseRecord* LoadDrawingRecord() override;
  TBOFRecord* LoadBOFRecord() override;
  TBaseRecord* LoadCellForChartRecord() override { return LoadxBaseRecord(); }
  bool Get_Eof() const override;
  void MoveToSheet(std::int32_t sheetIndex, TWorkbookGlobals& globals) override;

  // A continuation id joins the record before it.
  static bool IsContinuation(std::int32_t id);
  // A TxChartBaseRecord above 0x1000, else a TxBaseRecord; both take the chain.
  static TxBaseRecord* CreateUnknownRecord(std::int32_t id, TBytes body, std::unique_ptr<TContinueRecord>& chain);

 private:
  struct TLoaded {
    std::int32_t Id = 0;
    TBytes Body;
    std::unique_ptr<TContinueRecord> Chain;
  };

  // Reads the record whose header is held and the header after it (with the continuations
  // between, when joinContinues).
  TLoaded ProcessHeader(TRCX* rcx, bool joinContinues = true);
  TBytes ReadBody(std::int32_t length);
  std::unique_ptr<TContinueRecord> LoadContinues();
  // The next header, or the synthetic EOF header when fewer than 4 bytes remain.
  void NextHeader();
  void SetHeader(std::uint16_t id, std::uint16_t length);
  void Dispatch(TLoaded& record, TRCX* rcx, bool inGlobals);

  IRecordInput& dataStream_;
  // The synthetic EOF header was set; once it has been read, the stream has nothing more.
  bool syntheticEof_ = false;
  bool endReached_ = false;
};

}  // namespace vv
