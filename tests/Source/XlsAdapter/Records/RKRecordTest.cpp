/*
 * Checks that TRKRecord::EncodeRK packs a double into a 32-bit RK value in one of four forms or
 * refuses it, that DecodeRK gives the number back, and that a record cannot be built from a number
 * with no RK form.
 */
#include "Source/XlsAdapter/Records/RKRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "Source/Core/VereVadException.h"

namespace vv {
namespace {

// Worked from the table: 123456789 is 0x75BCD15, shifted left two bits and tagged 2 it is
// 0x1D6F3456; 12345.67 becomes 1234567 = 0x12D687, shifted and tagged 3 it is 0x004B5A1F; 99.99 is
// 9999.0, whose IEEE top word 0x40C38780 tagged 1 gives 0x40C38781.
TEST(RKRecordTest, EncodesInTheFourFormsOrRefuses) {
  const struct {
    double value;
    bool encodable;
    std::uint32_t rk;
  } cases[] = {
      {0.0, true, 0x00000000},
      {-0.0, true, 0x00000000},
      {1.0, true, 0x3FF00000},         // IEEE, preferred over the integer form
      {-1.0, true, 0xBFF00000},
      {45000.0, true, 0x40E5F900},
      {99.99, true, 0x40C38781},       // IEEE x 100 (9999.0)
      {0.01, true, 0x3FF00001},
      {1.23, true, 0x405EC001},
      {0.1, true, 0x40240001},
      {123456789.0, true, 0x1D6F3456},  // integer
      {536870911.0, true, 0x7FFFFFFE},
      {-536870912.0, true, 0xC1C00000},
      {536870912.0, true, 0x41C00000},
      {-5.0, true, 0xC0140000},
      {-123456789.0, true, 0xE290CBAE},
      {12345.67, true, 0x004B5A1F},     // integer x 100
      {-12345.67, true, 0xFFB4A5E7},
      {0.07, false, 0},
      {1.0000019073486328125, false, 0},  // 1 + 2^-19: the IEEE form would need the low bits of its top word
      {1234.5678, false, 0},
      {536870913.0, false, 0},
      {-536870913.0, false, 0},
      {1e300, false, 0},
      {1e301, false, 0},
      {std::numeric_limits<double>::infinity(), false, 0},
      {std::numeric_limits<double>::quiet_NaN(), false, 0},
  };
  for (const auto& c : cases) {
    // Preset so that an encoder returning true without writing rk fails the comparison below.
    std::uint32_t rk = 0xDEADBEEF;
    ASSERT_EQ(TRKRecord::EncodeRK(rk, c.value), c.encodable) << c.value;
    if (!c.encodable) continue;
    EXPECT_EQ(rk, c.rk) << c.value;
    EXPECT_EQ(TRKRecord::DecodeRK(rk), c.value == 0 ? 0.0 : c.value) << c.value;
  }
}

// -0.0 encodes as RK 0, so the value stored reads back without a sign bit.
TEST(RKRecordTest, NegativeZeroReadsBackPositive) {
  EXPECT_FALSE(std::signbit(TRKRecord(-0.0).GetValue().AsNumber()));
}

TEST(RKRecordTest, ANumberWithoutRKFormCannotMakeARecord) {
  EXPECT_THROW(TRKRecord(0.07), EVereVadException);
}

}  // namespace
}  // namespace vv
