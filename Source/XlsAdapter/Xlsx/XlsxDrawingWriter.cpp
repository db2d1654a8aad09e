/*
 * Writes a DrawingML theme part, and on request the theme-manager part that wraps it, through one
 * shared TOpenXmlWriter. WriteTheme creates the part and its relationship, then descends through
 * themeElements into the colour, font and format schemes. Each helper opens an a-prefixed element
 * with Start and closes it with End, so a method's Starts and Ends must balance for the XML to
 * nest correctly. Colours are dispatched by colour type and followed by their transforms, which a
 * lookup table maps to element names and value kinds. Fill and line lists are padded with defaults
 * to at least three entries, and an empty stored effect list is replaced by a built-in one.
 */
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

#include <algorithm>
#include <array>

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// GetSysColor maps TSystemColor value n to entry n-1, so the order here must match that enum,
// starting from its value 1.
constexpr std::array<const char16_t*, 30> kSystemColorNames = {
    u"3dDkShadow",          u"3dLight",           u"activeBorder",     u"activeCaption",
    u"appWorkspace",        u"background",        u"btnFace",          u"btnHighlight",
    u"btnShadow",           u"btnText",           u"captionText",      u"gradientActiveCaption",
    u"gradientInactiveCaption", u"grayText",      u"highlight",        u"highlightText",
    u"hotLight",            u"inactiveBorder",    u"inactiveCaption",  u"inactiveCaptionText",
    u"infoBk",              u"infoText",          u"menu",             u"menuBar",
    u"menuHighlight",       u"menuText",          u"scrollBar",        u"window",
    u"windowFrame",         u"windowText"};

// Scheme colour values -1 (placeholder) to 11, in the numbering of the colour scheme's slots.
constexpr std::array<const char16_t*, 13> kSchemeColorNames = {
    u"phClr",   u"lt1",     u"dk1",     u"lt2",     u"dk2",   u"accent1", u"accent2",
    u"accent3", u"accent4", u"accent5", u"accent6", u"hlink", u"folHlink"};

// How a transform's val attribute is written: not at all, as an angle, or as a percentage.
enum class TTransformValue { None, Angle, Percent };

struct TTransformDef {
  const char16_t* Name;
  TTransformValue Value;
};

// Entry i describes transform kind i, because WriteColorTransform indexes the table with the
// kind's numeric value; P is only a short alias for Percent.
constexpr TTransformValue P = TTransformValue::Percent;
constexpr std::array<TTransformDef, 28> kTransforms = {{
    {u"tint", P},      {u"shade", P},    {u"comp", TTransformValue::None}, {u"inv", TTransformValue::None},
    {u"gray", TTransformValue::None},    {u"alpha", P},    {u"alphaOff", P}, {u"alphaMod", P},
    {u"hue", TTransformValue::Angle},    {u"hueOff", TTransformValue::Angle}, {u"hueMod", P},
    {u"sat", P},       {u"satOff", P},   {u"satMod", P},   {u"lum", P},      {u"lumOff", P},
    {u"lumMod", P},    {u"red", P},      {u"redOff", P},   {u"redMod", P},   {u"green", P},
    {u"greenOff", P},  {u"greenMod", P}, {u"blue", P},     {u"blueOff", P},  {u"blueMod", P},
    {u"gamma", TTransformValue::None},   {u"invGamma", TTransformValue::None},
}};

