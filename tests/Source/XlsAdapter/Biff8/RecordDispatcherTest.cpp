/*
 * Builds BIFF8 workbook streams by hand, loads them through TLoadedWorkbook and checks where the
 * dispatcher puts each record. Most tests wrap their records in Workbook: globals with one
 * BOUNDSHEET "S", then a single sheet section. Cell and Formula build the cell bodies. Many tests
 * then call Save and split the result with SplitRecords to check the order, the count or the exact
 * bytes written back. Damaged streams are expected to end the load with an adapter error of a
 * given code.
 */
#include "Source/XlsAdapter/Biff8/RecordDispatcher.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/Model/RawSheet.h"
#include "Source/XlsAdapter/Model/WorkbookFixture.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/Records/SSTEntry.h"

namespace {

using namespace vv;
using vvtest::ExpectAdapterError;
using vvtest::Stream;
using vvtest::TLoadedWorkbook;
using vvtest::TRawRec;

// Only the record body is taken: the sheet's name, with zeros for the numbers TBoundSheetRecord is
// given first.
TBytes BoundSheet(const std::u16string& name) { return TBoundSheetRecord(0, 0, name).Data; }

// Globals with one sheet "S" and its extra records, then the sheet's section.
TBytes Workbook(const std::vector<TRawRec>& globalsExtra, const std::vector<TRawRec>& sheetRecords,
                std::uint16_t sheetKind = 0x0010) {
  // The globals open with a BOF of kind 0x0005. globalsExtra goes before the BOUNDSHEET and the
  // globals' EOF, and sheetRecords go between the sheet's BOF and its EOF.
  std::vector<TRawRec> records = {{0x0809, vvtest::BofBody(0x0005)}};
  records.insert(records.end(), globalsExtra.begin(), globalsExtra.end());
  records.push_back({0x0085, BoundSheet(u"S")});
  records.push_back({0x000A, {}});
  // sheetKind picks the section type: the tests below load 0x0020 as a chart sheet and 0x0040 as a
  // macro sheet.
  records.push_back({0x0809, vvtest::BofBody(sheetKind)});
  records.insert(records.end(), sheetRecords.begin(), sheetRecords.end());
  records.push_back({0x000A, {}});
  return Stream(records);
}

// Every cell body starts with a 6-byte head: row, column and the format word 0x0F, each 16 bits,
// low byte first. Then rest follows, so Cell(0, 256, TBytes(8)) is 14 bytes long.
TBytes Cell(std::uint16_t row, std::uint16_t col, const TBytes& rest) {
  TBytes body(6 + rest.size());
  BitOps::SetWord(body, 0, row);
  BitOps::SetWord(body, 2, col);
  // The same format word goes into every cell. The label test further down expects it to read back
  // as XF 0 in a workbook that has no XF records.
  BitOps::SetWord(body, 4, 0x0F);
  std::copy(rest.begin(), rest.end(), body.begin() + 6);
  return body;
}

// Damaged or hostile streams end the load with the engine's error, never out of bounds.
TEST(RecordDispatch, DamagedStreamsRaiseTheEngineError) {
  // The only sheet record is 0x0125 with a 10-byte body, and it sits right before the sheet's
  // 4-byte EOF.
  TBytes cutBody = Workbook({}, {{0x0125, TBytes(10)}});
  // Erasing 6 bytes removes the EOF's 4-byte header and 2 bytes of the 10-byte body, so the body's
  // header still announces 10 bytes but only 8 remain.
  cutBody.erase(cutBody.end() - 4 - 2, cutBody.end());  // no EOF, and the last body two bytes short
  // The 16-byte BOF body claims 40 bytes, and nothing follows it.
  const TBytes cutLength = vvtest::Record(0x0809, vvtest::BofBody(0x0005), 40);
  const TBytes sstTooShort = vvtest::Hex("05 00 00 00 05 00 00 00 03 00 00 61 62");
  const TBytes sstHuge = vvtest::Hex("FF FF FF FF FF FF FF FF");
  const TBytes sstOne = vvtest::Hex("01 00 00 00 01 00 00 00 01 00 00 61");
  // After the globals' EOF, record 0x00C1 comes where a sheet's BOF should be.
  TBytes strayBetween = Stream({{0x0809, vvtest::BofBody(0x0005)}, {0x0085, BoundSheet(u"S")}, {0x0085, BoundSheet(u"T")},
                                {0x000A, {}}, {0x00C1, TBytes(10)}});
  // Each row gives the trace label, the damaged stream and the error code the load must raise.
  const struct {
    const char* name;
    TBytes stream;
    std::int32_t code;
  } cases[] = {
      {"a record length past the end", cutLength, 13},
      {"a body cut short", cutBody, 13},
      {"a CONTINUE without a record", Stream({{0x003C, TBytes(10)}}), 4},
      {"no workbook globals", Stream({{0x000A, TBytes(10)}, {0x000A, TBytes(10)}}), 4},
      {"a record between sections", strayBetween, 4},
      {"a cell beyond the grid", Workbook({}, {{0x00BE, Cell(0, 250, {0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x01, 0x01})}}), 4},
      {"a cell one column past the grid", Workbook({}, {{0x0203, Cell(0, 256, TBytes(8))}}), 4},
      {"a LABELSST index past 64 K strings", Workbook({{0x00FC, sstOne}}, {{0x00FD, Cell(0, 0, {0, 0, 1, 0})}}), 4},
      {"a multiple-cell record of odd length", Workbook({}, {{0x00BD, Cell(0, 1, {1, 2, 3})}}), 4},
      {"a multiple-cell record without cells", Workbook({}, {{0x00BE, Cell(0, 1, {})}}), 4},
      {"a cell in the globals", Workbook({{0x0203, Cell(0, 0, TBytes(8))}}, {}), 4},
      {"a cell record too short", Workbook({}, {{0x0203, {0, 0, 1}}}), 14},
      {"an SST count larger than its data", Workbook({{0x00FC, sstTooShort}}, {}), 14},
      {"an SST announcing 4 G strings it lacks", Workbook({{0x00FC, sstHuge}}, {{0x00FD, Cell(0, 0, {0, 0, 0, 0})}}), 4},
      {"a LABELSST beyond the strings", Workbook({{0x00FC, TBytes(8)}}, {{0x00FD, Cell(0, 0, {0, 0, 0, 0})}}), 4},
      {"a LABELSST index of 4 G", Workbook({{0x00FC, TBytes(8)}}, {{0x00FD, Cell(0, 0, {0xFF, 0xFF, 0xFF, 0xFF})}}), 4},
      {"a BOUNDSHEET without a name", Workbook({{0x0085, TBytes(6)}}, {}), 4},
      {"a BOF of another version", Stream({{0x0809, {0x00, 0x05, 0x05, 0x00}}}), 16},
      {"an encrypted workbook", Workbook({{0x002F, TBytes(6)}}, {}), 54},
      {"a tooltip without its hyperlink", Workbook({}, {{0x0800, TBytes(10)}}), 4},
      {"a conditional rule without its format", Workbook({}, {{0x01B1, TBytes(12)}}), 33},
      {"an OBJ outside a drawing", Workbook({}, {{0x005D, TBytes(4)}}), 4},
      {"a custom view the sheet's end cuts off", Workbook({}, {{0x01AA, TBytes(64)}}), 4},
      {"a FORMULA without its token length", Workbook({}, {{0x0006, Cell(0, 0, TBytes(14))}}), 14},
      {"a STRING result longer than its data", Workbook({}, {{0x0006, Cell(0, 0, TBytes(16))}, {0x0207, {9, 0, 0, 'a'}}}), 14},
      {"RSTRING runs past the body", Workbook({}, {{0x00D6, Cell(0, 0, {1, 0, 0, 'a', 2, 0, 1, 0, 5, 0})}}), 14},
      {"RSTRING characters past the body", Workbook({}, {{0x00D6, Cell(0, 0, {9, 0, 0, 'a'})}}), 14},
  };
  // The workbook is built inside the lambda, so the error thrown while the stream loads is the one
  // ExpectAdapterError checks against the code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectAdapterError([&] { TLoadedWorkbook t(c.stream); }, c.code);
  }
}

