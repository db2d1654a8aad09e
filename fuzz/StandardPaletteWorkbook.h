// A workbook for fuzz targets that has the standard palette and nothing else.
#pragma once
#include <cstdint>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/ColorPalette.h"

class TStandardPaletteWorkbook : public vv::IFormatWorkbook {
 public:
  bool Get_HideZeroValues() const override { return false; }
  bool Get_OptionsDates1904() const override { return false; }
  vv::TUIColor GetColorPalette(std::int32_t position) const override {
    return position >= 1 && position <= vv::TColorPalette::Count ? vv::TColorPalette::StandardColor(position - 1)
                                                                  : vv::TUIColor::Empty();
  }
};
