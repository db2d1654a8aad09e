/*
 * Converts a cell colour between its stored kind, its rendered RGB and its 16-bit BIFF8 colour
 * code. BIFF8 codes 8-63 are palette positions 1-56 (code = position + 7), codes 0x40 and up name
 * automatic colours through AutomaticOfCode and kAutomaticCodes, and RGB or theme colours are
 * written as the nearest palette code. Theme and palette colours need the workbook to render. The
 * cached GetBiff8ColorIndex overload reuses an earlier code while the palette version, the theme
 * entry and the palette entry it depended on are unchanged.
 */
#include "Source/Core/Formats/ExcelColor.h"

#include <algorithm>
#include <cmath>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvMessages.h"
#include "Source/Core/VvUtils.h"

namespace vv {

namespace {

// Placeholders for kinds that do not use an index or RGB; CompareTo and GetHashCode read only the
// field of the colour's own kind, so these never affect equality.
constexpr std::int32_t kUnusedIndex = -9;
constexpr std::int64_t kUnusedRgb = 0xFFFFFFFF;
// Returned for RGB and theme colours when there is no workbook to choose a palette entry from.
constexpr std::int32_t kNoPaletteCode = 0x00FFFFFF;

// BIFF8 code of each automatic kind; kinds 0 and 1 share the font's code.
constexpr std::int32_t kAutomaticCodes[] = {0x7FFF, 0x7FFF, 0x40, 0x41, 0x4D, 0x4E, 0x4F, 0x51, 0x7F};

// Inverse of kAutomaticCodes, except that 0x7FFF maps to AutoFont and never to AutoNone; any
// unknown code gives AutoNone.
TAutomaticColor AutomaticOfCode(std::int32_t code) {
  switch (code) {
    case 0x40: return AutoForeground;
    case 0x41: return AutoBackground;
    case 0x4D: return AutoChartForeground;
    case 0x4E: return AutoChartBackground;
    case 0x4F: return AutoChartNeutral;
    case 0x51: return AutoTooltipText;
    case 0x7F: return AutoCode127;
    case 0x7FFF: return AutoFont;
    default: return AutoNone;
  }
}

// The system colour an automatic kind renders as; 0 for opaque black.
TSystemColor SystemOfAutomatic(TAutomaticColor kind) {
  switch (kind) {
    case AutoFont: case AutoForeground: case AutoChartForeground: return 30;  // windowText
    case AutoBackground: case AutoChartBackground: case AutoCode127: return 29;  // windowFrame
    case AutoTooltipText: return 22;  // infoText
    default: return 0;
  }
}

template <class T>
int Cmp(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

std::uint8_t ByteAt(const TBytes& bytes, std::int32_t offset) {
  if (offset < 0 || offset >= std::int32_t(bytes.size())) throw EArgumentOutOfRangeException(u"Index out of bounds");
  return bytes[std::size_t(offset)];
}

}  // namespace

const char16_t* TExcelColor::ColorTypeName(TColorType kind) {
  switch (kind) {
    case TColorType::Automatic: return u"Automatic";
    case TColorType::RGB: return u"RGB";
    case TColorType::Theme: return u"Theme";
    case TColorType::Indexed: return u"Indexed";
  }
  return u"";
}

TExcelColor TExcelColor::Create(TColorType kind, TAutomaticColor automatic, TThemeColor theme, double tint,
                                std::int32_t index, std::int64_t rgb, bool skipIndexCheck) {
  TExcelColor c;
  c.type_ = kind;
  // A NaN tint is stored as 0 so comparison and hashing see a number; other tints are clamped,
  // e.g. 1.5 becomes 1.
  c.tint_ = std::isnan(tint) ? 0.0 : std::clamp(tint, -1.0, 1.0);
  c.automatic_ = automatic;
  // Only the low 32 bits are kept, so -1 is stored as 0xFFFFFFFF.
  c.rgb_ = std::uint64_t(rgb) & 0xFFFFFFFFu;
  c.index_ = index;
  if (kind == TColorType::Theme && (theme < 0 || theme >= ThemeColorCount)) TVvMessages::ThrowException(163, u"Theme");
  c.theme_ = theme;
  // Example: index 57 becomes code 64 (0x40), AutoForeground; index 0 becomes code 7, which gives
  // AutoNone.
  if (!skipIndexCheck && kind == TColorType::Indexed && (index < 1 || index > 56)) {
    c.type_ = TColorType::Automatic;
    c.automatic_ = AutomaticOfCode(index + 7);
  }
  return c;
}

TExcelColor TExcelColor::FromArgb(std::int64_t argb, double tint) {
  return Create(TColorType::RGB, AutoNone, ThemeColorNone, tint, kUnusedIndex, argb);
}

TExcelColor TExcelColor::FromArgb(int r, int g, int b, double tint) {
  return FromArgb(std::int64_t(TUIColor::FromArgb(r, g, b).ToArgb()), tint);
}

TExcelColor TExcelColor::FromIndex(std::int32_t index, double tint) {
  return Create(TColorType::Indexed, AutoNone, ThemeColorNone, tint, index, kUnusedRgb);
}

TExcelColor TExcelColor::FromTheme(TThemeColor theme, double tint) {
  return Create(TColorType::Theme, AutoNone, theme, tint, kUnusedIndex, kUnusedRgb);
}

TExcelColor TExcelColor::FromAutomatic(TAutomaticColor kind) {
  return Create(TColorType::Automatic, kind, ThemeColorNone, 0, kUnusedIndex, kUnusedRgb);
}

TExcelColor TExcelColor::FromBiff8ColorIndex(std::int32_t code) {
  const std::int32_t c = code & 0x7FFF;
  // Codes 0-63 keep index code - 7 without the range check, so codes 0-7 store -7..0; Index reads
  // these 8 higher (code 3 stores -4 and reads 4) and GetBiff8ColorIndex writes code 3 back.
  if (c <= 63) return Create(TColorType::Indexed, AutoNone, ThemeColorNone, 0, c - 7, kUnusedRgb, true);
  return FromAutomatic(AutomaticOfCode(c));
}

TExcelColor TExcelColor::FromBiff8(const TBytes& bytes, std::int32_t typeOffset, std::int32_t tintOffset,
                                   std::int32_t type, bool tintIs16Bit, std::int32_t indexOffset,
                                   std::int32_t rgbOffset) {
  // The tint is read for every type, but the automatic branch drops it. A 16-bit tint is a
  // fraction of 32767, so 16384 gives about 0.5.
  if (type < 0) type = BitConverter::ToUInt16(bytes, typeOffset);
  const double tint =
      tintIs16Bit ? BitConverter::ToInt16(bytes, tintOffset) / 32767.0 : BitConverter::ToDouble(bytes, tintOffset);
  switch (type) {
    case 1: return FromBiff8ColorIndex(ByteAt(bytes, indexOffset));
    case 2: {
      const std::uint32_t v = BitConverter::ToUInt32(bytes, rgbOffset);
      // Red is the low byte, then green, then blue; the high byte is ignored.
      return FromArgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), tint);
    }
    // A theme byte of 12 or more makes Create raise core message 163.
    case 3: return FromTheme(ByteAt(bytes, indexOffset), tint);
    // Type 0 and any unknown type read as automatic of kind AutoNone.
    default: return Automatic();
  }
}

