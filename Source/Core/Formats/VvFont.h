// The font of a cell format and the mask of font attributes a partial format carries.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/Formats/ExcelColor.h"

namespace vv {

// A set of font styles, one bit each.
enum class TVvFontStyles : std::uint16_t {
  None = 0,
  Bold = 0x001,
  Italic = 0x002,
  StrikeOut = 0x004,
  Superscript = 0x008,
  Subscript = 0x010,
  Outline = 0x020,
  Shadow = 0x040,
  Condense = 0x080,
  Extend = 0x100,
  All = 0x1FF,
};
constexpr TVvFontStyles operator|(TVvFontStyles a, TVvFontStyles b) {
  return TVvFontStyles(std::uint16_t(a) | std::uint16_t(b));
}
constexpr TVvFontStyles operator&(TVvFontStyles a, TVvFontStyles b) {
  return TVvFontStyles(std::uint16_t(a) & std::uint16_t(b));
}
constexpr TVvFontStyles operator~(TVvFontStyles a) { return TVvFontStyles(~std::uint16_t(a) & 0x1FF); }
constexpr bool HasStyle(TVvFontStyles set, TVvFontStyles style) { return (set & style) != TVvFontStyles::None; }

enum class TVvUnderline : std::int32_t { None = 0, Single = 1, Double = 2, SingleAccounting = 3, DoubleAccounting = 4 };

// The theme font a font stands for.
enum class TFontScheme : std::int32_t { None = 0, Minor = 1, Major = 2 };

// The SpreadsheetML names ("single", "minor", ...); the empty text for none and unknown values.
const char16_t* UnderlineName(TVvUnderline underline);
const char16_t* FontSchemeName(TFontScheme scheme);

class TVvFont {
 public:
  std::u16string Name;
  std::int32_t Size20 = 0;  // twentieths of a point
  TExcelColor Color;
  TVvFontStyles Style = TVvFontStyles::None;
  TVvUnderline Underline = TVvUnderline::None;
  std::uint8_t Family = 0;
  std::uint8_t CharSet = 0;
  TFontScheme Scheme = TFontScheme::None;

  // Arial, 10 points, the font automatic colour.
  static TVvFont Create();
  static TVvFont Create(std::u16string name, std::int32_t size20, const TExcelColor& color, TVvFontStyles style,
                        TVvUnderline underline, std::uint8_t family, std::uint8_t charSet, TFontScheme scheme);
  // No name, size -1.
  static TVvFont Null();
  bool IsNull() const { return Name.empty(); }
  bool HasValue() const { return !Name.empty(); }
  void CopyTo(TVvFont& destination) const { destination = *this; }

  // Names compare case-sensitively.
  friend bool operator==(const TVvFont& a, const TVvFont& b);
};

// Which font attributes apply; StyleMask holds the style bits that do.
struct TVvApplyFont {
  bool HasValueFlag = false;
  bool Name = false;
  bool Size20 = false;
  bool Color = false;
  TVvFontStyles StyleMask = TVvFontStyles::None;
  bool Underline = false;
  bool Family = false;
  bool CharSet = false;
  bool Scheme = false;

  static TVvApplyFont Create() {
    TVvApplyFont a;
    a.HasValueFlag = true;
    return a;
  }
  static TVvApplyFont Null() { return TVvApplyFont(); }
  bool HasValue() const { return HasValueFlag; }
  bool IsNull() const { return !HasValueFlag; }
  bool IsEmpty() const;
  bool GetFullStyle() const { return StyleMask == TVvFontStyles::All; }
  bool HasStyleStrikeout() const { return HasStyle(StyleMask, TVvFontStyles::StrikeOut); }
  bool HasStyleBoldAndItalic() const { return HasStyle(StyleMask, TVvFontStyles::Bold | TVvFontStyles::Italic); }
  bool HasStyleSubSuperscript() const {
    return HasStyle(StyleMask, TVvFontStyles::Subscript | TVvFontStyles::Superscript);
  }
  // Copies every applying attribute that differs from source into target; true when any did.
  bool Apply(TVvFont& target, const TVvFont& source) const;
  TVvApplyFont Clone() const { return *this; }
  // Equality looks at the style mask only as full or not, and so does the hash.
  std::int32_t GetHashCode() const;
  friend bool operator==(const TVvApplyFont& a, const TVvApplyFont& b);
};

}  // namespace vv
