// An in-memory workbook behind the services interface, for tests of what sits below the
// workbook model. Fields are public so a test sets exactly what it needs.
#pragma once
#include <cstdint>
#include <vector>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/ColorPalette.h"

namespace vvtest {

class TTestWorkbook : public vv::IFormatWorkbook {
 public:
  bool HideZeroValues = false;
  bool Dates1904 = false;
  bool XlsxExtraCompatibility = false;
  std::int32_t StyleXFCount = 0;
  std::int32_t PaletteVersion = 0;
  std::int32_t RecalcVersion = 0;
  bool MacroXlsm = false;
  std::int32_t XFExtMode = 0;
  // Palette colours by position 1..n (element 0 is position 1); empty colours when short.
  std::vector<vv::TUIColor> Palette;

  // The 56 standard colours.
  void UseStandardPalette() {
    Palette.clear();
    for (std::int32_t i = 0; i < vv::TColorPalette::Count; ++i) Palette.push_back(vv::TColorPalette::StandardColor(i));
  }

  bool Get_HideZeroValues() const override { return HideZeroValues; }
  bool Get_OptionsDates1904() const override { return Dates1904; }
  vv::TUIColor GetColorPalette(std::int32_t position) const override {
    if (position < 1 || position > static_cast<std::int32_t>(Palette.size())) return vv::TUIColor::Empty();
    return Palette[position - 1];
  }
  std::int32_t GetColorPaletteVersion() const override { return PaletteVersion; }
  bool Get_XlsxExtraCompatibility() const override { return XlsxExtraCompatibility; }
  std::int32_t Get_StyleXFCount() const override { return StyleXFCount; }
  std::int32_t Get_RecalcVersion() const override { return RecalcVersion; }
  bool HasMacroXlsm() const override { return MacroXlsm; }
  std::int32_t Get_XFExtMode() const override { return XFExtMode; }
};

}  // namespace vvtest
