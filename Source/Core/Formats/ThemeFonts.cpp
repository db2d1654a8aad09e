/*
 * Implements theme text fonts, the major and minor theme fonts with per-script typefaces, and the
 * font scheme that holds them. A text font whose typeface starts with "+mj-" or "+mn-" is resolved
 * through the workbook's theme font of that scheme, with the characters after the prefix choosing
 * the Latin, east-Asian or complex-script font. TThemeFont keeps its scripts in a hashtable plus
 * an order list that AddFont keeps holding the same keys. The scheme always holds both fonts,
 * falling back to defaults built from the script table, and IsStandard checks the name, the text
 * fonts and each script against that table.
 */
#include "Source/Core/Formats/ThemeFonts.h"

#include <algorithm>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/VereVadHash.h"

namespace vv {

namespace {

template <class T>
int Cmp(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Script, major typeface, minor typeface.
struct TScriptRow {
  const char16_t* Script;
  const char16_t* Major;
  const char16_t* Minor;
};

// One row per script; most rows use one typeface for both roles, while Arab, Hebr, Viet and Khmr
// differ between major and minor.
constexpr TScriptRow kScripts[] = {
    {u"Jpan", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
    {u"Hang", u"\uB9D1\uC740 \uACE0\uB515", u"\uB9D1\uC740 \uACE0\uB515"},
    {u"Hans", u"\u5B8B\u4F53", u"\u5B8B\u4F53"},
    {u"Hant", u"\u65B0\u7D30\u660E\u9AD4", u"\u65B0\u7D30\u660E\u9AD4"},
    {u"Arab", u"Times New Roman", u"Arial"},
    {u"Hebr", u"Times New Roman", u"Arial"},
    {u"Thai", u"Tahoma", u"Tahoma"},
    {u"Ethi", u"Nyala", u"Nyala"},
    {u"Beng", u"Vrinda", u"Vrinda"},
    {u"Gujr", u"Shruti", u"Shruti"},
    {u"Khmr", u"MoolBoran", u"DaunPenh"},
    {u"Knda", u"Tunga", u"Tunga"},
    {u"Guru", u"Raavi", u"Raavi"},
    {u"Cans", u"Euphemia", u"Euphemia"},
    {u"Cher", u"Plantagenet Cherokee", u"Plantagenet Cherokee"},
    {u"Yiii", u"Microsoft Yi Baiti", u"Microsoft Yi Baiti"},
    {u"Tibt", u"Microsoft Himalaya", u"Microsoft Himalaya"},
    {u"Thaa", u"MV Boli", u"MV Boli"},
    {u"Deva", u"Mangal", u"Mangal"},
    {u"Telu", u"Gautami", u"Gautami"},
    {u"Taml", u"Latha", u"Latha"},
    {u"Syrc", u"Estrangelo Edessa", u"Estrangelo Edessa"},
    {u"Orya", u"Kalinga", u"Kalinga"},
    {u"Mlym", u"Kartika", u"Kartika"},
    {u"Laoo", u"DokChampa", u"DokChampa"},
    {u"Sinh", u"Iskoola Pota", u"Iskoola Pota"},
    {u"Mong", u"Mongolian Baiti", u"Mongolian Baiti"},
    {u"Viet", u"Times New Roman", u"Arial"},
    {u"Uigh", u"Microsoft Uighur", u"Microsoft Uighur"},
    {u"Geor", u"Sylfaen", u"Sylfaen"},
};

// Keeps table order and takes the major or minor column.
std::vector<TFontScriptDef> MakeScripts(bool major) {
  std::vector<TFontScriptDef> list;
  for (const TScriptRow& r : kScripts) list.push_back({r.Script, major ? r.Major : r.Minor});
  return list;
}

// Latin gets the given face and the other two text fonts are empty, all with pitch family 0 and
// character set 1, so the result passes IsStandardFont.
std::unique_ptr<TThemeFont> DefaultFont(const char16_t* latin, const std::vector<TFontScriptDef>& scripts) {
  auto font = std::make_unique<TThemeFont>(TThemeTextFont::Create(latin, u"", 0, 1), TThemeTextFont::Create(u"", u"", 0, 1),
                                           TThemeTextFont::Create(u"", u"", 0, 1));
  for (const TFontScriptDef& s : scripts) font->AddFont(s.Script, s.Typeface);
  return font;
}

// The font's text fonts are standard and each of its scripts has its default typeface.
bool IsStandardFont(const TThemeFont& font, const char16_t* latin, const std::vector<TFontScriptDef>& defaults) {
  // Only scripts the font has are checked: one absent from the defaults or with another typeface
  // fails, but a font lacking some default scripts can still be standard.
  if (!font.Latin.IsStandard(latin) || !font.EastAsian.IsStandard(u"") || !font.ComplexScript.IsStandard(u""))
    return false;
  for (const std::u16string& script : font.GetFontScripts()) {
    const auto it = std::find_if(defaults.begin(), defaults.end(), [&](const TFontScriptDef& d) { return d.Script == script; });
    if (it == defaults.end() || it->Typeface != font.GetFont(script)) return false;
  }
  return true;
}

}  // namespace

bool TThemeTextFont::IsStandard(std::u16string_view latinName) const {
  return Typeface == latinName && PitchFamily == 0 && CharSet == 1 && Panose.empty();
}

// Typeface, then panose, pitch family, character set.
int TThemeTextFont::CompareTo(const TThemeTextFont& other) const {
  if (int c = Cmp(Typeface, other.Typeface)) return c;
  if (int c = Cmp(Panose, other.Panose)) return c;
  if (int c = Cmp(PitchFamily, other.PitchFamily)) return c;
  return Cmp(CharSet, other.CharSet);
}

std::int32_t TThemeTextFont::GetHashCode() const {
  return HashCoder::GetHash({HashCoder::Hash(Typeface), HashCoder::Hash(Panose), PitchFamily, CharSet});
}

// The prefix test is case-sensitive; any other typeface is not a theme reference.
TFontScheme TThemeTextFont::Get_Scheme() const {
  if (Typeface.starts_with(u"+mj-")) return TFontScheme::Major;
  if (Typeface.starts_with(u"+mn-")) return TFontScheme::Minor;
  return TFontScheme::None;
}

// The prefix is not checked here; everything from index 4 on is the kind, so "+mj-lt" gives "lt"
// and the caller's choice of themeFont decides major or minor. A bare four-character prefix gives
// an empty kind and no font.
std::optional<TThemeTextFont> TThemeTextFont::GetThemeFontFromTypeFace(const TThemeFont* themeFont) const {
  if (themeFont == nullptr || Typeface.size() < 4) return std::nullopt;
  const std::u16string_view kind = std::u16string_view(Typeface).substr(4);
  if (kind == u"lt") return themeFont->Latin;
  if (kind == u"ea") return themeFont->EastAsian;
  if (kind == u"cs") return themeFont->ComplexScript;
  return std::nullopt;
}

// Example: "+mj-lt" with a workbook whose major Latin face is Cambria gives "Cambria". An empty
// typeface, no workbook, a non-reference or an unresolvable kind returns the stored text
// unchanged.
std::u16string TThemeTextFont::TypefaceName(const IFormatWorkbook* workbook) const {
  if (Typeface.empty() || workbook == nullptr) return Typeface;
  const TFontScheme scheme = Get_Scheme();
  if (scheme == TFontScheme::None) return Typeface;
  const auto font = GetThemeFontFromTypeFace(workbook->GetThemeFont(scheme));
  return font ? font->Typeface : Typeface;
}

// A present script removed by an empty typeface leaves both the hashtable and the order list;
// setting an existing script keeps its position in the order.
void TThemeFont::AddFont(const std::u16string& script, const std::u16string& typeface) {
  const bool present = scripts_.ContainsKey(script);
  if (typeface.empty() && present) {
    scripts_.Remove(script);
    order_.erase(std::find(order_.begin(), order_.end(), script));
    return;
  }
  scripts_.SetItem(script, typeface);
  if (!present) order_.push_back(script);
}

std::u16string TThemeFont::GetFont(const std::u16string& script) const {
  std::u16string typeface;
  scripts_.TryGetValue(script, typeface);
  return typeface;
}

// Replays scripts in their stored order so the clone keeps the same order.
std::unique_ptr<TThemeFont> TThemeFont::Clone() const {
  auto font = std::make_unique<TThemeFont>(Latin, EastAsian, ComplexScript);
  for (const std::u16string& s : order_) font->AddFont(s, GetFont(s));
  return font;
}

// The counts are compared first, so once each own script is found with the same typeface in other,
// both hold the same scripts.
bool TThemeFont::Equals(const TThemeFont* other) const {
  if (other == nullptr || !(Latin == other->Latin) || !(EastAsian == other->EastAsian) ||
      !(ComplexScript == other->ComplexScript) || scripts_.Count() != other->scripts_.Count())
    return false;
  for (const std::u16string& s : order_) {
    std::u16string typeface;
    if (!other->scripts_.TryGetValue(s, typeface) || typeface != GetFont(s)) return false;
  }
  return true;
}

// Scripts are not hashed; equal fonts still hash equally since their text fonts match.
std::int32_t TThemeFont::GetHashCode() const {
  return HashCoder::GetHash({Latin.GetHashCode(), EastAsian.GetHashCode(), ComplexScript.GetHashCode()});
}

// Passing no font makes each setter install its default.
TThemeFontScheme::TThemeFontScheme() : Name(u"Office") {
  SetMajorFont(nullptr);
  SetMinorFont(nullptr);
}

// The fonts are cloned, so the scheme never shares them with the caller.
TThemeFontScheme::TThemeFontScheme(std::u16string name, const TThemeFont* major, const TThemeFont* minor)
    : Name(std::move(name)) {
  SetMajorFont(major ? major->Clone() : nullptr);
  SetMinorFont(minor ? minor->Clone() : nullptr);
}

void TThemeFontScheme::SetMajorFont(std::unique_ptr<TThemeFont> font) {
  major_ = font ? std::move(font) : CreateDefaultMajorFont();
}

void TThemeFontScheme::SetMinorFont(std::unique_ptr<TThemeFont> font) {
  minor_ = font ? std::move(font) : CreateDefaultMinorFont();
}

std::unique_ptr<TThemeFontScheme> TThemeFontScheme::Clone() const {
  return std::make_unique<TThemeFontScheme>(Name, major_.get(), minor_.get());
}

// The name must be exactly "Office"; the major font is held to Cambria and the minor to Calibri.
bool TThemeFontScheme::IsStandard() const {
  return Name == u"Office" && IsStandardFont(*major_, u"Cambria", MajorScripts()) &&
         IsStandardFont(*minor_, u"Calibri", MinorScripts());
}

std::unique_ptr<TThemeFont> TThemeFontScheme::CreateDefaultMajorFont() { return DefaultFont(u"Cambria", MajorScripts()); }
std::unique_ptr<TThemeFont> TThemeFontScheme::CreateDefaultMinorFont() { return DefaultFont(u"Calibri", MinorScripts()); }

// Built once on first use and shared by every caller, as is the minor list.
const std::vector<TFontScriptDef>& TThemeFontScheme::MajorScripts() {
  static const std::vector<TFontScriptDef> list = MakeScripts(true);
  return list;
}

const std::vector<TFontScriptDef>& TThemeFontScheme::MinorScripts() {
  static const std::vector<TFontScriptDef> list = MakeScripts(false);
  return list;
}

}  // namespace vv
