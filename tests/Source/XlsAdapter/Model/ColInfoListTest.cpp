/*
 * Tests the list of column runs behind a sheet's column settings. Each run covers FirstCol-LastCol
 * with one width, XF and options. Setting a width, format or outline level adds, splits or drops
 * runs so that, in these cases, only columns differing from the default are stored. The default
 * width comes from a character count and, on worksheets, an optional standard width. Autofit marks
 * and keep-together levels live apart from the runs, yet CopyFrom and the column edits carry them
 * along.
 */
#include "Source/XlsAdapter/Model/ColInfoList.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Model/TestSheetInfo.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

TEST(ColInfoListTest, DefaultWidthFromDefColWidthAndStandardWidth) {
  const struct {
    bool worksheet;
    std::int32_t defColWidth, standardWidth, width;
    bool writesStandard;
  } cases[] = {
      {true, 8, -1, 2340, false}, {true, 10, -1, 2925, false}, {true, 9, -1, 2631, false},
      {true, 8, 2560, 2560, true}, {true, 10, 2560, 2925, true}, {false, 8, 2560, 2340, false},
      {true, -1, -1, 2340, false}, {true, 0, -1, 120, false}, {true, 0, 2560, 120, true},
  };
  // A character count of 8 gives 2340, 9 gives 2631 and 10 gives 2925; -1 falls back to 2340 and 0
  // gives 120. A standard width of 2560 wins in the 8-character case but not with 10 or 0
  // characters. It is ignored on a dialog sheet and only a worksheet writes it, as 6 bytes.
  for (const auto& c : cases) {
    TColInfoList list(c.worksheet);
    list.SetDefColWidthChars(c.defColWidth);
    list.SetStandardWidth(c.standardWidth);
    EXPECT_EQ(list.Get_DefColWidth(), c.width) << c.defColWidth << " " << c.standardWidth;
    EXPECT_EQ(list.StandardWidthSize(), c.writesStandard ? 6 : 0);
  }
}

TEST(ColInfoListTest, SettingsMakeRunsOnlyWhereTheyDifferFromTheDefault) {
  TColInfoList list(true);
  // SetColFormat makes one run at the default width 2340 with XF 7 and no options; columns outside
  // it read XF 0.
  list.SetColFormat(3, 5, 7);
  ASSERT_EQ(list.Get_Count(), 1);
  const TColInfo* run = list.ColumnAtPos(0);
  EXPECT_EQ((std::vector<int>{run->FirstCol, run->LastCol, run->Width, run->XF, run->Options}),
            (std::vector<int>{3, 5, 2340, 7, 0}));
  EXPECT_EQ(list.GetXF(4), 7);
  EXPECT_EQ(list.GetXF(6), 0);

  TColInfoList widths(true);
  // Setting the default width creates no run; any other width creates one whose options are 2.
  widths.SetColWidth(0, 0, 2340);
  EXPECT_EQ(widths.Get_Count(), 0);
  widths.SetColWidth(0, 0, 3000);
  ASSERT_EQ(widths.Get_Count(), 1);
  EXPECT_EQ(widths.ColumnAtPos(0)->Options, 2);
  // Widening column 4 inside the formatted run 3-5 splits it into 3, 4 and 5. The level-0 outline
  // over 8-9 adds nothing, leaving three runs.
  list.SetColWidth(4, 4, 3000);
  EXPECT_EQ(list.GetColOptions(4), TColInfo::UserWidthBit) << "a formatted column given a width";
  list.SetColOutlineLevel(8, 9, 0);
  EXPECT_EQ(list.Get_Count(), 3) << "outline level 0 makes no run";
}

TEST(ColInfoListTest, ColumnCountLeavesOutARunToTheGridsEnd) {
  TColInfoList list(true);
  // Runs 2-4 and 10 onward give 5, one past column 4, so the run reaching the grid's end is not
  // counted.
  EXPECT_EQ(list.Get_ColCount(), 0);
  list.SetColFormat(2, 4, 7);
  list.AddBiff8Record(10, 255, 2340, 3, 0);
  EXPECT_EQ(list.Get_ColCount(), 5);
}