// The effect style list written when the theme stores none: three outer shadows, the last
// with a 3-D scene and bevel.
std::u16string DefaultEffectStyleList() {
  std::u16string text;
  // Each line is indented with 3 + depth tabs and ends in CRLF, so depth 0 starts with three tabs
  // and depth 2 with five.
  const auto line = [&](int depth, std::u16string_view markup) {
    text.append(std::size_t(3 + depth), u'\t');
    text.append(markup);
    text.append(u"\r\n");
  };
  // One effectLst holding a black outer shadow in which only the distance and the alpha vary; blur
  // radius and direction are fixed.
  const auto shadow = [&](std::u16string_view dist, std::u16string_view alpha) {
    line(2, u"<a:effectLst>");
    line(3, u"<a:outerShdw blurRad=\"40000\" dist=\"" + std::u16string(dist) +
                u"\" dir=\"5400000\" rotWithShape=\"0\">");
    line(4, u"<a:srgbClr val=\"000000\">");
    line(5, u"<a:alpha val=\"" + std::u16string(alpha) + u"\" />");
    line(4, u"</a:srgbClr>");
    line(3, u"</a:outerShdw>");
    line(2, u"</a:effectLst>");
  };
  line(0, u"<a:effectStyleLst>");
  line(1, u"<a:effectStyle>");
  // The first style uses dist 20000 and alpha 38000. The second and third share 23000 and 35000,
  // and only the third adds scene3d and sp3d.
  shadow(u"20000", u"38000");
  line(1, u"</a:effectStyle>");
  line(1, u"<a:effectStyle>");
  shadow(u"23000", u"35000");
  line(1, u"</a:effectStyle>");
  line(1, u"<a:effectStyle>");
  shadow(u"23000", u"35000");
  line(2, u"<a:scene3d>");
  line(3, u"<a:camera prst=\"orthographicFront\">");
  line(4, u"<a:rot lat=\"0\" lon=\"0\" rev=\"0\" />");
  line(3, u"</a:camera>");
  line(3, u"<a:lightRig rig=\"threePt\" dir=\"t\">");
  line(4, u"<a:rot lat=\"0\" lon=\"0\" rev=\"1200000\" />");
  line(3, u"</a:lightRig>");
  line(2, u"</a:scene3d>");
  line(2, u"<a:sp3d>");
  line(3, u"<a:bevelT w=\"63500\" h=\"25400\" />");
  line(2, u"</a:sp3d>");
  line(1, u"</a:effectStyle>");
  line(0, u"</a:effectStyleLst>");
  return text;
}

}  // namespace

std::u16string TXlsxDrawingWriter::GetSysColor(TSystemColor color) {
  // Values below 1 or above the table's 30 names return an empty string instead of indexing
  // outside the array.
  if (color < 1 || color > static_cast<TSystemColor>(kSystemColorNames.size())) return {};
  return kSystemColorNames[std::size_t(color - 1)];
}

std::u16string TXlsxDrawingWriter::GetThemeColor(TThemeColor color) {
  // Values outside ThemeColorNone to ThemeColorCount-1 return empty; accepted values are raised by
  // one before indexing, so the lowest accepted value reads phClr.
  if (color < ThemeColorNone || color >= ThemeColorCount) return {};
  return kSchemeColorNames[std::size_t(color + 1)];
}

// ---- Parts

void TXlsxDrawingWriter::WriteThemeManager() {
  // An empty source URI makes this a package-level relationship with id number 1, which marks the
  // theme manager as the package's office document.
  w_.CreatePart(ThemeManagerPart, ThemeManagerContentType);
  w_.CreateRelationshipFromUri(u"", w_.Namespaces().OfficeDocumentRelType, 1);
  w_.WriteStartDocument(u"themeManager", u"a", w_.Namespaces().DrawingMLNamespace);
  w_.WriteEndDocument();
}

void TXlsxDrawingWriter::WriteTheme(bool forThemeManager) {
  w_.CreatePart(ThemePart, ThemeContentType);
  // The relationship source is either the theme manager or the workbook, and its number is
  // sheetCount_ + 3; for a two-sheet workbook that is 5.
  w_.CreateRelationshipFromUri(forThemeManager ? ThemeManagerPart : WorkbookPart, w_.Namespaces().ThemeRelType,
                               sheetCount_ + 3);
  w_.WriteStartDocument(u"theme", u"a", w_.Namespaces().DrawingMLNamespace);
  w_.WriteAtt(u"name", theme_.Name);
  WriteThemeElements();
  w_.WriteEndDocument();
}

void TXlsxDrawingWriter::WriteThemeElements() {
  // Precondition: the theme has elements with colour, font and format schemes, because all four
  // are dereferenced without checks.
  const TThemeElements& elements = *theme_.Elements();
  Start(u"themeElements", true);
  WriteClrScheme(*elements.ColorScheme());
  WriteFontScheme(*elements.FontScheme());
  WriteFmtScheme(*elements.FormatScheme());
  End();
}

// ---- Colours

