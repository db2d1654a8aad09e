// The workbook theme: twelve scheme colours, the theme fonts and the format scheme's style
// lists; the default theme and the test for the standard one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/Formats/ThemeFillStyles.h"
#include "Source/Core/Formats/ThemeFonts.h"
#include "Source/Core/Formats/ThemeLineStyles.h"

namespace vv {

class TThemeColorScheme;
class TThemeFormatScheme;
class TThemeElements;
class TTheme;
using IThemeColorScheme = std::shared_ptr<TThemeColorScheme>;
using IThemeFontScheme = std::shared_ptr<TThemeFontScheme>;
using IThemeFormatScheme = std::shared_ptr<TThemeFormatScheme>;
using IThemeElements = std::shared_ptr<TThemeElements>;
using ITheme = std::shared_ptr<TTheme>;

class TThemeColorScheme {
 public:
  // "Office" and the standard colours.
  TThemeColorScheme() { Reset(); }

  void Reset();
  IThemeColorScheme Clone() const;
  bool IsStandard() const;
  std::vector<TDrawingColor>& Colors() { return colors_; }
  const std::vector<TDrawingColor>& Colors() const { return colors_; }
  void SetColors(std::vector<TDrawingColor> colors) { colors_ = std::move(colors); }
  // A slot outside 0-11 or the colours raises core message 163; setting a theme-kind colour
  // raises core message 166.
  TDrawingColor GetItem(TThemeColor slot) const;
  void SetItem(TThemeColor slot, const TDrawingColor& color);

  // Slots 0 and 1 are the system colours window and windowText; other slots give Transparent.
  static TDrawingColor StandardColors(TThemeColor slot);
  void FillStandardColors();

  std::u16string Name;

 private:
  void CheckSlot(TThemeColor slot) const;
  std::vector<TDrawingColor> colors_;
};

class TThemeFormatScheme {
 public:
  // "Office" and four empty lists.
  TThemeFormatScheme();
  TThemeFormatScheme(std::u16string name, std::unique_ptr<TFillStyleList> fills, std::unique_ptr<TLineStyleList> lines,
                     std::unique_ptr<TEffectStyleList> effects, std::unique_ptr<TFillStyleList> bkFills);

  IThemeFormatScheme Clone() const;
  // Name and the two fill lists; line and effect styles take no part.
  bool IsStandard() const;
  TFillStyleList& FillStyleList() const { return *fills_; }
  TLineStyleList& LineStyleList() const { return *lines_; }
  TEffectStyleList& EffectStyleList() const { return *effects_; }
  TFillStyleList& BkFillStyleList() const { return *bkFills_; }

  std::u16string Name;

 private:
  std::unique_ptr<TFillStyleList> fills_;
  std::unique_ptr<TLineStyleList> lines_;
  std::unique_ptr<TEffectStyleList> effects_;
  std::unique_ptr<TFillStyleList> bkFills_;
};

class TThemeElements {
 public:
  // The default schemes.
  TThemeElements();
  TThemeElements(IThemeColorScheme colors, IThemeFontScheme fonts, IThemeFormatScheme formats)
      : colors_(std::move(colors)), fonts_(std::move(fonts)), formats_(std::move(formats)) {}

  IThemeElements Clone() const;
  bool IsStandard() const;
  const IThemeColorScheme& ColorScheme() const { return colors_; }
  const IThemeFontScheme& FontScheme() const { return fonts_; }
  const IThemeFormatScheme& FormatScheme() const { return formats_; }

 private:
  IThemeColorScheme colors_;
  IThemeFontScheme fonts_;
  IThemeFormatScheme formats_;
};

class TTheme {
 public:
  static constexpr std::int32_t StandardVersion = 124226;

  // No name, version 0.
  explicit TTheme(IThemeElements elements) : elements_(std::move(elements)) {}

  // A clone of the elements, with no name and version 0.
  ITheme Clone() const;
  // Version 124226 is standard whatever the content; otherwise "Office Theme" and standard elements.
  bool IsStandard() const;
  const IThemeElements& Elements() const { return elements_; }

  std::u16string Name;
  std::int32_t ThemeVersion = 0;

 private:
  IThemeElements elements_;
};

// A new default theme: "Office Theme", version 124226, default elements.
ITheme TTheme_Create();

}  // namespace vv