// Dialog sheets keep their default width in characters only.
TEST(ColInfoListTest, ANewDefaultWidthWithoutStandardWidthIsKeptInCharacters) {
  const struct {
    std::int32_t width, chars;
  } cases[] = {{2340, 8}, {2925, 10}, {2631, 9}, {3500, 12}};
  for (const auto& c : cases) {
    // On a dialog sheet a new width is turned back into characters, 3500 giving 12, and the
    // standard width is cleared to -1.
    TColInfoList list(false);
    list.SetStandardWidth(2560);
    list.Set_DefColWidth(c.width);
    EXPECT_EQ(list.DefColWidthChars(), c.chars) << c.width;
    EXPECT_EQ(list.StandardWidth(), -1) << c.width;
  }
}

TEST(ColInfoListTest, ACopyReplacesEverySetting) {
  TColInfoList source(true);
  source.SetDefColWidthChars(12);
  source.SetStandardWidth(2560);
  source.SetColFormat(1, 3, 7);
  source.MarkColForAutofit(2, 2, true);
  source.KeepColsTogether(1, 1, 2, true);
  TColInfoList copy(true);
  copy.SetColWidth(6, 6, 4000);
  copy.MarkColForAutofit(6, 6, true);
  copy.KeepColsTogether(6, 6, 1, true);
  // CopyFrom replaces rather than merges: the copy's run at G, its autofit mark and its keep level
  // all go, leaving the source's single run B-D.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.DefColWidthChars(), 12);
  EXPECT_EQ(copy.StandardWidth(), 2560);
  ASSERT_EQ(copy.Get_Count(), 1);
  EXPECT_EQ(copy.GetXF(2), 7);
  EXPECT_TRUE(copy.IsColMarkedForAutofit(2));
  EXPECT_FALSE(copy.IsColMarkedForAutofit(6));
  EXPECT_EQ(copy.GetKeepColsTogether(1), 2);
  EXPECT_EQ(copy.GetKeepColsTogether(6), 0);
}

TEST(ColInfoListTest, SavesDefColWidthAndOneColInfoPerRun) {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData;
  saveData.ExcelFile = &workbook;
  TColInfoList list(true);
  list.SetDefColWidthChars(10);
  list.AddBiff8Record(10, 255, 3000, 1, 2);
  // A run whose first column is past its last is dropped. The run 10-255 is widened to the grid's
  // end, as the LastCol check shows.
  list.AddBiff8Record(5, 3, 3000, 1, 2);  // reversed: dropped
  EXPECT_EQ(list.ColumnAtPos(0)->LastCol, TVvConsts::Get_Max_Columns() + 1);
  TMemoryDataStream s;
  list.SaveToStream(s, &saveData, nullptr);
  list.SaveStandardWidth(s);
  // Saving writes one record per run, and the bytes must match the two sizes computed without
  // writing.
  EXPECT_EQ(s.Position(), list.TotalSizeNoStdWidth(nullptr) + list.StandardWidthSize());
  EXPECT_EQ(s.Bytes(), (TBytes{0x55, 0, 2, 0, 10, 0,  //
                               0x7D, 0, 12, 0, 10, 0, 0, 1, 0xB8, 0x0B, 1, 0, 2, 0, 0, 0}));
}

TEST(ColInfoListTest, ColumnsPastTheBiff8GridAreNotSaved) {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData;
  saveData.ExcelFile = &workbook;
  TColInfoList list(true);
  list.SetDefColWidthChars(8);
  // Columns 256-300 lie beyond what the BIFF8 record can hold, so only the default-width record is
  // written and the computed size agrees at 6 bytes.
  list.SetColWidth(256, 300, 3000);
  TMemoryDataStream s;
  list.SaveToStream(s, &saveData, nullptr);
  EXPECT_EQ(s.Bytes(), (TBytes{0x55, 0, 2, 0, 8, 0}));
  EXPECT_EQ(list.TotalSizeNoStdWidth(nullptr), 6);
}

