/*
 * Tests how the theme record builds its bytes only when needed. A standard theme produces no
 * record at all. A changed theme is packaged once by an IThemePackageWriter into data that starts
 * with a 16-byte header the record writes itself. On save, data longer than the first record's
 * limit is split into continuation records, each with its own 12-byte header, and loading joins
 * them back together. ChangedRecord builds a changed record of a chosen total length, and Split
 * cuts saved bytes into id and body pairs for checking.
 */
#include "Source/XlsAdapter/Records/ThemeRecord.h"

#include <gtest/gtest.h>

#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordTestHelpers.h"

using vv::TBytes;
using vv::TThemeRecord;

namespace {

// Stands in for the theme package writer: a package of a given size, bytes counting up.
class TFakePackageWriter : public vv::IThemePackageWriter {
 public:
  explicit TFakePackageWriter(std::size_t size) : size_(size) {}
  TBytes WriteThemePackage(const vv::TTheme&, const vv::IFormatWorkbook*) override {
    ++Calls;
    TBytes bytes(size_);
    // Byte i is i*7 cut to one byte, so package byte 1 is 7 and the data can be compared byte by
    // byte after splitting.
    for (std::size_t i = 0; i < size_; ++i) bytes[i] = std::uint8_t(i * 7);
    return bytes;
  }
  int Calls = 0;

 private:
  std::size_t size_;
};

// A record whose theme was changed and whose data the fake writer made, of total length length.
std::unique_ptr<TThemeRecord> ChangedRecord(std::size_t length) {
  auto record = std::make_unique<TThemeRecord>();
  // Changing colour 4 of the scheme makes the theme non-standard, and InvalidateData drops any
  // cached bytes so that CalcData builds them again.
  record->Theme()->Elements()->ColorScheme()->SetItem(4, vv::TDrawingColor::FromRgb(1, 2, 3));
  record->InvalidateData();
  // The record puts a 16-byte header before the package, so a package of length - 16 gives data of
  // exactly length bytes.
  TFakePackageWriter writer(length - 16);
  record->CalcData(nullptr, &writer);
  return record;
}

struct TRecordRead {
  std::uint16_t Id;
  TBytes Body;
};

std::vector<TRecordRead> Split(const TBytes& bytes) {
  std::vector<TRecordRead> records;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    // Each record is a 2-byte little-endian id and a 2-byte little-endian length, followed by the
    // body.
    const std::size_t size = bytes[at + 2] | bytes[at + 3] << 8;
    records.push_back({std::uint16_t(bytes[at] | bytes[at + 1] << 8),
                       TBytes(bytes.begin() + std::ptrdiff_t(at + 4), bytes.begin() + std::ptrdiff_t(at + 4 + size))});
    at += 4 + size;
  }
  return records;
}

TEST(ThemeRecordTest, StandardThemeWritesNothing) {
  TThemeRecord record;
  TFakePackageWriter writer(100);
  vvtest::TTestWorkbook wb;
  // For the standard theme CalcData never calls the writer, so Data stays null and TotalSize is 0.
  record.CalcData(&wb, &writer);
  EXPECT_EQ(writer.Calls, 0);
  EXPECT_FALSE(record.Data());
  EXPECT_EQ(record.TotalSize(), 0);
  vv::TMemoryDataStream out;
  record.SaveToStream(out, nullptr, 0);
  EXPECT_TRUE(out.Bytes().empty());
  // Renamed but still standard by content once invalidated: nothing either.
  record.InvalidateData();
  record.CalcData(&wb, &writer);
  EXPECT_EQ(writer.Calls, 0);
}

TEST(ThemeRecordTest, ChangedThemeIsSerialisedOnce) {
  auto record = ChangedRecord(116);
  ASSERT_TRUE(record->Data());
  const TBytes& data = *record->Data();
  ASSERT_EQ(data.size(), 116u);
  // The data header repeats the id 0x0896 in bytes 0-1 with zeros up to byte 15. The package
  // starts at byte 16, which makes byte 17 the writer's 1*7.
  EXPECT_EQ(data[0], 0x96);
  EXPECT_EQ(data[1], 0x08);
  for (int i = 2; i < 16; ++i) EXPECT_EQ(data[std::size_t(i)], 0) << i;
  EXPECT_EQ(data[17], 7);
  TFakePackageWriter writer(5);
  // The bytes are cached: while data exists, CalcData neither calls the writer nor changes the
  // size.
  record->CalcData(nullptr, &writer);
  EXPECT_EQ(writer.Calls, 0);
  EXPECT_EQ(record->Data()->size(), 116u);
  // Without a package writer the record stays without bytes.
  auto unwritten = std::make_unique<TThemeRecord>();
  unwritten->Theme()->Name = u"Mine";
  unwritten->InvalidateData();
  unwritten->CalcData(nullptr, nullptr);
  EXPECT_FALSE(unwritten->Data());
}

