#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Biff8/Biff8Stream.h"
#include "Source/XlsAdapter/Records/BoundSheetRecord.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "WorkbookFixture.h"

namespace {

using namespace vv;
using vvtest::TRec;
using vvtest::TRawRec;

// A one-sheet workbook whose globals hold the given records.
TBytes WithGlobals(const std::vector<TRawRec>& extra) {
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
  std::vector<TRec> records;
  for (const TRec& r : vvtest::SplitRecords(t.Save())) {
    records.push_back(r);
    if (r.Id == 0x000A) break;
  }
  return records;
}

const TRec* Find(const std::vector<TRec>& records, std::int32_t id) {
  for (const TRec& r : records)
    if (r.Id == id) return &r;
  return nullptr;
}

TEST(WorkbookGlobals, RecordsRebuiltOnSave) {
  const TBytes loadedRecalcId = vvtest::Hex("C1 01 00 00 11 11 00 00");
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
  };
  for (const auto& c : cases) {
    vvtest::TLoadedWorkbook t(WithGlobals(c.globals));
    t.owner.RecalcVersion = c.recalcVersion;
    const std::vector<TRec> saved = SavedGlobals(t);
    const TRec* r = Find(saved, c.id);
    ASSERT_EQ(r != nullptr, c.present) << c.name;
    if (r != nullptr) {
      EXPECT_EQ(r->Body, c.expected) << c.name;
    }
  }
}

TEST(WorkbookGlobals, TemplateRecordFollowsBofWithoutWriteProtection) {
  vvtest::TLoadedWorkbook t(WithGlobals({{0x0060, {}}}));
  const std::vector<TRec> saved = SavedGlobals(t);
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1].Id, 0x0060);
}

TEST(WorkbookGlobals, WorkbookOptionsOfTheTemplate) {
  vvtest::TLoadedWorkbook t(vvtest::WorkbookStream(vvtest::TemplateBytes()));
  TWorkbookGlobals& g = *t.workbook.Globals;
  EXPECT_EQ(g.Get_MultithreadRecalc(), -1);
  EXPECT_TRUE(g.Get_CheckCompatibility());
  EXPECT_FALSE(g.Get_HasMacro());
  g.Window1.front()->Set_Options(0x00);
  g.Set_WindowOptions(0xFF);
  EXPECT_EQ(g.Window1.front()->Get_Options(), 0x3B);
  EXPECT_EQ(g.Get_WindowOptions(), 0x3B);

  g.Set_HasMacro(true);
  EXPECT_TRUE(g.Get_HasMacro());
  g.Set_HasMacro(false);
  EXPECT_FALSE(g.ObProj || g.ObNoMacros);

  g.SetSheetName(0, u"a/b");
  EXPECT_EQ(g.GetSheetName(0), u"a_b");
  EXPECT_EQ(g.BoundSheets.SheetNames.Get_Item(u"A_B"), 0);
}

}  // namespace
