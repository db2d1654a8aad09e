/*
 * Checks TRowRecord: writing a ROW record for a row and column range, cutting its group columns to
 * that range, reading a 16-byte body back byte for byte, refusing rows and XFs that do not fit,
 * folding rows by outline level, and comparing a row with the sheet's default.
 */
#include "Source/XlsAdapter/Records/RowRecord.h"

#include <gtest/gtest.h>

#include <memory>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/RecordBytes.h"

namespace vv {
namespace {

// Save also fails the test when the bytes written differ from TotalSize.
struct RowFixture {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData;
  RowFixture() {
    workbook.StyleXFCount = 15;  // cell XF k is written as k + 15
    saveData.ExcelFile = &workbook;
  }
  TBytes Save(TRowRecord& row, std::int32_t rowIndex, std::int32_t first, std::int32_t last, std::int32_t groupMin,
              std::int32_t groupMax) {
    TMemoryDataStream s;
    row.SaveRangeToStream(s, &saveData, first, last, rowIndex, groupMin, groupMax);
    EXPECT_EQ(s.Position(), row.TotalSize());
    return s.Bytes();
  }
};

TEST(RowRecordTest, WritesHeightOptionsFormatAndGroupColumns) {
  RowFixture f;
  TRowRecord plain(255);
  // Id 0x0208, size 16, row 3, columns 0 and 4, height 255, two zero words, options 0x0100, and XF
  // 0 written as 15.
  EXPECT_EQ(f.Save(plain, 3, 0, 255, 0, 4),
            (TBytes{0x08, 0x02, 16, 0, 3, 0, 0, 0, 4, 0, 0xFF, 0, 0, 0, 0, 0, 0x00, 0x01, 15, 0}));

  TRowRecord formatted(255);
  formatted.Hide(true);
  formatted.Set_XF(5);
  const TBytes bytes = f.Save(formatted, 0, 0, 255, 0, 1);
  // Against the plain row's 0x0100, hiding and setting an XF add 0xA0.
  EXPECT_EQ(vvtest::U16(bytes, 16), 0x01A0u);
  // XF 5 plus the 15 style XFs.
  EXPECT_EQ(vvtest::U16(bytes, 18), 20u);

  TRowRecord tall(9000);
  // Heights above 8192 are capped there.
  EXPECT_EQ(tall.Height(), 8192);
}

// The table traces the cut: first becomes max(first, groupMin) and last becomes min(groupMax, last
// + 1); in the third case max(20, 0) = 20 exceeds min(10, 31) = 10, so first drops to 10.
TEST(RowRecordTest, GroupColumnsAreCutToTheSavedRange) {
  RowFixture f;
  TRowRecord row(255);
  const struct {
    std::int32_t first, last, groupMin, groupMax, wantFirst, wantLast;
  } cases[] = {
      {0, 255, 7, 8, 7, 8},
      {3, 5, 0, 10, 3, 6},    // first raised, last + 1 lowered
      {20, 30, 0, 10, 10, 10},  // nothing left: first takes last + 1
  };
  for (const auto& c : cases) {
    const TBytes bytes = f.Save(row, 0, c.first, c.last, c.groupMin, c.groupMax);
    // Offsets 6 and 8 are the first and last column words after the 4-byte header.
    EXPECT_EQ(vvtest::U16(bytes, 6), static_cast<std::uint32_t>(c.wantFirst));
    EXPECT_EQ(vvtest::U16(bytes, 8), static_cast<std::uint32_t>(c.wantLast));
  }
}

TEST(RowRecordTest, LoadedRowKeepsItsOptionsAndFlags) {
  RowFixture f;
  f.workbook.StyleXFCount = 0;
  // Options 0x01C1 keeps its low byte 0xC1, outline level 1, in Options; the last word 0x400F
  // holds XF 15 in its low bits and the phonetic flag in 0x4000; bytes 0x34 0x12 are carried
  // through. With no style XFs the body saves back unchanged.
  const TBytes body = {7, 0, 0, 0, 4, 0, 0x2C, 0x01, 0, 0, 0x34, 0x12, 0xC1, 0x01, 0x0F, 0x40};
  std::unique_ptr<TRowRecord> row(TRowRecord::FromBody(body));
  EXPECT_EQ(row->Options, 0xC1);
  EXPECT_EQ(row->GetRowOutlineLevel(), 1);
  EXPECT_FALSE(row->IsAutoHeight());
  EXPECT_TRUE(row->IsFormatted());
  EXPECT_TRUE(row->GetFlag(TRowRecord::FlagPhonetic));
  EXPECT_EQ(row->Get_XF(), 15);
  EXPECT_EQ(row->Height(), 300);
  // An XF above 255 and the thick-border flags.
  std::unique_ptr<TRowRecord> thick(TRowRecord::FromBody({7, 0, 0, 0, 4, 0, 0x2C, 0x01, 0, 0, 0, 0, 0x80, 0x01, 0x0F, 0x31}));
  // 0x310F: XF 0x10F, with 0x3000 carrying the two thick-border flags.
  EXPECT_EQ(thick->Get_XF(), 0x10F);
  EXPECT_TRUE(thick->GetFlag(TRowRecord::FlagThickTop));
  EXPECT_TRUE(thick->GetFlag(TRowRecord::FlagThickBottom));
  EXPECT_FALSE(thick->GetFlag(TRowRecord::FlagPhonetic));
  const TBytes bytes = f.Save(*row, 7, 0, 255, 0, 4);
  EXPECT_EQ(TBytes(bytes.begin() + 4, bytes.end()),
            (TBytes{7, 0, 0, 0, 4, 0, 0x2C, 0x01, 0, 0, 0x34, 0x12, 0xC1, 0x01, 0x0F, 0x40}));

  // A body one byte short of 16 is refused with adapter error 14.
  vvtest::ExpectAdapterError([] { TRowRecord::FromBody(TBytes(15)); }, 14);
}

TEST(RowRecordTest, RefusesWhatBiff8CannotHold) {
  RowFixture f;
  TMemoryDataStream s;
  TRowRecord row(255);
  // Row 65536 is past BIFF8's last row, 65535: error 49, and nothing reaches the stream.
  vvtest::ExpectAdapterError([&] { row.SaveRangeToStream(s, &f.saveData, 0, 255, 65536, 0, 1); }, 49);
  EXPECT_EQ(s.Position(), 0);
  row.Set_XF(4000);
  // An XF of 4000 is refused with error 72 by SaveRangeToStream and SaveToStream alike.
  vvtest::ExpectAdapterError([&] { row.SaveRangeToStream(s, &f.saveData, 0, 255, 0, 0, 1); }, 72);
  EXPECT_THROW(row.SaveToStream(s, &f.saveData, 0), EVereVadException);
}

// Per the table: a row at the folded level is hidden, and with mode 1 and changeCollapsed also
// collapsed; a deeper row under mode 2 is only hidden; the row one level up is collapsed but
// visible; level 0 and rows two levels up are untouched.
TEST(RowRecordTest, CollapsingFoldsByOutlineLevel) {
  const struct {
    std::int32_t ownLevel, level, mode;
    bool changeCollapsed, hidden, collapsed;
  } cases[] = {
      {0, 1, 1, true, false, false},  // not outlined: unchanged
      {2, 2, 1, true, true, true},
      {3, 2, 2, true, true, false},
      {2, 2, 1, false, true, false},
      {1, 2, 1, true, false, true},   // the row just above the folded level
      {1, 3, 1, true, false, false},
  };
  for (const auto& c : cases) {
    TRowRecord row(255);
    row.SetRowOutlineLevel(c.ownLevel);
    row.Collapse(c.level, c.mode, c.changeCollapsed);
    EXPECT_EQ(row.IsHidden(), c.hidden) << c.ownLevel << " " << c.level;
    EXPECT_EQ(row.IsCollapsed(), c.collapsed) << c.ownLevel << " " << c.level;
  }
}

TEST(RowRecordTest, ModifiedAgainstTheDefaultRow) {
  TRowRecord row(255);
  // The arguments are a default height and a default hidden state; a hidden row matches a hidden
  // default until ManualHeight marks its height as set.
  EXPECT_FALSE(row.IsModified(255, false));
  EXPECT_TRUE(row.IsModified(300, false));
  row.Hide(true);
  EXPECT_FALSE(row.IsModified(255, true));
  row.ManualHeight();
  EXPECT_TRUE(row.IsModified(255, true));
}

}  // namespace
}  // namespace vv