TEST(ThemeRecordTest, ContinuationsAtTheBoundaries) {
  struct Case {
    std::size_t length;
    std::int32_t continues;
    std::int32_t lastPiece;
  };
  // The first record holds up to 8223 data bytes and each continuation up to 8211 more after its
  // 12-byte header. So 8224 needs one continuation holding 1 byte, and 8223+8211 fits exactly one.
  // One byte more needs a second continuation, and 20000 leaves 20000-8223-8211 = 3566 bytes for
  // the second.
  for (const Case c : {Case{8223, 0, 0}, Case{8224, 1, 1}, Case{8223 + 8211, 1, 8211}, Case{8223 + 8211 + 1, 2, 1},
                       Case{20000, 2, 20000 - 8223 - 8211}}) {
    auto record = ChangedRecord(c.length);
    EXPECT_EQ(record->CalcContinues(), c.continues) << c.length;
    vv::TMemoryDataStream out;
    record->SaveToStream(out, nullptr, 0);
    EXPECT_EQ(std::int64_t(out.Bytes().size()), record->TotalSize()) << c.length;
    const auto records = Split(out.Bytes());
    ASSERT_EQ(std::int32_t(records.size()), 1 + c.continues) << c.length;
    EXPECT_EQ(records[0].Id, 0x0896);
    EXPECT_EQ(records[0].Body.size(), std::min<std::size_t>(c.length, 8223));
    TBytes joined = records[0].Body;
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_EQ(records[i].Id, 0x087F);
      ASSERT_GE(records[i].Body.size(), 12u);
      EXPECT_EQ(TBytes(records[i].Body.begin(), records[i].Body.begin() + 12),
                (TBytes{0x7F, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_LE(records[i].Body.size(), 8223u);
      joined.insert(joined.end(), records[i].Body.begin() + 12, records[i].Body.end());
    }
    if (c.continues > 0) {
      EXPECT_EQ(std::int32_t(records.back().Body.size()) - 12, c.lastPiece) << c.length;
    }
    EXPECT_EQ(joined, *record->Data()) << c.length;
  }
  auto big = ChangedRecord(20000);
  // There are three records: 20000 data bytes + 2*12 continuation headers = 20024, and adding 3*4
  // record headers gives 20036.
  EXPECT_EQ(big->TotalSize(), 20036);
  EXPECT_EQ(big->TotalSizeNoHeaders(), 20024);
}

TEST(ThemeRecordTest, LoadingJoinsContinuations) {
  auto source = ChangedRecord(20000);
  vv::TMemoryDataStream out;
  source->SaveToStream(out, nullptr, 0);
  auto records = Split(out.Bytes());
  TBytes first = records[0].Body;
  first[12] = 0x42;  // stored version 0x42
  auto chain = std::make_unique<vv::TContinueRecord>(0x087F, records[1].Body);
  // The second continuation hangs off the first, and loading strips each one's 12-byte header
  // before appending its bytes.
  chain->AddContinue(std::make_unique<vv::TContinueRecord>(0x087F, records[2].Body));
  const TThemeRecord loaded(first, std::move(chain));
  EXPECT_EQ(loaded.Theme()->ThemeVersion, 0x42);
  ASSERT_EQ(loaded.Data()->size(), 20000u);
  // Only bytes from 16 on are compared, because the first body's byte 12 was altered.
  EXPECT_TRUE(std::equal(loaded.Data()->begin() + 16, loaded.Data()->end(), source->Data()->begin() + 16));
}

TEST(ThemeRecordTest, ShortLoadedBodies) {
  const TThemeRecord twelve(TBytes(12, 0), nullptr);
  // A 12-byte body has no byte 12 to read a version from, so the theme keeps 124226.
  EXPECT_EQ(twelve.Theme()->ThemeVersion, 124226);
  TBytes sixteen(16, 0);
  sixteen[12] = 1;
  const TThemeRecord withVersion(sixteen, nullptr);
  EXPECT_EQ(withVersion.Theme()->ThemeVersion, 1);
  const TThemeRecord empty(TBytes{}, nullptr);
  // An empty body still counts its 4-byte header in TotalSize.
  EXPECT_EQ(empty.TotalSize(), 4);
  // A continuation shorter than its 12-byte header fails the load, while one of exactly 12 bytes
  // adds nothing to the data.
  EXPECT_EQ(vvtest::AdapterMessageOf(
                [] { TThemeRecord(TBytes(16, 0), std::make_unique<vv::TContinueRecord>(0x087F, TBytes(11, 0))); }, 4),
            "Error reading Excel records. File invalid");
  const TThemeRecord headerOnly(TBytes(16, 0), std::make_unique<vv::TContinueRecord>(0x087F, TBytes(12, 0)));
  EXPECT_EQ(headerOnly.Data()->size(), 16u);
}

TEST(ThemeRecordTest, CopyKeepsTheBytes) {
  auto record = ChangedRecord(300);
  std::unique_ptr<vv::TBaseRecord> copy(record->DoCopyTo(nullptr));
  auto* theme = static_cast<TThemeRecord*>(copy.get());
  // The copy owns a new theme object whose name and version are not carried over, but its data
  // bytes are the same, so both records save identically.
  EXPECT_NE(theme->Theme(), record->Theme());
  EXPECT_EQ(theme->Theme()->Name, u"");
  EXPECT_EQ(theme->Theme()->ThemeVersion, 0);
  EXPECT_EQ(*theme->Data(), *record->Data());
  vv::TMemoryDataStream a, b;
  record->SaveToStream(a, nullptr, 0);
  theme->SaveToStream(b, nullptr, 0);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

}  // namespace
