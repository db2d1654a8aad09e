// The fonts of a theme: text fonts, the major and minor theme fonts with their script
// typefaces, and the font scheme with its default fonts.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Source/Core/Formats/VvFont.h"
#include "Source/Core/Hashtables.h"

namespace vv {

class IFormatWorkbook;
class TThemeFont;

struct TThemeTextFont {
  std::u16string Typeface;  // may be a theme reference: "+mj-" or "+mn-" and two letters
  std::u16string Panose;
  std::int32_t PitchFamily = 0;
  std::int32_t CharSet = 0;

  static TThemeTextFont Create(std::u16string typeface, std::u16string panose, std::int32_t pitchFamily,
                               std::int32_t charSet) {
    return {std::move(typeface), std::move(panose), pitchFamily, charSet};
  }
  // The typeface given, pitch family 0, character set 1, no panose.
  bool IsStandard(std::u16string_view latinName) const;
  static bool EqualTypeFace(std::u16string_view a, std::u16string_view b) { return a == b; }
  int CompareTo(const TThemeTextFont& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TThemeTextFont& a, const TThemeTextFont& b) { return a.CompareTo(b) == 0; }
  // The theme font a "+mj-"/"+mn-" typeface refers to.
  TFontScheme Get_Scheme() const;
  // The Latin ("lt"), east-Asian ("ea") or complex-script ("cs") font the typeface names.
  std::optional<TThemeTextFont> GetThemeFontFromTypeFace(const TThemeFont* themeFont) const;
  // The typeface to show: a theme reference resolved through the workbook's theme fonts.
  std::u16string TypefaceName(const IFormatWorkbook* workbook) const;
};

struct TFontScriptDef {
  std::u16string Script;  // four letters, such as "Jpan"
  std::u16string Typeface;
};

class TThemeFont {
 public:
  TThemeFont() = default;
  TThemeFont(const TThemeTextFont& latin, const TThemeTextFont& eastAsian, const TThemeTextFont& complexScript)
      : Latin(latin), EastAsian(eastAsian), ComplexScript(complexScript) {}

  // A non-empty typeface sets the script (new scripts go last); an empty one removes a present
  // script and stores an absent one empty.
  void AddFont(const std::u16string& script, const std::u16string& typeface);
  // Empty for an absent script.
  std::u16string GetFont(const std::u16string& script) const;
  // In the order they were added.
  std::vector<std::u16string> GetFontScripts() const { return order_; }
  std::unique_ptr<TThemeFont> Clone() const;
  // The text fonts and the script typefaces; script order plays no part.
  bool Equals(const TThemeFont* other) const;
  std::int32_t GetHashCode() const;

  TThemeTextFont Latin, EastAsian, ComplexScript;

 private:
  StringStringHashtable scripts_;
  std::vector<std::u16string> order_;
};

class TThemeFontScheme {
 public:
  // "Office" with the default fonts.
  TThemeFontScheme();
  // Clones of the fonts; an absent font gives the default of its role.
  TThemeFontScheme(std::u16string name, const TThemeFont* major, const TThemeFont* minor);

  const TThemeFont& MajorFont() const { return *major_; }
  TThemeFont& MajorFont() { return *major_; }
  const TThemeFont& MinorFont() const { return *minor_; }
  TThemeFont& MinorFont() { return *minor_; }
  // Takes the font over; none installs the default font of the role.
  void SetMajorFont(std::unique_ptr<TThemeFont> font);
  void SetMinorFont(std::unique_ptr<TThemeFont> font);
  std::unique_ptr<TThemeFontScheme> Clone() const;
  bool IsStandard() const;

  static std::unique_ptr<TThemeFont> CreateDefaultMajorFont();
  static std::unique_ptr<TThemeFont> CreateDefaultMinorFont();
  static const std::vector<TFontScriptDef>& MajorScripts();
  static const std::vector<TFontScriptDef>& MinorScripts();

  std::u16string Name;

 private:
  std::unique_ptr<TThemeFont> major_;
  std::unique_ptr<TThemeFont> minor_;
};

}  // namespace vv
