/*
 * Reads BIFF8 records from an IRecordInput and hands them to the dispatcher. Each record is a
 * 4-byte header of id and length followed by its body; ProcessHeader reads the body and then the
 * next header at once, so a chain of continuation records can be joined to the record before it.
 * When fewer than 4 bytes remain, NextHeader makes up an EOF header instead of reading, and the
 * next ProcessHeader marks the end as reached. After each record the dispatcher's LastId is set;
 * MoveToSheet seeks to a bound sheet's offset and clears the end flags.
 */
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"

#include "Source/XlsAdapter/BaseRecordList.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/Records/ChartBaseRecord.h"
#include "Source/XlsAdapter/Records/RecordHeader.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

constexpr std::uint16_t BofId = 0x0809;
constexpr std::uint16_t EofId = 0x000A;

}  // namespace

TXlsRecordLoader::TXlsRecordLoader(IRecordInput& dataStream, const TRecordLoaderContext& context,
                                   TWorkbookGlobals* globals)
    : TBinRecordLoader(context, globals), dataStream_(dataStream) {}

bool TXlsRecordLoader::IsContinuation(std::int32_t id) {
  switch (id) {
    case 0x003C:  // CONTINUE
    case 0x043C:  // CONTINUEBIGNAME
    case 0x0812:  // CONTINUEFRT
    case 0x0875:  // CONTINUEFRT11
    case 0x087F:  // CONTINUEFRT12
    case 0x089F:  // CRTMLFRTCONTINUE
      return true;
    default:
      return false;
  }
}

TxBaseRecord* TXlsRecordLoader::CreateUnknownRecord(std::int32_t id, TBytes body,
                                                    std::unique_ptr<TContinueRecord>& chain) {
  // Ids above 0x1000 are kept as chart records, all others as base records.
  if (id > 0x1000) return new TxChartBaseRecord(id, std::move(body), std::move(chain));
  return new TxBaseRecord(id, std::move(body), std::move(chain));
}

void TXlsRecordLoader::SetHeader(std::uint16_t id, std::uint16_t length) {
  BitOps::SetWord(RecordHeader, 0, id);
  BitOps::SetWord(RecordHeader, 2, length);
}

void TXlsRecordLoader::ReadHeader() {
  dataStream_.Read(RecordHeader.data(), 4);
  syntheticEof_ = false;
}

// True when fewer than 4 bytes remain for a header: with Length 100, Position 97 counts as the
// end, since 97 + 3 >= 100.
bool TXlsRecordLoader::Get_Eof() const { return dataStream_.Position() + 3 >= dataStream_.Length(); }

void TXlsRecordLoader::NextHeader() {
  if (Get_Eof()) {
    // A made-up EOF of length 0, so ReadBody then reads nothing.
    SetHeader(EofId, 0);
    syntheticEof_ = true;
  } else {
    ReadHeader();
  }
}

TBytes TXlsRecordLoader::ReadBody(std::int32_t length) {
  // Both checks run before any read, so a bad length fails with nothing consumed.
  if (length > MaxRecordLength) XlsMessages::ThrowException(4);
  const std::int64_t missing = length - dataStream_.Remaining();
  if (missing > 0) XlsMessages::ThrowException(13, missing);
  TBytes body(static_cast<std::size_t>(length));
  dataStream_.Read(body.data(), length);
  // Bodies are never decrypted: a FILEPASS record ends the load before any encrypted body.
  return body;
}

std::unique_ptr<TContinueRecord> TXlsRecordLoader::LoadContinues() {
  std::unique_ptr<TContinueRecord> head;
  TContinueRecord* tail = nullptr;
  // Links are chained in file order; the loop stops at the first header that is not a
  // continuation, or at the made-up EOF.
  do {
    auto link = std::make_unique<TContinueRecord>(HeaderId(), ReadBody(HeaderLength()));
    TContinueRecord* added = link.get();
    if (tail == nullptr) {
      head = std::move(link);
    } else {
      tail->AddContinue(std::move(link));
    }
    tail = added;
    NextHeader();
  } while (!syntheticEof_ && IsContinuation(HeaderId()));
  return head;
}

