// What the records, colours and formats below the workbook model ask of the workbook they
// belong to. The entry object implements it; the number renderer works without one too.
#pragma once
#include <cstdint>

#include "Source/Core/Formats/UIColor.h"

namespace vv {

class TDrawingColor;
class TThemeFont;
enum class TFontScheme : std::int32_t;
class TVvFont;
class TVvFormat;

class IFormatWorkbook {
 public:
  virtual ~IFormatWorkbook() = default;

  // Hide-zero flag of the active sheet's window; false without an active sheet.
  virtual bool Get_HideZeroValues() const = 0;
  virtual bool Get_OptionsDates1904() const = 0;
  virtual std::int32_t Get_ColorPaletteCount() const { return 56; }
  // Palette position 1 to the palette count.
  virtual TUIColor GetColorPalette(std::int32_t position) const = 0;
  // Changes whenever the palette does; 0 for the standard palette.
  virtual std::int32_t GetColorPaletteVersion() const { return 0; }
  // Palette position 1 to the palette count nearest to an opaque colour: the smallest squared
  // CIE Lab distance (dL^2 + da^2 + db^2), the lowest position of equal distances.
  virtual std::int32_t NearestColorIndex(TUIColor color) const;
  // The colour of theme slot 0-11 of the workbook's theme.
  virtual TDrawingColor GetColorTheme(std::int32_t slot) const;
  // The major or minor font of the workbook's theme; none for TFontScheme::None.
  virtual const TThemeFont* GetThemeFont(TFontScheme /*scheme*/) const { return nullptr; }
  // Position of an equal font in the font list, adding it when there is none.
  virtual std::int32_t AddFont(const TVvFont& font);
  // Position of an equal cell XF, adding it when there is none.
  virtual std::int32_t AddFormat(const TVvFormat& format);
  // Relationship ids of written packages: "rId" when true, "flId" when false.
  virtual bool Get_XlsxExtraCompatibility() const { return false; }
  // Number of style XFs in the globals: cell XF k is written after them.
  virtual std::int32_t Get_StyleXFCount() const { return 0; }
  // What a save writes as RECALCID: 0 none, 1 the loaded one, 2 to 7 a new one of that version.
  virtual std::int32_t Get_RecalcVersion() const { return 0; }
  // Macro data taken from an .xlsm package, which replaces the macro records of the globals.
  virtual bool HasMacroXlsm() const { return false; }
  // The XF-extension mode of a load: 1 leaves loaded XF extensions unapplied.
  virtual std::int32_t Get_XFExtMode() const { return 0; }
};

}  // namespace vv
