/*
 * Maps built-in cell-style ids to their names, categories and default formats. The Styles table is
 * indexed by id. GetName and GetIdAndLevel convert between ids and names, writing or reading a
 * one-digit level for the two level prefixes. GetInternalNameDef starts from the standard 2007
 * format, and ApplyDefinition then layers each style's font, fill, borders or number format on
 * top.
 */
#include "Source/Core/Formats/BuiltInStyles.h"

namespace vv {

namespace {

struct TStyleName {
  const char16_t* Name;
  std::int32_t Category;
};

// Position in this table is the style id, so entries cannot be reordered or inserted without
// changing ids. Entries 1 and 2 are name prefixes completed by a level digit.
constexpr TStyleName Styles[TBuiltInStyles::Count] = {
    {u"Normal", 1},         {u"RowLevel_", 2},       {u"ColLevel_", 2},       {u"Comma", 5},
    {u"Currency", 5},       {u"Percent", 5},         {u"Comma [0]", 5},       {u"Currency [0]", 5},
    {u"Hyperlink", 2},      {u"Followed Hyperlink", 2}, {u"Note", 2},         {u"Warning Text", 2},
    {u"Emphasis 1 (obsolete)", 4}, {u"Emphasis 2 (obsolete)", 4}, {u"Emphasis 3 (obsolete)", 4},
    {u"Title", 3},          {u"Heading 1", 3},       {u"Heading 2", 3},       {u"Heading 3", 3},
    {u"Heading 4", 3},      {u"Input", 2},           {u"Output", 2},          {u"Calculation", 2},
    {u"Check Cell", 2},     {u"Linked Cell", 2},     {u"Total", 3},           {u"Good", 1},
    {u"Bad", 1},            {u"Neutral", 1},
    {u"Accent1", 4}, {u"20% - Accent1", 4}, {u"40% - Accent1", 4}, {u"60% - Accent1", 4},
    {u"Accent2", 4}, {u"20% - Accent2", 4}, {u"40% - Accent2", 4}, {u"60% - Accent2", 4},
    {u"Accent3", 4}, {u"20% - Accent3", 4}, {u"40% - Accent3", 4}, {u"60% - Accent3", 4},
    {u"Accent4", 4}, {u"20% - Accent4", 4}, {u"40% - Accent4", 4}, {u"60% - Accent4", 4},
    {u"Accent5", 4}, {u"20% - Accent5", 4}, {u"40% - Accent5", 4}, {u"60% - Accent5", 4},
    {u"Accent6", 4}, {u"20% - Accent6", 4}, {u"40% - Accent6", 4}, {u"60% - Accent6", 4},
    {u"Explanatory Text", 2},
};

// Folds ASCII letters only; other characters compare exactly.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Upper(text[i]) != Upper(prefix[i])) return false;
  return true;
}

bool EqualsFolded(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && StartsWithFolded(a, b);
}

// Strips control characters as well as spaces from both ends.
std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && s.front() <= u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() <= u' ') s.remove_suffix(1);
  return s;
}