// NUMBER, MULRK and MULBLANK up to column IV, the grid's last.
TEST(RecordDispatch, CellsReachTheLastColumn) {
  // Three records reach column 255. The first is a NUMBER there. The next is a MULRK in row 1 from
  // column 253, with three 6-byte groups and last column 255. The third is a MULBLANK in row 2
  // with three format words from column 253.
  TLoadedWorkbook t(Workbook({}, {{0x0203, Cell(0, 255, vvtest::Hex("00 00 00 00 00 00 F8 3F"))},
                                  {0x00BD, Cell(1, 253, {0x06, 0, 0, 0, 0x0F, 0, 0x0A, 0, 0, 0, 0x0F, 0, 0x0E, 0, 0, 0, 255, 0})},
                                  {0x00BE, Cell(2, 253, {0x0F, 0, 0x0F, 0, 255, 0})}}));
  const TCellList& cells = t.workbook.Sheets.Get_Item(0)->Cells;
  const struct {
    std::int32_t row, col;
    double value;
  } expected[] = {{0, 255, 1.5}, {1, 253, 1}, {1, 254, 2}, {1, 255, 3}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.col);
    std::int32_t xf = 0;
    TCellValue value;
    cells.GetValue(e.row, e.col, xf, value);
    EXPECT_EQ(value, TCellValue(e.value));
  }
  // The three MULBLANK words become three cells in row 2, at columns 253 to 255, even though they
  // hold no value.
  ASSERT_TRUE(cells.HasRow(2));
  EXPECT_EQ(cells.Cells(2)->Count(), 3);
}

// The row's own format index must come out mapped the same way as the format of a cell in that
// row, so the two mapped values are compared directly.
TEST(RecordDispatch, ARowFormatIsMappedAsItsCellsFormats) {
  const TBytes row = vvtest::Hex("03 00 00 00 01 00 FF 00 00 00 00 00 80 01 0F 00");  // formatted, BIFF8 XF 15
  TLoadedWorkbook t(Workbook({}, {{0x0208, row}, {0x0203, Cell(3, 0, TBytes(8))}}));
  const TCellList& cells = t.workbook.Sheets.Get_Item(0)->Cells;
  std::int32_t cellXf = -1;
  TCellValue value;
  cells.GetValue(3, 0, cellXf, value);
  ASSERT_TRUE(cells.HasRow(3));
  ASSERT_NE(cells.Cells(3)->RowRecord(), nullptr);
  EXPECT_EQ(cells.Cells(3)->RowRecord()->Get_XF(), cellXf);
}

