/*
 * Checks the small value records byte by byte. Each case writes one record through a lambda into a
 * captured stream. The bytes are compared with the expected hex, and the size the record type
 * reports is compared with the length actually written. The word, boolean and double readers are
 * checked on short bodies, which fall back to 0 or false. TCalcOptions is checked to write its six
 * records with a TotalSize equal to their length.
 */
#include "Source/XlsAdapter/Records/ValueRecords.h"

#include <gtest/gtest.h>

#include <functional>

#include "Source/XlsAdapter/Records/CalcOptions.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Written;

// Each value record written from a model value, with the size its twin reports.
TEST(ValueRecords, WriteTheirWholeRecordFromTheValue) {
  // Each case pairs a writer with the size its record type reports, so a wrong byte or a wrong
  // StandardSize both show up under the case name.
  const struct {
    const char* name;
    std::function<void(IDataStream&)> write;
    std::int32_t size;
    const char* bytes;
  } cases[] = {
      {"BACKUP", [](IDataStream& w) { TBackupRecord::SaveRecord(w, true); }, TBackupRecord::StandardSize(), "40 00 02 00 01 00"},
      {"HIDEOBJ", [](IDataStream& w) { THideObjRecord::SaveRecord(w, 2); }, THideObjRecord::StandardSize(), "8D 00 02 00 02 00"},
      {"1904", [](IDataStream& w) { T1904Record::SaveRecord(w, false); }, T1904Record::StandardSize(), "22 00 02 00 00 00"},
      // The record holds the full-precision switch: the opposite of precision as displayed.
      {"PRECISION on", [](IDataStream& w) { TPrecisionRecord::SaveRecord(w, true); }, TPrecisionRecord::StandardSize(), "0E 00 02 00 00 00"},
      {"PRECISION off", [](IDataStream& w) { TPrecisionRecord::SaveRecord(w, false); }, TPrecisionRecord::StandardSize(), "0E 00 02 00 01 00"},
      {"REFRESHALL", [](IDataStream& w) { TRefreshAllRecord::SaveRecord(w, false); }, TRefreshAllRecord::StandardSize(), "B7 01 02 00 00 00"},
      {"USESELFS", [](IDataStream& w) { TUsesELFsRecord::SaveRecord(w, true); }, TUsesELFsRecord::StandardSize(), "60 01 02 00 01 00"},
      {"CALCMODE -1", [](IDataStream& w) { TCalcModeRecord::SaveRecord(w, -1); }, TCalcModeRecord::StandardSize(), "0D 00 02 00 FF FF"},
      {"DELTA", [](IDataStream& w) { TDeltaRecord::SaveRecord(w, 0.001); }, TDeltaRecord::StandardSize(), "10 00 08 00 FC A9 F1 D2 4D 62 50 3F"},
      {"GRIDSET", [](IDataStream& w) { TGridSetRecord::SaveRecord(w, true); }, TGridSetRecord::StandardSize(), "82 00 02 00 01 00"},
      {"DSF", [](IDataStream& w) { TDSFRecord::SaveDSF(w); }, TDSFRecord::StandardSize(), "61 01 02 00 00 00"},
      {"TEMPLATE", [](IDataStream& w) { TTemplateRecord::SaveNewRecord(w); }, TTemplateRecord::GetSize(true), "60 00 00 00"},
  };
  // Written runs the lambda against a stream and returns what it received. The case name is
  // streamed into each check so that a failing row can be identified.
  for (const auto& c : cases) {
    const TBytes bytes = Written(c.write);
    EXPECT_EQ(bytes, Hex(c.bytes)) << c.name;
    // The reported size is checked against the whole written record, header included, so every
    // size function counts the 4-byte header. For BACKUP, the 6 bytes are a 4-byte header and a
    // 2-byte body, and TEMPLATE's 4 bytes are a header with an empty body.
    EXPECT_EQ(c.size, static_cast<std::int32_t>(bytes.size())) << c.name;
  }
  // With false, GetSize reports 0, unlike the 4 bytes that SaveNewRecord writes and GetSize(true)
  // reports.
  EXPECT_EQ(TTemplateRecord::GetSize(false), 0);
}

// Each reader needs its full field width, 2 bytes for a word and 8 for a double. A shorter or
// empty body yields 0 or false rather than a partial read, and extra trailing bytes are ignored.
TEST(ValueRecords, ReadersDefaultShortBodies) {
  EXPECT_EQ(TWordRecord::Value(Hex("0A 00")), 10);
  EXPECT_EQ(TWordRecord::Value(Hex("0A")), 0);
  EXPECT_EQ(TWordRecord::Value({}), 0);
  EXPECT_TRUE(TBoolRecord::Value(Hex("01 00 FF")));
  EXPECT_FALSE(TBoolRecord::Value(Hex("02 00")));  // exactly 1 is true
  EXPECT_FALSE(TBoolRecord::Value(Hex("01")));
  EXPECT_EQ(TDoubleRecord::Value(Hex("FC A9 F1 D2 4D 62 50 3F")), 0.001);
  // Seven bytes are one short of a double, so the result is 0.0 even though the bytes are those of
  // 0.001 without the last one.
  EXPECT_EQ(TDoubleRecord::Value(Hex("FC A9 F1 D2 4D 62 50")), 0.0);
}

// A default TCalcOptions writes five 6-byte records and one 12-byte DELTA record, 5 × 6 + 12 = 42
// bytes. TotalSize must report the same 42 without writing.
TEST(TCalcOptions, WritesTheSixRecordsOfEverySheet) {
  TCalcOptions options;
  const TBytes bytes = Written([&](IDataStream& w) { options.SaveToStream(w); });
  // The template sheet's calculation options.
  EXPECT_EQ(bytes, Hex("0D 00 02 00 01 00  0C 00 02 00 64 00  0F 00 02 00 01 00  11 00 02 00 00 00 "
                       "10 00 08 00 FC A9 F1 D2 4D 62 50 3F  5F 00 02 00 01 00"));
  EXPECT_EQ(TCalcOptions::TotalSize(), static_cast<std::int32_t>(bytes.size()));
}

}  // namespace
}  // namespace vv