TXlsRecordLoader::TLoaded TXlsRecordLoader::ProcessHeader(TRCX* rcx, bool joinContinues) {
  // The made-up EOF is being processed, so loading stops after this record.
  if (syntheticEof_) endReached_ = true;
  TLoaded record;
  record.Id = HeaderId();
  record.Body = ReadBody(HeaderLength());
  if (rcx != nullptr) {
    // Cell records start with their row; a body of 2 bytes or less gets row 0.
    rcx->Row = record.Body.size() > 2 ? BitOps::GetWord(record.Body, 0) : 0;
    rcx->Col = 0;
    rcx->XF = 0;
  }
  NextHeader();
  // With joinContinues false, continuations stay records of their own, as LoadUnsupportedRecord
  // asks.
  if (joinContinues && !syntheticEof_ && IsContinuation(HeaderId())) record.Chain = LoadContinues();
  return record;
}

TxBaseRecord* TXlsRecordLoader::LoadxBaseRecord() {
  // Once the end is reached only null is returned.
  if (endReached_) return nullptr;
  TLoaded record = ProcessHeader(nullptr);
  Dispatcher().SetLastId(record.Id);
  return new TxBaseRecord(record.Id, std::move(record.Body), std::move(record.Chain));
}

TBOFRecord* TXlsRecordLoader::LoadBOFRecord() {
  TLoaded record = ProcessHeader(nullptr);
  Dispatcher().SetLastId(record.Id);
  // Any other first record gives null after its body has been consumed.
  if (record.Id != BofId) return nullptr;
  return new TBOFRecord(record.Id, std::move(record.Body));
}

TBaseRecord* TXlsRecordLoader::LoadDrawingRecord() {
  TLoaded record = ProcessHeader(nullptr);
  // Returns null for any record that is not OBJ or TXO, without setting LastId.
  if (record.Id != 0x005D && record.Id != 0x01B6) return nullptr;
  Dispatcher().SetLastId(record.Id);
  return new TxBaseRecord(record.Id, std::move(record.Body), std::move(record.Chain));
}

void TXlsRecordLoader::LoadUnsupportedRecord(TBaseRecordList<TBaseRecord>& list, std::int32_t& depth) {
  TLoaded record = ProcessHeader(nullptr, false);
  // depth rises with each BOF and falls with each EOF, so it returns to its start value when the
  // section that raised it closes.
  if (record.Id == BofId) {
    list.Add(new TBOFRecord(record.Id, std::move(record.Body)));
    ++depth;
  } else if (record.Id == EofId) {
    list.Add(new TEOFRecord(record.Id, std::move(record.Body)));
    --depth;
  } else {
    list.Add(new TxBaseRecord(record.Id, std::move(record.Body)));
  }
}

void TXlsRecordLoader::LoadRecord(TRCX* rcx, bool inGlobals) {
  TLoaded record = ProcessHeader(rcx);
  const bool xf = record.Id == 0x00E0;
  // The checksum covers the body before Dispatch moves it away; the count rises only after a
  // dispatch that did not throw.
  if (xf) TXFCRCRecord::UpdateCRC(record.Body, XFCrc);
  Dispatch(record, rcx, inGlobals);
  if (xf) ++XFCount;
  // Set after dispatch so the dispatcher still sees the previous id while handling this record.
  Dispatcher().SetLastId(record.Id);
}

void TXlsRecordLoader::Dispatch(TLoaded& record, TRCX* rcx, bool inGlobals) {
  switch (record.Id) {
    case 0x0059: case 0x005A: case 0x00D7: case 0x00ED: case 0x00EF: case 0x00FF: case 0x0161: case 0x01C2:
    case 0x020B: case 0x1060: case 0x1068:
      return;  // rebuilt on save or not kept
    case 0x003C:  // a CONTINUE no record took
      XlsMessages::ThrowException(4);
    case 0x002F:  // FILEPASS: encrypted workbooks cannot be read
      XlsMessages::ThrowException(54);
    default:
      Dispatcher().Dispatch(record.Id, record.Body, record.Chain, rcx, inGlobals);
  }
}

void TXlsRecordLoader::MoveToSheet(std::int32_t sheetIndex, TWorkbookGlobals& globals) {
  TBoundSheetList& bound = globals.BoundSheets;
  // Only indexes of bound sheets read from the globals are accepted; SeekForward then refuses
  // offsets behind the present position.
  if (sheetIndex < 0 || sheetIndex >= bound.BoundSheets.Get_Count()) XlsMessages::ThrowException(4);
  dataStream_.SeekForward(bound.BoundSheets.Get_Item(sheetIndex)->GetOffset());
  // Clears both end flags, so records load again after the previous section reached its EOF.
  syntheticEof_ = false;
  endReached_ = false;
}

}  // namespace vv
