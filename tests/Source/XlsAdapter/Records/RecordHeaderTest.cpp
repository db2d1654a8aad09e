/*
 * Checks that a record header keeps a body size of 8233 bytes but reports adapter error 4 for
 * 8234.
 */
#include "Source/XlsAdapter/Records/RecordHeader.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

TEST(TRecordHeader, RefusesBodiesAbove8233Bytes) {
  TRecordHeader header;
  header.Set_Size(8233);
  EXPECT_EQ(header.Get_Size(), 8233);
  header.Set_Size(8234);
  try {
    header.Get_Size();
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 4);
  }
}

}  // namespace
}  // namespace vv