TAutomaticColor TExcelColor::AutomaticFillType() const {
  if (type_ != TColorType::Automatic)
    TVvMessages::ThrowException(161, u"TExcelColor.Automatic", ColorTypeName(type_), u"Automatic");
  return automatic_;
}

std::uint32_t TExcelColor::RGB() const {
  if (type_ != TColorType::RGB) TVvMessages::ThrowException(161, u"TExcelColor.RGB", ColorTypeName(type_), u"RGB");
  return std::uint32_t(rgb_);
}

std::int32_t TExcelColor::Index() const {
  if (type_ != TColorType::Indexed)
    TVvMessages::ThrowException(161, u"TExcelColor.Index", ColorTypeName(type_), u"Indexed");
  return index_ < 1 ? index_ + 8 : index_;
}

TThemeColor TExcelColor::Theme() const {
  if (type_ != TColorType::Theme)
    TVvMessages::ThrowException(161, u"TExcelColor.Theme", ColorTypeName(type_), u"Theme");
  return theme_;
}

TUIColor TExcelColor::ApplyTint(TUIColor color) const {
  // A zero tint returns the colour untouched, alpha included; any other tint goes through HSL and
  // changes only the luminance.
  if (tint_ == 0) return color;
  const THSLColor hsl = THSLColor::Create(color);
  return THSLColor::Create(hsl.Hue(), hsl.Sat(), THSLColor::ApplyTint(hsl.Lum(), tint_)).ToColor();
}