// Every record from USERSVIEWBEGIN to USERSVIEWEND is the view's; the sheet goes on after it.
TEST(RecordDispatch, ACustomViewEndsAtItsEndRecord) {
  // The cell between 0x01AA and 0x01AB belongs to the view. The cell after 0x01AB is the sheet's.
  TLoadedWorkbook t(Workbook({}, {{0x01AA, TBytes(64)}, {0x0203, Cell(0, 0, TBytes(8))}, {0x01AB, {}},
                                  {0x0203, Cell(1, 0, vvtest::Hex("00 00 00 00 00 00 F8 3F"))}}));
  TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  // There are three view records: the begin record, the cell inside it and the end record.
  EXPECT_EQ(sheet.CustomViews.Get_Count(), 3);
  std::int32_t xf = 0;
  TCellValue value;
  sheet.Cells.GetValue(1, 0, xf, value);
  EXPECT_EQ(value, TCellValue(1.5));
  EXPECT_FALSE(sheet.Cells.HasRow(0)) << "the view's own cell is no cell of the sheet";
}

TEST(RecordDispatch, UnknownRecordsStayRawAtTheirPlace) {
  // In the globals, anything between 0x00E1 and 0x00E2 goes to FileEncryption.InterfaceRecords,
  // and an unknown record after them goes to OtherRecords. In the sheet, a second BOF and an
  // unknown id are kept raw, while DIMENSIONS 0x0200 is not counted among them.
  TLoadedWorkbook t(Workbook({{0x00E1, {0, 0}}, {0x0123, {7}}, {0x00E2, {}}, {0x0124, {8}}},
                             {{0x0809, vvtest::BofBody(0x0010)}, {0x0125, {9}}, {0x0200, TBytes(14)}}));
  TWorkbookGlobals& g = *t.workbook.Globals;
  ASSERT_EQ(g.FileEncryption.InterfaceRecords.Get_Count(), 3);
  EXPECT_EQ(g.FileEncryption.InterfaceRecords.Get_Item(1)->Get_GetId(), 0x0123);
  ASSERT_EQ(g.OtherRecords.Get_Count(), 1);
  EXPECT_EQ(g.OtherRecords.Get_Item(0)->Get_GetId(), 0x0124);
  TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  ASSERT_EQ(sheet.OtherRecords.Get_Count(), 2);
  EXPECT_EQ(sheet.OtherRecords.Get_Item(0)->Get_GetId(), 0x0809) << "a BOF inside a sheet stays raw";
  EXPECT_EQ(sheet.OtherRecords.Get_Item(1)->Get_GetId(), 0x0125);

  // Written back: the globals' stray record just before their EOF, the sheet's before its EOF.
  const std::vector<vvtest::TRec> saved = vvtest::SplitRecords(t.Save());
  std::vector<std::int32_t> ids;
  for (const auto& r : saved) ids.push_back(r.Id);
  // The first 0x000A in the saved stream is the globals' EOF.
  const auto globalsEof = std::find(ids.begin(), ids.end(), 0x000A);
  ASSERT_NE(globalsEof, ids.end());
  EXPECT_EQ(*(globalsEof - 1), 0x0124);
  // The last saved id is the sheet's EOF, so the two raw sheet records must directly precede it,
  // in their loaded order.
  EXPECT_EQ(ids[ids.size() - 2], 0x0125);
  EXPECT_EQ(ids[ids.size() - 3], 0x0809);
}

// Records rebuilt on save or not kept go, with their continuations, wherever they are met.
TEST(RecordDispatch, DroppedRecordsLeaveNoTraceWithTheirContinuations) {
  // Each of these ids is followed by a CONTINUE, both in the globals and in the sheet.
  const std::uint16_t dropped[] = {0x0059, 0x005A, 0x00D7, 0x00ED, 0x00EF, 0x00FF,
                                   0x0161, 0x01C2, 0x020B, 0x1060, 0x1068};
  std::vector<TRawRec> records;
  for (const std::uint16_t id : dropped) {
    records.push_back({id, {1, 2}});
    records.push_back({0x003C, {3}});
  }
  TLoadedWorkbook t(Workbook(records, records));
  EXPECT_EQ(t.workbook.Globals->OtherRecords.Get_Count(), 0);
  EXPECT_EQ(t.workbook.Sheets.Get_Item(0)->OtherRecords.Get_Count(), 0);
  for (const vvtest::TRec& r : vvtest::SplitRecords(t.Save())) {
    // The check runs over every saved record, so the saved stream may hold no CONTINUE at all and
    // no body equal to the dropped {1, 2}.
    EXPECT_NE(r.Id, 0x003C);
    EXPECT_NE(r.Body, (TBytes{1, 2})) << std::hex << r.Id;
  }
}

