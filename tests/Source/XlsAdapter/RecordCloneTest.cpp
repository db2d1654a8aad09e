// Cloning every record kind. A record kind adds one row to the table of RecordKinds: a name, a
// maker of a filled-in record, and what TBaseRecord::Clone gives for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/TestWorkbook.h"

namespace vv {
namespace {

enum class TCloneResult {
  OwnClass,  // a new record of the same class that writes the same bytes
  Itself,    // a shared record: the same object
  Raises,    // the record cannot be copied: an engine exception
};

struct TRecordKind {
  const char* Name;
  std::function<std::unique_ptr<TBaseRecord>()> Make;
  TCloneResult Expected;
};

std::unique_ptr<TContinueRecord> Link(TBytes body) { return std::make_unique<TContinueRecord>(std::move(body)); }

const TRecordKind RecordKinds[] = {
    {"raw record", [] { return std::make_unique<TxBaseRecord>(0x0031, TBytes{1, 2, 3}); }, TCloneResult::OwnClass},
    {"raw record with a chain",
     [] {
       auto chain = Link({4, 5});
       chain->AddContinue(Link({6}));
       return std::make_unique<TxBaseRecord>(0x00FC, TBytes{1, 2, 3}, std::move(chain));
     },
     TCloneResult::OwnClass},
    {"CONTINUE", [] { return Link({7, 8, 9}); }, TCloneResult::OwnClass},
    {"FORMAT", [] { return std::make_unique<TFormatRecord>(u"0.0 \u20ac", false, 164); }, TCloneResult::OwnClass},
    {"STYLEEXT", [] { return std::make_unique<TStyleExRecord>(TBytes(22, 0)); }, TCloneResult::OwnClass},
    {"XFEXT", [] { return std::make_unique<TXFExtRecord>(TBytes{0x7D, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0}); },
     TCloneResult::OwnClass},
    {"XFCRC", [] { return std::make_unique<TXFCRCRecord>(0x087C, TBytes(20, 0)); }, TCloneResult::Raises},
};

TBytes Written(TBaseRecord& record, TSaveData& saveData) {
  TMemoryDataStream out;
  record.SaveToStream(out, &saveData, 0);
  return out.Bytes();
}

TEST(RecordClone, EveryRecordKindClonesAsItShould) {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData(&workbook, nullptr, nullptr, 0, 0);
  for (const TRecordKind& kind : RecordKinds) {
    SCOPED_TRACE(kind.Name);
    std::unique_ptr<TBaseRecord> record = kind.Make();
    switch (kind.Expected) {
      case TCloneResult::OwnClass: {
        std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(record.get(), nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), record.get());
        EXPECT_EQ(typeid(*copy), typeid(*record));
        EXPECT_EQ(copy->Get_GetId(), record->Get_GetId());
        EXPECT_EQ(copy->TotalSize(), record->TotalSize());
        const TBytes original = Written(*record, saveData);
        // The copy is independent: freeing the original leaves it whole.
        record.reset();
        EXPECT_EQ(Written(*copy, saveData), original);
        break;
      }
      case TCloneResult::Itself: {
        TBaseRecord* copy = TBaseRecord::Clone(record.get(), nullptr);
        EXPECT_EQ(copy, record.get());
        TBaseRecord::ReleaseRec(copy);
        break;
      }
      case TCloneResult::Raises:
        EXPECT_THROW(TBaseRecord::Clone(record.get(), nullptr), EVereVadException);
        break;
    }
  }
}

// A record class that derives through TClonable, and one that derives from it but forgets to.
class TKeptRecord : public TClonable<TKeptRecord> {
 public:
  TKeptRecord() : TClonable(0x0022, TBytes{1}) {}
  int Extra = 5;
};
class TForgetfulRecord : public TKeptRecord {};
class TForgetfulRawRecord : public TxBaseRecord {
 public:
  TForgetfulRawRecord() : TxBaseRecord(0x0022, TBytes{1}) {}
};

TEST(RecordClone, AClassThatForgetsTClonableRaisesInsteadOfSlicing) {
  TKeptRecord kept;
  kept.Extra = 9;
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&kept, nullptr));
  ASSERT_EQ(typeid(*copy), typeid(TKeptRecord));
  EXPECT_EQ(static_cast<TKeptRecord*>(copy.get())->Extra, 9);

  TForgetfulRecord forgetful;
  TForgetfulRawRecord forgetfulRaw;
  for (TBaseRecord* r : {static_cast<TBaseRecord*>(&forgetful), static_cast<TBaseRecord*>(&forgetfulRaw)}) {
    try {
      delete TBaseRecord::Clone(r, nullptr);
      ADD_FAILURE() << "no exception";
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 0);
    }
  }
}

}  // namespace
}  // namespace vv