TUIColor TExcelColor::ToColor(const IFormatWorkbook* workbook, TUIColor automaticColor) const {
  // A caller-supplied automatic colour takes precedence over the system colour and still gets the
  // tint.
  if (type_ == TColorType::Automatic && !automaticColor.IsEmpty()) return ApplyTint(automaticColor);
  TUIColor color;
  switch (type_) {
    case TColorType::RGB: color = TUIColor::Create(rgb_ | 0xFF000000u); break;
    case TColorType::Automatic: {
      const TSystemColor system = SystemOfAutomatic(automatic_);
      // AutoNone and AutoChartNeutral have no system colour and render as black.
      color = system == 0 ? TUIColor::FromArgb(0, 0, 0) : TDrawingColor::GetSystemColor(system);
      break;
    }
    case TColorType::Theme:
      // Without a workbook, theme and palette colours have no RGB and return Empty, untinted.
      if (workbook == nullptr) return TUIColor::Empty();
      color = workbook->GetColorTheme(theme_).ToColor(workbook);
      break;
    case TColorType::Indexed:
      if (workbook == nullptr) return TUIColor::Empty();
      color = workbook->GetColorPalette(Index());
      break;
    default: color = automaticColor;
  }
  return ApplyTint(color);
}

std::int32_t TExcelColor::NearestCode(const IFormatWorkbook& workbook, TUIColor color) const {
  // The tint is applied first so the match is made against the rendered shade; adding 7 turns the
  // palette position into a BIFF8 code.
  return workbook.NearestColorIndex(ApplyTint(color)) + 7;
}

std::int32_t TExcelColor::GetBiff8ColorIndex(const IFormatWorkbook* workbook, TAutomaticColor defaultKind) const {
  switch (type_) {
    case TColorType::Automatic: {
      const TAutomaticColor kind = automatic_ == AutoNone ? defaultKind : automatic_;
      // A kind outside the table falls back to the font code 0x7FFF, as does AutoNone when
      // defaultKind is also AutoNone.
      if (kind < 0 || kind >= TAutomaticColor(std::size(kAutomaticCodes))) return 0x7FFF;
      return kAutomaticCodes[kind];
    }
    // The stored index goes out unnormalised, so the indices below 1 kept by FromBiff8ColorIndex
    // return to their original codes 0-7.
    case TColorType::Indexed: return index_ + 7;
    case TColorType::RGB:
      if (workbook == nullptr) return kNoPaletteCode;
      return NearestCode(*workbook, TUIColor::Create(rgb_ | 0xFF000000u));
    case TColorType::Theme:
      if (workbook == nullptr) return kNoPaletteCode;
      return NearestCode(*workbook, workbook->GetColorTheme(theme_).ToColor(workbook));
  }
  return 1;
}

