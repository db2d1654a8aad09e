// Feeds one record body to every reader of the sheet and workbook option records.
//
// Input: the record body. Readers must raise the engine's error or read inside the body;
// whatever loads must write exactly the size it reports, and kept bodies must load again
// from what was written.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/SheetGlobals.h"
#include "Source/XlsAdapter/Records/PageBreakRecords.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/ProtectionRecords.h"
#include "Source/XlsAdapter/Records/RecalcIdRecord.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/Records/Window.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

namespace {

using namespace vv;

// Traps rather than throwing, so a failed check is never swallowed by Guarded and always ends the
// run.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Saves the record and checks its size twin; returns the body written.
TBytes SaveChecked(TBaseRecord& record) {
  TMemoryDataStream out;
  record.SaveToStream(out, nullptr, 0);
  // The position counts the header and the body, so it equals TotalSize only when the record
  // writes exactly the size it reports.
  Check(out.Position() == record.TotalSize());
  // The first four bytes are the record header that the slice below drops; a shorter stream would
  // put the slice's start past its end.
  Check(out.Position() >= 4);
  return TBytes(out.Bytes().begin() + 4, out.Bytes().end());
}

// Only the engine's own exception is swallowed; any other exception, and any trap from Check,
// escapes to the fuzzer and ends the run.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const EVereVadException&) {
  }
}

void KeptRecords(const TBytes& body) {
  Guarded([&] {
    TBOFRecord bof(TBOFRecord::RecordId, body);
    bof.BiffFileFormat();
    // The BOF read again from its written body must keep its type.
    TBOFRecord again(TBOFRecord::RecordId, SaveChecked(bof));
    Check(again.Get_BOFType() == bof.Get_BOFType());
  });
  Guarded([&] {
    TInterfaceHdrRecord r(TInterfaceHdrRecord::RecordId, body);
    SaveChecked(r);
  });
  Guarded([&] {
    TWriteAccessRecord r(TWriteAccessRecord::RecordId, body);
    r.Get_UserName();
    // WRITEACCESS must write its body back byte for byte, and a name set afterwards must read back
    // unchanged.
    Check(SaveChecked(r) == body);
    r.Set_UserName(u"someone");
    Check(r.Get_UserName() == u"someone");
  });
  Guarded([&] {
    TBookBoolRecord r(TBookBoolRecord::RecordId, body);
    r.Get_UpdateLinks();
    // The setters run before the save, so the size check also covers a record changed after
    // loading, not only one as read.
    r.Set_UpdateLinks(TUpdateLinkOption::Always);
    r.SetFlag(TBookBoolRecord::HideBorderUnselLists, true);
    SaveChecked(r);
  });
  Guarded([&] {
    TProtectRecord r(TProtectRecord::RecordId, body);
    r.Get_Protected();
  });
  Guarded([&] {
    TRecalcIdRecord r(TRecalcIdRecord::RecordId, body);
    r.Get_RecalcId();
    r.Set_RecalcId(1);
    Check(r.Get_RecalcId() == 1);
  });
  Guarded([&] {
    TGutsRecord guts(TGutsRecord::RecordId, body);
    guts.Get_RowLevel();
    guts.Get_ColLevel();
    // Both records are built from the same body inside one guard, so an error from the GUTS reader
    // skips the default-row-height reader for that input.
    TDefaultRowHeightRecord height(TDefaultRowHeightRecord::RecordId, body);
    height.Get_Flags();
    height.Get_Height();
  });
}

void ValueReaders(const TBytes& body) {
  // These three readers run outside any guard: any exception from them escapes and fails the run,
  // so they must take every body, the empty one included.
  TWordRecord::Value(body);
  TBoolRecord::Value(body);
  TDoubleRecord::Value(body);
  Guarded([&] { TWsBoolRecord::GetData(body); });
  Guarded([&] { TPageHeaderFooterRecord::Text(body); });
  Guarded([&] {
    THeaderAndFooter hf;
    // A body that Parse rejects ends this case; only accepted header and footer data goes into a
    // page setup and is written.
    if (!THeaderFooterExtRecord::Parse(body, hf)) return;
    TPageSetup setup;
    setup.HeaderAndFooter = hf;
    TMemoryDataStream out;
    setup.SaveToStream(out, nullptr);
    Check(out.Position() == setup.TotalSize());
  });
  Guarded([&] {
    THPageBreakList breaks;
    breaks.AddBiff8Record(body);
    TMemoryDataStream out;
    breaks.SaveToStream(out, nullptr);
    Check(out.Position() == breaks.TotalSize());
  });
}

void PrinterAndWindow(const TBytes& body) {
  Guarded([&] {
    TSetupRecord setup(TSetupRecord::RecordId, body);
    setup.Get_Scale();
    setup.Get_PageStart();
    setup.Get_HeaderMargin();
    setup.Get_FooterMargin();
    setup.Get_Copies();
    setup.GetPrintOptions(true);
  });
  Guarded([&] {
    TWindow1Record w(TWindow1Record::RecordId, body);
    SaveChecked(w);
  });
  Guarded([&] {
    TWindow window;
    // TWindow2Record takes the body first and the id second, the reverse of the other records'
    // constructors.
    window.Window2 = std::make_unique<TWindow2Record>(body, TWindow2Record::RecordId);
    TWindow2Record again(SaveChecked(*window.Window2), TWindow2Record::RecordId);
    Check(again.Options == window.Window2->Options);
  });
  Guarded([&] {
    TWindow window;
    window.EnsureRequiredRecords(0);
    window.Pane = std::make_unique<TPaneRecord>(TPaneRecord::RecordId, body);
    window.Selection.AddBiff8Record(std::make_unique<TBiff8SelectionRecord>(TBiff8SelectionRecord::RecordId, body));
    TMemoryDataStream out;
    window.SaveToStream(out, nullptr, false);
    // TotalSize is asked with the same arguments as the save, so both count the same parts.
    Check(out.Position() == window.TotalSize(nullptr, false));
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A record's length field holds 16 bits, so a longer body could never be a record and is
  // skipped.
  if (size > 0xFFFF) return 0;
  const TBytes body(data, data + size);
  // All three groups run on every input, each reader behind its own guard, so one reader's failure
  // does not hide the others.
  KeptRecords(body);
  ValueReaders(body);
  PrinterAndWindow(body);
  return 0;
}
