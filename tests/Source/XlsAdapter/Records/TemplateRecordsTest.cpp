// The records of the built-in template's workbook stream that these classes load and save,
// each read from its template bytes the way the loader reads it and written back by the save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/XlsAdapter/Model/SheetGlobals.h"
#include "Source/XlsAdapter/Records/CalcOptions.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/ProtectionRecords.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"
#include "Source/XlsAdapter/Records/Window.h"
#include "Source/XlsAdapter/Records/Window1Record.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;
using vvtest::Written;

using TRoundTrip = std::function<TBytes(std::int32_t id, const TBytes& body)>;

// Kept<T> loads the body into a record of type T and saves that same record, for records whose
// output comes from their loaded bytes.
template <class T>
TRoundTrip Kept() {
  return [](std::int32_t id, const TBytes& body) {
    T record(id, body);
    return Saved(record);
  };
}

// FromValue does not build the record. write takes the value the loader would read from the body
// and calls the save routine that builds the record from that value.
template <class F>
TRoundTrip FromValue(F write) {
  return [write](std::int32_t, const TBytes& body) { return Written([&](IDataStream& w) { write(w, body); }); };
}

// Reports zero row and zero column outline levels to the sheet globals save.
struct TNoOutline : IRowGutsSource, IColGutsSource {
  std::int32_t CalcRowGuts() const override { return 0; }
  std::int32_t CalcGuts() const override { return 0; }
};

std::string WriteAccessTemplate() {
  // The header gives a body length of 0x70 (112). Nine body bytes follow, and the loop adds body
  // bytes 9 to 111 as 0x20, making 112 in all.
  std::string hex = "5C 00 70 00 06 00 00 55 73 75 61 72 69";
  for (int i = 9; i < 112; ++i) hex += " 20";
  return hex;
}