// One record (or a custom view's pair) of each place in a worksheet's save order, loaded with
// the groups backwards: each is written back at its own place.
TEST(RecordDispatch, SheetRecordsAreSavedInTheirFixedOrderWhereverTheyWereLoaded) {
  // Each group is one slot in the fixed save order; the custom view's two records form a single
  // group so they stay together.
  const std::vector<std::vector<TRawRec>> ordered = {
      {{0x0225, {0, 0, 0xFF, 0}}},                       // DEFAULTROWHEIGHT
      {{0x0014, {}}},                                    // HEADER
      {{0x00A1, TBytes(34, 0)}},                         // SETUP
      {{0x00E9, {1}}},                                   // BGPIC
      {{0x0418, {2}}},                                   // BIGNAME
      {{0x0012, {1, 0}}},                                // PROTECT
      {{0x0055, {8, 0}}},                                // DEFCOLWIDTH
      {{0x007D, {1, 0, 1, 0, 0, 9, 0x0F, 0, 2, 0, 0, 0}}},  // COLINFO
      {{0x00AE, {3}}},                                   // SCENMAN
      {{0x0090, {4}}},                                   // SORT
      {{0x0200, TBytes(14)}},                            // DIMENSIONS
      {{0x00EC, {5}}},                                   // MSODRAWING
      {{0x00B0, TBytes(4)}},                             // SXVIEW
      {{0x0050, {6}}},                                   // DCON
      {{0x023E, TBytes(18)}},                            // WINDOW2
      {{0x01AA, {7}}, {0x01AB, {}}},                     // USERSVIEWBEGIN, USERSVIEWEND
      {{0x013F, {8}}},                                   // RRSORT
      {{0x0099, {0, 9}}},                                // STANDARDWIDTH
      {{0x00E5, {0, 0}}},                                // MERGECELLS
      {{0x015F, {9}}},                                   // LRNG
      {{0x01AD, {10}}},                                  // QSI
      {{0x01B8, {11}}},                                  // HLINK
      {{0x01BA, {1, 0, 0, 'C'}}},                        // CODENAME
      {{0x0801, {12}}},                                  // WEBPUB
      {{0x0862, TBytes(20, 0)}},                         // SHEETEXT
      {{0x0868, {13}}},                                  // FEAT
      {{0x0872, {14}}},                                  // FEAT11
      {{0x0125, {15}}},                                  // unrecognised
  };
  std::vector<TRawRec> loaded;
  std::vector<std::int32_t> expected;
  // The load sees the groups last to first, while expected lists their ids first to last.
  for (auto group = ordered.rbegin(); group != ordered.rend(); ++group)
    loaded.insert(loaded.end(), group->begin(), group->end());
  for (const auto& group : ordered)
    for (const TRawRec& r : group) expected.push_back(r.Id);
  TLoadedWorkbook t(Workbook({}, loaded));
  const std::vector<vvtest::TRec> saved = vvtest::SplitRecords(t.Save());
  // The sheet's section: after the globals' EOF.
  auto record = std::find_if(saved.begin(), saved.end(), [](const vvtest::TRec& r) { return r.Id == 0x000A; });
  ASSERT_NE(record, saved.end());
  std::vector<std::int32_t> ids;
  // Records the save adds on its own, such as BOF or row records, are filtered out by keeping only
  // ids listed in expected.
  for (++record; record != saved.end(); ++record)
    if (std::find(expected.begin(), expected.end(), record->Id) != expected.end()) ids.push_back(record->Id);
  EXPECT_EQ(ids, expected);
}

TEST(RecordDispatch, SheetsOfOtherKindsAreKeptRawAndWrittenBackUnchanged) {
  // The section holds a nested BOF and EOF and a CONTINUE, which are kept as they stand rather
  // than interpreted.
  const std::vector<TRawRec> chart = {{0x1033, {1}}, {0x0809, vvtest::BofBody(0x0020)}, {0x1034, {}},
                                      {0x000A, {}},  {0x003C, {5}}, {0x1002, TBytes(16)}};
  TLoadedWorkbook t(Workbook({}, chart, 0x0020));
  auto* sheet = dynamic_cast<TRawSheet*>(t.workbook.Sheets.Get_Item(0));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Get_SheetType(), TSheetType::Chart);
  // The six records counted here are the six in the chart list above.
  EXPECT_EQ(sheet->Records.Get_Count(), 6);
  const TBytes saved = t.Save();
  const TBytes section = Stream(chart);
  // The chart records must come back as one contiguous byte run, unchanged.
  EXPECT_NE(std::search(saved.begin(), saved.end(), section.begin(), section.end()), saved.end());

  TLoadedWorkbook macro(Workbook({}, {{0x0055, {8, 0}}}, 0x0040));
  auto* macroSheet = dynamic_cast<TRawSheet*>(macro.workbook.Sheets.Get_Item(0));
  ASSERT_NE(macroSheet, nullptr);
  EXPECT_EQ(macroSheet->Get_SheetType(), TSheetType::Macro);
}

TEST(RecordDispatch, AChartAfterItsObjStaysWithTheDrawingUpToItsOwnEof) {
  // A chart section with its own PROTECT and a nested BOF, closed by two EOFs. Its first EOF only
  // closes the inner BOF.
  const std::vector<TRawRec> chart = {{0x0809, vvtest::BofBody(0x0020)}, {0x0012, {1, 0}}, {0x1033, {}},
                                      {0x0809, vvtest::BofBody(0x0020)}, {0x000A, {}}, {0x000A, {}}};
  std::vector<TRawRec> sheet = {{0x00EC, TBytes(8)}, {0x005D, TBytes(4)}};
  sheet.insert(sheet.end(), chart.begin(), chart.end());
  sheet.push_back({0x023E, TBytes(18)});
  TLoadedWorkbook t(Workbook({}, sheet));
  TSheet& s = *t.workbook.Sheets.Get_Item(0);
  // 8 counts the MSODRAWING, the OBJ and the six chart records.
  EXPECT_EQ(s.Drawing.Get_Count(), 8);
  EXPECT_EQ(s.ProtectionRecords.Get_Count(), 0) << "the chart's PROTECT is not the sheet's";
  // The WINDOW2 after the chart's last EOF is still read as the sheet's.
  EXPECT_NE(s.Window.Window2, nullptr) << "the sheet goes on after the chart's EOF";
  const TBytes saved = t.Save();
  const TBytes section = Stream(chart);
  EXPECT_NE(std::search(saved.begin(), saved.end(), section.begin(), section.end()), saved.end());
}

