/*
 * Drives TXlsRecordLoader record by record over hand-built BIFF8 bytes and over the template's
 * compound file. TLoaderFixture keeps the bytes, a memory input over them and the loader, and
 * reads the first header on construction. The tests cover the body-length limit, continuation
 * chains, a stream that ends without an EOF, errors for bodies cut short, BOF and
 * unsupported-record loading with nesting depth, and unknown ids.
 */
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"

#include <gtest/gtest.h>

#include <memory>

#include "Biff8Stream.h"
#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Records/ChartBaseRecord.h"
#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/Records/RecordHeader.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/Records/StreamMarkers.h"

namespace {

using namespace vv;
using vvtest::ExpectAdapterError;
using vvtest::Record;
using vvtest::Stream;

struct TLoaderFixture {
  // Members are built in declaration order, so bytes exists before input is made from it, and
  // input exists before the loader is given it.
  explicit TLoaderFixture(TBytes streamBytes) : bytes(std::move(streamBytes)), input(bytes), loader(input, {}, nullptr) {
    loader.ReadHeader();
  }
  // The loader returns an owned raw pointer, which this wraps. The result is empty once the stream
  // is used up, as the EOF test expects.
  std::unique_ptr<TxBaseRecord> Next() { return std::unique_ptr<TxBaseRecord>(loader.LoadxBaseRecord()); }

  TBytes bytes;
  TMemoryRecordInput input;
  TXlsRecordLoader loader;
};

TEST(XlsRecordLoader, BodyLengthUpToTheRecordLimit) {
  // Bodies of 0, 1 and 8233 bytes load with no continuation. One byte more raises error 4.
  for (const std::int32_t length : {0, 1, 8233}) {
    TLoaderFixture f(Record(0x00C1, TBytes(static_cast<std::size_t>(length), 0x5A)));
    auto r = f.Next();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Id, 0x00C1);
    EXPECT_EQ(r->Get_DataSize(), length);
    EXPECT_FALSE(r->Continue);
  }
  TLoaderFixture tooLong(Record(0x00C1, TBytes(8234)));
  ExpectAdapterError([&] { tooLong.Next(); }, 4);
}

TEST(XlsRecordLoader, ContinuationsOfAnyKindJoinInStreamOrder) {
  // Seven records of different continuation ids follow 0x0031, one of them with an empty body. All
  // of them join its chain in stream order, and 0x00C1 starts the next record.
  TLoaderFixture f(Stream({{0x0031, {1, 2}}, {0x003C, {3}}, {0x0812, {4, 5}}, {0x003C, {}}, {0x043C, {6}},
                           {0x0875, {7}}, {0x087F, {8}}, {0x089F, {10}}, {0x00C1, {9}}}));
  auto r = f.Next();
  ASSERT_TRUE(r);
  std::vector<std::pair<std::int32_t, TBytes>> links;
  for (const TContinueRecord* c = r->Continue.get(); c != nullptr; c = c->Continue.get()) links.emplace_back(c->Id, c->Data);
  const std::vector<std::pair<std::int32_t, TBytes>> expected = {
      {0x003C, {3}}, {0x0812, {4, 5}}, {0x003C, {}}, {0x043C, {6}}, {0x0875, {7}}, {0x087F, {8}}, {0x089F, {10}}};
  EXPECT_EQ(links, expected);
  auto next = f.Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Id, 0x00C1);
  EXPECT_EQ(f.loader.Dispatcher().LastId(), 0x00C1);
}

TEST(XlsRecordLoader, AStreamEndingWithoutEofClosesWithASyntheticOneThenNothing) {
  // Stray counts of 0 to 3 bytes are each too short for a 4-byte header, so no further record can
  // be read.
  for (const std::size_t stray : {0u, 1u, 2u, 3u}) {
    TBytes bytes = Record(0x00C1, {7});
    bytes.insert(bytes.end(), stray, 0xEE);
    TLoaderFixture f(bytes);
    ASSERT_TRUE(f.Next());
    EXPECT_TRUE(f.loader.Get_Eof());
    EXPECT_EQ(f.loader.HeaderId(), 0x000A);
    EXPECT_EQ(f.loader.HeaderLength(), 0);
    // The loader then hands out a synthetic EOF with an empty body, and after that nothing.
    auto eof = f.Next();
    ASSERT_TRUE(eof);
    EXPECT_EQ(eof->Id, 0x000A);
    EXPECT_EQ(eof->Get_DataSize(), 0);
    EXPECT_FALSE(f.Next()) << stray;
  }
}

