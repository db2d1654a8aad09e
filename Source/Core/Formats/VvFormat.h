// The complete format of a cell or a named style, and the protection and alignment flag sets
// the .xlsx styles writer uses.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/Formats/LinkedStyle.h"
#include "Source/Core/Formats/VvBorders.h"
#include "Source/Core/Formats/VvFillPattern.h"
#include "Source/Core/Formats/VvFont.h"

namespace vv {

class IFormatWorkbook;

// Numbered as the BIFF8 XF fields.
enum class THVvAlignment : std::int32_t {
  General = 0, Left, Center, Right, Fill, Justify, CenterAcrossSelection, Distributed,
};
enum class TVVvAlignment : std::int32_t { Top = 0, Center, Bottom, Justify, Distributed };
enum class TVvReadingOrder : std::int32_t { Context = 0, LeftToRight, RightToLeft };

class TVvFormat {
 public:
  TVvFillPattern FillPattern;
  bool IsStyle = false;
  TVvFont Font;
  TVvBorders Borders;
  std::u16string Format;  // empty: General
  THVvAlignment HAlignment = THVvAlignment::General;
  TVVvAlignment VAlignment = TVVvAlignment::Top;
  bool Locked = false;
  bool Hidden = false;
  bool WrapText = false;
  bool ShrinkToFit = false;
  std::uint8_t Rotation = 0;  // 0-90 up, 91-180 down, 255 stacked
  std::uint8_t Indent = 0;
  bool QuotePrefix = false;
  std::u16string Parent;  // empty: Normal
  TLinkedStyle LinkedStyle;
  TVvReadingOrder ReadingOrder = TVvReadingOrder::Context;

  // Everything zero with a value; every part linked to the parent.
  static TVvFormat Create();
  // The default cell format of a new workbook: Calibri 11 in theme colour 1, bottom, locked.
  static TVvFormat CreateStandard2007();
  // Create without a value and with the null font.
  static TVvFormat Null();

  bool IsNull() const { return !hasValue_; }
  bool HasValue() const { return hasValue_; }
  // Copies with a gradient of their own.
  TVvFormat Clone() const;
  void CloneTo(TVvFormat& destination) const { destination = Clone(); }
  // Moves every colour from the source workbook's palette to the destination's.
  void FixColors(const IFormatWorkbook* sourceFile, const IFormatWorkbook* destinationFile);
  std::u16string Get_NotNullParentStyle() const { return Parent.empty() ? u"Normal" : Parent; }

 private:
  bool hasValue_ = false;
};

struct TVvProtection {
  bool Locked = false;
  bool Hidden = false;

  static TVvProtection Create() { return {}; }
  std::int32_t GetHashCode() const;
  friend bool operator==(const TVvProtection&, const TVvProtection&) = default;
};

// Which alignment attributes apply.
struct TVvApplyCellAlignment {
  bool HAlignment = false;
  bool VAlignment = false;
  bool Rotation = false;
  bool WrapText = false;
  bool Indent = false;
  bool JustLast = false;
  bool ShrinkToFit = false;
  bool ReadingOrder = false;
  bool RelativeIndent = false;  // never set by this program

  static TVvApplyCellAlignment Create() { return {}; }
  std::int32_t GetHashCode() const;
  friend bool operator==(const TVvApplyCellAlignment&, const TVvApplyCellAlignment&) = default;
};

}  // namespace vv
