/*
 * Resolves drawing colours of six kinds (HSL, preset, RGB, scRGB, system and theme) to screen
 * colours and then runs a chain of colour transforms over them. A TDrawingColor holds one kind,
 * tagged by type_, and each kind accessor throws when asked for another kind. ToColor first takes
 * the base colour from the kind. Preset and system colours come from fixed 1-based tables, and
 * theme colours come from the workbook. It then applies each transform in list order. BIFF8 system
 * colour codes are mapped both ways, and colours are ordered and hashed by kind, transforms and
 * the kind's value.
 */
#include "Source/Core/Formats/DrawingColor.h"

#include <algorithm>
#include <iterator>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvMath.h"
#include "Source/Core/VvMessages.h"

namespace vv {

namespace {

// One preset entry: its name and a 24-bit RGB value without alpha; GetPresetColor adds full alpha
// on lookup.
struct TNamedColor {
  const char16_t* Name;
  std::uint32_t Rgb;
};

// Presets 1-140.
constexpr TNamedColor kPresets[] = {
    {u"aliceBlue", 0xF0F8FF}, {u"antiqueWhite", 0xFAEBD7}, {u"aqua", 0x00FFFF}, {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF}, {u"beige", 0xF5F5DC}, {u"bisque", 0xFFE4C4}, {u"black", 0x000000},
    {u"blanchedAlmond", 0xFFEBCD}, {u"blue", 0x0000FF}, {u"blueViolet", 0x8A2BE2}, {u"brown", 0xA52A2A},
    {u"burlyWood", 0xDEB887}, {u"cadetBlue", 0x5F9EA0}, {u"chartreuse", 0x7FFF00}, {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50}, {u"cornflowerBlue", 0x6495ED}, {u"cornsilk", 0xFFF8DC}, {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF}, {u"deepPink", 0xFF1493}, {u"deepSkyBlue", 0x00BFFF}, {u"dimGray", 0x696969},
    {u"dkBlue", 0x00008B}, {u"dkCyan", 0x008B8B}, {u"dkGoldenrod", 0xB8860B}, {u"dkGray", 0xA9A9A9},
    {u"dkGreen", 0x006400}, {u"dkKhaki", 0xBDB76B}, {u"dkMagenta", 0x8B008B}, {u"dkOliveGreen", 0x556B2F},
    {u"dkOrange", 0xFF8C00}, {u"dkOrchid", 0x9932CC}, {u"dkRed", 0x8B0000}, {u"dkSalmon", 0xE9967A},
    {u"dkSeaGreen", 0x8FBC8B}, {u"dkSlateBlue", 0x483D8B}, {u"dkSlateGray", 0x2F4F4F}, {u"dkTurquoise", 0x00CED1},
    {u"dkViolet", 0x9400D3}, {u"dodgerBlue", 0x1E90FF}, {u"firebrick", 0xB22222}, {u"floralWhite", 0xFFFAF0},
    {u"forestGreen", 0x228B22}, {u"fuchsia", 0xFF00FF}, {u"gainsboro", 0xDCDCDC}, {u"ghostWhite", 0xF8F8FF},
    {u"gold", 0xFFD700}, {u"goldenrod", 0xDAA520}, {u"gray", 0x808080}, {u"green", 0x008000},
    {u"greenYellow", 0xADFF2F}, {u"honeydew", 0xF0FFF0}, {u"hotPink", 0xFF69B4}, {u"indianRed", 0xCD5C5C},
    {u"indigo", 0x4B0082}, {u"ivory", 0xFFFFF0}, {u"khaki", 0xF0E68C}, {u"lavender", 0xE6E6FA},
    {u"lavenderBlush", 0xFFF0F5}, {u"lawnGreen", 0x7CFC00}, {u"lemonChiffon", 0xFFFACD}, {u"lime", 0x00FF00},
    {u"limeGreen", 0x32CD32}, {u"linen", 0xFAF0E6}, {u"ltBlue", 0xADD8E6}, {u"ltCoral", 0xF08080},
    {u"ltCyan", 0xE0FFFF}, {u"ltGoldenrodYellow", 0xFAFAD2}, {u"ltGray", 0xD3D3D3}, {u"ltGreen", 0x90EE90},
    {u"ltPink", 0xFFB6C1}, {u"ltSalmon", 0xFFA07A}, {u"ltSeaGreen", 0x20B2AA}, {u"ltSkyBlue", 0x87CEFA},
    {u"ltSlateGray", 0x778899}, {u"ltSteelBlue", 0xB0C4DE}, {u"ltYellow", 0xFFFFE0}, {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000}, {u"medAquamarine", 0x66CDAA}, {u"medBlue", 0x0000CD}, {u"medOrchid", 0xBA55D3},
    {u"medPurple", 0x9370DB}, {u"medSeaGreen", 0x3CB371}, {u"medSlateBlue", 0x7B68EE}, {u"medSpringGreen", 0x00FA9A},
    {u"medTurquoise", 0x48D1CC}, {u"medVioletRed", 0xC71585}, {u"midnightBlue", 0x191970}, {u"mintCream", 0xF5FFFA},
    {u"mistyRose", 0xFFE4E1}, {u"moccasin", 0xFFE4B5}, {u"navajoWhite", 0xFFDEAD}, {u"navy", 0x000080},
    {u"oldLace", 0xFDF5E6}, {u"olive", 0x808000}, {u"oliveDrab", 0x6B8E23}, {u"orange", 0xFFA500},
    {u"orangeRed", 0xFF4500}, {u"orchid", 0xDA70D6}, {u"paleGoldenrod", 0xEEE8AA}, {u"paleGreen", 0x98FB98},
    {u"paleTurquoise", 0xAFEEEE}, {u"paleVioletRed", 0xDB7093}, {u"papayaWhip", 0xFFEFD5}, {u"peachPuff", 0xFFDAB9},
    {u"peru", 0xCD853F}, {u"pink", 0xFFC0CB}, {u"plum", 0xDDA0DD}, {u"powderBlue", 0xB0E0E6},
    {u"purple", 0x800080}, {u"red", 0xFF0000}, {u"rosyBrown", 0xBC8F8F}, {u"royalBlue", 0x4169E1},
    {u"saddleBrown", 0x8B4513}, {u"salmon", 0xFA8072}, {u"sandyBrown", 0xF4A460}, {u"seaGreen", 0x2E8B57},
    {u"seaShell", 0xFFF5EE}, {u"sienna", 0xA0522D}, {u"silver", 0xC0C0C0}, {u"skyBlue", 0x87CEEB},
    {u"slateBlue", 0x6A5ACD}, {u"slateGray", 0x708090}, {u"snow", 0xFFFAFA}, {u"springGreen", 0x00FF7F},
    {u"steelBlue", 0x4682B4}, {u"tan", 0xD2B48C}, {u"teal", 0x008080}, {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347}, {u"turquoise", 0x40E0D0}, {u"violet", 0xEE82EE}, {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF}, {u"whiteSmoke", 0xF5F5F5}, {u"yellow", 0xFFFF00}, {u"yellowGreen", 0x9ACD32},
};

// One system entry: its name and a function that reads the current system colour each time it is
// called. Four entries have empty names, so GetSystemColorName returns empty text for them.
struct TSystemEntry {
  const char16_t* Name;
  TUIColor (*Color)();
};

// System colours 1-30.
const TSystemEntry kSystemColors[] = {
    {u"threeDDarkShadow", TUISystemColors::ControlDarkDark}, {u"threeDFace", TUISystemColors::ControlLight},
    {u"activeBorder", TUISystemColors::ActiveBorder}, {u"activeCaption", TUISystemColors::ActiveCaption},
    {u"appWorkspace", TUISystemColors::AppWorkspace}, {u"background", TUISystemColors::Control},
    {u"buttonFace", TUISystemColors::ButtonFace}, {u"buttonHighlight", TUISystemColors::ButtonHighlight},
    {u"buttonShadow", TUISystemColors::ButtonShadow}, {u"buttonText", TUISystemColors::ControlText},
    {u"captionText", TUISystemColors::ActiveCaptionText}, {u"", TUISystemColors::GradientActiveCaption},
    {u"", TUISystemColors::GradientInactiveCaption}, {u"grayText", TUISystemColors::GrayText},
    {u"highlight", TUISystemColors::Highlight}, {u"highlightText", TUISystemColors::HighlightText},
    {u"threeDHighlight", TUISystemColors::ControlLightLight}, {u"inactiveBorder", TUISystemColors::InactiveBorder},
    {u"inactiveCaption", TUISystemColors::InactiveCaption},
    {u"inactiveCaptionText", TUISystemColors::InactiveCaptionText},
    {u"infoBackground", TUISystemColors::Info}, {u"infoText", TUISystemColors::InfoText},
    {u"menu", TUISystemColors::Menu}, {u"", TUISystemColors::MenuBar},
    {u"", TUISystemColors::MenuHighlight}, {u"menuText", TUISystemColors::MenuText},
    {u"scrollbar", TUISystemColors::ScrollBar}, {u"window", TUISystemColors::Window},
    {u"windowFrame", TUISystemColors::WindowFrame}, {u"windowText", TUISystemColors::WindowText},
};

// These counts bound the 1-based preset and system indices checked by Create and by the lookup
// functions.
constexpr std::int32_t kPresetCount = std::int32_t(std::size(kPresets));
constexpr std::int32_t kSystemCount = std::int32_t(std::size(kSystemColors));

// 1-based positions in kSystemColors. For example, ButtonFace 7 is the seventh entry,
// "buttonFace", and WindowText 30 is the last one. The BIFF8 mappings use them.
constexpr TSystemColor ButtonFace = 7, ButtonHighlight = 8, ButtonShadow = 9, ButtonText = 10,
                       Highlight = 15, InfoBackground = 21, Scrollbar = 27, Window = 28, WindowFrame = 29,
                       WindowText = 30;

// Gives the kind's name for error messages, or empty text for a value outside the enum.
const char16_t* KindName(TDrawingColorType kind) {
  switch (kind) {
    case TDrawingColorType::HSL: return u"HSL";
    case TDrawingColorType::Preset: return u"Preset";
    case TDrawingColorType::RGB: return u"RGB";
    case TDrawingColorType::scRGB: return u"scRGB";
    case TDrawingColorType::System: return u"System";
    case TDrawingColorType::Theme: return u"Theme";
  }
  return u"";
}

// Three-way comparison giving -1, 0 or 1. A NaN on either side yields 0.
int Cmp(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }
template <class T>
int CmpInt(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Rounds an alpha on the 0-255 scale and clamps it. For example, 300 becomes 255 and -4 becomes 0.
int AlphaByte(double a) { return int(std::clamp(VvMath::Round(a), 0.0, 255.0)); }

// Rebuilds a colour from linear channels and keeps the alpha of the source colour.
TUIColor FromLinear(TUIColor color, const TScRGBColor& linear) {
  return TUIColor::FromArgb(color.A(), linear.R(), linear.G(), linear.B());
}

// Converts HSL parts back to a colour and keeps the alpha of the source colour.
TUIColor FromHsl(TUIColor color, double hue, double sat, double lum) {
  return TUIColor::FromArgb(color.A(), THSLColor::Create(hue, sat, lum).ToColor());
}

// Applies fn to each linear channel with the parameter v. For example, Tint with t 0.5 on linear
// red 0.2 gives 0.2*0.5+1-0.5 = 0.6.
TUIColor EachLinear(TUIColor color, double (*fn)(double, double), double v) {
  const TScRGBColor c = TScRGBColor::Create(color);
  return FromLinear(color, TScRGBColor(fn(c.LinearRed, v), fn(c.LinearGreen, v), fn(c.LinearBlue, v)));
}

// Sets (0), offsets (1) or scales (2) one linear channel (0 red, 1 green, 2 blue).
TUIColor OneLinear(TUIColor color, int channel, int op, double v) {
  TScRGBColor c = TScRGBColor::Create(color);
  // The channel must be 0, 1 or 2, because it indexes this three-pointer array directly.
  double* ch[] = {&c.LinearRed, &c.LinearGreen, &c.LinearBlue};
  double& x = *ch[channel];
  // Op 0 sets the channel, op 1 adds to it, and any other op multiplies it. Nothing is clamped at
  // this step.
  x = op == 0 ? v : (op == 1 ? x + v : x * v);
  return FromLinear(color, c);
}

// Sets (0), offsets (1) or scales (2) hue, saturation or luminance (part 0, 1, 2).
TUIColor OneHsl(TUIColor color, int part, int op, double v) {
  const THSLColor h = THSLColor::Create(color);
  double p[] = {h.Hue(), h.Sat(), h.Lum()};
  double& x = p[part];
  x = op == 0 ? v : (op == 1 ? x + v : x * v);
  // Only a hue offset is clamped to 0-360. For example, hue 300 with offset 100 gives 360 rather
  // than wrapping to 40. Set and scale values go to THSLColor::Create unchanged.
  if (part == 0 && op == 1) x = std::clamp(x, 0.0, 360.0);
  return FromHsl(color, p[0], p[1], p[2]);
}

// Applies fn to each channel in its 0-1 form and converts the result back with To255; alpha is
// kept.
TUIColor Gamma(TUIColor color, double (*fn)(double)) {
  return TUIColor::FromArgb(color.A(), TScRGBColor::To255(fn(color.Rd())), TScRGBColor::To255(fn(color.Gd())),
                            TScRGBColor::To255(fn(color.Bd())));
}

}  // namespace

TUIColor TColorTransform::Transform(TUIColor color) const {
  const double v = Value;
  using K = TColorTransformType;
  // The numeric kind drives the grouped cases below. This relies on the enum order: Hue, HueOff,
  // HueMod, Sat, and so on, and likewise from Red. For example, SatOff is Hue+4, which gives part
  // 4/3 = 1 (saturation) and op 4%3 = 1 (offset).
  const int k = int(Kind);
  switch (Kind) {
    // Tint moves each linear channel toward 1 by the amount 1-t, and Shade scales it toward 0. Inv
    // ignores v and flips each channel.
    case K::Tint: return EachLinear(color, [](double c, double t) { return c * t + 1 - t; }, v);
    case K::Shade: return EachLinear(color, [](double c, double t) { return c * t; }, v);
    case K::Inv: return EachLinear(color, [](double c, double) { return 1 - c; }, v);
    // The complement adds 180 to the hue without wrapping. For example, hue 270 is passed on as
    // 450.
    case K::Comp: {
      const THSLColor h = THSLColor::Create(color);
      return FromHsl(color, h.Hue() + 180, h.Sat(), h.Lum());
    }
    // Gray sets saturation to 0 and keeps hue and luminance.
    case K::Gray: return OneHsl(color, 1, 0, 0);
    // Alpha sets the alpha to v of full; for example, v 0.5 gives 127.5 before rounding. AlphaOff
    // adds v as a fraction of full alpha, and AlphaMod scales the current alpha by v.
    case K::Alpha: return TUIColor::FromArgb(AlphaByte(v * 255), color);
    case K::AlphaOff: return TUIColor::FromArgb(AlphaByte((color.A() / 255.0 + v) * 255), color);
    case K::AlphaMod: return TUIColor::FromArgb(AlphaByte(color.A() * v), color);
    case K::Hue: case K::HueOff: case K::HueMod:
    case K::Sat: case K::SatOff: case K::SatMod:
    case K::Lum: case K::LumOff: case K::LumMod:
      return OneHsl(color, (k - int(K::Hue)) / 3, (k - int(K::Hue)) % 3, v);
    case K::Red: case K::RedOff: case K::RedMod:
    case K::Green: case K::GreenOff: case K::GreenMod:
    case K::Blue: case K::BlueOff: case K::BlueMod:
      return OneLinear(color, (k - int(K::Red)) / 3, (k - int(K::Red)) % 3, v);
    // Gamma converts each sRGB channel to linear, and InvGamma converts back.
    case K::Gamma: return Gamma(color, TScRGBColor::SRGBtoRGB);
    case K::InvGamma: return Gamma(color, TScRGBColor::RGBtoSRGB);
  }
  // A kind that no case handles leaves the colour unchanged.
  return color;
}

// Orders by transform kind first and by value only when the kinds are equal.
int TColorTransform::CompareTo(const TColorTransform& other) const {
  if (int c = CmpInt(int(Kind), int(other.Kind))) return c;
  return Cmp(Value, other.Value);
}

// A default colour starts with HSL and scRGB parts built from the empty colour, so the factories
// that set only one part leave the others in this state.
TDrawingColor::TDrawingColor()
    : hsl_(THSLColor::Create(TUIColor::Empty())), scRGB_(TScRGBColor::Create(TUIColor::Empty())) {}

// Validates the index only for the preset and system kinds, and throws message 163 when it falls
// outside 1 to the table size. All other parts are stored as given.
TDrawingColor TDrawingColor::Create(TDrawingColorType kind, const THSLColor& hsl, const TScRGBColor& scRGB,
                                    std::vector<TColorTransform> transforms, TThemeColor theme,
                                    TSystemColor system, TPresetColor preset, TUIColor rgb) {
  if (kind == TDrawingColorType::Preset && (preset < 1 || preset > kPresetCount))
    TVvMessages::ThrowException(163, u"Preset");
  if (kind == TDrawingColorType::System && (system < 1 || system > kSystemCount))
    TVvMessages::ThrowException(163, u"System");
  TDrawingColor c;
  c.type_ = kind;
  c.hsl_ = hsl;
  c.scRGB_ = scRGB;
  c.transforms_ = std::move(transforms);
  c.theme_ = theme;
  c.system_ = system;
  c.preset_ = preset;
  // A non-empty RGB is rebuilt from its ARGB value, while an empty one is kept as empty.
  c.rgb_ = rgb.IsEmpty() ? rgb : TUIColor::Create(rgb.ToArgb());
  return c;
}

TDrawingColor TDrawingColor::FromRgb(int r, int g, int b) { return FromColor(TUIColor::FromArgb(r, g, b)); }

TDrawingColor TDrawingColor::FromColor(TUIColor color) {
  TDrawingColor c;
  c.type_ = TDrawingColorType::RGB;
  // Forces full alpha, so 0x00336699 is stored as 0xFF336699. Transparency has to come from a
  // transform.
  c.rgb_ = TUIColor::Create(color.ToArgb() | 0xFF000000u);
  return c;
}

TDrawingColor TDrawingColor::FromScRgb(const TScRGBColor& scRGB) {
  TDrawingColor c;
  c.type_ = TDrawingColorType::scRGB;
  c.scRGB_ = scRGB;
  return c;
}

TDrawingColor TDrawingColor::FromHSL(const THSLColor& hsl) {
  TDrawingColor c;
  c.type_ = TDrawingColorType::HSL;
  c.hsl_ = hsl;
  return c;
}

TDrawingColor TDrawingColor::FromPreset(TPresetColor preset) {
  TDrawingColor c;
  // Goes through Create so that an out-of-range preset throws, and reuses the default HSL and
  // scRGB parts of a fresh colour.
  return Create(TDrawingColorType::Preset, c.hsl_, c.scRGB_, {}, ThemeColorNone, 0, preset, TUIColor::Empty());
}

TDrawingColor TDrawingColor::FromSystem(TSystemColor system) {
  TDrawingColor c;
  // Goes through Create so that an out-of-range system index throws.
  return Create(TDrawingColorType::System, c.hsl_, c.scRGB_, {}, ThemeColorNone, system, 0, TUIColor::Empty());
}

TDrawingColor TDrawingColor::FromTheme(TThemeColor theme) {
  TDrawingColor c;
  c.type_ = TDrawingColorType::Theme;
  c.theme_ = theme;
  return c;
}

TDrawingColor TDrawingColor::Transparent() {
  // Opaque black with an Alpha transform of 0, so ToColor yields black with alpha 0.
  return FromRgb(0, 0, 0).AddTransform({TColorTransform::Create(TColorTransformType::Alpha, 0)});
}

void TDrawingColor::WrongKind(const char16_t* property, TDrawingColorType required) const {
  // Throws message 161 with the qualified property name, the colour's actual kind and the kind
  // that was required.
  TVvMessages::ThrowException(161, std::u16string(u"TDrawingColor.") + property, KindName(type_),
                              KindName(required));
}

const THSLColor& TDrawingColor::HSL() const {
  // Each kind accessor throws through WrongKind unless type_ is the requested kind.
  if (type_ != TDrawingColorType::HSL) WrongKind(u"HSL", TDrawingColorType::HSL);
  return hsl_;
}
TUIColor TDrawingColor::RGB() const {
  if (type_ != TDrawingColorType::RGB) WrongKind(u"RGB", TDrawingColorType::RGB);
  return rgb_;
}
const TScRGBColor& TDrawingColor::ScRGB() const {
  if (type_ != TDrawingColorType::scRGB) WrongKind(u"ScRGB", TDrawingColorType::scRGB);
  return scRGB_;
}
TPresetColor TDrawingColor::Preset() const {
  if (type_ != TDrawingColorType::Preset) WrongKind(u"Preset", TDrawingColorType::Preset);
  return preset_;
}
TSystemColor TDrawingColor::System() const {
  if (type_ != TDrawingColorType::System) WrongKind(u"System", TDrawingColorType::System);
  return system_;
}
TThemeColor TDrawingColor::Theme() const {
  if (type_ != TDrawingColorType::Theme) WrongKind(u"Theme", TDrawingColorType::Theme);
  return theme_;
}

// Returns a copy whose transform list is replaced, not extended. An empty list therefore clears
// any existing transforms, and a copy is returned unchanged only when both lists are empty.
TDrawingColor TDrawingColor::AddTransform(const std::vector<TColorTransform>& transforms) const {
  TDrawingColor c = *this;
  if (transforms.empty() && transforms_.empty()) return c;
  c.transforms_ = transforms;
  return c;
}

TUIColor TDrawingColor::BaseColor(const IFormatWorkbook* workbook) const {
  switch (type_) {
    case TDrawingColorType::HSL: return hsl_.ToColor();
    case TDrawingColorType::Preset: return GetPresetColor(preset_);
    // RGB is forced opaque again here, even for a value that Create stored with its own alpha.
    case TDrawingColorType::RGB: return TUIColor::Create(rgb_.ToArgb() | 0xFF000000u);
    case TDrawingColorType::scRGB: return scRGB_.ToColor();
    case TDrawingColorType::System: return GetSystemColor(system_);
    case TDrawingColorType::Theme: {
      // Without a workbook a theme colour cannot be resolved, so the result is the empty colour.
      if (workbook == nullptr) return TUIColor::Empty();
      const TDrawingColor entry = workbook->GetColorTheme(theme_);
      // A theme entry that is itself a theme colour throws message 0, so resolution never recurses
      // through theme entries. The entry's own transforms run inside its ToColor.
      if (entry.type_ == TDrawingColorType::Theme) TVvMessages::ThrowException(0);
      return entry.ToColor(workbook);
    }
  }
  return TUIColor::Empty();
}

TUIColor TDrawingColor::ToColor(const IFormatWorkbook* workbook) const {
  const int kind = int(type_);
  // A kind outside the enum gives the empty colour and skips the transforms.
  if (kind < 0 || kind > int(TDrawingColorType::Theme)) return TUIColor::Empty();
  TUIColor color = BaseColor(workbook);
  // Transforms apply in list order, each on the result of the one before. Order matters; for
  // example, an Alpha followed by an AlphaMod differs from the reverse.
  for (const TColorTransform& t : transforms_) color = t.Transform(color);
  return color;
}

void TDrawingColor::GetComponents(const IFormatWorkbook* workbook, std::uint8_t& red, std::uint8_t& green,
                                  std::uint8_t& blue) const {
  // Takes the fully transformed colour and drops its alpha.
  const TUIColor c = ToColor(workbook);
  red = std::uint8_t(c.R());
  green = std::uint8_t(c.G());
  blue = std::uint8_t(c.B());
}

TDrawingColor TDrawingColor::ReplacePhClr(const TDrawingColor& base) const {
  // Only a theme colour with ThemeColorNone counts as the placeholder to replace; every other
  // colour is returned unchanged.
  if (type_ != TDrawingColorType::Theme || theme_ != ThemeColorNone) return *this;
  if (transforms_.empty()) return base;
  // The base's transforms run first, then this colour's own. For example, a base with [LumMod] and
  // a placeholder with [Alpha] give [LumMod, Alpha] on the base's kind and value.
  std::vector<TColorTransform> all = base.transforms_;
  all.insert(all.end(), transforms_.begin(), transforms_.end());
  TDrawingColor c = base;
  c.transforms_ = std::move(all);
  return c;
}

TUIColor TDrawingColor::GetSystemColor(TSystemColor system) {
  if (system < 1 || system > kSystemCount) return TUIColor::Empty();
  // Reads the system colour at call time through the table's function; an index out of range gives
  // the empty colour.
  return kSystemColors[system - 1].Color();
}

std::u16string TDrawingColor::GetSystemColorName(TSystemColor system) {
  if (system < 1 || system > kSystemCount) return {};
  return kSystemColors[system - 1].Name;
}

TUIColor TDrawingColor::GetPresetColor(TPresetColor preset) {
  if (preset < 1 || preset > kPresetCount) return TUIColor::Empty();
  // Adds full alpha to the table value. For example, preset 8, black, gives 0xFF000000.
  return TUIColor::Create(0xFF000000u | kPresets[preset - 1].Rgb);
}

std::u16string TDrawingColor::GetPresetColorName(TPresetColor preset) {
  if (preset < 1 || preset > kPresetCount) return {};
  return kPresets[preset - 1].Name;
}

TDrawingColor TDrawingColor::SysColorFromBiff8(std::int32_t code) {
  // Codes 0x40-0x50; 0 marks the codes without a system colour.
  static constexpr TSystemColor kFromCode[] = {
      WindowText, Window, WindowFrame, ButtonFace, ButtonText, ButtonHighlight, ButtonShadow, Highlight,
      WindowText, Scrollbar, 0, Window, WindowFrame, WindowText, Window, 0, InfoBackground,
  };
  // The table is indexed by code-0x40. For example, 0x43 maps to index 3, ButtonFace. Codes out of
  // range, and codes whose entry is 0, give Transparent.
  if (code < 0x40 || code > 0x50 || kFromCode[code - 0x40] == 0) return Transparent();
  return FromSystem(kFromCode[code - 0x40]);
}

std::int32_t TDrawingColor::SysColorToBiff8(TSystemColor system) {
  // This is the inverse for the ten mapped colours. Codes 0x40, 0x48 and 0x4D all read as
  // WindowText, but WindowText writes back only as 0x40. Unmapped colours give -1.
  switch (system) {
    case ButtonFace: return 0x43;
    case ButtonHighlight: return 0x45;
    case ButtonShadow: return 0x46;
    case ButtonText: return 0x44;
    case Highlight: return 0x47;
    case InfoBackground: return 0x50;
    case Scrollbar: return 0x49;
    case Window: return 0x41;
    case WindowFrame: return 0x42;
    case WindowText: return 0x40;
    default: return -1;
  }
}

int TDrawingColor::CompareTo(const TDrawingColor& other) const {
  // Ordering: by kind, then by transform count, then transform by transform, and last by the value
  // of the kind's own field.
  if (int c = CmpInt(int(type_), int(other.type_))) return c;
  const auto& a = transforms_;
  const auto& b = other.transforms_;
  if (int c = CmpInt(a.size(), b.size())) return c;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (int c = a[i].CompareTo(b[i])) return c;
  switch (type_) {
    case TDrawingColorType::HSL: return hsl_.CompareTo(other.hsl_);
    case TDrawingColorType::scRGB: return scRGB_.CompareTo(other.scRGB_);
    case TDrawingColorType::RGB: return CmpInt(rgb_.Value(), other.rgb_.Value());
    case TDrawingColorType::Preset: return CmpInt(preset_, other.preset_);
    case TDrawingColorType::System: return CmpInt(system_, other.system_);
    case TDrawingColorType::Theme: return CmpInt(theme_, other.theme_);
  }
  return 0;
}

// The hash combines the kind and the kind's value but leaves out the transforms. Colours that
// differ only in transforms therefore share a hash. This still agrees with CompareTo, because
// colours that compare equal have equal kinds and equal values.
std::int32_t TDrawingColor::GetHashCode() const {
  std::int32_t value = 0;
  switch (type_) {
    case TDrawingColorType::HSL: value = hsl_.GetHashCode(); break;
    case TDrawingColorType::scRGB: value = scRGB_.GetHashCode(); break;
    case TDrawingColorType::RGB: value = HashCoder::Hash(std::int64_t(rgb_.Value())); break;
    case TDrawingColorType::Preset: value = preset_; break;
    case TDrawingColorType::System: value = system_; break;
    case TDrawingColorType::Theme: value = theme_; break;
  }
  return HashCoder::GetHash({int(type_), value});
}

}  // namespace vv
