/*
 * Tests TCell, which holds a column and an XF together with either a record pointer or an RK value
 * packed into the cell itself. SaveToStream writes a cell as a BIFF8 cell record, and TSaveData's
 * workbook supplies the style XF count that shifts the XF. The tests check exact bytes, the packed
 * header, values read back, errors for positions outside the grid and for short bodies, and
 * cloning. Records created with new are released with FreeRec, while the blank record is one
 * shared instance.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/Cell.h"
#include "Source/XlsAdapter/Records/BlankRecord.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/RecordBytes.h"

namespace vv {
namespace {

using vvtest::ExpectAdapterError;

// Cell XF k is written as k + 20 (twenty style XFs before it), XF 0 as 15.
struct SaveFixture {
  vvtest::TTestWorkbook workbook;
  TSaveData saveData;
  SaveFixture() {
    workbook.StyleXFCount = 20;
    saveData.ExcelFile = &workbook;
  }
  // Comparing the stream position with TotalSize checks that the size a cell predicts matches what
  // it writes.
  TBytes Save(const TCell& cell, std::int32_t row) {
    TMemoryDataStream s;
    cell.SaveToStream(s, &saveData, row, 1);
    EXPECT_EQ(s.Position(), cell.TotalSize());
    return s.Bytes();
  }
};

TEST(CellRecordsTest, SingleRecordsAreByteExact) {
  SaveFixture f;
  const struct {
    TCell cell;
    TBytes bytes;
  } cases[] = {
      {TCell(5, 17, new TRKRecord(1.0)), {0x7E, 0x02, 10, 0, 2, 0, 5, 0, 37, 0, 0, 0, 0xF0, 0x3F}},
      {TCell(1, 0, new TNumberRecord(0.07)),
       {0x03, 0x02, 14, 0, 2, 0, 1, 0, 15, 0, 0xEC, 0x51, 0xB8, 0x1E, 0x85, 0xEB, 0xB1, 0x3F}},
      {TCell(0, 1, new TBoolErrRecord(true)), {0x05, 0x02, 8, 0, 2, 0, 0, 0, 21, 0, 1, 0}},
      {TCell(0, 1, TBoolErrRecord::FromError(0x07)), {0x05, 0x02, 8, 0, 2, 0, 0, 0, 21, 0, 7, 1}},
      {TCell(0, 1, TBoolErrRecord::FromError(0x99)), {0x05, 0x02, 8, 0, 2, 0, 0, 0, 21, 0, 0x2A, 1}},
      {TCell::CreateBlank(255, 3), {0x01, 0x02, 6, 0, 2, 0, 255, 0, 23, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.Save(c.cell, 2), c.bytes);
    // FreeRec releases the record each case created with new.
    c.cell.FreeRec();
  }
}

TEST(CellRecordsTest, EntryHeaderHoldsFlagColumnAndFormat) {
  const TCell rk(5, 17, new TRKRecord(1.0));
  // The top bit is set for an RK cell, column 5 sits in bits 16 and up, and XF 17 (0x11) fills the
  // low 16 bits. RKValue 0x3FF00000 is the high word of the double 1.0.
  EXPECT_EQ(rk.Header(), 0x80050011u);
  EXPECT_EQ(rk.RKValue(), 0x3FF00000u);
  // Column 16383 and XF 65535 fill their fields completely: 0x80000000 | 0x3FFF0000 | 0xFFFF gives
  // 0xBFFFFFFF.
  const TCell edge = TCell::FromRK(16383, 65535, 0);
  EXPECT_EQ(edge.Header(), 0xBFFFFFFFu);
  EXPECT_EQ(edge.Get_Col(), 16383);
  EXPECT_EQ(edge.Get_XF(), 65535);
  const TCell number(3, 2, new TNumberRecord(0.07));
  EXPECT_FALSE(number.IsRK());
  EXPECT_EQ(number.GetValue().AsNumber(), 0.07);
  number.FreeRec();
  EXPECT_TRUE(TCell().Get_IsEmpty());
}

TEST(CellRecordsTest, CellsOutsideTheBiff8GridWriteNothing) {
  SaveFixture f;
  TMemoryDataStream s;
  // Row 65536 and column 256 lie just outside the 65536 by 256 BIFF8 grid and raise errors 49 and
  // 50. The stream stays at position 0, so nothing partial is written.
  ExpectAdapterError([&] { TCell::FromRK(0, 0, 2).SaveToStream(s, &f.saveData, 65536, 1); }, 49);
  ExpectAdapterError([&] { TCell::FromRK(256, 0, 2).SaveToStream(s, &f.saveData, 0, 1); }, 50);
  EXPECT_EQ(s.Position(), 0);
}

TEST(CellRecordsTest, ValuesOfEachKind) {
  // 0x405EC001 has the low bit set, meaning divide by 100, over the high word of 123.0, which
  // gives 1.23.
  const TCell cells[] = {TCell::FromRK(0, 0, 0x405EC001), TCell(0, 0, new TBoolErrRecord(2, false)),
                         TCell(0, 0, TBoolErrRecord::FromError(0x0F)), TCell::CreateBlank(0, 0)};
  const TCellValueKind kinds[] = {TCellValueKind::Number, TCellValueKind::Boolean, TCellValueKind::Error,
                                  TCellValueKind::Empty};
  const double numbers[] = {1.23, 1, 0, 0};
  for (int i = 0; i < 4; ++i) {
    TCellValueKind kind;
    std::uint8_t error;
    EXPECT_EQ(cells[i].GetNumericValue(kind, error), numbers[i]) << i;
    EXPECT_EQ(kind, kinds[i]) << i;
    EXPECT_EQ(cells[i].GetValue().Kind(), kinds[i]) << i;
    // Only the error cell reports its code, and the others report NoErrorCode.
    EXPECT_EQ(error, i == 2 ? 0x0F : NoErrorCode) << i;
  }
  EXPECT_TRUE(cells[1].GetValue().AsBoolean());  // any non-zero byte is true
  for (const TCell& c : cells) c.FreeRec();
}

TEST(CellRecordsTest, LoadedBodiesAreReadWithinTheirLength) {
  // The RK body is 10 bytes, with the value in the last four little-endian. The number body is 14
  // bytes with the double last, and the BOOLERR body is 8 bytes with the value byte before the
  // error flag.
  const TBytes rk = {0, 0, 0, 0, 0, 0, 0x01, 0xC0, 0x5E, 0x40};
  std::unique_ptr<TRKRecord> r(TRKRecord::FromBody(rk));
  EXPECT_EQ(r->RKValue, 0x405EC001u);
  const TBytes number = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(std::unique_ptr<TNumberRecord>(TNumberRecord::FromBody(number))->Value, 1.0);
  const TBytes boolErr = {0, 0, 0, 0, 0, 0, 0x17, 1};
  std::unique_ptr<TBoolErrRecord> b(TBoolErrRecord::FromBody(boolErr));
  EXPECT_TRUE(b->IsError);
  EXPECT_EQ(b->Value, 0x17);

  // A body one byte shorter than each of those lengths raises error 14.
  ExpectAdapterError([&] { TRKRecord::FromBody(TBytes(9)); }, 14);
  ExpectAdapterError([&] { TNumberRecord::FromBody(TBytes(13)); }, 14);
  ExpectAdapterError([&] { TBoolErrRecord::FromBody(TBytes(7)); }, 14);
}

TEST(CellRecordsTest, TheBlankIsSharedAndOwnedByNobody) {
  TBlankRecord* blank = TBlankRecord::Instance();
  // Cloning and releasing the shared blank both leave it in place, and every blank cell points at
  // that same instance.
  EXPECT_EQ(TBaseRecord::Clone(blank, nullptr), blank);
  TBaseRecord::ReleaseRec(blank);
  EXPECT_EQ(TCell::CreateBlank(4, 1).Get_AsCell(), blank);
  EXPECT_TRUE(TCell::CreateBlank(4, 1).Get_IsBlank());
}

TEST(CellRecordsTest, ClonedRecordsKeepTheirClassAndValue) {
  const TCell source(0, 0, new TNumberRecord(0.07));
  // The clone gets a new record of the same class, so the two cells are freed separately.
  const TCell copy = source.Clone(nullptr);
  EXPECT_NE(copy.Get_AsCell(), source.Get_AsCell());
  EXPECT_NE(dynamic_cast<TNumberRecord*>(copy.Get_AsCell()), nullptr);
  EXPECT_EQ(copy.GetValue().AsNumber(), 0.07);
  source.FreeRec();
  copy.FreeRec();
}

}  // namespace
}  // namespace vv