TEST(RecordDispatch, AStreamEndingInsideASheetClosesIt) {
  TBytes stream = Workbook({}, {{0x0203, Cell(2, 3, TBytes(8))}});
  // Erasing 4 bytes drops the sheet's EOF, whose body is empty.
  stream.erase(stream.end() - 4, stream.end());  // no EOF
  stream.push_back(0x11);           // and a stray byte
  TLoadedWorkbook t(stream);
  ASSERT_EQ(t.workbook.Sheets.Get_Count(), 1);
  EXPECT_TRUE(t.workbook.Sheets.Get_Item(0)->HasEOF());
  std::int32_t xf = 0;
  TCellValue value;
  t.workbook.Sheets.Get_Item(0)->Cells.GetValue(2, 3, xf, value);
  // The cell's 8 zero bytes read back as 0.0, so the cell survives the missing EOF.
  EXPECT_EQ(value, TCellValue(0.0));
}

TEST(RecordDispatch, LabelsBecomeSharedStringsAndCalculationRecordsReachTheGlobals) {
  // A LABEL body after the cell head: a 16-bit length of 2, a flags byte, and then "hi" as 8-bit
  // characters.
  const TBytes label = Cell(1, 1, {2, 0, 0, 'h', 'i'});
  TLoadedWorkbook t(Workbook({}, {{0x0204, label}, {0x0204, Cell(2, 1, {2, 0, 0, 'h', 'i'})}, {0x000D, {0, 0}},
                                 {0x0010, vvtest::Hex("00 00 00 00 00 00 F0 3F")}, {0x003D, TBytes(18)}}));
  std::int32_t xf = 0;
  TCellValue value;
  t.workbook.Sheets.Get_Item(0)->Cells.GetValue(2, 1, xf, value);
  EXPECT_EQ(value, TCellValue(u"hi"));
  EXPECT_EQ(xf, 0) << "BIFF8 XF 15 of a workbook without XF records is no cell XF";
  EXPECT_EQ(t.workbook.Globals->CalcOptions.CalcMode, 0);
  EXPECT_DOUBLE_EQ(t.workbook.Globals->CalcOptions.Delta, 1.0);
  // The globals get their WINDOW1 from elsewhere; the test expects exactly one, even though the
  // sheet brought a WINDOW1 of its own.
  EXPECT_EQ(t.workbook.Globals->Window1.size(), 1u) << "a sheet's WINDOW1 is dropped";
  const std::vector<vvtest::TRec> saved = vvtest::SplitRecords(t.Save());
  // Both LABELs are written back as LABELSST records, and no LABEL record is left in the saved
  // stream.
  EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const vvtest::TRec& r) { return r.Id == 0x00FD; }), 2);
  EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const vvtest::TRec& r) { return r.Id == 0x0204; }), 0);
}

// Each option record sets its own field of the globals or of the sheet.
TEST(RecordDispatch, OptionRecordsSetTheirFields) {
  // In the sheet, 0x0081's bytes set the dialog and outline-symbol flags, and 0x00A0's two words,
  // 3 and 2, are expected to read back as a zoom of 150. 0x001A's single break reads back as
  // column 4, rows 0 to 0xFFFF.
  TLoadedWorkbook t(Workbook({{0x008D, {2, 0}}, {0x0160, {1, 0}}, {0x01B7, {1, 0}}},
                             {{0x0082, {0, 0}}, {0x0033, {2, 0}}, {0x0081, {0x10, 0x04}}, {0x0084, {1, 0}},
                              {0x00A0, {3, 0, 2, 0}}, {0x001A, {1, 0, 4, 0, 0, 0, 0xFF, 0xFF}}}));
  const TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.HideObj, 2);
  EXPECT_TRUE(g.UsesELFs);
  EXPECT_TRUE(g.RefreshAll);
  const TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  EXPECT_FALSE(sheet.SheetGlobals.GridSet);
  EXPECT_EQ(sheet.PageSetup.PrintSize, 2);
  EXPECT_TRUE(sheet.SheetGlobals.WsBool.Dialog && sheet.SheetGlobals.WsBool.ShowOutlineSymbols);
  // The dialog flag set by the same 0x0081 record turns off the standard column width.
  EXPECT_FALSE(sheet.ColInfo.UsesStandardWidth) << "a dialog sheet's columns have no standard width";
  EXPECT_TRUE(sheet.PageSetup.VCenter);
  EXPECT_FALSE(sheet.PageSetup.HCenter);
  EXPECT_EQ(sheet.Get_Zoom(), 150);
  EXPECT_EQ(sheet.SheetGlobals.VPageBreaks.Breaks(), (std::vector<TPageBreak>{{4, 0, 0xFFFF}}));
  EXPECT_EQ(sheet.OtherRecords.Get_Count(), 0);
}

