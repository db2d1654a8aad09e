// An in-memory workbook behind the services interface, for tests of what sits below the
// workbook model. Fields are public so a test sets exactly what it needs.
#pragma once
#include <cstdint>
#include <vector>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Formats/Theme.h"
#include "Source/Core/Formats/VvFont.h"

namespace vvtest {

class TTestWorkbook : public vv::IFormatWorkbook {
 public:
  TTestWorkbook() {
    for (std::int32_t i = 0; i < vv::TColorPalette::Count; ++i) Palette.push_back(vv::TColorPalette::StandardColor(i));
  }

  bool HideZeroValues = false;
  bool Dates1904 = false;
  bool XlsxExtraCompatibility = false;
  std::int32_t StyleXFCount = 0;
  std::int32_t PaletteVersion = 0;
  std::int32_t RecalcVersion = 0;
  bool MacroXlsm = false;
  std::int32_t XFExtMode = 0;
  // Palette colours by position 1..n (element 0 is position 1); the standard palette at first,
  // empty colours past its end.
  std::vector<vv::TUIColor> Palette;
  // The default theme at first.
  vv::ITheme Theme = vv::TTheme_Create();
  // The font list, in file order: font index p for p < 4, p + 1 after (index 4 is never used).
  std::vector<vv::TVvFont> Fonts;

  bool Get_HideZeroValues() const override { return HideZeroValues; }
  bool Get_OptionsDates1904() const override { return Dates1904; }
  vv::TUIColor GetColorPalette(std::int32_t position) const override {
    if (position < 1 || position > static_cast<std::int32_t>(Palette.size())) return vv::TUIColor::Empty();
    return Palette[position - 1];
  }
  std::int32_t GetColorPaletteVersion() const override { return PaletteVersion; }
  std::int32_t NearestColorIndex(vv::TUIColor color) const override {
    std::vector<vv::TLabColor> labs;
    for (vv::TUIColor c : Palette) labs.push_back(vv::TLabColor::Create(c));
    return vv::TColorPalette::Nearest(labs, color).Position;
  }
  vv::TDrawingColor GetColorTheme(std::int32_t slot) const override {
    return Theme->Elements()->ColorScheme()->GetItem(slot);
  }
  const vv::TThemeFont* GetThemeFont(vv::TFontScheme scheme) const override {
    const auto& fonts = *Theme->Elements()->FontScheme();
    if (scheme == vv::TFontScheme::Major) return &fonts.MajorFont();
    if (scheme == vv::TFontScheme::Minor) return &fonts.MinorFont();
    return nullptr;
  }
  // The lowest index of an equal font, else the font appended.
  std::int32_t AddFont(const vv::TVvFont& font) override {
    std::size_t p = 0;
    while (p < Fonts.size() && !(Fonts[p] == font)) ++p;
    if (p == Fonts.size()) Fonts.push_back(font);
    return static_cast<std::int32_t>(p < 4 ? p : p + 1);
  }
  bool Get_XlsxExtraCompatibility() const override { return XlsxExtraCompatibility; }
  std::int32_t Get_StyleXFCount() const override { return StyleXFCount; }
  std::int32_t Get_RecalcVersion() const override { return RecalcVersion; }
  bool HasMacroXlsm() const override { return MacroXlsm; }
  std::int32_t Get_XFExtMode() const override { return XFExtMode; }
};

}  // namespace vvtest