// A run made by a format alone has the default width: it follows a new default when the default
// comes from STANDARDWIDTH, and keeps the old width as its own otherwise.
TEST(ColInfoListTest, FormattedColumnsOfDefaultWidthAndANewDefault) {
  const struct {
    std::int32_t standardWidth, width, options;
  } cases[] = {{2560, 3000, 0}, {-1, 2340, TColInfo::UserWidthBit}};
  // With a standard width the run's 2340 follows the default to 3000 with no options; without one
  // it keeps 2340 and gets UserWidthBit.
  for (const auto& c : cases) {
    TColInfoList list(true);
    list.SetDefColWidthChars(8);
    list.SetStandardWidth(c.standardWidth);
    list.SetColFormat(2, 2, 7);
    list.Set_DefColWidth(3000);
    const TColInfo* run = list.ColumnAtCol(2);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Width, c.width) << c.standardWidth;
    EXPECT_EQ(run->Options, c.options) << c.standardWidth;
  }
}

TEST(ColInfoListTest, AutofitMarksAndKeepTogetherLevels) {
  TColInfoList list(true);
  // Marking 2-4 and then unmarking 3 leaves 2 and 4 marked.
  list.MarkColForAutofit(2, 4, true);
  list.MarkColForAutofit(3, 3, false);
  EXPECT_TRUE(list.IsColMarkedForAutofit(2));
  EXPECT_FALSE(list.IsColMarkedForAutofit(3));
  EXPECT_TRUE(list.IsColMarkedForAutofit(4));

  // Level 0 records nothing. With false a level is only raised, so 4-5 stay at 2 and only 6-7 take
  // 1. With true, column 4 is set to 1 even though that lowers it.
  list.KeepColsTogether(0, 9, 0, false);
  EXPECT_FALSE(list.HasKeepColsTogether());
  list.KeepColsTogether(0, 5, 2, false);
  list.KeepColsTogether(4, 7, 1, false);  // raises 6-7 only
  EXPECT_EQ(list.GetKeepColsTogether(4), 2);
  EXPECT_EQ(list.GetKeepColsTogether(7), 1);
  list.KeepColsTogether(4, 4, 1, true);
  EXPECT_EQ(list.GetKeepColsTogether(4), 1);
  EXPECT_EQ(list.GetKeepColsTogether(8), 0);
  EXPECT_TRUE(list.HasKeepColsTogether());
  EXPECT_EQ(list.Get_Count(), 0);  // no column settings were made
}

TEST(ColInfoListTest, FormattedColumnsForTheUsedRange) {
  // When a run of XF 5 reaches the grid's end, the result is the columns not covered by that
  // format: runs 0-1 and 4-end give 2-3, while one run 2-end gives none. XF 0 counts as no format,
  // and -1 means no columns.
  const int end = TVvConsts::Get_Max_Columns();
  const struct {
    std::vector<std::array<int, 4>> runs;  // first, last, format, width
    int min, max;
  } cases[] = {
      {{}, -1, -1},
      {{{2, 4, 5, 2340}}, 2, 4},
      {{{2, end, 5, 2340}}, -1, -1},
      {{{0, 1, 5, 2340}, {4, end, 5, 2340}}, 2, 3},
      {{{0, 3, 0, 2340}}, -1, -1},
      {{{0, 2, 5, 3000}, {3, end, 5, 2340}}, -1, -1},  // touching runs of the tail format
  };
  for (const auto& c : cases) {
    TColInfoList list(true);
    for (const auto& r : c.runs) list.AddCol(new TColInfo(r[0], r[1], r[3], r[2], 0, true));
    EXPECT_EQ(list.MinFormattedCol(), c.min);
    EXPECT_EQ(list.MaxFormattedCol(), c.max);
  }
}


// B-D formatted 7, F 3000 wide, C marked for autofit, B kept together at level 2. The dump gives
// the runs, then the marked and the kept columns among A-J.
std::string EditedColumns(const std::function<void(TColInfoList&)>& edit) {
  // Columns print as single letters from A, so this layout and its edits must stay within A-Z for
  // the dump to read right.
  TColInfoList list(true);
  list.SetColFormat(1, 3, 7);
  list.SetColWidth(5, 5, 3000);
  list.MarkColForAutofit(2, 2, true);
  list.KeepColsTogether(1, 1, 2, true);
  edit(list);
  auto col = [](std::int32_t c) { return std::string(1, static_cast<char>('A' + c)); };
  std::string out;
  // Each run prints as First-Last:XF,Width.
  for (std::int32_t i = 0; i < list.Get_Count(); ++i) {
    const TColInfo* run = list.ColumnAtPos(i);
    out += col(run->FirstCol) + "-" + col(run->LastCol) + ":" + std::to_string(run->XF) + "," +
           std::to_string(run->Width) + " ";
  }
  out += "| autofit";
  for (std::int32_t c = 0; c < 10; ++c)
    if (list.IsColMarkedForAutofit(c)) out += " " + col(c);
  out += " | kept";
  for (std::int32_t c = 0; c < 10; ++c)
    if (list.GetKeepColsTogether(c) != 0) out += " " + col(c);
  return out;
}

