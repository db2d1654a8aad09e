// DrawingML colours: a base colour (HSL, preset, RGB, scRGB, system or theme slot) and a list
// of transforms applied in order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Core/Formats/ColorSpaces.h"
#include "Source/Core/Formats/UIColor.h"

namespace vv {

class IFormatWorkbook;

// Theme colour slot 0-11; -1 is no slot (in a DrawingML colour, the placeholder "phClr").
using TThemeColor = std::int32_t;
constexpr TThemeColor ThemeColorNone = -1;
constexpr TThemeColor ThemeColorCount = 12;

// Operating-system colour 1-30 (0: none), numbered as DrawingML's sysClr values.
using TSystemColor = std::int32_t;
// Preset colour 1-140 (0: none), numbered as DrawingML's prstClr values.
using TPresetColor = std::int32_t;

enum class TDrawingColorType : std::int32_t { HSL = 0, Preset = 1, RGB = 2, scRGB = 3, System = 4, Theme = 5 };

// Named as the DrawingML transform elements.
enum class TColorTransformType : std::int32_t {
  Tint, Shade, Comp, Inv, Gray, Alpha, AlphaOff, AlphaMod, Hue, HueOff, HueMod, Sat, SatOff, SatMod,
  Lum, LumOff, LumMod, Red, RedOff, RedMod, Green, GreenOff, GreenMod, Blue, BlueOff, BlueMod,
  Gamma, InvGamma,
};

// Values are fractions (0.75 for 75 %) and degrees for the hue kinds.
struct TColorTransform {
  TColorTransformType Kind = TColorTransformType::Tint;
  double Value = 0;

  static TColorTransform Create(TColorTransformType kind, double value) { return {kind, value}; }
  TUIColor Transform(TUIColor color) const;
  int CompareTo(const TColorTransform& other) const;
  friend bool operator==(const TColorTransform& a, const TColorTransform& b) { return a.CompareTo(b) == 0; }
};

class TDrawingColor {
 public:
  // An RGB colour holding the empty colour.
  TDrawingColor();
  // Preset outside 1-140 (kind Preset) and system outside 1-30 (kind System) raise core
  // message 163.
  static TDrawingColor Create(TDrawingColorType kind, const THSLColor& hsl, const TScRGBColor& scRGB,
                              std::vector<TColorTransform> transforms, TThemeColor theme, TSystemColor system,
                              TPresetColor preset, TUIColor rgb);
  static TDrawingColor FromRgb(int r, int g, int b);
  // Opaque.
  static TDrawingColor FromColor(TUIColor color);
  static TDrawingColor FromScRgb(const TScRGBColor& scRGB);
  static TDrawingColor FromHSL(const THSLColor& hsl);
  static TDrawingColor FromPreset(TPresetColor preset);
  static TDrawingColor FromSystem(TSystemColor system);
  static TDrawingColor FromTheme(TThemeColor theme);
  // Black with alpha 0.
  static TDrawingColor Transparent();

  TDrawingColorType ColorType() const { return type_; }
  // Kind-checked; another kind raises core message 161.
  const THSLColor& HSL() const;
  TUIColor RGB() const;
  const TScRGBColor& ScRGB() const;
  TPresetColor Preset() const;
  TSystemColor System() const;
  TThemeColor Theme() const;

  std::vector<TColorTransform> GetColorTransform() const { return transforms_; }
  const std::vector<TColorTransform>& Transforms() const { return transforms_; }
  // A copy whose transforms are the given list (replacing, not adding to, its own).
  TDrawingColor AddTransform(const std::vector<TColorTransform>& transforms) const;

  // The base colour with the transforms applied; a theme colour is looked up in the workbook.
  TUIColor ToColor(const IFormatWorkbook* workbook) const;
  void GetComponents(const IFormatWorkbook* workbook, std::uint8_t& red, std::uint8_t& green,
                     std::uint8_t& blue) const;
  // The placeholder (theme slot -1) becomes base, base's transforms followed by its own.
  TDrawingColor ReplacePhClr(const TDrawingColor& base) const;

  static TUIColor GetSystemColor(TSystemColor system);
  static std::u16string GetSystemColorName(TSystemColor system);
  static TUIColor GetPresetColor(TPresetColor preset);
  static std::u16string GetPresetColorName(TPresetColor preset);
  // OfficeArt system colour codes 0x40-0x50; unknown codes give Transparent.
  static TDrawingColor SysColorFromBiff8(std::int32_t code);
  // -1 for a system colour without a code.
  static std::int32_t SysColorToBiff8(TSystemColor system);

  int CompareTo(const TDrawingColor& other) const;
  // The transforms take no part.
  std::int32_t GetHashCode() const;
  friend bool operator==(const TDrawingColor& a, const TDrawingColor& b) { return a.CompareTo(b) == 0; }

 private:
  TUIColor BaseColor(const IFormatWorkbook* workbook) const;
  [[noreturn]] void WrongKind(const char16_t* property, TDrawingColorType required) const;

  TDrawingColorType type_ = TDrawingColorType::RGB;
  THSLColor hsl_;
  TUIColor rgb_;
  TScRGBColor scRGB_;
  TPresetColor preset_ = 0;
  TSystemColor system_ = 0;
  TThemeColor theme_ = ThemeColorNone;
  std::vector<TColorTransform> transforms_;
};

}  // namespace vv