TEST(TemplateRecords, SaveAsTheTemplateHoldsThemExceptTheBofStamp) {
  // Printer settings not initialised, everything else zero.
  const std::string setup =
      "A1 00 22 00 00 00 FF 00 01 00 01 00 01 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "00 00";
  // Each case holds the template bytes including headers, a round trip from body to written bytes,
  // and the expected output if it differs from the template.
  const struct {
    const char* name;
    std::string templateBytes;
    TRoundTrip roundTrip;
    // Empty: the save writes the template's bytes.
    std::string saved;
  } cases[] = {
      // Every BOF is stamped with this program's build and version.
      {"globals BOF", "09 08 10 00 00 06 05 00 FE 1C CD 07 C1 40 00 00 06 01 00 00", Kept<TBOFRecord>(),
       "09 08 10 00 00 06 05 00 AA 1F CD 07 C9 00 01 00 06 04 00 00"},
      {"INTERFACEHDR", "E1 00 02 00 B0 04", Kept<TInterfaceHdrRecord>(), ""},
      {"INTERFACEEND", "E2 00 00 00", Kept<TInterfaceEndRecord>(), ""},
      {"WRITEACCESS", WriteAccessTemplate(), Kept<TWriteAccessRecord>(), ""},
      {"CODEPAGE", "42 00 02 00 B0 04", Kept<TCodePageRecord>(), ""},
      // A loaded DSF is dropped; the save always writes a new one.
      {"DSF", "61 01 02 00 00 00", FromValue([](IDataStream& w, const TBytes&) { TDSFRecord::SaveDSF(w); }), ""},
      {"EXCEL9FILE", "C0 01 00 00", Kept<TExcel9FileRecord>(), ""},
      {"FNGROUPCOUNT", "9C 00 02 00 0E 00", Kept<TFnGroupRecord>(), ""},
      {"WINDOWPROTECT", "19 00 02 00 00 00", Kept<TWindowProtectRecord>(), ""},
      {"PROTECT", "12 00 02 00 00 00", Kept<TProtectRecord>(), ""},
      {"PASSWORD", "13 00 02 00 00 00", Kept<TPasswordRecord>(), ""},
      {"PROT4REV", "AF 01 02 00 00 00", Kept<TProt4RevRecord>(), ""},
      {"PROT4REVPASS", "BC 01 02 00 00 00", Kept<TProt4RevPassRecord>(), ""},
      {"WINDOW1", "3D 00 12 00 E0 01 87 00 0C 4E 74 31 38 00 00 00 00 00 01 00 58 02", Kept<TWindow1Record>(), ""},
      {"BACKUP", "40 00 02 00 00 00", FromValue([](IDataStream& w, const TBytes& b) { TBackupRecord::SaveRecord(w, TBoolRecord::Value(b)); }), ""},
      {"HIDEOBJ", "8D 00 02 00 00 00", FromValue([](IDataStream& w, const TBytes& b) { THideObjRecord::SaveRecord(w, TWordRecord::Value(b)); }), ""},
      {"DATEMODE", "22 00 02 00 00 00", FromValue([](IDataStream& w, const TBytes& b) { T1904Record::SaveRecord(w, TBoolRecord::Value(b)); }), ""},
      // The model keeps precision as displayed: the opposite of the stored switch.
      {"PRECISION", "0E 00 02 00 01 00", FromValue([](IDataStream& w, const TBytes& b) { TPrecisionRecord::SaveRecord(w, !TBoolRecord::Value(b)); }), ""},
      {"REFRESHALL", "B7 01 02 00 00 00", FromValue([](IDataStream& w, const TBytes& b) { TRefreshAllRecord::SaveRecord(w, TBoolRecord::Value(b)); }), ""},
      {"BOOKBOOL", "DA 00 02 00 00 00", Kept<TBookBoolRecord>(), ""},
      {"USESELFS", "60 01 02 00 00 00", FromValue([](IDataStream& w, const TBytes& b) { TUsesELFsRecord::SaveRecord(w, TBoolRecord::Value(b)); }), ""},
      {"COUNTRY", "8C 00 04 00 22 00 22 00", Kept<TCountryRecord>(), ""},
      {"EOF", "0A 00 00 00", Kept<TEOFRecord>(), ""},
      {"sheet BOF", "09 08 10 00 00 06 10 00 FE 1C CD 07 C1 40 00 00 06 01 00 00", Kept<TBOFRecord>(),
       "09 08 10 00 00 06 10 00 AA 1F CD 07 C9 00 01 00 06 04 00 00"},
      // INDEX is not kept: the sheet section writes none.
      // The calculation options come from the workbook's values, the same in every sheet.
      {"CALCMODE to SAVERECALC",
       "0D 00 02 00 01 00 0C 00 02 00 64 00 0F 00 02 00 01 00 11 00 02 00 00 00 10 00 08 00 FC A9 F1 D2 4D 62 50 3F "
       "5F 00 02 00 01 00",
       FromValue([](IDataStream& w, const TBytes&) { TCalcOptions().SaveToStream(w); }), ""},
      {"PRINTHEADERS to WSBOOL",
       "2A 00 02 00 00 00 2B 00 02 00 00 00 82 00 02 00 01 00 80 00 08 00 00 00 00 00 00 00 00 00 "
       "25 02 04 00 00 00 FF 00 81 00 02 00 C1 04",
       FromValue([](IDataStream& w, const TBytes&) {
         // What the loader fills in from the template's records.
         TSheetGlobals g;
         // Each boolean is decoded from its template body, so the save sees the same values the
         // loader would set.
         g.PrintHeaders = TBoolRecord::Value(Hex("00 00"));
         g.PrintGridLines = TBoolRecord::Value(Hex("00 00"));
         g.GridSet = TBoolRecord::Value(Hex("01 00"));
         // The GUTS body is eight zero bytes, as in the template.
         g.Guts = std::make_unique<TGutsRecord>(TGutsRecord::RecordId, TBytes(8));
         g.DefRowHeight = std::make_unique<TDefaultRowHeightRecord>(TDefaultRowHeightRecord::RecordId, Hex("00 00 FF 00"));
         g.WsBool = TWsBoolRecord::GetData(Hex("C1 04"));
         // TNoOutline is passed as both the row and column source, and the save writes
         // PRINTHEADERS through WSBOOL in the template's order.
         g.SaveToStream(TNoOutline(), TNoOutline(), w, nullptr);
       }),
       ""},
      {"HEADER to SETUP", "14 00 00 00 15 00 00 00 83 00 02 00 00 00 84 00 02 00 00 00 " + setup,
       FromValue([&setup](IDataStream& w, const TBytes&) {
         TPageSetup p;
         // Headers and footers are set to empty text, matching the template's empty HEADER and
         // FOOTER records.
         p.HeaderAndFooter.SetAllHeaders(TPageHeaderFooterRecord::Text({}));
         p.HeaderAndFooter.SetAllFooters(TPageHeaderFooterRecord::Text({}));
         const TBytes setupRecord = Hex(setup);
         // TSetupRecord takes only the body, so the 4-byte header of the setup hex is cut off
         // before the record is made.
         p.SetSetup(std::make_unique<TSetupRecord>(TSetupRecord::RecordId, TBytes(setupRecord.begin() + 4, setupRecord.end())));
         p.SaveToStream(w, nullptr);
       }),
       ""},
      {"DEFCOLWIDTH", "55 00 02 00 0A 00", FromValue([](IDataStream& w, const TBytes& b) { TDefColWidthRecord::SaveRecord(w, TWordRecord::Value(b)); }), ""},
      // DIMENSIONS belongs to the cell store.
      {"WINDOW2 and SELECTION",
       "3E 02 12 00 B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00 1D 00 0F 00 03 00 00 00 00 00 00 01 00 00 00 00 00 00 00",
       FromValue([](IDataStream& w, const TBytes&) {
         TWindow window;
         // This constructor takes the body before the id, the reverse of the other record
         // constructors here.
         window.Window2 = std::make_unique<TWindow2Record>(Hex("B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"), TWindow2Record::RecordId);
         window.Selection.AddBiff8Record(std::make_unique<TBiff8SelectionRecord>(
             TBiff8SelectionRecord::RecordId, Hex("03 00 00 00 00 00 00 01 00 00 00 00 00 00 00")));
         // The output must be WINDOW2 followed by SELECTION, in the template's order.
         window.SaveToStream(w, nullptr, false);
       }),
       ""},
      // PHONETICPR is dropped on load and not written.
  };
  for (const auto& c : cases) {
    const TBytes bytes = Hex(c.templateBytes);
    ASSERT_GE(bytes.size(), 4u) << c.name;
    // The id and the length are little-endian words in the first four bytes; 3D 00 12 00, for
    // example, gives id 0x003D and an 18-byte body.
    const std::int32_t id = bytes[0] | (bytes[1] << 8);
    // For grouped cases only the first record's body is cut out, and FromValue ignores it anyway;
    // the whole multi-record hex is still the expected output.
    const TBytes body(bytes.begin() + 4, bytes.begin() + 4 + (bytes[2] | (bytes[3] << 8)));
    EXPECT_EQ(c.roundTrip(id, body), c.saved.empty() ? bytes : Hex(c.saved)) << c.name;
  }
}

}  // namespace
}  // namespace vv
