// Colours and themes of the entry object: the workbook's palette, the nearest palette entry and
// theme colour to a colour, and the theme itself.
#include <cmath>

#include "Source/Core/Formats/ColorPalette.h"
#include "Source/Core/Formats/ColorSpaces.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// With a palette of its own, copies that palette's Lab colours; otherwise builds Lab colours for
// all Count standard entries.
std::vector<TLabColor> PaletteLabs(const TWorkbookGlobals& globals) {
  if (globals.Palette) return {globals.Palette->LabColors().begin(), globals.Palette->LabColors().end()};
  std::vector<TLabColor> labs;
  labs.reserve(TColorPalette::Count);
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i) labs.push_back(TColorPalette::StandardLab(i));
  return labs;
}

}  // namespace

void TXlsFile::SetColorPalette(std::int32_t position, TUIColor color) {
  CheckOpen();
  if (position < 1 || position > TColorPalette::Count)
    XlsMessages::ThrowException(31, position, u"Palette Color Index", 1, TColorPalette::Count);
  // Converts the 1-based position to the globals' 0-based slot.
  workbook_->Globals->SetColorPalette(position - 1, color);
  // Clears formats_ and changedFormats_, as the other palette, theme, font and style setters here
  // do after a change.
  formats_.clear();
  changedFormats_.clear();
}

std::int32_t TXlsFile::NearestColorIndex(TUIColor color, std::vector<bool>& used) {
  CheckOpen();
  // Nearest searches the palette's Lab colours and receives used by pointer. When the result asks
  // for a replacement, the chosen 1-based slot is overwritten with the exact colour through
  // SetColorPalette. That call also range-checks the slot and clears the format caches.
  const TColorPalette::TNearest nearest = TColorPalette::Nearest(PaletteLabs(*workbook_->Globals), color, &used);
  if (nearest.Replace) SetColorPalette(nearest.Position, color);
  return nearest.Position;
}

bool TXlsFile::PaletteContainsColor(TUIColor color) {
  CheckOpen();
  const TWorkbookGlobals& globals = *workbook_->Globals;
  // Without a palette of its own, only exact equality with a standard colour counts.
  if (globals.Palette) return globals.Palette->ContainsColor(color);
  for (std::int32_t i = 0; i < TColorPalette::Count; ++i)
    if (TColorPalette::StandardColor(i) == color) return true;
  return false;
}

void TXlsFile::OptimizeColorPalette() {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  // Optimises over the cell formats of CellXF with Count slots, then drops the cached formats.
  globals.CellXF.OptimizeColorPalette(TColorPalette::Count, globals);
  formats_.clear();
  changedFormats_.clear();
}

std::int32_t TXlsFile::GetColorPaletteVersion() const {
  const auto& palette = workbook_->Globals->Palette;
  // A workbook without its own palette reports version 0.
  return palette ? palette->PaletteVersion() : 0;
}

std::vector<bool> TXlsFile::Get_GetUsedPaletteColors() {
  CheckOpen();
  TWorkbookGlobals& globals = *workbook_->Globals;
  std::vector<bool> used, styleUsed;
  // Both format lists are asked with Count + 1 slots. The result is the slot-by-slot OR of the
  // cell and style answers.
  globals.CellXF.GetUsedColors(TColorPalette::Count + 1, globals, used);
  globals.StyleXF.GetUsedColors(TColorPalette::Count + 1, globals, styleUsed);
  for (std::size_t i = 0; i < used.size(); ++i) used[i] = used[i] || styleUsed[i];
  return used;
}

// Over the twelve slots: the tint that gives the slot the colour's luminance, and the slot whose
// hue and saturation lie nearest; of equal distances the smaller tint, then the lower slot.
TThemeColor TXlsFile::NearestColorTheme(TUIColor color, double& tint) {
  CheckOpen();
  const THSLColor target = THSLColor::Create(color);
  // Slot 0 always seeds the best match, so the result is a valid slot even when every distance is
  // equal.
  TThemeColor best = 0;
  double bestDistance = 0;
  tint = 0;
  for (TThemeColor slot = 0; slot < ThemeColorCount; ++slot) {
    const THSLColor base = THSLColor::Create(GetColorTheme(slot).ToColor(this));
    // The tint depends only on luminance, while the distance uses only hue and saturation.
    const double slotTint = THSLColor::GetTint(base.Lum(), target.Lum());
    const double d = THSLColor::DistanceSquared(base.Hue(), base.Sat(), target.Hue(), target.Sat());
    // Only a strictly smaller distance, or an equal one with a smaller absolute tint, replaces the
    // best. For example, at equal distances with tints 0.4 at slot 2 and -0.2 at slot 5, slot 5
    // wins; at equal tints the lower slot stays.
    if (slot == 0 || d < bestDistance || (d == bestDistance && std::fabs(slotTint) < std::fabs(tint))) {
      best = slot;
      bestDistance = d;
      tint = slotTint;
    }
  }
  return best;
}

void TXlsFile::SetThemeFont(TFontScheme scheme, const TThemeFont& font) {
  CheckOpen();
  TThemeRecord& record = *workbook_->Globals->Theme;
  TThemeFontScheme& fonts = *record.Theme()->Elements()->FontScheme();
  // Stores clones, so the caller keeps its own font. Schemes other than Major and Minor return
  // without invalidating the record or clearing caches.
  if (scheme == TFontScheme::Major) fonts.SetMajorFont(font.Clone());
  else if (scheme == TFontScheme::Minor) fonts.SetMinorFont(font.Clone());
  else return;
  // The theme was edited in place, so the record's data is marked invalid before the caches are
  // cleared.
  record.InvalidateData();
  formats_.clear();
  changedFormats_.clear();
}

ITheme TXlsFile::GetTheme() {
  CheckOpen();
  const TTheme& theme = *workbook_->Globals->Theme->Theme();
  // Returns a clone, then sets Name and ThemeVersion on the copy from the stored theme.
  ITheme copy = theme.Clone();
  copy->Name = theme.Name;
  copy->ThemeVersion = theme.ThemeVersion;
  return copy;
}

const TTheme& TXlsFile::GetThemeNoClone() {
  CheckOpen();
  // Returns the stored theme itself, without the clone that GetTheme makes.
  return *workbook_->Globals->Theme->Theme();
}

void TXlsFile::SetTheme(const TTheme& theme) {
  CheckOpen();
  ITheme copy = theme.Clone();
  copy->Name = theme.Name;
  // The record receives the copy by move; only Name is set again from the given theme.
  workbook_->Globals->Theme->SetTheme(std::move(copy));
  formats_.clear();
  changedFormats_.clear();
}

}  // namespace vv