void TXlsxDrawingWriter::WriteClrScheme(const TThemeColorScheme& scheme) {
  struct TSlot {
    const char16_t* Name;
    TThemeColor Index;
  };
  // Slots are listed in the order they are written, with dark before light, while Index gives each
  // slot's position in the scheme. So dk1 reads item 1 and lt1 reads item 0.
  static constexpr TSlot kSlots[] = {
      {u"dk1", 1},     {u"lt1", 0},     {u"dk2", 3},     {u"lt2", 2},      {u"accent1", 4},   {u"accent2", 5},
      {u"accent3", 6}, {u"accent4", 7}, {u"accent5", 8}, {u"accent6", 9}, {u"hlink", 10}, {u"folHlink", 11}};
  Start(u"clrScheme", true);
  w_.WriteAtt(u"name", scheme.Name, false);  // required, even when empty
  for (const TSlot& slot : kSlots) WriteColorDef(slot.Name, scheme, slot.Index);
  End();
}

void TXlsxDrawingWriter::WriteColorDef(std::u16string_view slotName, const TThemeColorScheme& scheme,
                                       TThemeColor index) {
  // Wraps the colour in an element named after the slot, for example an a:dk1 element around an
  // a:sysClr element.
  Start(slotName, true);
  WriteColorDef(scheme.GetItem(index));
  End();
}

void TXlsxDrawingWriter::WriteColorDef(const TDrawingColor& color) {
  // Each case opens its colour element and writes its attributes but leaves it open, so the
  // transforms written after the switch become its children before the single End.
  switch (color.ColorType()) {
    case TDrawingColorType::HSL:
      Start(u"hslClr", true);
      w_.WriteAttAsAngle(u"hue", color.HSL().Hue());
      w_.WriteAttPercent(u"sat", color.HSL().Sat());
      w_.WriteAttPercent(u"lum", color.HSL().Lum());
      break;
    case TDrawingColorType::Preset:
      Start(u"prstClr", true);
      w_.WriteAtt(u"val", TDrawingColor::GetPresetColorName(color.Preset()));
      break;
    case TDrawingColorType::RGB:
      Start(u"srgbClr", true);
      // Masking with 0xFFFFFF drops the alpha byte, and the remaining 24 bits are written as six
      // hex digits.
      w_.WriteAttHex(u"val", color.RGB().ToArgb() & 0xFFFFFF, 6);
      break;
    case TDrawingColorType::scRGB:
      Start(u"scrgbClr", true);
      w_.WriteAttPercent(u"r", color.ScRGB().LinearRed);
      w_.WriteAttPercent(u"g", color.ScRGB().LinearGreen);
      w_.WriteAttPercent(u"b", color.ScRGB().LinearBlue);
      break;
    case TDrawingColorType::System:
      Start(u"sysClr", true);
      w_.WriteAtt(u"val", GetSysColor(color.System()));
      // lastClr carries the value GetSystemColor gives for the system colour, also as six hex
      // digits without alpha.
      w_.WriteAttHex(u"lastClr", TDrawingColor::GetSystemColor(color.System()).ToArgb() & 0xFFFFFF, 6);
      break;
    case TDrawingColorType::Theme:
      Start(u"schemeClr", true);
      w_.WriteAtt(u"val", GetThemeColor(color.Theme()));
      break;
    default:
      // An unknown colour type throws before any element is opened, so the Start and End calls
      // stay balanced.
      XlsMessages::ThrowException(0);
  }
  for (const TColorTransform& transform : color.Transforms()) WriteColorTransform(transform);
  End();
}

void TXlsxDrawingWriter::WriteColorTransform(const TColorTransform& transform) {
  const auto kind = static_cast<std::size_t>(transform.Kind);
  // A kind past the table's 28 entries throws before any element is opened.
  if (kind >= kTransforms.size()) TVvMessages::ThrowException(0);
  const TTransformDef& def = kTransforms[kind];
  Start(def.Name, false);
  // Kinds of type None, such as comp, inv or gray, give an element with no val attribute.
  if (def.Value == TTransformValue::Angle) w_.WriteAttAsAngle(u"val", transform.Value);
  if (def.Value == TTransformValue::Percent) w_.WriteAttPercent(u"val", transform.Value);
  End();
}

// ---- Fonts

void TXlsxDrawingWriter::WriteFontScheme(const TThemeFontScheme& scheme) {
  Start(u"fontScheme", true);
  w_.WriteAtt(u"name", scheme.Name, false);  // required, even when empty
  WriteFontDef(u"majorFont", scheme.MajorFont());
  WriteFontDef(u"minorFont", scheme.MinorFont());
  End();
}

