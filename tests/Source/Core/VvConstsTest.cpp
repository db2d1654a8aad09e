/*
 * Pins the workbook size limits and how compression levels map to zlib levels, so any change to
 * these constants fails a check here.
 */
#include "Source/Core/VvConsts.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(VvConstsTest, ModelLimits) {
  EXPECT_EQ(TVvConsts::Get_Max_Rows(), 1048575);
  // Each count is one more than the matching maximum: 1048575 + 1 rows and 16383 + 1 columns.
  EXPECT_EQ(TVvConsts::Get_MaxRowCount(), 1048576);
  EXPECT_EQ(TVvConsts::Get_Max_Columns(), 16383);
  EXPECT_EQ(TVvConsts::Get_MaxColCount(), 16384);
  EXPECT_EQ(TVvConsts::Get_Max_LettersInColumnName(), 3);
  EXPECT_EQ(TVvConsts::Get_Max_FormulaLen(), 8192);
  EXPECT_EQ(TVvConsts::Get_MaxRowHeight(), 8192);
}

TEST(VvConstsTest, CompressionLevels) {
  EXPECT_EQ(TVvConsts::XlsxCompressionLevelZLib(), -1);  // zlib's default
  EXPECT_EQ(ConvertZLibCompressionLevel(TCompressionLevel::Fastest), 1);
  EXPECT_EQ(ConvertZLibCompressionLevel(TCompressionLevel::None), 0);
  EXPECT_EQ(ConvertZLibCompressionLevel(TCompressionLevel::Best), 9);
  // A value that is none of the named levels maps to -1, zlib's default level.
  EXPECT_EQ(ConvertZLibCompressionLevel(static_cast<TCompressionLevel>(7)), -1);
}

}  // namespace
}  // namespace vv