TEST(XlsRecordLoader, ABodyPastTheEndRaisesTheMissingByteCount) {
  struct TCase {
    const char* name;
    TBytes bytes;
    std::int64_t missing;
  };
  // The header claims 30 bytes over 10, so 20 are missing. Further down, a CONTINUE claims 100
  // over 2, so 98 are missing.
  TBytes cut = Record(0x00C1, TBytes(10), 30);
  TBytes cutContinue = Stream({{0x00C1, {1}}});
  const TBytes continueHead = Record(0x003C, TBytes(2), 100);
  cutContinue.insert(cutContinue.end(), continueHead.begin(), continueHead.end());
  const TCase cases[] = {{"record", cut, 20}, {"continue", cutContinue, 98}};
  for (const TCase& c : cases) {
    TLoaderFixture f(c.bytes);
    try {
      f.Next();
      ADD_FAILURE() << c.name;
    } catch (const EVereVadXlsAdapterException& e) {
      EXPECT_EQ(e.ErrorCode(), 13) << c.name;
      // The error message is built from code 13 and the count of bytes missing.
      EXPECT_EQ(e.Message(), XlsMessages::GetString(13, c.missing)) << c.name;
    }
  }
}

TEST(XlsRecordLoader, LoadBofRecordConsumesWhatItReturnsNothingFor) {
  TLoaderFixture f(Stream({{0x00C1, {1}}, {0x0809, vvtest::BofBody(0x0010)}, {0x0809, {0x00, 0x05, 0x10, 0x00}}}));
  // A record that is not a BOF yields nullptr but is still consumed: the next header is the BOF's.
  EXPECT_EQ(f.loader.LoadBOFRecord(), nullptr);
  EXPECT_EQ(f.loader.HeaderId(), 0x0809);
  std::unique_ptr<TBOFRecord> bof(f.loader.LoadBOFRecord());
  ASSERT_TRUE(bof);
  EXPECT_EQ(bof->Get_BOFType(), 0x0010);
  // The third record has a 4-byte BOF body, which raises error 16.
  ExpectAdapterError([&] { std::unique_ptr<TBOFRecord>(f.loader.LoadBOFRecord()); }, 16);
}

TEST(XlsRecordLoader, UnsupportedRecordsComeOneByOneWithTheirDepth) {
  TLoaderFixture f(Stream({{0x0809, vvtest::BofBody(0x0020)},
                           {0x1033, {1}},
                           {0x003C, {2}},
                           {0x0809, vvtest::BofBody(0x0020)},
                           {0x000A, {}},
                           {0x000A, {}}}));
  TMiscRecordList list;
  std::int32_t depth = 0;
  std::vector<std::int32_t> depths;
  // Each call appends one record and updates depth: the BOFs raise it, the EOFs lower it, and
  // everything else leaves it unchanged. The loop stops once depth is back to 0.
  do {
    f.loader.LoadUnsupportedRecord(list, depth);
    depths.push_back(depth);
  } while (depth > 0);
  EXPECT_EQ(depths, (std::vector<std::int32_t>{1, 1, 1, 2, 1, 0}));
  ASSERT_EQ(list.Get_Count(), 6);
  EXPECT_NE(dynamic_cast<TBOFRecord*>(list.Get_Item(3)), nullptr);
  EXPECT_NE(dynamic_cast<TEOFRecord*>(list.Get_Item(5)), nullptr);
  // The CONTINUE is kept as its own list item rather than joined to 0x1033.
  EXPECT_EQ(list.Get_Item(2)->Get_GetId(), 0x003C);
}

TEST(XlsRecordLoader, UnknownIdsKeepTheirBytesAndChainAsChartRecordsAboveTheChartRange) {
  for (const std::int32_t id : {0x00C1, 0x1000, 0x1033}) {
    auto chain = std::make_unique<TContinueRecord>(TBytes{4});
    // The chain is taken over by the new record, leaving the caller's pointer empty.
    std::unique_ptr<TxBaseRecord> r(TXlsRecordLoader::CreateUnknownRecord(id, {1, 2}, chain));
    EXPECT_FALSE(chain);
    EXPECT_EQ(r->Data, (TBytes{1, 2}));
    ASSERT_TRUE(r->Continue);
    // 0x00C1 and 0x1000 give plain records, while 0x1033 gives a chart record.
    EXPECT_EQ(dynamic_cast<TxChartBaseRecord*>(r.get()) != nullptr, id > 0x1000) << id;
  }
}

// The template: 68 records in the globals, 25 in its sheet, then zero padding.
TEST(XlsRecordLoader, ReadsTheTemplateStreamThroughTheCompoundFile) {
  const TBytes container = vvtest::TemplateBytes();
  TMemoryStream source;
  source.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  source.SetPosition(0);
  TOle2File file(source);
  file.SelectStream(u"Workbook");
  TOle2RecordInput input(file);
  TXlsRecordLoader loader(input, {}, nullptr);
  loader.ReadHeader();
  std::vector<std::int32_t> sectionSizes;
  std::int32_t count = 0;
  // A header id of 0 marks the template's zero padding after the last section, so the loop stops
  // there.
  while (!loader.Get_Eof() && loader.HeaderId() != 0) {
    std::unique_ptr<TxBaseRecord> r(loader.LoadxBaseRecord());
    ++count;
    if (r->Id == 0x000A) {
      // Each count includes the section's EOF, which closes the section and resets the count.
      sectionSizes.push_back(count);
      count = 0;
    }
  }
  EXPECT_EQ(sectionSizes, (std::vector<std::int32_t>{68, 25}));
  EXPECT_EQ(loader.HeaderId(), 0);
}

}  // namespace
