/*
 * Builds, copies and checks the parts of a theme: its colour scheme, its format scheme, the
 * elements that hold them, and the theme itself. The colour scheme's default puts system colours
 * in slots 0 and 1 and a fixed RGB table in slots 2 to 11. Reset refills those defaults, and
 * IsStandard compares the name and every slot against them. Each level's Clone builds a new object
 * from its parts' own Clone results, and each level's IsStandard combines its parts' checks with
 * "and". TTheme_Create makes a theme with default elements, tagged with the standard version.
 */
#include "Source/Core/Formats/Theme.h"

#include "Source/Core/VvMessages.h"

namespace vv {

namespace {
// Slots 2-11.
constexpr std::uint32_t kStandardRgb[] = {0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D, 0x9BBB59,
                                          0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};
constexpr TSystemColor kWindow = 28, kWindowText = 30;
}  // namespace

TDrawingColor TThemeColorScheme::StandardColors(TThemeColor slot) {
  if (slot == 0) return TDrawingColor::FromSystem(kWindow);
  if (slot == 1) return TDrawingColor::FromSystem(kWindowText);
  // Negative slots and slots from ThemeColorCount up get a transparent colour; for example, slot 5
  // reads kStandardRgb[3].
  if (slot < 2 || slot >= ThemeColorCount) return TDrawingColor::Transparent();
  return TDrawingColor::FromColor(TUIColor::Create(kStandardRgb[slot - 2]));
}

void TThemeColorScheme::FillStandardColors() {
  // Resizing first lets the loop write every slot, whatever size the vector had before.
  colors_.resize(ThemeColorCount);
  for (TThemeColor i = 0; i < ThemeColorCount; ++i) colors_[std::size_t(i)] = StandardColors(i);
}

void TThemeColorScheme::Reset() {
  Name = u"Office";
  FillStandardColors();
}

IThemeColorScheme TThemeColorScheme::Clone() const {
  auto scheme = std::make_shared<TThemeColorScheme>();
  scheme->Name = Name;
  scheme->SetColors(colors_);
  return scheme;
}

bool TThemeColorScheme::IsStandard() const {
  // A scheme with another name or a different colour count is not standard, even when its listed
  // colours match.
  if (Name != u"Office" || colors_.size() != std::size_t(ThemeColorCount)) return false;
  for (TThemeColor i = 0; i < ThemeColorCount; ++i)
    if (!(colors_[std::size_t(i)] == StandardColors(i))) return false;
  return true;
}

void TThemeColorScheme::CheckSlot(TThemeColor slot) const {
  // The check against colors_.size() also guards a vector shorter than ThemeColorCount, so
  // indexing below stays in range.
  if (slot < 0 || slot >= ThemeColorCount || slot >= std::int32_t(colors_.size()))
    TVvMessages::ThrowException(163, u"Theme");
}

TDrawingColor TThemeColorScheme::GetItem(TThemeColor slot) const {
  CheckSlot(slot);
  return colors_[std::size_t(slot)];
}

void TThemeColorScheme::SetItem(TThemeColor slot, const TDrawingColor& color) {
  CheckSlot(slot);
  // Colours of theme type are refused with message 166 before the slot is written.
  if (color.ColorType() == TDrawingColorType::Theme) TVvMessages::ThrowException(166);
  colors_[std::size_t(slot)] = color;
}

TThemeFormatScheme::TThemeFormatScheme()
    : Name(u"Office"),
      fills_(std::make_unique<TFillStyleList>()),
      lines_(std::make_unique<TLineStyleList>()),
      effects_(std::make_unique<TEffectStyleList>()),
      bkFills_(std::make_unique<TFillStyleList>()) {}

TThemeFormatScheme::TThemeFormatScheme(std::u16string name, std::unique_ptr<TFillStyleList> fills,
                                       std::unique_ptr<TLineStyleList> lines,
                                       std::unique_ptr<TEffectStyleList> effects,
                                       std::unique_ptr<TFillStyleList> bkFills)
    : Name(std::move(name)),
      fills_(std::move(fills)),
      lines_(std::move(lines)),
      effects_(std::move(effects)),
      bkFills_(std::move(bkFills)) {}

IThemeFormatScheme TThemeFormatScheme::Clone() const {
  return std::make_shared<TThemeFormatScheme>(Name, fills_->Clone(), lines_->Clone(), effects_->Clone(),
                                              bkFills_->Clone());
}

bool TThemeFormatScheme::IsStandard() const {
  // Only the name and the two fill lists are compared, each list with a different flag; lines and
  // effects do not take part.
  return Name == u"Office" && fills_->IsStandard(false) && bkFills_->IsStandard(true);
}

TThemeElements::TThemeElements()
    : colors_(std::make_shared<TThemeColorScheme>()),
      fonts_(std::make_shared<TThemeFontScheme>()),
      formats_(std::make_shared<TThemeFormatScheme>()) {}

IThemeElements TThemeElements::Clone() const {
  IThemeFontScheme fonts = fonts_->Clone();
  IThemeFormatScheme formats = formats_->Clone();
  return std::make_shared<TThemeElements>(colors_->Clone(), std::move(fonts), std::move(formats));
}

bool TThemeElements::IsStandard() const {
  return colors_->IsStandard() && fonts_->IsStandard() && formats_->IsStandard();
}

ITheme TTheme::Clone() const { return std::make_shared<TTheme>(elements_->Clone()); }

bool TTheme::IsStandard() const {
  // A theme carrying the standard version counts as standard without its name or elements being
  // compared.
  if (ThemeVersion == StandardVersion) return true;
  return Name == u"Office Theme" && elements_->IsStandard();
}

ITheme TTheme_Create() {
  auto theme = std::make_shared<TTheme>(std::make_shared<TThemeElements>());
  theme->Name = u"Office Theme";
  // Setting this version makes IsStandard return true for the theme, whatever later changes are
  // made to its elements.
  theme->ThemeVersion = TTheme::StandardVersion;
  return theme;
}

}  // namespace vv
