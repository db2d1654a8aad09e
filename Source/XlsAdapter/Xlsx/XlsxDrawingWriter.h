// The DrawingML side of an .xlsx save: the theme part (colour, font and format schemes) and the
// theme-manager part that wraps a theme in the package a THEME record stores.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Source/Core/Formats/Theme.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

class TXlsxDrawingWriter {
 public:
  static constexpr std::u16string_view ThemePart = u"/xl/theme/theme1.xml";
  static constexpr std::u16string_view ThemeContentType = u"application/vnd.openxmlformats-officedocument.theme+xml";
  static constexpr std::u16string_view ThemeManagerPart = u"/xl/theme/theme/themeManager.xml";
  static constexpr std::u16string_view ThemeManagerContentType =
      u"application/vnd.openxmlformats-officedocument.themeManager+xml";
  static constexpr std::u16string_view WorkbookPart = u"/xl/workbook.xml";

  // sheetCount numbers the workbook's relationship to the theme (sheetCount + 3).
  TXlsxDrawingWriter(TOpenXmlWriter& writer, const TTheme& theme, std::int32_t sheetCount)
      : w_(writer), theme_(theme), sheetCount_(sheetCount) {}

  // The theme part, related from the theme manager part or from the workbook part.
  void WriteTheme(bool forThemeManager);
  // An empty themeManager root, related from the package as its office document.
  void WriteThemeManager();

  // DrawingML names, empty for values without one.
  static std::u16string GetSysColor(TSystemColor color);
  static std::u16string GetThemeColor(TThemeColor color);

 private:
  void Start(std::u16string_view name, bool defer) { w_.WriteStartElement(name, u"a", defer); }
  void End() { w_.WriteEndElement(); }

  void WriteThemeElements();
  void WriteClrScheme(const TThemeColorScheme& scheme);
  void WriteColorDef(std::u16string_view slotName, const TThemeColorScheme& scheme, TThemeColor index);
  void WriteColorDef(const TDrawingColor& color);
  void WriteColorTransform(const TColorTransform& transform);

  void WriteFontScheme(const TThemeFontScheme& scheme);
  void WriteFontDef(std::u16string_view name, const TThemeFont& font);
  void WriteThemeTextFont(std::u16string_view name, const TThemeTextFont& font);

  void WriteFmtScheme(const TThemeFormatScheme& scheme);
  void WriteFillStyleLst(std::u16string_view name, const TFillStyleList& list, bool background);
  void WriteFill(const TFillStyle* fill);
  void WriteGradientFill(const TGradientFill& fill);
  void WriteRelativeRect(std::u16string_view name, const TDrawingRelativeRect& rect);
  void WriteLnStyleLst(const TLineStyleList& list);
  void WriteLn(const TLineStyle* line);
  void WriteArrow(std::u16string_view name, const TLineArrow& arrow);
  void WriteEffectStyleLst(const TEffectStyleList& list);

  TOpenXmlWriter& w_;
  const TTheme& theme_;
  std::int32_t sheetCount_;
};

}  // namespace vv
