#include "Source/Core/FormatWorkbook.h"

#include <gtest/gtest.h>

#include "Source/Core/VereVadException.h"

namespace vv {
namespace {

// Only what every workbook must answer; the rest keeps the interface's defaults.
class TPlainWorkbook : public IFormatWorkbook {
 public:
  bool Get_HideZeroValues() const override { return false; }
  bool Get_OptionsDates1904() const override { return false; }
  TUIColor GetColorPalette(std::int32_t) const override { return TUIColor::Empty(); }
};

TEST(IFormatWorkbook, DefaultsOfAWorkbookWithoutColoursFontsOrFormats) {
  TPlainWorkbook workbook;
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
