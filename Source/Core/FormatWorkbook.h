// What the number-format renderer asks of a workbook; the renderer works without one too.
#pragma once
#include <cstdint>

#include "Source/Core/UIColor.h"

namespace vv {

class IFormatWorkbook {
 public:
  virtual ~IFormatWorkbook() = default;
  virtual bool Get_HideZeroValues() const = 0;
  virtual bool Get_OptionsDates1904() const = 0;
  virtual std::int32_t Get_ColorPaletteCount() const { return 56; }
  // Palette position 1 to the palette count.
  virtual TUIColor GetColorPalette(std::int32_t position) const = 0;
};

}  // namespace vv