void TXlsxDrawingWriter::WriteFontDef(std::u16string_view name, const TThemeFont& font) {
  Start(name, true);
  // The latin, ea and cs elements are always written, in that order, even when a font is not set.
  WriteThemeTextFont(u"latin", font.Latin);
  WriteThemeTextFont(u"ea", font.EastAsian);
  WriteThemeTextFont(u"cs", font.ComplexScript);
  // Per-script fonts follow the three text fonts, one font element per script that GetFontScripts
  // returns, each with its typeface.
  for (const std::u16string& script : font.GetFontScripts()) {
    Start(u"font", false);
    w_.WriteAtt(u"script", script);
    w_.WriteAtt(u"typeface", font.GetFont(script), false);
    End();
  }
  End();
}

void TXlsxDrawingWriter::WriteThemeTextFont(std::u16string_view name, const TThemeTextFont& font) {
  Start(name, false);
  w_.WriteAtt(u"typeface", font.Typeface, false);
  w_.WriteAtt(u"panose", font.Panose);
  w_.WriteAtt(u"pitchFamily", font.PitchFamily, 0);
  w_.WriteAtt(u"charset", font.CharSet, 1);
  End();
}

// ---- Format scheme

void TXlsxDrawingWriter::WriteFmtScheme(const TThemeFormatScheme& scheme) {
  Start(u"fmtScheme", true);
  w_.WriteAtt(u"name", scheme.Name);
  // fillStyleLst and bgFillStyleLst share one writer; the background flag only chooses which set
  // of defaults fills the gaps.
  WriteFillStyleLst(u"fillStyleLst", scheme.FillStyleList(), false);
  WriteLnStyleLst(scheme.LineStyleList());
  WriteEffectStyleLst(scheme.EffectStyleList());
  WriteFillStyleLst(u"bgFillStyleLst", scheme.BkFillStyleList(), true);
  End();
}

void TXlsxDrawingWriter::WriteFillStyleLst(std::u16string_view name, const TFillStyleList& list, bool background) {
  Start(name, false);
  // At least three fills are written. With one stored fill, entries 1 and 2 come from the
  // defaults, and a null stored entry is also replaced by the default at its position.
  for (std::int32_t i = 0; i < std::max(3, list.Count()); ++i) {
    IFillStyle fill = i < list.Count() ? list.Item(i) : nullptr;
    if (!fill) fill = background ? TFillStyleList::GetDefaultBkFillStyle(i) : TFillStyleList::GetDefaultFillStyle(i);
    // WriteFill returns at once on a null pointer, so nothing is written for a null fill.
    WriteFill(fill.get());
  }
  End();
}

void TXlsxDrawingWriter::WriteFill(const TFillStyle* fill) {
  if (!fill) return;
  switch (fill->FillStyleType()) {
    case TFillStyleType::NoFill:
      Start(u"noFill", false);
      End();
      break;
    case TFillStyleType::SolidFill:
      Start(u"solidFill", false);
      WriteColorDef(static_cast<const TSolidFill*>(fill)->Color());
      End();
      break;
    case TFillStyleType::GradientFill:
      WriteGradientFill(*static_cast<const TGradientFill*>(fill));
      break;
    case TFillStyleType::BlipFill:
    case TFillStyleType::PatternFill:
      break;  // picture and pattern fills have no model here
    case TFillStyleType::GroupFill:
      Start(u"grpFill", false);
      End();
      break;
    default:
      // An unknown fill type throws, and no element has been opened at that point.
      TVvMessages::ThrowException(0);
  }
}

