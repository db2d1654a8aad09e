// Cloning every record kind. A record kind adds one row to the table of RecordKinds: a name, a
// maker of a filled-in record, what TBaseRecord::Clone gives for it and, when needed, how the
// record is written and what else its clone must carry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/BlankRecord.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/DimensionsRecord.h"
#include "Source/XlsAdapter/Records/FontRecord.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/MultipleValueRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/PaletteRecord.h"
#include "Source/XlsAdapter/Records/PaneRecord.h"
#include "Source/XlsAdapter/Records/ProtectionRecords.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/RowRecord.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"
#include "Source/XlsAdapter/Records/Selection.h"
#include "Source/XlsAdapter/Records/SetupRecord.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/ThemeRecord.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Records/Window2Record.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"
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

using TRecordPtr = std::shared_ptr<TBaseRecord>;
// Writes the record as its save does; nil means SaveToStream for row 0.
using TSaveFn = std::function<void(TBaseRecord&, IDataStream&, TSaveData*)>;
// Checks what the clone carries beyond the bytes it writes.
using TCheckFn = std::function<void(const TBaseRecord& copy)>;

struct TRecordKind {
  const char* Name;
  std::function<TRecordPtr()> Make;
  TCloneResult Expected;
  TSaveFn Save = nullptr;
  TCheckFn Check = nullptr;
};

using vvtest::Hex;

std::unique_ptr<TContinueRecord> Link(TBytes body) { return std::make_unique<TContinueRecord>(std::move(body)); }

// A record of class T as the loader makes it: id and body.
template <class T>
TRecordPtr Loaded(std::int32_t id, const char* body) {
  return std::make_shared<T>(id, Hex(body));
}

// The blank is shared by the whole process: the test never frees it.
TRecordPtr SharedBlank() { return TRecordPtr(TBlankRecord::Instance(), [](TBaseRecord*) {}); }

TRecordPtr StringEntry() {
  auto entry = std::make_shared<TSSTEntry>(TExcelString::Create(2, u"Groceries \u00e9t\u00e9"));
  entry->AddRef();
  return entry;
}

TRecordPtr WindowWithAttached() {
  auto window = std::make_shared<TWindow1Record>();
  window->Set_xWin(-120);
  window->Set_TabRatio(700);
  window->Set_ActiveSheet(2);
  auto chain = Link(Hex("0A 0B"));
  chain->AddContinue(Link(Hex("0C")));
  window->Attached.Add(new TxBaseRecord(0x0863, Hex("63 08 00 00"), std::move(chain)));
  window->Attached.Add(new TBookBoolRecord(TBookBoolRecord::RecordId, Hex("01 00")));
  return window;
}

TRecordPtr SheetWindow() {
  // Not selected: a copy of a selected window is unselected, so it would write other bytes.
  auto window = std::make_shared<TWindow2Record>(false);
  window->Set_ShowGridLines(false);
  window->Set_IsFrozen(true);
  window->FirstRow = 40;
  window->FirstCol = 3;
  window->SetGridLinesColorIndex(10);
  window->Set_SheetZoomNormalView(125);
  return window;
}

TRecordPtr Row() {
  auto row = std::make_shared<TRowRecord>(0, false, 450, true, false, true, 2, true, true, false);
  row->Reserved = 0x0102;
  row->KeepTogetherLevel = 3;
  row->AutofitParams[4] = 9;
  return row;
}

TRecordPtr Font() {
  TVvFont font = TVvFont::Create();
  font.Name = u"Georgia";
  font.Size20 = 260;
  font.Style = TVvFontStyles::Bold | TVvFontStyles::Italic;
  font.Underline = TVvUnderline::Double;
  font.Family = 1;
  font.Color = TExcelColor::FromArgb(0x12, 0x34, 0x56);
  return std::make_shared<TFontRecord>(font, false);
}

TRecordPtr Palette() {
  std::shared_ptr<TPaletteRecord> palette = TPaletteRecord::CreateStandard();
  palette->SetColor(5, TUIColor::Create(0xFF123456));
  return palette;
}

// A loaded theme long enough to need a CONTINUEFRT when written.
TRecordPtr LoadedTheme() {
  TBytes body(TThemeRecord::MaxBody, 0x5A);
  std::fill(body.begin(), body.begin() + TThemeRecord::HeaderSize, 0);
  body[0] = 0x96;
  body[1] = 0x08;
  TBytes rest(TThemeRecord::FrtHeader + 20, 0x6B);
  return std::make_shared<TThemeRecord>(std::move(body),
                                        std::make_unique<TContinueRecord>(TThemeRecord::ContinueFrtId, std::move(rest)));
}

TRecordPtr Setup() {
  auto setup = std::make_shared<TSetupRecord>();
  setup->Set_Scale(80);
  setup->Set_PaperSize(9);
  setup->Set_Copies(2);
  setup->Set_HeaderMargin(0.75);
  setup->SetPageLandscape(true);
  return setup;
}

