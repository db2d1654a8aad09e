/*
 * Tests how the workbook globals load, rebuild and save their records: which records are written,
 * in what order and with what bodies, how option getters and setters come back after a save and
 * reload, and how sheet inserts and deletes keep EXTERNSHEET entries and name sheet numbers in
 * step. WithGlobals and WithSheetReferences build small BIFF8 streams, and TLoadedWorkbook loads
 * them. The tests then change the globals, save them, and split the result back into records.
 * SavedGlobals keeps only the globals section, so each check looks at records written by the
 * globals alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Source/XlsAdapter/Biff8/Biff8Stream.h"
#include "Source/XlsAdapter/Model/SheetInfo.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;
using vvtest::TRec;
using vvtest::TRawRec;

// A one-sheet workbook whose globals hold the given records.
TBytes WithGlobals(const std::vector<TRawRec>& extra) {
  // The stream is a globals BOF, then the extra records, then one BOUNDSHEET for sheet "S" and an
  // end record. One sheet section made of a BOF and an end record follows, so the single announced
  // sheet is present.
  std::vector<TRawRec> records = {{0x0809, vvtest::BofBody(0x0005)}};
  records.insert(records.end(), extra.begin(), extra.end());
  records.push_back({0x0085, TBoundSheetRecord(0, 0, u"S").Data});
  records.push_back({0x000A, {}});
  records.push_back({0x0809, vvtest::BofBody(0x0010)});
  records.push_back({0x000A, {}});
  return vvtest::Stream(records);
}

// The globals records written after BOF, as ids and bodies.
std::vector<TRec> SavedGlobals(vvtest::TLoadedWorkbook& t) {
  // Records are kept up to and including the first 0x000A record, which closes the globals. The
  // sheet section is therefore never seen, and element 0 is always the globals BOF.
  std::vector<TRec> records;
  for (const TRec& r : vvtest::SplitRecords(t.Save())) {
    records.push_back(r);
    if (r.Id == 0x000A) break;
  }
  return records;
}

// Returns the first record with the id, or nullptr. The pointer points into records, so it is only
// valid while that vector lives.
const TRec* Find(const std::vector<TRec>& records, std::int32_t id) {
  for (const TRec& r : records)
    if (r.Id == id) return &r;
  return nullptr;
}

TEST(WorkbookGlobals, RecordsRebuiltOnSave) {
  const TBytes loadedRecalcId = vvtest::Hex("C1 01 00 00 11 11 00 00");
  // Each case loads the listed globals records, sets the owner's recalculation version, saves, and
  // looks up the first saved record with id. For example, "DSF 1 written as 0" loads the body {1,
  // 0} and expects {0, 0}. Cases with present false expect no such record at all.
  const struct {
    const char* name;
    std::vector<TRawRec> globals;
    std::int32_t recalcVersion;
    std::int32_t id;
    TBytes expected;  // empty with present false: no such record
    bool present;
  } cases[] = {
      {"no COUNTRY: both codes 1", {}, 0, 0x008C, {1, 0, 1, 0}, true},
      {"loaded COUNTRY kept", {{0x008C, {34, 0, 34, 0}}}, 0, 0x008C, {34, 0, 34, 0}, true},
      {"DSF 1 written as 0", {{0x0161, {1, 0}}}, 0, 0x0161, {0, 0}, true},
      {"RECALCID dropped under version 0", {{0x01C1, loadedRecalcId}}, 0, 0x01C1, {}, false},
      {"RECALCID kept under version 1", {{0x01C1, loadedRecalcId}}, 1, 0x01C1, loadedRecalcId, true},
      {"RECALCID of version 3", {{0x01C1, loadedRecalcId}}, 3, 0x01C1, vvtest::Hex("C1 01 00 00 22 BE 01 00"), true},
      {"TEMPLATE written empty", {{0x0060, {}}}, 0, 0x0060, {}, true},
      {"EXTSST rebuilt from the strings", {{0x00FF, {9, 9}}}, 0, 0x00FF, {8, 0}, true},
      {"metadata kept", {{0x0884, {0x84, 8, 0, 0}}}, 0, 0x0884, {0x84, 8, 0, 0}, true},
  };
  // Each case gets a freshly loaded workbook, so state left by one case cannot leak into the next.
  for (const auto& c : cases) {
    vvtest::TLoadedWorkbook t(WithGlobals(c.globals));
    // The version is set after the load, so it acts on the save only. Under version 0 RECALCID is
    // dropped, version 1 keeps the loaded body, and version 3 writes a body of its own.
    t.owner.RecalcVersion = c.recalcVersion;
    const std::vector<TRec> saved = SavedGlobals(t);
    const TRec* r = Find(saved, c.id);
    // ASSERT stops the case before r is dereferenced when presence is wrong; the case name is
    // printed with the failure.
    ASSERT_EQ(r != nullptr, c.present) << c.name;
    if (r != nullptr) {
      EXPECT_EQ(r->Body, c.expected) << c.name;
    }
  }
}

TEST(WorkbookGlobals, TemplateRecordFollowsBofWithoutWriteProtection) {
  vvtest::TLoadedWorkbook t(WithGlobals({{0x0060, {}}}));
  const std::vector<TRec> saved = SavedGlobals(t);
  // Both the BOF and one record after it must exist before saved[1] is read.
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1].Id, 0x0060);
}

TEST(WorkbookGlobals, SingleRecordsAreSavedInTheirFixedOrderWhereverTheyWereLoaded) {
  // The PALETTE body is a 16-bit count of 56 followed by 56 zeroed four-byte entries, 2 + 4 * 56 =
  // 226 bytes in all.
  TBytes palette = {56, 0};
  palette.resize(2 + 4 * 56, 0);
  const TBytes future(16, 0);
  // In save order; loaded backwards.
  const std::vector<TRawRec> ordered = {
      {0x0042, {0xB0, 0x04}},  // CODEPAGE
      {0x01C0, {}},            // EXCEL9FILE
      {0x013D, {1, 0}},        // TABID
      {0x00D3, {}},            // OBPROJ
      {0x01BD, {}},            // OBNOMACROS
      {0x01BA, {1, 0, 0, 'C'}},  // CODENAME
      {0x00DE, {0, 0, 0, 0, 0, 0}},  // OLESIZE
      {0x00DA, {0, 0}},        // BOOKBOOL
      {0x0092, palette},       // PALETTE
      {0x105C, {3, 0}},        // CLRTCLIENT
      {0x089A, TBytes(24, 0)},  // MTRSETTINGS
      {0x08A3, future},        // FORCEFULLCALCULATION
      {0x008C, {1, 0, 1, 0}},  // COUNTRY
      {0x080B, TBytes(20, 0)},  // WOPT
      {0x0863, TBytes(20, 0)},  // BOOKEXT
      {0x089B, future},        // COMPRESSPICTURES
      {0x088C, future},        // COMPAT12
      {0x0897, future},        // GUIDTYPELIB
  };
  // The records are fed in reverse, so the saved order must come from the writer and not from the
  // order they were loaded in.
  vvtest::TLoadedWorkbook t(WithGlobals(std::vector<TRawRec>(ordered.rbegin(), ordered.rend())));
  std::vector<std::int32_t> expected, saved;
  // The saved ids are filtered down to those in ordered. Other globals records, such as BOF,
  // BOUNDSHEET and EXTSST, are left out of the comparison.
  for (const TRawRec& r : ordered) expected.push_back(r.Id);
  for (const TRec& r : SavedGlobals(t))
    if (std::any_of(ordered.begin(), ordered.end(), [&](const TRawRec& o) { return o.Id == r.Id; }))
      saved.push_back(r.Id);
  EXPECT_EQ(saved, expected);
}

TEST(WorkbookGlobals, WorkbookOptionsOfTheTemplate) {
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(vvtest::TemplateBytes()));
  TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.Get_MultithreadRecalc(), -1);
  EXPECT_TRUE(g.Get_CheckCompatibility());
  EXPECT_FALSE(g.Get_HasMacro());
  // Window1's options are cleared first, so the value read back comes from Set_WindowOptions
  // alone. 0xFF is read back as 0x3B, both from the first Window1 and through the globals getter.
  g.Window1.front()->Set_Options(0x00);
  g.Set_WindowOptions(0xFF);
  EXPECT_EQ(g.Window1.front()->Get_Options(), 0x3B);
  EXPECT_EQ(g.Get_WindowOptions(), 0x3B);

  g.Set_HasMacro(true);
  EXPECT_TRUE(g.Get_HasMacro());
  g.Set_HasMacro(false);
  // Clearing the macro flag must remove both the OBPROJ and the OBNOMACROS records.
  EXPECT_FALSE(g.ObProj || g.ObNoMacros);

  // "/" in a sheet name is stored as "_". The lookup by u"A_B" finds index 0 for the name "a_b",
  // so that lookup ignores case.
  g.SetSheetName(0, u"a/b");
  EXPECT_EQ(g.GetSheetName(0), u"a_b");
  EXPECT_EQ(g.BoundSheets.SheetNames.Get_Item(u"A_B"), 0);
}

// Each option is read back after a save and a load, and the records that hold it come and go
// with it.
TEST(WorkbookGlobals, OptionAccessorsSurviveASaveAndLoad) {
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(vvtest::TemplateBytes()));
  TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.Get_CodeName(), u"");
  EXPECT_TRUE(g.Get_SaveExternalLinkValues());
  EXPECT_FALSE(g.Get_HideBorderUnselLists());
  EXPECT_FALSE(g.Get_ForceFullRecalc());
  EXPECT_FALSE(g.Get_AutoCompressPictures());
  g.Set_CodeName(u"ThisBook");
  g.Set_SaveExternalLinkValues(false);
  g.Set_HideBorderUnselLists(true);
  g.Set_UpdateLinks(TUpdateLinkOption::Always);
  g.Set_MultithreadRecalc(4);
  g.Set_ForceFullRecalc(true);
  g.Set_AutoCompressPictures(true);
  g.Set_CheckCompatibility(false);
  // Only the four future record ids are collected, in the order the save wrote them, to check
  // where the setters' records land.
  std::vector<std::int32_t> futureRecords;
  for (const TRec& r : SavedGlobals(t))
    if (r.Id == 0x089A || r.Id == 0x08A3 || r.Id == 0x089B || r.Id == 0x088C) futureRecords.push_back(r.Id);
  EXPECT_EQ(futureRecords, (std::vector<std::int32_t>{0x089A, 0x08A3, 0x089B, 0x088C})) << "in the order written";

  // The workbook is reloaded from the saved bytes, so each getter below reads the value back from
  // the records rather than from memory.
  vvtest::TLoadedWorkbook back(t.Save());
  TWorkbookGlobals& b = *back.workbook.Globals;
  EXPECT_EQ(b.Get_CodeName(), u"ThisBook");
  EXPECT_FALSE(b.Get_SaveExternalLinkValues());
  EXPECT_TRUE(b.Get_HideBorderUnselLists());
  EXPECT_EQ(b.Get_UpdateLinks(), TUpdateLinkOption::Always);
  EXPECT_EQ(b.Get_MultithreadRecalc(), 4);
  EXPECT_TRUE(b.Get_ForceFullRecalc());
  EXPECT_TRUE(b.Get_AutoCompressPictures());
  EXPECT_FALSE(b.Get_CheckCompatibility());

  // Each option goes back to its default: an empty code name, -1 threads, and false or true flags.
  // The save that follows must then write none of CODENAME or the four future records.
  b.Set_CodeName(u"");
  b.Set_MultithreadRecalc(-1);
  b.Set_ForceFullRecalc(false);
  b.Set_AutoCompressPictures(false);
  b.Set_CheckCompatibility(true);
  const std::vector<TRec> saved = SavedGlobals(back);
  for (const std::int32_t id : {0x01BA, 0x089A, 0x08A3, 0x089B, 0x088C}) EXPECT_EQ(Find(saved, id), nullptr) << id;

  // MTRSETTINGS after its header: multithreaded, thread count set by hand, count.
  const struct {
    std::int32_t threads;
    const char* fields;
  } counts[] = {{0, "01 00 00 00 00 00 00 00 00 00 00 00"}, {4, "01 00 00 00 01 00 00 00 04 00 00 00"}};
  // After the 12-byte header the body holds three 4-byte fields. Zero threads gives 1, 0, 0, and
  // four threads gives 1, 1, 4, so the middle field becomes 1 only when a count is given.
  for (const auto& c : counts) {
    b.Set_MultithreadRecalc(c.threads);
    const std::vector<TRec> withCount = SavedGlobals(back);
    const TRec* r = Find(withCount, 0x089A);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(TBytes(r->Body.begin() + 12, r->Body.end()), vvtest::Hex(c.fields)) << c.threads;
  }
}

// Future records loaded too short to hold their fields read as unset and are made again whole
// when set.
TEST(WorkbookGlobals, ShortFutureRecordsAreRebuiltWhenSet) {
  // MTRSETTINGS is loaded with 20 bytes and COMPRESSPICTURES with 12, shorter than the 24 and 16
  // bytes their rebuilt bodies have below.
  vvtest::TLoadedWorkbook t(WithGlobals({{0x089A, TBytes(20, 0)}, {0x089B, TBytes(12, 0)}}));
  TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.Get_MultithreadRecalc(), -1);
  EXPECT_FALSE(g.Get_AutoCompressPictures());
  g.Set_MultithreadRecalc(2);
  g.Set_AutoCompressPictures(true);
  const std::vector<TRec> saved = SavedGlobals(t);
  const TRec* threads = Find(saved, 0x089A);
  const TRec* pictures = Find(saved, 0x089B);
  ASSERT_TRUE(threads != nullptr && pictures != nullptr);
  // The rebuilt bodies start with a 12-byte header whose first two bytes repeat the record id,
  // followed by the full set of fields.
  EXPECT_EQ(threads->Body, vvtest::Hex("9A 08 00 00 00 00 00 00 00 00 00 00  01 00 00 00 01 00 00 00 02 00 00 00"));
  EXPECT_EQ(pictures->Body, vvtest::Hex("9B 08 00 00 00 00 00 00 00 00 00 00  01 00 00 00"));
}

TEST(WorkbookGlobals, MakeXFUniquePointsFormatsAtTheSharedBorder) {
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(vvtest::TemplateBytes()));
  TWorkbookGlobals& g = *t.workbook.Globals;
  // This is a copy of border 0 with a thick left edge, added twice below so two identical entries
  // exist.
  TVvBorders thick = g.GetBorder(0);
  thick.Left.Style = TVvBorderStyle::Thick;
  // first is the index the first forced copy will get; the second copy lands at first + 1.
  const std::int32_t first = g.Borders.Count();
  g.Borders.AddForced(thick);
  g.Borders.AddForced(thick);  // the second copy is the one the lookup names
  // XF 0's border index is changed inside the InvalidateCache callback for XF 0.
  g.CellXF.InvalidateCache(0, [&] { g.CellXF.Get_Item(0)->BorderIndex = first; });
  g.MakeXFUnique();
  // After MakeXFUnique, XF 0 points at the second copy, and the first copy is left with no users.
  EXPECT_EQ(g.CellXF.Get_Item(0)->BorderIndex, first + 1);
  EXPECT_EQ(g.Borders.UseCount(first), 0u);
}

TEST(WorkbookGlobals, OneSheetSaveWritesThatSheetAlone) {
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(vvtest::TemplateBytes()));
  TWorkbookGlobals& g = *t.workbook.Globals;
  TSheetInfo info(1, 1, 1, &g, &g, nullptr, nullptr, false);
  g.InsertSheets(1, 2, 0, info);
  // The template has one sheet, so after the insert the sheet at index 2 carries the generated
  // name "Sheet3".
  ASSERT_EQ(g.GetSheetName(2), u"Sheet3");
  TSaveData saveData(&t.owner, nullptr, &g, 0, 0);
  TMemoryDataStream out;
  // Only sheet 2 is saved, with a null range. The size worked out beforehand must equal the bytes
  // written.
  g.SaveRangeToStream(out, &saveData, TXlsCellRange::Null(), 2);
  EXPECT_EQ(g.TotalRangeSize(&saveData, TXlsCellRange::Null(), 2), out.Position());
  std::vector<std::int32_t> ids;
  std::vector<std::u16string> names;
  for (const TRec& r : vvtest::SplitRecords(out.Bytes())) {
    ids.push_back(r.Id);
    // Each BOUNDSHEET body is parsed back into a name, so the check below can confirm only
    // "Sheet3" is announced.
    if (r.Id == 0x0085) names.push_back(TBoundSheetRecord(0x0085, r.Body).Get_SheetName());
    if (r.Id == 0x003D) {
      // The single WINDOW1 is written with the body of a default-constructed record, whatever the
      // loaded one held.
      EXPECT_EQ(r.Body, TWindow1Record().Data);
    }
  }
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x013D), 0) << "no TABID";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x003D), 1);
  EXPECT_EQ(names, std::vector<std::u16string>{u"Sheet3"});
  // Sheet 3 is past the last sheet, so the save raises adapter error 34.
  vvtest::ExpectAdapterError([&] { g.SaveRangeToStream(out, &saveData, TXlsCellRange::Null(), 3); }, 34);
}

TEST(WorkbookGlobals, SheetsOfAMacroWorkbookCannotBeDeleted) {
  vvtest::TLoadedWorkbook t(WithGlobals({}));
  TWorkbookGlobals& g = *t.workbook.Globals;
  TSheetInfo info(0, 0, 0, &g, &g, nullptr, nullptr, false);
  // A sheet is inserted at index 0, so two sheets exist before the delete is tried.
  g.InsertSheets(0, 1, 0, info);
  g.Set_HasMacro(true);
  // With macros on, the delete raises error 47 and both sheets are kept.
  vvtest::ExpectAdapterError([&] { g.DeleteSheets(0, 1, info); }, 47);
  EXPECT_EQ(g.Get_SheetCount(), 2);
  g.Set_HasMacro(false);
  g.DeleteSheets(0, 1, info);
  // After the delete, the loaded sheet "S" is back at index 0, and the name lookup is renumbered
  // to match.
  EXPECT_EQ(g.GetSheetName(0), u"S");
  EXPECT_EQ(g.BoundSheets.SheetNames.Get_Item(u"S"), 0);
}

// Sheets A, B, C; EXTERNSHEET entries into this workbook and one other, whose SUPBOOK comes
// first or second; a global name and one local to C.
TBytes WithSheetReferences(bool selfBookFirst = true) {
  // self and other are the SUPBOOK positions written into each EXTERNSHEET entry, swapped when the
  // other workbook's SUPBOOK comes first.
  const std::uint8_t self = selfBookFirst ? 0 : 1, other = selfBookFirst ? 1 : 0;
  const TBytes externSheet = {
      6,     0,                           // entries of (book, first sheet, last sheet)
      self,  0, 0,    0,    0,    0,      // A
      self,  0, 1,    0,    2,    0,      // B-C
      self,  0, 2,    0,    2,    0,      // C
      other, 0, 1,    0,    1,    0,      // the other workbook's second sheet
      self,  0, 0xFE, 0xFF, 0xFE, 0xFF,   // no sheet
      self,  0, 0,    0,    1,    0};     // A-B
  // Byte 8 of the NAME body is the sheet field that SheetReferences reads with GetWord(8), and the
  // last byte is the one-character name. 0 marks a global name, and 3 a name local to the third
  // sheet, C.
  auto name = [](std::uint8_t itab, char c) {
    return TBytes{0, 0, 0, 1, 0, 0, 0, 0, itab, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(c)};
  };
  std::vector<TRawRec> records = {{0x0809, vvtest::BofBody(0x0005)}};
  for (const char16_t* sheet : {u"A", u"B", u"C"}) records.push_back({0x0085, TBoundSheetRecord(0, 0, sheet).Data});
  const TRawRec selfBook{0x01AE, vvtest::Hex("03 00 01 04")};
  const TRawRec otherBook{0x01AE, vvtest::Hex("01 00 01 00 00 58 01 00 00 53")};
  // The SUPBOOK records are written in the order the book indexes in externSheet expect.
  records.push_back(selfBookFirst ? selfBook : otherBook);
  records.push_back(selfBookFirst ? otherBook : selfBook);
  records.push_back({0x0017, externSheet});
  records.push_back({0x0018, name(0, 'g')});
  records.push_back({0x0018, name(3, 'c')});
  records.push_back({0x000A, {}});
  // There are three sheet sections, one for each BOUNDSHEET, so the globals' count and the
  // sections agree.
  for (int i = 0; i < 3; ++i) {
    records.push_back({0x0809, vvtest::BofBody(0x0010)});
    records.push_back({0x000A, {}});
  }
  return vvtest::Stream(records);
}

// "first-last" of each EXTERNSHEET entry, then the sheet of each name (0: global).
std::string SheetReferences(const TWorkbookGlobals& g) {
  std::string out;
  for (std::int32_t i = 0; i < g.References.Get_Count(); ++i) {
    // The reference form of dynamic_cast throws std::bad_cast if an item is not a TxBaseRecord.
    const auto& r = dynamic_cast<const TxBaseRecord&>(*g.References.Get_Item(i));
    if (r.Id != 0x0017) continue;
    // The 2-byte count and each entry's 2-byte book index come first, so entry e has its first
    // sheet at byte 4 + 6e and its last at 6 + 6e. For e = 1 that is bytes 10 and 12.
    for (std::int32_t e = 0; e < r.GetWord(0); ++e)
      out += std::to_string(r.GetWord(4 + 6 * e)) + "-" + std::to_string(r.GetWord(6 + 6 * e)) + " ";
  }
  out += "|";
  for (std::int32_t i = 0; i < g.Names.Get_Count(); ++i)
    out += " " + std::to_string(dynamic_cast<const TxBaseRecord&>(*g.Names.Get_Item(i)).GetWord(8));
  return out;
}

TEST(WorkbookGlobals, ReferencesToSheetsFollowInsertedAndDeletedSheets) {
  // Each case edits a freshly loaded workbook. Inserting before B shifts B-C from 1-2 to 2-3,
  // widens A-B to 0-2 and moves C's name from 3 to 4. The other workbook's 1-1 and the 65534 entry
  // never change. Deleting A turns its entry into 65535-65535.
  const struct {
    const char* name;
    std::function<void(TWorkbook&)> edit;
    const char* after;
  } cases[] = {
      {"as loaded", [](TWorkbook&) {}, "0-0 1-2 2-2 1-1 65534-65534 0-1 | 0 3"},
      {"one inserted before B", [](TWorkbook& w) { w.InsertSheets(true, -1, 1, 1, nullptr); },
       "0-0 2-3 3-3 1-1 65534-65534 0-2 | 0 4"},
      {"one inserted before C", [](TWorkbook& w) { w.InsertSheets(true, -1, 2, 1, nullptr); },
       "0-0 1-3 3-3 1-1 65534-65534 0-1 | 0 4"},
      {"B deleted", [](TWorkbook& w) { w.DeleteSheets(1, 1); }, "0-0 1-1 1-1 1-1 65534-65534 0-0 | 0 2"},
      {"A deleted", [](TWorkbook& w) { w.DeleteSheets(0, 1); }, "65535-65535 0-1 1-1 1-1 65534-65534 0-0 | 0 2"},
  };
  // Both SUPBOOK orders are run, so the adjustment has to follow each entry's book index and not
  // the position of the SUPBOOK record.
  for (const bool selfBookFirst : {true, false}) {
    for (const auto& c : cases) {
      vvtest::TLoadedWorkbook t(WithSheetReferences(selfBookFirst));
      c.edit(t.workbook);
      EXPECT_EQ(SheetReferences(*t.workbook.Globals), c.after) << c.name << " " << selfBookFirst;
      // The globals' sheet count must stay equal to the workbook's sheet list after every edit.
      EXPECT_EQ(t.workbook.Globals->Get_SheetCount(), t.workbook.Sheets.Get_Count()) << c.name;
      // The save runs only for its size check inside Save, which shows the edited references can
      // still be written.
      t.Save();
    }
  }
  vvtest::TLoadedWorkbook t(WithSheetReferences());
  // C owns a local name, so deleting it throws, and both the sheet list and the references stay
  // exactly as loaded.
  EXPECT_THROW(t.workbook.DeleteSheets(2, 1), EVereVadNotSupportedException) << "C has a name of its own";
  EXPECT_EQ(t.workbook.Sheets.Get_Count(), 3);
  EXPECT_EQ(SheetReferences(*t.workbook.Globals), "0-0 1-2 2-2 1-1 65534-65534 0-1 | 0 3");
}

}  // namespace