std::u16string Decimal(std::int32_t n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

constexpr double Tint80 = 0.799981688894314;
constexpr double Tint60 = 0.599993896298105;
constexpr double Tint40 = 0.399975585192419;
constexpr double Tint50 = 0.499984740745262;

// Sets the alpha byte to 0xFF so each RGB value is opaque.
TExcelColor Rgb(std::uint32_t rgb) { return TExcelColor::FromArgb(std::int64_t(0xFF000000u | rgb)); }
TExcelColor Theme(TThemeColor slot, double tint = 0) { return TExcelColor::FromTheme(slot, tint); }

void SolidFill(TVvFormat& f, const TExcelColor& color) {
  f.FillPattern.Pattern = TVvPatternStyle::Solid;
  f.FillPattern.FgColor = color;
}

void Bold(TVvFormat& f) { f.Font.Style = f.Font.Style | TVvFontStyles::Bold; }

void Link(TVvFormat& f, TThemeColor slot) {
  f.Font.Color = Theme(slot);
  f.Font.Underline = TVvUnderline::Single;
  f.VAlignment = TVVvAlignment::Top;
  f.Locked = false;
}

// A size20 of 0 keeps the standard font size. The tint only colours the bottom border, and None
// sets no border.
void Heading(TVvFormat& f, std::int32_t size20, TVvBorderStyle bottom, double tint) {
  if (size20 > 0) f.Font.Size20 = size20;
  f.Font.Color = Theme(3);
  Bold(f);
  if (bottom != TVvBorderStyle::None) f.Borders.Bottom = TVvOneBorder::Create(bottom, Theme(4, tint));
}

// Input, Output, Calculation: coloured font, four thin borders, a solid fill.
void Boxed(TVvFormat& f, std::uint32_t font, bool bold, TVvBorderStyle line, std::uint32_t border, std::uint32_t fill) {
  f.Font.Color = Rgb(font);
  if (bold) Bold(f);
  f.Borders.SetAllBorders(line, Rgb(border));
  SolidFill(f, Rgb(fill));
}

void Accent(TVvFormat& f, std::int32_t id) {
  // Ids 29 to 52 come in groups of four per accent: id 34 gives n 2, slot 5 and remainder 1, which
  // is a fill tinted with Tint80.
  const std::int32_t n = (id - 29) / 4 + 1;
  const TThemeColor slot = 3 + n;
  // Remainders 0 and 3 also set the font to theme slot 0.
  switch ((id - 29) % 4) {
    case 0: f.Font.Color = Theme(0); SolidFill(f, Theme(slot)); break;
    case 1: SolidFill(f, Theme(slot, Tint80)); break;
    case 2: SolidFill(f, Theme(slot, Tint60)); break;
    default: f.Font.Color = Theme(0); SolidFill(f, Theme(slot, Tint40)); break;
  }
}

void ApplyDefinition(TVvFormat& f, std::int32_t id) {
  switch (id) {
    case 3: f.Format = u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"; break;
    case 4: f.Format = u"_(\"$\"\\ * #,##0.00_);_(\"$\"\\ * \\(#,##0.00\\);_(\"$\"\\ * \"-\"??_);_(@_)"; break;
    case 6: f.Format = u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"; break;
    case 7: f.Format = u"_(\"$\"\\ * #,##0_);_(\"$\"\\ * \\(#,##0\\);_(\"$\"\\ * \"-\"_);_(@_)"; break;
    case 8: Link(f, 10); break;
    case 9: Link(f, 11); break;
    case 10:
      f.Borders.SetAllBorders(TVvBorderStyle::Thin, Rgb(0xB2B2B2));
      SolidFill(f, Rgb(0xFFFFCC));
      break;
    case 11: f.Font.Color = Rgb(0xFF0000); break;
    case 15:
      f.Font.Name = u"Cambria";
      f.Font.Scheme = TFontScheme::Major;
      Heading(f, 360, TVvBorderStyle::None, 0);
      break;
    case 16: Heading(f, 300, TVvBorderStyle::Thick, 0); break;
    case 17: Heading(f, 260, TVvBorderStyle::Thick, Tint50); break;
    case 18: Heading(f, 0, TVvBorderStyle::Medium, Tint40); break;
    case 19: Heading(f, 0, TVvBorderStyle::None, 0); break;
    case 20: Boxed(f, 0x3F3F76, false, TVvBorderStyle::Thin, 0x7F7F7F, 0xFFCC99); break;
    case 21: Boxed(f, 0x3F3F3F, true, TVvBorderStyle::Thin, 0x3F3F3F, 0xF2F2F2); break;
    case 22: Boxed(f, 0xFA7D00, true, TVvBorderStyle::Thin, 0x7F7F7F, 0xF2F2F2); break;
    case 23:
      // Boxed sets an RGB font first; the theme colour below replaces it.
      Boxed(f, 0, true, TVvBorderStyle::Double, 0x3F3F3F, 0xA5A5A5);
      f.Font.Color = Theme(0);
      break;
    case 24:
      f.Font.Color = Rgb(0xFA7D00);
      f.Borders.Bottom = TVvOneBorder::Create(TVvBorderStyle::Double, Rgb(0xFF8001));
      break;
    case 25:
      Bold(f);
      f.Borders.Top = TVvOneBorder::Create(TVvBorderStyle::Thin, Theme(4));
      f.Borders.Bottom = TVvOneBorder::Create(TVvBorderStyle::Double, Theme(4));
      break;
    case 26: f.Font.Color = Rgb(0x006100); SolidFill(f, Rgb(0xC6EFCE)); break;
    case 27: f.Font.Color = Rgb(0x9C0006); SolidFill(f, Rgb(0xFFC7CE)); break;
    case 28: f.Font.Color = Rgb(0x9C6500); SolidFill(f, Rgb(0xFFEB9C)); break;
    case 53:
      f.Font.Color = Rgb(0x7F7F7F);
      f.Font.Style = f.Font.Style | TVvFontStyles::Italic;
      break;
    default:
      // Ids without a case keep the standard format unchanged, apart from IsStyle.
      if (id >= 29 && id <= 52) Accent(f, id);
      break;
  }
}

}  // namespace