// Pivot, metadata and conditional-format records stay raw in their own lists.
TEST(RecordDispatch, RawRecordsReachTheirOwnLists) {
  // The CONDFMT 0x01B0 comes before its rule 0x01B1. Without it, the rule alone raises error 33,
  // as the damaged-stream table shows.
  TLoadedWorkbook t(Workbook({{0x01B5, {1}}, {0x0884, {2}}, {0x088A, {3}}},
                             {{0x00B0, TBytes(4)}, {0x01B0, TBytes(26)}, {0x01B1, TBytes(12)}}));
  const TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.PivotCacheRecords.Get_Count(), 1);
  EXPECT_EQ(g.MetaDataRecords.Get_Count(), 2);
  EXPECT_EQ(g.OtherRecords.Get_Count(), 0);
  const TSheet& sheet = *t.workbook.Sheets.Get_Item(0);
  EXPECT_EQ(sheet.PivotViews.Get_Count(), 1);
  EXPECT_EQ(sheet.RangeRecords.Get_Count(), 2) << "a rule after its CONDFMT loads";
  EXPECT_EQ(sheet.OtherRecords.Get_Count(), 0);
}

// A FORMULA body after the cell: the 8-byte result, flags, chain and the tokens "1".
TBytes Formula(std::uint16_t row, std::uint16_t col, const std::string& resultHex) {
  // After the 6-byte cell head come 18 bytes: an 8-byte result, 2 bytes of flags, 4 bytes of
  // chain, a token length of 2 and two token bytes. That makes a 24-byte body.
  TBytes rest = vvtest::Hex(resultHex + " 02 00 00 00 00 00 02 00 1E 01");
  return Cell(row, col, rest);
}

std::vector<std::int32_t> Ids(const std::vector<vvtest::TRec>& records) {
  std::vector<std::int32_t> ids;
  for (const auto& r : records) ids.push_back(r.Id);
  return ids;
}

// Loaded formulas stay cells at their place, with the records that belong to them; reading one
// gives its cached result.
TEST(RecordDispatch, FormulasStayCellsWithTheRecordsThatFollowThem) {
  // The sheet mixes FORMULA records, each followed by its own record (0x04BC, 0x0207 or 0x0221),
  // with plain NUMBER cells. A STRING that no FORMULA precedes comes near the end.
  const std::vector<TRawRec> sheet = {
      {0x0200, TBytes(14)},
      {0x0203, Cell(0, 0, TBytes(8))},
      {0x0006, Formula(0, 1, "00 00 00 00 00 00 04 40")},  // 2.5
      {0x04BC, vvtest::Hex("00 00 01 00 01 01 00 00 03 00 1E 01 00")},
      {0x0006, Formula(0, 2, "00 00 00 00 00 00 FF FF")},  // text, from the STRING after it
      {0x0207, {3, 0, 0, 'a', 'b', 'c'}},
      {0x0006, Formula(1, 0, "01 00 01 00 00 00 FF FF")},  // TRUE
      {0x0221, vvtest::Hex("01 00 01 00 00 00 00 00 00 00 00 00 03 00 1E 01 00")},
      {0x0006, Formula(1, 1, "02 00 07 00 00 00 FF FF")},  // #DIV/0!
      {0x0006, Formula(1, 2, "03 00 00 00 00 00 FF FF")},  // empty text
      {0x0203, Cell(1, 3, TBytes(8))},
      {0x0207, {1, 0, 0, 'z'}},  // no FORMULA before it: kept raw
      {0x023E, TBytes(18)},
      {0x0867, TBytes(4)},
  };
  TLoadedWorkbook t(Workbook({}, sheet));
  const TCellList& cells = t.workbook.Sheets.Get_Item(0)->Cells;
  const struct {
    std::int32_t row, col;
    TCellValue want;
  } values[] = {{0, 1, TCellValue(2.5)}, {0, 2, TCellValue(u"abc")},        {1, 0, TCellValue(true)},
                {1, 1, TCellValue::FromError(0x07)}, {1, 2, TCellValue(u"")}};
  for (const auto& v : values) {
    SCOPED_TRACE(testing::Message() << v.row << "," << v.col);
    std::int32_t xf = 0;
    TCellValue value;
    cells.GetValue(v.row, v.col, xf, value);
    EXPECT_EQ(value, v.want);
  }

  const std::vector<vvtest::TRec> saved = vvtest::SplitRecords(t.Save());
  std::vector<std::int32_t> ids = Ids(saved);
  const auto dims = std::find(ids.begin(), ids.end(), 0x0200);
  ASSERT_NE(dims, ids.end());
  // The 13 ids right after DIMENSIONS: the save puts two row records (0x0208) first, for rows 0
  // and 1, then the cells.
  const std::vector<std::int32_t> block(dims + 1, dims + 14);
  const std::vector<std::int32_t> want = {0x0208, 0x0208, 0x0203, 0x0006, 0x04BC, 0x0006, 0x0207, 0x0006,
                                          0x0221, 0x0006, 0x0006, 0x0203, 0x023E};
  EXPECT_EQ(block, want) << "formulas and their records inside the cell block, in the cells' order";
  // The second-to-last id, just before the sheet's EOF, must be the STRING that had no formula.
  EXPECT_EQ(ids[ids.size() - 2], 0x0207) << "the orphan STRING stays after the FEAT records";
  // Each formula and follower comes back byte for byte.
  std::vector<TBytes> loaded, written;
  // Loaded and written bodies are collected in stream order and compared as whole lists, byte for
  // byte.
  for (const TRawRec& r : sheet)
    if (r.Id == 0x0006 || r.Id == 0x04BC || r.Id == 0x0221) loaded.push_back(r.Body);
  for (const auto& r : saved)
    if (r.Id == 0x0006 || r.Id == 0x04BC || r.Id == 0x0221) written.push_back(r.Body);
  EXPECT_EQ(written, loaded);
}

