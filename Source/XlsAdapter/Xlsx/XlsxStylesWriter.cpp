/*
 * Writes the workbook's styles part from the lists in a TXlsxStylesSource. The sections come in a
 * fixed order: number formats, fonts, fills, borders, style formats, cell formats, named cell
 * styles, an empty differential-format list and a custom palette. WriteStyles is the only entry
 * point: it creates the part and its relationship from the workbook before any element is written,
 * and each section helper then appends to the same TOpenXmlWriter. Sections whose list is missing
 * or empty are left out, except cellStyles and dxfs, which are always written. Cell formats refer
 * to fonts, fills and borders by position, and FixFont4 maps BIFF8 font indexes onto that font
 * list.
 */
#include "Source/XlsAdapter/Xlsx/XlsxStylesWriter.h"

#include "Source/Core/Formats/ExcelGradients.h"
#include "Source/XlsAdapter/Xlsx/XlsxColorReaderWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxFontReaderWriter.h"

namespace vv {
namespace {

// Looks up the name by the enum's underlying value; any value past the table's end falls back to
// "general" instead of reading out of bounds. For example, value 2 gives "center".
const char16_t* HorizontalName(THVvAlignment value) {
  static constexpr const char16_t* kNames[] = {u"general", u"left",    u"center",           u"right",
                                               u"fill",    u"justify", u"centerContinuous", u"distributed"};
  const auto i = static_cast<std::size_t>(value);
  return i < std::size(kNames) ? kNames[i] : u"general";
}

// Bottom and any value not listed give "bottom", which WriteAlignment leaves out anyway.
const char16_t* VerticalName(TVVvAlignment value) {
  switch (value) {
    case TVVvAlignment::Top: return u"top";
    case TVVvAlignment::Center: return u"center";
    case TVVvAlignment::Justify: return u"justify";
    case TVVvAlignment::Distributed: return u"distributed";
    default: return u"bottom";
  }
}

// The indexed colour of the window's background (white), as in BIFF8.
constexpr std::int32_t kWindowBackgroundIndex = 65;

// An automatic colour that says nothing beyond the pattern's own default.
bool IsPlainAutomatic(const TExcelColor& color, TAutomaticColor patternDefault) {
  if (!color.IsAutomatic()) return false;
  const TAutomaticColor kind = color.AutomaticFillType();
  return kind == AutoNone || kind == patternDefault;
}

// An automatic colour that stands for the window's background, the pattern's default or its own.
bool IsWindowBackground(const TExcelColor& color, TAutomaticColor patternDefault) {
  if (!color.IsAutomatic()) return false;
  const TAutomaticColor kind = color.AutomaticFillType();
  // AutoNone takes the pattern's default, so an unspecified automatic colour counts as background
  // only when the pattern's default is AutoBackground.
  return (kind == AutoNone ? patternDefault : kind) == AutoBackground;
}

}  // namespace

// BIFF8 font indexes skip 4, so every index from 4 up moves down one: 5 becomes position 4, and 4
// itself becomes 3. A negative result, or one at or past fontCount, falls back to font 0. For
// example, index 6 with 5 fonts gives 5, which is not below 5, so the result is 0.
std::int32_t TXlsxStylesWriter::FixFont4(std::int32_t fontIndex, std::int32_t fontCount) {
  if (fontIndex >= 4) --fontIndex;
  return fontIndex >= fontCount || fontIndex < 0 ? 0 : fontIndex;
}

void TXlsxStylesWriter::WriteStyles(std::int32_t sheetCount) {
  w_.CreatePart(StylesPart, StylesContentType);
  // WriteBoundSheets gives bound sheet i the relationship number i + 1, so sheetCount + 2 lies
  // past every sheet's number when sheetCount counts all bound sheets.
  w_.CreateRelationshipFromUri(TXlsxDrawingWriter::WorkbookPart, w_.Namespaces().StylesRelType, sheetCount + 2);
  w_.WriteStartDocument(u"styleSheet", false);
  // The sections are written in the order the SpreadsheetML stylesheet schema requires; reordering
  // these calls makes the part invalid.
  WriteNumFmts();
  WriteFonts();
  WriteFills();
  WriteBorders();
  // Style formats use isStyle true. This decides how their apply flags read and keeps xfId off
  // them; cell formats then point at them by position through xfId.
  WriteXFS(u"cellStyleXfs", s_.StyleXFs, true);
  WriteXFS(u"cellXfs", s_.CellXFs, false);
  WriteCellStyles();
  w_.WriteStartElement(u"dxfs", false);  // differential formats have no model here
  w_.WriteAtt(u"count", 0);
  w_.WriteEndElement();
  WriteColors();
  w_.WriteEndDocument();
}

void TXlsxStylesWriter::WriteNumFmts() {
  // The non-null formats are counted first because the count attribute precedes the items. If
  // every slot is null, no numFmts element is written.
  if (!s_.Formats || s_.Formats->Get_IsEmpty()) return;
  std::int32_t count = 0;
  for (std::int32_t id = 0; id < s_.Formats->Get_Count(); ++id)
    if (s_.Formats->Get_Item(id)) ++count;
  if (count == 0) return;
  w_.WriteStartElement(u"numFmts", false);
  w_.WriteAtt(u"count", count);
  for (std::int32_t id = 0; id < s_.Formats->Get_Count(); ++id) {
    const TFormatRecord* format = s_.Formats->Get_Item(id);
    if (!format) continue;
    w_.WriteStartElement(u"numFmt", false);
    w_.WriteAtt(u"numFmtId", format->FormatId());
    w_.WriteAtt(u"formatCode", format->FormatString(), false);
    w_.WriteEndElement();
  }
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteFonts() {
  if (FontCount() == 0) return;
  w_.WriteStartElement(u"fonts", false);
  w_.WriteAtt(u"count", FontCount());
  for (std::int32_t i = 0; i < FontCount(); ++i) {
    w_.WriteStartElement(u"font", false);
    const TFontRecord* record = s_.Fonts->Get_Item(i);
    // A null record still writes a default font, so each position matches the index that fontId
    // refers to.
    TXlsxFontReaderWriter::WriteFont(w_, record ? record->VvFont() : TVvFont::Create(), true);
    w_.WriteEndElement();
  }
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteColorElement(std::u16string_view name, const TExcelColor& color) {
  w_.WriteStartElement(name, false);
  TXlsxColorReaderWriter::WriteColor(w_, color);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteFills() {
  if (!s_.Fills || s_.Fills->Count() == 0) return;
  w_.WriteStartElement(u"fills", false);
  w_.WriteAtt(u"count", s_.Fills->Count());
  for (std::int32_t i = 0; i < s_.Fills->Count(); ++i) {
    w_.WriteStartElement(u"fill", false);
    WriteFill(s_.Fills->Items(i));
    w_.WriteEndElement();
  }
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteFill(const TVvFillPattern& fill) {
  // A gradient replaces the pattern fill entirely; its pattern and colours are not written.
  if (const IExcelGradient gradient = fill.Gradient()) {
    WriteGradient(*gradient);
    return;
  }
  w_.WriteStartElement(u"patternFill", false);
  const char16_t* name = PatternStyleName(fill.Pattern);
  // A pattern with an empty style name is written as "none".
  const std::u16string_view patternType = *name ? name : u"none";
  w_.WriteAtt(u"patternType", patternType);
  const TAutomaticColor fgDefault = TXFRecord::GetDefaultFgAutoColor(fill.Pattern);
  // Readers draw a foreground that is missing or "auto" in the window's text colour; one that
  // stands for the window's own colour (a solid fill's automatic one) is written as that colour.
  if (patternType != u"none" && IsWindowBackground(fill.FgColor, fgDefault)) {
    w_.WriteStartElement(u"fgColor", false);
    w_.WriteAtt(u"indexed", kWindowBackgroundIndex);
    w_.WriteEndElement();
  } else if (!IsPlainAutomatic(fill.FgColor, fgDefault)) {
    WriteColorElement(u"fgColor", fill.FgColor);
  }
  // The background colour is left out only when it is automatic and says nothing beyond the
  // pattern's default background.
  if (!IsPlainAutomatic(fill.BgColor, TXFRecord::GetDefaultBgAutoColor(fill.Pattern)))
    WriteColorElement(u"bgColor", fill.BgColor);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteGradient(const TExcelGradient& gradient) {
  w_.WriteStartElement(u"gradientFill", false);
  // A linear gradient writes its angle, and a rectangular one becomes a "path" gradient with its
  // four edges. Any other kind writes only its stops, and a null stop list writes none.
  if (const auto* linear = dynamic_cast<const TExcelLinearGradient*>(&gradient)) {
    w_.WriteAtt(u"type", u"linear");
    w_.WriteAtt(u"degree", linear->RotationAngle);
  } else if (const auto* rect = dynamic_cast<const TExcelRectangularGradient*>(&gradient)) {
    w_.WriteAtt(u"type", u"path");
    w_.WriteAtt(u"top", rect->Top);
    w_.WriteAtt(u"left", rect->Left);
    w_.WriteAtt(u"bottom", rect->Bottom);
    w_.WriteAtt(u"right", rect->Right);
  }
  if (gradient.Stops) {
    for (const TGradientStop& stop : *gradient.Stops) {
      w_.WriteStartElement(u"stop", false);
      w_.WriteAtt(u"position", stop.Position());
      WriteColorElement(u"color", stop.Color);
      w_.WriteEndElement();
    }
  }
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteBorders() {
  if (!s_.Borders || s_.Borders->Count() == 0) return;
  w_.WriteStartElement(u"borders", false);
  w_.WriteAtt(u"count", s_.Borders->Count());
  for (std::int32_t i = 0; i < s_.Borders->Count(); ++i) WriteBorder(s_.Borders->Items(i));
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteBorder(const TVvBorders& borders) {
  w_.WriteStartElement(u"border", false);
  const auto diagonal = borders.DiagonalStyle;
  // DiagBoth matches both tests and so sets both flags.
  if (diagonal == TVvDiagonalBorder::DiagDown || diagonal == TVvDiagonalBorder::DiagBoth)
    w_.WriteAtt(u"diagonalDown", true);
  if (diagonal == TVvDiagonalBorder::DiagUp || diagonal == TVvDiagonalBorder::DiagBoth)
    w_.WriteAtt(u"diagonalUp", true);
  // The sides are written in schema order. A side whose style is None still gets an empty element,
  // with no style or colour.
  const std::pair<const char16_t*, const TVvOneBorder*> sides[] = {{u"left", &borders.Left},
                                                                    {u"right", &borders.Right},
                                                                    {u"top", &borders.Top},
                                                                    {u"bottom", &borders.Bottom},
                                                                    {u"diagonal", &borders.Diagonal}};
  for (const auto& [name, side] : sides) {
    w_.WriteStartElement(name, false);
    if (side->Style != TVvBorderStyle::None) {
      w_.WriteAtt(u"style", BorderStyleName(side->Style));
      WriteColorElement(u"color", side->Color);
    }
    w_.WriteEndElement();
  }
  w_.WriteEndElement();
}

// A missing or empty list writes nothing. isStyle is passed through to WriteXF for each non-null
// record.
void TXlsxStylesWriter::WriteXFS(std::u16string_view name, const TXFRecordList* list, bool isStyle) {
  if (!list || list->Get_Count() == 0) return;
  w_.WriteStartElement(name, false);
  w_.WriteAtt(u"count", list->Get_Count());
  for (std::int32_t i = 0; i < list->Get_Count(); ++i)
    if (const TXFRecord* xf = list->Get_Item(i)) WriteXF(*xf, isStyle);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteXF(const TXFRecord& xf, bool isStyle) {
  w_.WriteStartElement(u"xf", false);
  WriteLinkedStyle(xf.LinkedStyle, isStyle);
  // The font goes through FixFont4; fill, border and number format indexes are written as they are
  // stored.
  w_.WriteAtt(u"fontId", FixFont4(xf.FontIndex, FontCount()));
  w_.WriteAtt(u"numFmtId", xf.FormatIndex);
  w_.WriteAtt(u"fillId", xf.PatternIndex);
  w_.WriteAtt(u"borderId", xf.BorderIndex);
  // Only cell formats carry xfId, the position of their parent style format.
  if (!isStyle) w_.WriteAtt(u"xfId", xf.Parent);
  w_.WriteAtt(u"quotePrefix", xf.QuotePrefix, false);
  w_.WriteAtt(u"pivotButton", xf.PivotButton, false);
  WriteAlignment(xf);
  WriteProtection(xf);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteLinkedStyle(const TLinkedStyle& linked, bool isStyle) {
  // Only the parts not linked to the parent get an attribute. For example, a cell format with
  // LinkedFont false writes applyFont true, and a style format in the same case writes applyFont
  // false.
  const std::pair<const char16_t*, bool> parts[] = {
      {u"applyNumberFormat", linked.LinkedNumberFormat}, {u"applyFont", linked.LinkedFont},
      {u"applyFill", linked.LinkedFill},                 {u"applyBorder", linked.LinkedBorder},
      {u"applyAlignment", linked.LinkedAlignment},       {u"applyProtection", linked.LinkedProtection}};
  // A cell format states the parts it sets itself; a style format the parts it leaves out.
  for (const auto& [name, fromParent] : parts)
    if (!fromParent) w_.WriteAtt(name, !isStyle);
}

void TXlsxStylesWriter::WriteAlignment(const TXFRecord& xf) {
  // When every alignment field holds its default, the whole alignment element is left out.
  const bool isDefault = xf.HAlignment == THVvAlignment::General && xf.VAlignment == TVVvAlignment::Bottom &&
                         xf.Rotation == 0 && !xf.WrapText && xf.Indent == 0 && !xf.JustLast && !xf.ShrinkToFit &&
                         xf.IReadOrder == 0;
  if (isDefault) return;
  w_.WriteStartElement(u"alignment", false);
  if (xf.HAlignment != THVvAlignment::General) w_.WriteAtt(u"horizontal", HorizontalName(xf.HAlignment));
  if (xf.VAlignment != TVVvAlignment::Bottom) w_.WriteAtt(u"vertical", VerticalName(xf.VAlignment));
  w_.WriteAtt(u"textRotation", std::int32_t(xf.Rotation), 0);
  w_.WriteAtt(u"wrapText", xf.WrapText, false);
  w_.WriteAtt(u"indent", std::int32_t(xf.Indent), 0);
  w_.WriteAtt(u"justifyLastLine", xf.JustLast, false);
  w_.WriteAtt(u"shrinkToFit", xf.ShrinkToFit, false);
  w_.WriteAtt(u"readingOrder", std::int32_t(xf.IReadOrder), 0);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteProtection(const TXFRecord& xf) {
  // Locked and not hidden is the default protection, so no element is needed for it.
  if (xf.Locked && !xf.Hidden) return;
  w_.WriteStartElement(u"protection", false);
  w_.WriteAtt(u"hidden", xf.Hidden, false);
  w_.WriteAtt(u"locked", xf.Locked, true);
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteCellStyles() {
  // Unlike the other lists, cellStyles is written even without styles, with a count of 0.
  const std::int32_t count = s_.Styles ? s_.Styles->Count() : 0;
  w_.WriteStartElement(u"cellStyles", false);
  w_.WriteAtt(u"count", count);
  for (std::int32_t i = 0; i < count; ++i) {
    const TStyleRecord* style = s_.Styles->GetItem(i);
    if (!style) continue;
    w_.WriteStartElement(u"cellStyle", false);
    w_.WriteAtt(u"name", style->Name(), false);
    w_.WriteAtt(u"xfId", style->XF);
    if (style->IsBuiltInStyle()) w_.WriteAtt(u"builtinId", style->BuiltInId);
    // iLevel is written only for levels 0 to 254; any other level writes no attribute.
    if (style->Level >= 0 && style->Level <= 254) w_.WriteAtt(u"iLevel", style->Level);
    w_.WriteAtt(u"hidden", style->Hidden, false);
    w_.WriteAtt(u"customBuiltin", style->CustomBuiltIn, false);
    w_.WriteEndElement();
  }
  w_.WriteEndElement();
}

void TXlsxStylesWriter::WriteColors() {
  // A missing or standard palette writes no colors element.
  if (!s_.Palette || s_.Palette->IsStandard()) return;
  w_.WriteStartElement(u"colors");
  w_.WriteStartElement(u"indexedColors", false);
  const auto color = [&](std::int32_t i) {
    w_.WriteStartElement(u"rgbColor", false);
    // The low 24 bits of the colour are kept and alpha is forced to FF, giving eight hex digits.
    // For example, ARGB 0x00123456 becomes FF123456.
    w_.WriteAttHex(u"rgb", 0xFF000000u | (s_.Palette->GetRgbColor(i).ToArgb() & 0xFFFFFFu), 8);
    w_.WriteEndElement();
  };
  // Entries 0 to 7 go out first, then entries 0 to Count() - 1, so the list holds Count() + 8
  // colours.
  for (std::int32_t i = 0; i < 8; ++i) color(i);
  for (std::int32_t i = 0; i < TPaletteRecord::Count(); ++i) color(i);
  w_.WriteEndElement();
  w_.WriteEndElement();
}

}  // namespace vv