TEST(ColInfoListTest, ColumnEditsCarryEverySetting) {
  const struct {
    const char* name;
    std::function<void(TColInfoList&)> edit;
    const char* after;
  } cases[] = {
      {"insert two at C splits B-D", [](TColInfoList& l) { l.InsertColumns(2, 2); },
       "B-B:7,2340 E-F:7,2340 H-H:0,3000 | autofit E | kept B"},
      {"delete C-D", [](TColInfoList& l) { l.DeleteColumns(2, 2); },
       "B-B:7,2340 D-D:0,3000 | autofit | kept B"},
      {"move B-C onto E-F", [](TColInfoList& l) { l.MoveColumns(1, 2, 4); },
       "D-F:7,2340 | autofit F | kept E"},
      {"move B-D one right", [](TColInfoList& l) { l.MoveColumns(1, 3, 2); },
       "C-E:7,2340 F-F:0,3000 | autofit D | kept C"},
      {"move C-D onto B-C", [](TColInfoList& l) { l.MoveColumns(2, 3, 1); },
       "B-C:7,2340 F-F:0,3000 | autofit B | kept"},
      {"copy B twice to G", [](TColInfoList& l) { l.CopyColumns(1, 1, 6, 2); },
       "B-D:7,2340 F-F:0,3000 G-H:7,2340 | autofit C | kept B G H"},
      {"copy the range B-C to G", [](TColInfoList& l) { l.CopyCols(TXlsCellRange(0, 1, 100, 2), 6, 1); },
       "B-D:7,2340 F-F:0,3000 G-H:7,2340 | autofit C H | kept B G"},
      {"no format over C-G", [](TColInfoList& l) { l.SetColFormat(2, 6, -1); },
       "B-B:7,2340 C-D:0,2340 F-F:0,3000 | autofit C | kept B"},
  };
  // Inserting two at C shifts everything from C right by two, splitting B-D into B and E-F and
  // moving F's width and C's autofit mark. Moves and copies take marks and keep levels with the
  // runs and overwrite the target: moving C-D onto B-C drops B's keep level. CopyColumns repeats
  // one column, while CopyCols copies B-C once, so only there does C's autofit mark reach H.
  // SetColFormat with -1 leaves XF 0 at the default width.
  for (const auto& c : cases) EXPECT_EQ(EditedColumns(c.edit), c.after) << c.name;
}

TEST(ColInfoListTest, InsertingPastTheGridChangesNothing) {
  const std::int32_t end = TVvConsts::Get_Max_Columns();
  // One column inserted into a range ending at the grid's last column would push it off, so
  // ArrangeInsertCols throws and the layout matches the unedited dump. A range ending one column
  // earlier fits, and changes nothing here because the layout lies far to the left.
  const std::string before = EditedColumns([](TColInfoList&) {});
  const vvtest::TTestSheetInfo edited(0, 0);
  EXPECT_EQ(EditedColumns([&](TColInfoList& l) {
              EXPECT_THROW(l.ArrangeInsertCols(TXlsCellRange(0, end - 1, TVvConsts::Get_Max_Rows(), end), 1, &edited),
                           EVereVadXlsAdapterException);
            }),
            before);
  EXPECT_EQ(EditedColumns([&](TColInfoList& l) {
              l.ArrangeInsertCols(TXlsCellRange(0, end - 1, TVvConsts::Get_Max_Rows(), end - 1), 1, &edited);
            }),
            before)
      << "a column inserted before the grid's last one still fits";
}

}  // namespace
}  // namespace vv
