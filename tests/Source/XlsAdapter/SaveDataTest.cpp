/*
 * Checks TSaveData, the state carried through a save: how GetBiff8FromCellXF turns a cell XF index
 * into the index written to the file, and which defaults and record exclusions the constructor
 * sets for an ordinary file save and for a hashing save.
 */
#include "Source/XlsAdapter/SaveData.h"

#include <gtest/gtest.h>

#include "Source/TestWorkbook.h"

namespace vv {
namespace {

// Worked from the cases: a negative cell XF gives 0 and cell XF 0 gives 15 whatever the counts,
// while any other index is shifted by the style XFs plus the outline offset, so 5 with 21 style
// XFs and offset 2 becomes 28.
TEST(TSaveData, MapsCellXFsPastTheStyleXFsAndOutlineSlots) {
  const struct {
    std::int32_t styleXFs, outlineOffset, cellXF, expected;
  } cases[] = {
      {20, 0, -1, 0}, {20, 3, -7, 0},  {20, 3, 0, 15},  {0, 0, 0, 15},
      {20, 0, 1, 21}, {20, 3, 1, 24},  {21, 2, 5, 28},  {0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    vvtest::TTestWorkbook workbook;
    workbook.StyleXFCount = c.styleXFs;
    TSaveData saveData(&workbook, nullptr, nullptr, 0, 0);
    saveData.OutlineXFOffset = c.outlineOffset;
    EXPECT_EQ(saveData.GetBiff8FromCellXF(c.cellXF), c.expected)
        << c.styleXFs << " style XFs, offset " << c.outlineOffset << ", cell XF " << c.cellXF;
  }
}

TEST(TSaveData, AFileSaveWritesEveryRecord) {
  vvtest::TTestWorkbook workbook;
  const TSaveData file(&workbook, nullptr, nullptr, 1, 0);
  EXPECT_FALSE(file.Hashing);
  EXPECT_EQ(file.ExcludedRecords, 0);
  EXPECT_TRUE(file.Get_ThrowExceptionOnTooManyPageBreaks());
  EXPECT_EQ(file.OutlineXFOffset, 0);
  EXPECT_TRUE(file.StyleXFPositions.empty());
  EXPECT_EQ(file.ExcelFile, &workbook);
  EXPECT_EQ(file.DrawingContext, nullptr);

  const TSaveData hashing(&workbook, nullptr, nullptr, 2, 0, true, ExcludeWindow1 | ExcludeBof);
  EXPECT_TRUE(hashing.Hashing);
  EXPECT_FALSE(hashing.Get_ThrowExceptionOnTooManyPageBreaks());
  EXPECT_TRUE(hashing.Excludes(ExcludeBof));
  EXPECT_TRUE(hashing.Excludes(ExcludeWindow1));
  EXPECT_FALSE(hashing.Excludes(ExcludeWriteAccess));
  EXPECT_FALSE(hashing.Excludes(ExcludePaneAndSelection));
}

}  // namespace
}  // namespace vv