std::int32_t TExcelColor::GetBiff8ColorIndex(const IFormatWorkbook* workbook, TAutomaticColor defaultKind,
                                             TColorIndexCache& cache) const {
  // Automatic and palette colours need no workbook; only RGB and theme colours lose their code.
  if (workbook == nullptr) return GetBiff8ColorIndex(workbook, defaultKind);
  // Positions below 1 are normalised as Index does. A hit also needs the palette entry at that
  // position to equal the colour's own rendered ARGB, so only an exact palette match is reused.
  const std::int32_t p = cache.Position < 1 ? cache.Position + 8 : cache.Position;
  const bool valid = cache.Valid && cache.PaletteVersion == workbook->GetColorPaletteVersion() && p >= 1 &&
                     p <= 56 && cache.Color == *this &&
                     (type_ != TColorType::Theme || workbook->GetColorTheme(theme_) == cache.ThemeColor) &&
                     workbook->GetColorPalette(p).ToArgb() == cache.Argb;
  // Automatic codes give positions of 57 or more (0x40 - 7 = 57), outside 1-56, so automatic
  // colours are recomputed on every call.
  if (valid) return cache.Position + 7;
  const std::int32_t r = GetBiff8ColorIndex(workbook, defaultKind);
  cache.Valid = true;
  cache.Color = *this;
  cache.PaletteVersion = workbook->GetColorPaletteVersion();
  // This is the colour's own rendered ARGB, not the palette entry at the chosen position.
  cache.Argb = ToColor(workbook).ToArgb();
  cache.Position = r - 7;
  if (type_ == TColorType::Theme) cache.ThemeColor = workbook->GetColorTheme(theme_);
  return r;
}

TExcelColor TExcelColor::Copy(const IFormatWorkbook* source, const IFormatWorkbook* destination) const {
  // Only palette colours depend on the workbook they came from; every other kind is returned
  // unchanged.
  if (type_ != TColorType::Indexed || source == nullptr || destination == nullptr) return *this;
  const TUIColor from = source->GetColorPalette(Index());
  // The same RGB at that position in both workbooks keeps the palette reference; otherwise the
  // colour becomes RGB with tint 0, so any tint is dropped.
  if (from.ToArgb() == destination->GetColorPalette(Index()).ToArgb()) return *this;
  return FromColor(from);
}

int TExcelColor::CompareTo(const TExcelColor& other) const {
  if (int c = Cmp(int(type_), int(other.type_))) return c;
  // Tints are compared after rounding, and GetHashCode rounds the same way, so colours that
  // compare equal also hash alike.
  if (int c = Cmp(VvUtils::RoundForCompare(tint_), VvUtils::RoundForCompare(other.tint_))) return c;
  switch (type_) {
    case TColorType::Automatic: return Cmp(int(automatic_), int(other.automatic_));
    case TColorType::RGB: return Cmp(rgb_, other.rgb_);
    case TColorType::Theme: return Cmp(theme_, other.theme_);
    case TColorType::Indexed: return Cmp(index_, other.index_);
  }
  return 0;
}

std::int32_t TExcelColor::GetHashCode() const {
  std::int32_t value = 0;
  switch (type_) {
    case TColorType::Automatic: value = automatic_; break;
    case TColorType::RGB: value = HashCoder::Hash(std::int64_t(rgb_)); break;
    case TColorType::Theme: value = theme_; break;
    case TColorType::Indexed: value = index_; break;
    default: return HashCoder::GetHash({int(type_)});
  }
  return HashCoder::GetHash({int(type_), value, HashCoder::Hash(VvUtils::RoundForCompare(tint_))});
}

bool TExcelColor::EqualsAutomaticIsSame(const TExcelColor& a, const TExcelColor& b) {
  // Any automatic colour equals any other, whatever its kind and tint.
  if (a.IsAutomatic()) return b.IsAutomatic();
  return a == b;
}

std::int32_t TExcelColor::GetHashCodeAutomaticIsSame(const TExcelColor& color) {
  // One fixed hash for every automatic colour keeps this consistent with EqualsAutomaticIsSame.
  return color.IsAutomatic() ? 6473 : color.GetHashCode();
}

}  // namespace vv
