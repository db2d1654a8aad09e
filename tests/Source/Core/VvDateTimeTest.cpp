/*
 * Checks conversion between day numbers counted from 30 December 1899 and spreadsheet serials in
 * the 1900 and 1904 systems, the accepted date range and its errors, Windows file times and ISO
 * 8601 text. Fixed day numbers keep the expected values apart from the platform encoder, which
 * Date uses only where a round trip is enough.
 */
#include "Source/Core/VvDateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Source/Core/VvMessages.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

namespace vv {
namespace {

// Encodes through the platform: used where only the round trip matters.
double Date(int y, int m, int d) {
  double r = 0;
  // A date the platform cannot encode fails the test and yields 0.
  EXPECT_TRUE(platform::TryEncodeDate(y, m, d, r));
  return r;
}

// Day numbers counted from 30 December 1899.
constexpr double k1900Jan1 = 2, k1900Feb28 = 60, k1900Mar1 = 61, k2024Feb29 = 45351;
constexpr double k1903Dec31 = 1461, k1904Jan1 = 1462, k1904Feb29 = 1521;
constexpr double k0100Jan1 = -657434, k9999Dec31 = 2958465, k1601Jan1 = -109205, k2021Mar5 = 44260;

TEST(VvDateTimeTest, Serials1900WithThePhantomLeapDay) {
  struct Case {
    double dateTime;
    double serial;
  } toSerial[] = {
      {k1900Jan1, 1}, {k1900Feb28, 59}, {k1900Mar1, 61},
      {0.5, 0.5},            {1.0, 1.0},              {1.5, 0.5},
      {k2024Feb29 + 0.25, 45351.25},
      {k1900Feb28 + 0.5, 59.5},
  };
  // Before 1 March 1900 the serial is the day number minus one (2 becomes 1, 60 becomes 59); from
  // 1 March on the two match, because serial 60 is the nonexistent 29 February 1900. Fractions
  // keep their time of day, so 60.5 becomes 59.5.
  for (const auto& c : toSerial) EXPECT_EQ(TVvDateTime::ToOADate(false, c.dateTime), c.serial) << c.dateTime;

  struct Back {
    double serial;
    double dateTime;
  } fromSerial[] = {
      {1, k1900Jan1}, {59, k1900Feb28}, {60, k1900Feb28}, {61, k1900Mar1},
      {45351.25, k2024Feb29 + 0.25},
  };
  // Serials 59 and 60 both map back to 28 February 1900, so the round trip is not one to one at
  // the phantom day.
  for (const auto& c : fromSerial) EXPECT_EQ(TVvDateTime::FromOADate(false, c.serial), c.dateTime) << c.serial;
}

TEST(VvDateTimeTest, Serials1904) {
  // In the 1904 system the serial is the day number minus 1462: 1462 gives 0, 1461 gives -1, and
  // serial 59 gives 1462 + 59 = 1521, 29 February 1904.
  EXPECT_EQ(TVvDateTime::ToOADate(true, k1904Jan1), 0);
  EXPECT_EQ(TVvDateTime::ToOADate(true, k1903Dec31), -1);
  EXPECT_EQ(TVvDateTime::FromOADate(true, 0), k1904Jan1);
  EXPECT_EQ(TVvDateTime::FromOADate(true, 59), k1904Feb29);
}

TEST(VvDateTimeTest, ValidRange) {
  double serial = 0;
  // A year-100 date that the 1900 system accepts is rejected by the 1904 one, and the failed call
  // leaves the input in the out value.
  EXPECT_FALSE(TVvDateTime::TryToOADate(true, k0100Jan1, serial));
  EXPECT_EQ(serial, k0100Jan1);  // the input is handed back
  EXPECT_TRUE(TVvDateTime::TryToOADate(false, k0100Jan1, serial));
  EXPECT_TRUE(TVvDateTime::TryToOADate(false, k9999Dec31, serial));
  EXPECT_TRUE(TVvDateTime::TryToOADate(true, k9999Dec31, serial));
  // Huge values and NaN fail instead of throwing.
  EXPECT_FALSE(TVvDateTime::TryToOADate(false, 1e300, serial));
  EXPECT_FALSE(TVvDateTime::TryToOADate(false, 0.0 / 0.0, serial));

  double dateTime = 5;
  // 2958466 is one past 31 December 9999 (serial 2958465); a failed TryFromOADate resets the out
  // value to 0.
  EXPECT_FALSE(TVvDateTime::TryFromOADate(false, 2958466, dateTime));
  EXPECT_EQ(dateTime, 0);
  // The 1904 limit lies 1462 lower: 2958466 - 1463 = 2958465 - 1462 is the last day, and 2958466 -
  // 1462 is past it.
  EXPECT_TRUE(TVvDateTime::TryFromOADate(true, 2958466 - 1463, dateTime));
  EXPECT_FALSE(TVvDateTime::TryFromOADate(true, 2958466 - 1462, dateTime));
  EXPECT_TRUE(TVvDateTime::IsValidDate(false, 45000));
  EXPECT_FALSE(TVvDateTime::IsValidDate(false, -657436));

  try {
    // The throwing form reports code 5 with the accepted range in the message.
    TVvDateTime::ToOADate(false, 3000000);
    FAIL() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), 5);
    EXPECT_EQ(platform::N(e.Message()),
              "Invalid value for parameter \"Date\": 3000000 is not on the range -657435 - 2958466");
  }
  EXPECT_THROW(TVvDateTime::FromOADate(true, 2958466), EVereVadCoreException);
}