const TRecordKind RecordKinds[] = {
    {"raw record", [] { return std::make_shared<TxBaseRecord>(0x0031, TBytes{1, 2, 3}); }, TCloneResult::OwnClass},
    {"raw record with a chain",
     [] {
       auto chain = Link({4, 5});
       chain->AddContinue(Link({6}));
       return std::make_shared<TxBaseRecord>(0x00FC, TBytes{1, 2, 3}, std::move(chain));
     },
     TCloneResult::OwnClass},
    {"CONTINUE", [] { return TRecordPtr(Link({7, 8, 9})); }, TCloneResult::OwnClass},

    // Stream markers and workbook options.
    {"BOF", [] { return TRecordPtr(TBOFRecord::CreateEmptyWorksheet(1)); }, TCloneResult::OwnClass},
    {"EOF", [] { return std::make_shared<TEOFRecord>(); }, TCloneResult::OwnClass},
    {"INTERFACEHDR", [] { return Loaded<TInterfaceHdrRecord>(0x00E1, ""); }, TCloneResult::OwnClass},
    {"INTERFACEEND", [] { return Loaded<TInterfaceEndRecord>(0x00E2, ""); }, TCloneResult::OwnClass},
    {"COUNTRY", [] { return Loaded<TCountryRecord>(0x008C, "01 00 31 00"); }, TCloneResult::OwnClass},
    {"CODEPAGE", [] { return Loaded<TCodePageRecord>(0x0042, "E4 04"); }, TCloneResult::OwnClass},
    {"EXCEL9FILE", [] { return Loaded<TExcel9FileRecord>(0x01C0, ""); }, TCloneResult::OwnClass},
    {"FNGROUPCOUNT", [] { return Loaded<TFnGroupRecord>(0x009C, "0E 00"); }, TCloneResult::OwnClass},
    {"TABID", [] { return Loaded<TTabIdRecord>(0x013D, "01 00 02 00 03 00"); }, TCloneResult::OwnClass},
    {"BOOKBOOL",
     [] {
       auto r = std::make_shared<TBookBoolRecord>();
       r->Set_UpdateLinks(TUpdateLinkOption::Always);
       r->SetFlag(TBookBoolRecord::HideBorderUnselLists, true);
       return r;
     },
     TCloneResult::OwnClass},
    {"WRITEACCESS",
     [] {
       auto r = std::make_shared<TWriteAccessRecord>(TWriteAccessRecord::RecordId, TBytes(112, 0x20));
       r->Set_UserName(u"Ines Okafor");
       return r;
     },
     TCloneResult::OwnClass},

    // Protection.
    {"PROTECT", [] { return std::make_shared<TProtectRecord>(true); }, TCloneResult::OwnClass},
    {"WINDOWPROTECT", [] { return std::make_shared<TWindowProtectRecord>(true); }, TCloneResult::OwnClass},
    {"PROT4REV", [] { return std::make_shared<TProt4RevRecord>(true); }, TCloneResult::OwnClass},
    {"PASSWORD", [] { return std::make_shared<TPasswordRecord>(std::uint16_t{0xCC3D}); }, TCloneResult::OwnClass},
    {"PROT4REVPASS",
     [] {
       auto r = std::make_shared<TProt4RevPassRecord>();
       r->SetPassword(u"ledger");
       return r;
     },
     TCloneResult::OwnClass},

    // Windows and selections.
    {"WINDOW1 with attached records", WindowWithAttached, TCloneResult::OwnClass},
    {"WINDOW2", SheetWindow, TCloneResult::OwnClass},
    {"SELECTION", [] { return Loaded<TBiff8SelectionRecord>(0x001D, "03 02 00 01 00 00 00 01 00 02 00 04 00 01 02"); },
     TCloneResult::OwnClass},
    {"PANE", [] { return Loaded<TPaneRecord>(0x0041, "00 00 03 00 03 00 00 00 02 00"); }, TCloneResult::OwnClass},
    {"RECALCID", [] { return std::make_shared<TRecalcIdRecord>(152511u); }, TCloneResult::OwnClass},

    // Sheet settings.
    {"SETUP", Setup, TCloneResult::OwnClass},
    {"GUTS",
     [] {
       auto r = std::make_shared<TGutsRecord>();
       r->Set_RowLevel(3);
       r->Set_ColLevel(1);
       return r;
     },
     TCloneResult::OwnClass},
    {"DEFAULTROWHEIGHT",
     [] {
       auto r = std::make_shared<TDefaultRowHeightRecord>();
       r->Set_Flags(TDefaultRowHeightRecord::CustomHeight);
       r->Set_Height(300);
       return r;
     },
     TCloneResult::OwnClass},
    {"DIMENSIONS", [] { return std::make_shared<TDimensionsRecord>(Hex("01 00 00 00 09 00 00 00 00 00 03 00 00 00")); },
     TCloneResult::OwnClass},

    // Cells and rows.
    {"BLANK", SharedBlank, TCloneResult::Itself},
    {"LABELSST", StringEntry, TCloneResult::Itself,
     nullptr, [](const TBaseRecord& copy) { EXPECT_EQ(static_cast<const TSSTEntry&>(copy).RefCount, 2); }},
    {"NUMBER", [] { return std::make_shared<TNumberRecord>(-1234.5678); }, TCloneResult::OwnClass},
    {"RK", [] { return std::make_shared<TRKRecord>(-12.5); }, TCloneResult::OwnClass},
    {"BOOLERR Boolean", [] { return std::make_shared<TBoolErrRecord>(true); }, TCloneResult::OwnClass},
    {"BOOLERR error", [] { return TRecordPtr(TBoolErrRecord::FromError(0x07)); }, TCloneResult::OwnClass},
    {"MULRK", [] { return std::make_shared<TMulRKRecord>(Hex("05 00 01 00 0F 00 06 00 00 00 10 00 0A 00 00 00 02 00")); },
     TCloneResult::OwnClass},
    {"MULBLANK", [] { return std::make_shared<TMulBlankRecord>(Hex("05 00 01 00 0F 00 10 00 11 00 03 00")); },
     TCloneResult::OwnClass},
    {"ROW", Row, TCloneResult::OwnClass,
     // A ROW record is only written with its columns.
     [](TBaseRecord& r, IDataStream& w, TSaveData* s) { static_cast<TRowRecord&>(r).SaveToStream(w, s, 7, 1, 6); },
     [](const TBaseRecord& copy) {
       // Fields the record keeps but does not write.
       const auto& row = static_cast<const TRowRecord&>(copy);
       EXPECT_EQ(row.KeepTogetherLevel, 3);
       EXPECT_EQ(row.AutofitParams[4], 9);
     }},

    // Formats.
    {"FONT", Font, TCloneResult::OwnClass},
    {"PALETTE", Palette, TCloneResult::OwnClass},
    {"THEME with a continuation", LoadedTheme, TCloneResult::OwnClass},

    // Number formats, styles and XF extensions.
    {"FORMAT", [] { return std::make_shared<TFormatRecord>(u"0.0 \u20ac", false, 164); }, TCloneResult::OwnClass},
    {"STYLEEXT", [] { return std::make_shared<TStyleExRecord>(TBytes(22, 0)); }, TCloneResult::OwnClass},
    {"XFEXT", [] { return std::make_shared<TXFExtRecord>(TBytes{0x7D, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0}); },
     TCloneResult::OwnClass},
    {"XFCRC", [] { return std::make_shared<TXFCRCRecord>(0x087C, TBytes(20, 0)); }, TCloneResult::Raises},
};

