/*
 * Builds fonts, compares them, and copies chosen attributes from one font onto another under a
 * TVvApplyFont mask. Apply passes each single-flag attribute to TakeIfApplied and or-s its result
 * into the change flag. Styles are merged bit by bit under StyleMask rather than by one flag.
 * Equality and hashing of TVvApplyFont reduce the style mask to full or not full, so two different
 * partial masks count as equal.
 */
#include "Source/Core/Formats/VvFont.h"

#include <iterator>

#include "Source/Core/Formats/TakeIfApplied.h"
#include "Source/Core/VereVadHash.h"

namespace vv {

TVvFont TVvFont::Create() {
  // 200 twentieths of a point is 10 points.
  return Create(u"Arial", 200, TExcelColor::FromAutomatic(AutoFont), TVvFontStyles::None, TVvUnderline::None, 0,
                0, TFontScheme::None);
}

TVvFont TVvFont::Create(std::u16string name, std::int32_t size20, const TExcelColor& color, TVvFontStyles style,
                        TVvUnderline underline, std::uint8_t family, std::uint8_t charSet, TFontScheme scheme) {
  TVvFont f;
  f.Name = std::move(name);
  f.Size20 = size20;
  f.Color = color;
  f.Style = style;
  f.Underline = underline;
  f.Family = family;
  f.CharSet = charSet;
  f.Scheme = scheme;
  return f;
}

TVvFont TVvFont::Null() {
  TVvFont f;
  // IsNull looks only at the empty name. The -1 size keeps a null font unequal under operator== to
  // a default-built one, whose size is 0.
  f.Size20 = -1;
  f.Color = TExcelColor::Automatic();
  return f;
}

bool operator==(const TVvFont& a, const TVvFont& b) {
  return a.Name == b.Name && a.Size20 == b.Size20 && a.Color == b.Color && a.Style == b.Style &&
         a.Underline == b.Underline && a.Family == b.Family && a.CharSet == b.CharSet && a.Scheme == b.Scheme;
}

bool TVvApplyFont::IsEmpty() const {
  return !Name && !Size20 && !Color && !Underline && !Family && !CharSet && !Scheme &&
         StyleMask == TVvFontStyles::None;
}

bool TVvApplyFont::Apply(TVvFont& target, const TVvFont& source) const {
  bool changed = TakeIfApplied(Name, target.Name, source.Name);
  changed |= TakeIfApplied(Size20, target.Size20, source.Size20);
  changed |= TakeIfApplied(Color, target.Color, source.Color);
  // The XOR finds the style bits that differ, and the mask keeps only those that apply. Example:
  // target 0x003, source 0x001 and mask 0x006 give 0x002, so target becomes 0x001 and the target's
  // Bold stays.
  const TVvFontStyles differing = TVvFontStyles(std::uint16_t(target.Style) ^ std::uint16_t(source.Style)) & StyleMask;
  if (differing != TVvFontStyles::None) {
    // operator~ keeps the complement within 0x1FF, so no bits outside All can be set.
    target.Style = (target.Style & ~differing) | (source.Style & differing);
    changed = true;
  }
  changed |= TakeIfApplied(Underline, target.Underline, source.Underline);
  changed |= TakeIfApplied(Family, target.Family, source.Family);
  changed |= TakeIfApplied(CharSet, target.CharSet, source.CharSet);
  changed |= TakeIfApplied(Scheme, target.Scheme, source.Scheme);
  return changed;
}

std::int32_t TVvApplyFont::GetHashCode() const {
  // Hashes GetFullStyle rather than StyleMask, so values equal under operator== hash alike.
  return HashCoder::GetHash({Name, Size20, Color, Underline, Family, CharSet, Scheme, HasValueFlag,
                             GetFullStyle()});
}

bool operator==(const TVvApplyFont& a, const TVvApplyFont& b) {
  return a.Name == b.Name && a.Size20 == b.Size20 && a.Color == b.Color && a.Underline == b.Underline &&
         a.Family == b.Family && a.CharSet == b.CharSet && a.Scheme == b.Scheme &&
         a.HasValueFlag == b.HasValueFlag && a.GetFullStyle() == b.GetFullStyle();
}

const char16_t* UnderlineName(TVvUnderline underline) {
  static constexpr const char16_t* kNames[] = {u"", u"single", u"double", u"singleAccounting", u"doubleAccounting"};
  const auto i = std::size_t(underline);
  // None (index 0) and any out-of-range value both give the empty text.
  return i < std::size(kNames) ? kNames[i] : u"";
}

const char16_t* FontSchemeName(TFontScheme scheme) {
  switch (scheme) {
    case TFontScheme::Minor: return u"minor";
    case TFontScheme::Major: return u"major";
    default: return u"";
  }
}

}  // namespace vv