std::u16string TBuiltInStyles::GetName(std::int32_t id, std::int32_t level) {
  // Out-of-range ids get a made-up name, such as "INTERNAL__60" for 60.
  if (id >= Count || id < 0) return u"INTERNAL__" + Decimal(id);
  // Levels are stored from 0 but written from 1, so the "RowLevel_" entry with level 0 becomes
  // "RowLevel_1".
  if (id == RowLevel || id == ColLevel) return Styles[id].Name + Decimal(level + 1);
  return Styles[id].Name;
}

std::int32_t TBuiltInStyles::GetIdAndLevel(std::u16string_view name, std::int32_t& level) {
  level = 0;
  // An empty name stands for Normal with level 0. A name of blanks only trims to empty and ends at
  // -1.
  if (name.empty()) return 0;
  const std::u16string_view n = Trim(name);
  // Matching trims blanks and ignores ASCII case, so " normal " gives 0.
  if (EqualsFolded(n, Styles[0].Name)) return 0;
  // Entries 1 and 2, the level prefixes, are skipped here so a bare prefix without a digit does
  // not match.
  for (std::int32_t id = 3; id < Count; ++id)
    if (EqualsFolded(n, Styles[id].Name)) return id;
  for (std::int32_t id : {RowLevel, ColLevel}) {
    const std::u16string_view prefix = Styles[id].Name;
    // Only one level digit is read: "RowLevel_1" gives level 0, while "RowLevel_10" fails the size
    // test for both prefixes and yields -1.
    if (n.size() != prefix.size() + 1 || !StartsWithFolded(n, prefix)) continue;
    const char16_t digit = n.back();
    // A prefix match followed by a non-level character, such as "RowLevel_0", returns -1 at once.
    if (digit < u'1' || digit > u'9') return -1;
    level = digit - u'1';
    return id;
  }
  return -1;
}

std::int32_t TBuiltInStyles::GetCategory(std::int32_t id) {
  // Ids outside the table give category 0.
  return id >= 0 && id < Count ? Styles[id].Category : 0;
}

TVvFormat TBuiltInStyles::GetInternalNameDef(std::int32_t id) {
  // A negative id has no definition and gives the null format; ids past the table still get the
  // plain standard style.
  if (id < 0) return TVvFormat::Null();
  TVvFormat f = TVvFormat::CreateStandard2007();
  f.IsStyle = true;
  ApplyDefinition(f, id);
  return f;
}

}  // namespace vv