// A formula that points at a shared formula (PtgExp) at row 1, column 1, flagged as shared.
TBytes SharedUser(std::uint16_t row, std::uint16_t col) {
  // The cached result 1.0 is followed by a flags word that marks the formula as shared, then a
  // 4-byte chain, then a token length of 5 and the PtgExp pointing at row 1, column 1.
  return Cell(row, col, vvtest::Hex("00 00 00 00 00 00 F0 3F 08 00 00 00 00 00 05 00 01 01 00 01 00"));
}

// Each formula takes in the shared formula it points at, with its relative references placed
// from its own cell, so that overwriting the cell the SHRFMLA came after leaves the others whole.
TEST(RecordDispatch, SharedFormulasBecomeEachCellsOwnFormula) {
  // B2:C4 share: RefN(-1, -1), RefN(row 5, col +1), AreaN(0..+1, col 0 : abs col 0), "ab",
  // CHOOSE's jump table, Ref3d(0, 0), an absolute Area3d, 1, +.
  const std::string tokens =
      "4C FF FF FF C0  4C 05 00 01 40  2D 00 00 01 00 00 C0 00 80  17 02 00 61 62  19 04 01 00 04 00 08 00 "
      "3A 00 00 00 00 00 C0  3B 00 00 07 00 08 00 01 00 02 00  1E 01 00  03";
  const std::string placed =  // at C4: row 3, column 2
      "44 02 00 01 C0  44 05 00 03 40  25 03 00 04 00 02 C0 00 80  17 02 00 61 62  19 04 01 00 04 00 08 00 "
      "3A 00 00 03 00 02 C0  3B 00 00 07 00 08 00 01 00 02 00  1E 01 00  03";
  // The SHRFMLA body: the range B2:C4 as first and last row and first and last column, two more
  // bytes, then the token length 0x36, which counts the 54 token bytes.
  const TBytes shared = vvtest::Hex("01 00 03 00 01 02 00 06 36 00 " + tokens);
  TLoadedWorkbook t(Workbook({}, {{0x0006, SharedUser(1, 1)}, {0x04BC, shared}, {0x0006, SharedUser(3, 2)}}));
  // Clearing B2 removes the formula the SHRFMLA came after. C4 must still carry its own expanded
  // tokens.
  t.workbook.Sheets.Get_Item(0)->Cells.ClearCell(1, 1);

  std::vector<TBytes> formulas;
  for (const auto& r : vvtest::SplitRecords(t.Save())) {
    // No SHRFMLA is written once its tokens have been placed into each cell's formula.
    EXPECT_NE(r.Id, 0x04BC);
    if (r.Id == 0x0006) formulas.push_back(r.Body);
  }
  // The cached result stays 1.0, the flags word is cleared, and the length word 0x36 counts the 54
  // placed token bytes.
  const TBytes want = Cell(3, 2, vvtest::Hex("00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 36 00 " + placed));
  EXPECT_EQ(formulas, std::vector<TBytes>{want});

  // A token not known here leaves the SHRFMLA after its formula, as loaded.
  const TBytes unknown = vvtest::Hex("01 00 03 00 01 02 00 02 02 00 18 01");
  TLoadedWorkbook kept(Workbook({}, {{0x0006, SharedUser(1, 1)}, {0x04BC, unknown}, {0x0006, SharedUser(3, 2)}}));
  std::vector<TBytes> written;
  for (const auto& r : vvtest::SplitRecords(kept.Save()))
    if (r.Id == 0x0006 || r.Id == 0x04BC) written.push_back(r.Body);
  // Both formulas and the SHRFMLA are written exactly as loaded and in their loaded order.
  EXPECT_EQ(written, (std::vector<TBytes>{SharedUser(1, 1), unknown, SharedUser(3, 2)}));

  // So does a SHRFMLA continued in a CONTINUE record, or one that starts at another cell than
  // the formula points at.
  TBytes otherColumn = shared;
  // Byte 4 is the range's first column, so the range now starts at column 2 while the PtgExp still
  // points at column 1.
  otherColumn[4] = 2;
  const std::vector<std::vector<TRawRec>> keptAsLoaded = {
      {{0x0006, SharedUser(1, 1)}, {0x04BC, shared}, {0x003C, {0}}},
      {{0x0006, SharedUser(1, 1)}, {0x04BC, otherColumn}},
  };
  for (const auto& records : keptAsLoaded) {
    TLoadedWorkbook loaded(Workbook({}, records));
    std::vector<TBytes> bodies, want;
    for (const auto& r : vvtest::SplitRecords(loaded.Save()))
      if (r.Id == 0x0006 || r.Id == 0x04BC || r.Id == 0x003C) bodies.push_back(r.Body);
    for (const TRawRec& r : records) want.push_back(r.Body);
    EXPECT_EQ(bodies, want);
  }
}