TEST(VvDateTimeTest, FileTimes) {
  EXPECT_EQ(TVvDateTime::FromFileTimeUtc(0), k1601Jan1);
  // One millisecond is 10000 ticks of 100 ns, and it survives the round trip exactly.
  double oneMs = TVvDateTime::FromFileTimeUtc(10000);
  EXPECT_EQ(TVvDateTime::ToFileTimeUtc(oneMs), 10000);
  EXPECT_EQ(TVvDateTime::FromFileTimeUtc(9999), k1601Jan1);  // below a millisecond: dropped
  // 2021-03-05 14:07:09 UTC is Unix time 1614953229.
  const std::int64_t fileTime = (1614953229LL + 11644473600LL) * 10000000LL;
  // 11644473600 seconds separate 1601 from 1970, and a second is 10000000 ticks, so fileTime is
  // the same instant as expected.
  double expected = k2021Mar5 + (14 * 3600 + 7 * 60 + 9) / 86400.0;
  EXPECT_NEAR(TVvDateTime::FromFileTimeUtc(fileTime), expected, 1e-9);
  EXPECT_EQ(TVvDateTime::ToFileTimeUtc(expected), fileTime);
  EXPECT_EQ(TVvDateTime::ToFileTimeUtc(k1601Jan1), 0);
  // A moment before 30 December 1899 keeps its time of day as a positive fraction.
  double morning = TVvDateTime::FromFileTimeUtc((109204LL * 86400 + 6 * 3600) * 10000000LL);
  // 109204 days after 1 January 1601 is day -1, 29 December 1899; at 06:00 it is stored as -1.25,
  // where the sign covers the day and 0.25 is the time, not -1 + 0.25.
  EXPECT_DOUBLE_EQ(morning, -1.25);
  EXPECT_EQ(TVvDateTime::ToFileTimeUtc(-1.25), (109204LL * 86400 + 6 * 3600) * 10000000LL);
  // Date-times beyond any calendar stay in order instead of overflowing.
  EXPECT_GT(TVvDateTime::ToFileTimeUtc(1e300), TVvDateTime::ToFileTimeUtc(2958465.0));
  EXPECT_LT(TVvDateTime::ToFileTimeUtc(-1e300), 0);
  // NaN converts to 0, the 1601 start.
  EXPECT_EQ(TVvDateTime::ToFileTimeUtc(std::nan("")), 0);
}

TEST(VvDateTimeTest, ISO8601) {
  double t = Date(2021, 3, 5) + (14 * 3600 + 7 * 60 + 9) / 86400.0;
  EXPECT_EQ(platform::N(TVvDateTime::ToISO8601(t)), "2021-03-05T14:07:09Z");
  // Years below 1000 are zero-padded to four digits.
  EXPECT_EQ(platform::N(TVvDateTime::ToISO8601(Date(987, 12, 31))), "0987-12-31T00:00:00Z");
}

}  // namespace
}  // namespace vv