TBytes Written(const TRecordKind& kind, TBaseRecord& record, TSaveData& saveData) {
  TMemoryDataStream out;
  if (kind.Save)
    kind.Save(record, out, &saveData);
  else
    record.SaveToStream(out, &saveData, 0);
  return out.Bytes();
}

TEST(RecordClone, EveryRecordKindClonesAsItShould) {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData(&workbook, nullptr, nullptr, 0, 0);
  for (const TRecordKind& kind : RecordKinds) {
    SCOPED_TRACE(kind.Name);
    TRecordPtr record = kind.Make();
    switch (kind.Expected) {
      case TCloneResult::OwnClass: {
        std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(record.get(), nullptr));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), record.get());
        const TBaseRecord& original = *record;
        const TBaseRecord& duplicate = *copy;
        EXPECT_EQ(typeid(duplicate), typeid(original));
        EXPECT_EQ(copy->Get_GetId(), record->Get_GetId());
        EXPECT_EQ(copy->TotalSize(), record->TotalSize());
        if (kind.Check) kind.Check(*copy);
        const TBytes bytes = Written(kind, *record, saveData);
        EXPECT_FALSE(bytes.empty());
        // The copy owns what it holds: freeing the original leaves it whole.
        record.reset();
        EXPECT_EQ(Written(kind, *copy, saveData), bytes);
        break;
      }
      case TCloneResult::Itself: {
        TBaseRecord* copy = TBaseRecord::Clone(record.get(), nullptr);
        EXPECT_EQ(copy, record.get());
        if (kind.Check) kind.Check(*copy);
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
// A record class with its own DoCopyTo must still copy through MemberwiseClone.
class TForgetfulThemeRecord : public TThemeRecord {};

TEST(RecordClone, AClassThatForgetsTClonableRaisesInsteadOfSlicing) {
  TKeptRecord kept;
  kept.Extra = 9;
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&kept, nullptr));
  auto* keptCopy = dynamic_cast<TKeptRecord*>(copy.get());
  ASSERT_NE(keptCopy, nullptr);
  EXPECT_EQ(typeid(*keptCopy), typeid(TKeptRecord));
  EXPECT_EQ(keptCopy->Extra, 9);

  TForgetfulRecord forgetful;
  TForgetfulRawRecord forgetfulRaw;
  TForgetfulThemeRecord forgetfulTheme;
  for (TBaseRecord* r : {static_cast<TBaseRecord*>(&forgetful), static_cast<TBaseRecord*>(&forgetfulRaw),
                         static_cast<TBaseRecord*>(&forgetfulTheme)}) {
    SCOPED_TRACE(typeid(*r).name());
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
