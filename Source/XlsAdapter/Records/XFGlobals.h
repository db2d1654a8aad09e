// What XF records need of the workbook globals: the shared font, border, fill, number-format
// and style lists, and adding a built-in style. The globals implement it over their lists.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/Core/Formats/VvFont.h"

namespace vv {

class IFormatWorkbook;
class TFormatRecordList;
class TStyleRecordList;
class TXFRecordList;
class TVvFormat;

class IXFGlobals {
 public:
  virtual ~IXFGlobals() = default;

  // The workbook file (palette, theme); may be nil.
  virtual const IFormatWorkbook* File() const = 0;

  // BIFF8 font index of an equal font, appending the font when new.
  virtual std::int32_t AddFont(const TVvFont& font) = 0;
  // Replaces the first font, or adds it to an empty list.
  virtual void ReplaceFontZero(const TVvFont& font) = 0;
  virtual std::int32_t FontCount() const = 0;
  // The font at a list position (0 <= position < FontCount).
  virtual TVvFont GetFont(std::int32_t position) const = 0;
  virtual void SetFontColor(std::int32_t position, const TExcelColor& color) = 0;
  // The cache through which the font at a list position writes its colour code.
  virtual TColorIndexCache& FontColorCache(std::int32_t position) = 0;
  virtual void SetFontScheme(std::int32_t position, TFontScheme scheme) = 0;

  // Position of an equal border set / fill, adding it when new.
  virtual std::int32_t AddBorder(const TVvBorders& borders) = 0;
  virtual TVvBorders GetBorder(std::int32_t position) const = 0;
  virtual std::int32_t AddOrReplaceBorder(std::int32_t position, const TVvBorders& borders) = 0;
  virtual std::int32_t AddPattern(const TVvFillPattern& fill) = 0;
  virtual TVvFillPattern GetPattern(std::int32_t position) const = 0;
  virtual std::int32_t AddOrReplacePattern(std::int32_t position, const TVvFillPattern& fill) = 0;

  virtual TFormatRecordList& Formats() = 0;
  virtual TStyleRecordList& Styles() = 0;
  virtual TXFRecordList& StyleXFs() = 0;
  virtual TXFRecordList& CellXFs() = 0;
  // Adds a style format as a style XF and gives its position in the style-XF list.
  virtual std::int32_t AddStyleFormat(const TVvFormat& format, const std::u16string& name) = 0;
  // Sets palette entry position (0-55) of the workbook.
  virtual void SetColorPalette(std::int32_t position, TUIColor color) = 0;
};

}  // namespace vv
