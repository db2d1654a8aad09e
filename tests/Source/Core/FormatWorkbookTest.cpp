#include "Source/Core/FormatWorkbook.h"

#include <gtest/gtest.h>

#include "Source/Core/VereVadException.h"
#include "Source/TestWorkbook.h"

namespace vv {
namespace {

TEST(IFormatWorkbook, DefaultsOfAWorkbookWithoutColoursFontsOrFormats) {
  vvtest::TTestWorkbook workbook;
  const IFormatWorkbook& services = workbook;
  EXPECT_EQ(services.Get_ColorPaletteCount(), 56);
  // A service the workbook cannot give raises rather than answering a made-up position.
  try {
    services.NearestColorIndex(TUIColor::FromArgb(0xFF, 1, 2, 3));
    ADD_FAILURE() << "no exception";
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
  }
}

}  // namespace
}  // namespace vv