void TXlsxDrawingWriter::WriteGradientFill(const TGradientFill& fill) {
  Start(u"gradFill", false);
  // flip is written only when it is not None, while rotWithShape is always written.
  if (fill.Flip() != TFlipMode::None) w_.WriteAtt(u"flip", FillText(fill.Flip()));
  w_.WriteAtt(u"rotWithShape", fill.RotateWithShape());
  Start(u"gsLst", true);
  // gsLst holds one gs per stop, with the stop position as a percentage and its colour definition
  // as the child.
  for (const TDrawingGradientStop& stop : fill.GradientStops()) {
    Start(u"gs", false);
    w_.WriteAttPercent(u"pos", stop.Position());
    WriteColorDef(stop.Color);
    End();
  }
  End();
  // The shape element depends on the definition's dynamic type: a linear gradient writes lin and a
  // path gradient writes path. Any other definition writes neither.
  if (const auto* linear = dynamic_cast<const TDrawingLinearGradient*>(fill.GradientDef())) {
    Start(u"lin", false);
    w_.WriteAttAsAngle(u"ang", linear->Angle);
    w_.WriteAtt(u"scaled", linear->Scaled);
    End();
  } else if (const auto* path = dynamic_cast<const TDrawingPathGradient*>(fill.GradientDef())) {
    Start(u"path", false);
    w_.WriteAtt(u"path", FillText(path->Path));
    if (path->FillToRect.GetHasValue()) WriteRelativeRect(u"fillToRect", path->FillToRect.GetValue());
    End();
  }
  // tileRect follows the shape element and is written only when it has a value.
  if (fill.TileRect().GetHasValue()) WriteRelativeRect(u"tileRect", fill.TileRect().GetValue());
  End();
}

void TXlsxDrawingWriter::WriteRelativeRect(std::u16string_view name, const TDrawingRelativeRect& rect) {
  Start(name, false);
  // Edges equal to 0 are left out, so an all-zero rectangle writes an empty element.
  if (rect.Left != 0) w_.WriteAttPercent(u"l", rect.Left);
  if (rect.Top != 0) w_.WriteAttPercent(u"t", rect.Top);
  if (rect.Right != 0) w_.WriteAttPercent(u"r", rect.Right);
  if (rect.Bottom != 0) w_.WriteAttPercent(u"b", rect.Bottom);
  End();
}

void TXlsxDrawingWriter::WriteLnStyleLst(const TLineStyleList& list) {
  Start(u"lnStyleLst", false);
  // Padded to three entries the same way as the fill lists, using the line defaults.
  for (std::int32_t i = 0; i < std::max(3, list.Count()); ++i) {
    ILineStyle line = i < list.Count() ? list.Item(i) : nullptr;
    if (!line) line = TLineStyleList::GetDefaultLineStyle(i);
    WriteLn(line.get());
  }
  End();
}

void TXlsxDrawingWriter::WriteLn(const TLineStyle* line) {
  if (!line) return;
  Start(u"ln", true);
  // Each optional line property becomes an attribute only when it has a value.
  if (line->Width().GetHasValue()) w_.WriteAtt(u"w", line->Width().GetValue());
  if (line->LineCap().GetHasValue()) w_.WriteAtt(u"cap", LineText(line->LineCap().GetValue()));
  if (line->CompoundLineType().GetHasValue()) w_.WriteAtt(u"cmpd", LineText(line->CompoundLineType().GetValue()));
  if (line->PenAlign().GetHasValue()) w_.WriteAtt(u"algn", LineText(line->PenAlign().GetValue()));
  // The fill is the first child, followed by dash, join and arrowheads. The stored extra markup
  // comes last and is copied without change.
  WriteFill(line->Fill().get());
  if (line->Dashing().GetHasValue()) {
    Start(u"prstDash", false);
    w_.WriteAtt(u"val", LineText(line->Dashing().GetValue()));
    End();
  }
  if (line->Join().GetHasValue()) {
    // The join's text is itself the element name, written with no attributes.
    Start(LineText(line->Join().GetValue()), false);
    End();
  }
  if (line->HeadArrow().GetHasValue()) WriteArrow(u"headEnd", line->HeadArrow().GetValue());
  if (line->TailArrow().GetHasValue()) WriteArrow(u"tailEnd", line->TailArrow().GetValue());
  for (const std::u16string& extra : line->Extra()) w_.WriteRaw(extra);
  End();
}

void TXlsxDrawingWriter::WriteArrow(std::u16string_view name, const TLineArrow& arrow) {
  // An arrow of style None writes nothing, even when the optional holds it.
  if (arrow.Style == TArrowStyle::None) return;
  Start(name, false);
  w_.WriteAtt(u"type", LineText(arrow.Style));
  w_.WriteAtt(u"w", LineText(arrow.Width));
  w_.WriteAtt(u"len", LineText(arrow.Len));
  End();
}

void TXlsxDrawingWriter::WriteEffectStyleLst(const TEffectStyleList& list) {
  // Stored effect-style text is written verbatim as raw markup, and empty text falls back to the
  // built-in list.
  w_.WriteRaw(list.Text.empty() ? DefaultEffectStyleList() : list.Text);
}

}  // namespace vv