TEST(RecordDispatch, ACopiedFormulaKeepsItsResultAndFollowers) {
  TLoadedWorkbook t(Workbook({}, {{0x0006, Formula(0, 0, "00 00 00 00 00 00 FF FF")}, {0x0207, {2, 0, 0, 'o', 'k'}}}));
  TCellList& cells = t.workbook.Sheets.Get_Item(0)->Cells;
  // The copy is taken before the original is cleared, so the copy must hold its STRING follower
  // itself.
  const TCell copy = cells.GetCell(0, 0).Clone(nullptr);
  cells.AddRecord(copy.ChangeCol(1), 0);
  cells.ClearCell(0, 0);  // frees the original
  EXPECT_EQ(cells.GetCell(0, 1).GetValue(), TCellValue(u"ok"));
  // 4 + 24 is the FORMULA's header and body, and 4 + 5 is the STRING's header and its 5-byte body
  // {2, 0, 0, 'o', 'k'}.
  EXPECT_EQ(cells.GetCell(0, 1).TotalSize(), 4 + 24 + 4 + 5);
}

TEST(RecordDispatch, RichLabelsKeepTheirRuns) {
  // "Abc" with runs at characters 1 (font 5) and 2 (font 6), and a 16-bit text without runs.
  TLoadedWorkbook t(Workbook({}, {{0x00D6, Cell(0, 0, {3, 0, 0, 'A', 'b', 'c', 2, 0, 1, 0, 5, 0, 2, 0, 6, 0})},
                                  {0x00D6, Cell(0, 1, {1, 0, 1, 0xAC, 0x20, 0, 0})}}));
  const TCellList& cells = t.workbook.Sheets.Get_Item(0)->Cells;
  const auto* rich = dynamic_cast<const TSSTEntry*>(cells.GetCell(0, 0).Get_AsCell());
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Text.Data, u"Abc");
  // The runs are kept as the same 8 bytes that followed the text in the RSTRING body.
  EXPECT_EQ(rich->Text.RichTextFormats, vvtest::Hex("01 00 05 00 02 00 06 00"));
  EXPECT_EQ(cells.GetCell(0, 1).GetValue(), TCellValue(u"\u20AC"));
  // Written as a shared string whose entry carries the two runs.
  const std::vector<vvtest::TRec> saved = vvtest::SplitRecords(t.Save());
  const auto sst = std::find_if(saved.begin(), saved.end(), [](const vvtest::TRec& r) { return r.Id == 0x00FC; });
  ASSERT_NE(sst, saved.end());
  // The SST entry: a length of 3, a flags byte, a run count of 2, "Abc" and then the 8 run bytes.
  const TBytes entry = vvtest::Hex("03 00 08 02 00 41 62 63 01 00 05 00 02 00 06 00");
  EXPECT_NE(std::search(sst->Body.begin(), sst->Body.end(), entry.begin(), entry.end()), sst->Body.end());
}

}  // namespace

namespace {

using namespace vv;

// HEADERFOOTER: future-record header, view GUID at 12, flags at 28, text lengths at 30 ... 36,
// then the texts.
TBytes HeaderFooterExt(std::uint8_t guidByte, std::uint16_t flags, const std::string& firstHeader) {
  // The 38-byte fixed part comes first. Only the GUID byte, the flags word and the first-header
  // length at 34 are set; the other fields stay zero.
  TBytes body(38);
  BitOps::SetWord(body, 0, 0x089C);
  body[12] = guidByte;
  BitOps::SetWord(body, 28, flags);
  BitOps::SetWord(body, 34, static_cast<std::uint16_t>(firstHeader.size()));
  // When there is a text, a 3-byte text head is added: the length as a 16-bit word, then a flags
  // byte of 0. The 8-bit characters follow.
  if (!firstHeader.empty()) {
    body.push_back(static_cast<std::uint8_t>(firstHeader.size()));
    body.push_back(0);
    body.push_back(0);
    body.insert(body.end(), firstHeader.begin(), firstHeader.end());
  }
  return body;
}

TBytes ShortText(const std::string& text) {
  // Only the low byte of the size is written, so the text must stay under 256 characters.
  TBytes body{static_cast<std::uint8_t>(text.size()), 0, 0};
  body.insert(body.end(), text.begin(), text.end());
  return body;
}

TEST(RecordDispatch, HeaderFooterExtensionsKeepTheDefaultTexts) {
  // Each HEADERFOOTER record carries a GUID byte: the first has 0, and the second has 7 and flags
  // 0x0001.
  vvtest::TLoadedWorkbook t(Workbook({}, {{0x0014, ShortText("Top")},
                                          {0x0015, ShortText("Bottom")},
                                          {0x089C, HeaderFooterExt(0, 0x0006, "F")},
                                          {0x089C, HeaderFooterExt(7, 0x0001, "")}}));  // a custom view's
  const THeaderAndFooter& hf = t.workbook.Sheets.Get_Item(0)->PageSetup.HeaderAndFooter;
  EXPECT_EQ(hf.DefaultHeader, u"Top");
  EXPECT_EQ(hf.DefaultFooter, u"Bottom");
  EXPECT_EQ(hf.FirstHeader, u"F");
  // Both flags come from the first record's 0x0006. DiffEvenPages stays false, so the second
  // record's flags do not reach the sheet.
  EXPECT_TRUE(hf.DiffFirstPage && hf.ScaleWithDoc);
  EXPECT_FALSE(hf.DiffEvenPages);
}

}  // namespace
