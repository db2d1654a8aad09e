/*
 * Converts between the 20-byte BIFF8 XF body and TXFRecord, whose font, border, fill and number
 * format are positions in lists held by IXFGlobals. Loading unpacks the bit fields and adds the
 * decoded borders and fill to the globals. AddExt can then overlay a loaded XFEXT and replace
 * those entries. Building from a TVvFormat adds each part to the globals and resolves the parent
 * style, and VvFormat goes the other way. Saving repacks the fields, using per-record colour
 * caches that AddExt primes, and hands extension data to TXFExtWriter.
 */
#include "Source/XlsAdapter/Records/XFRecord.h"

#include <algorithm>

#include "Source/Core/FormatWorkbook.h"
#include "Source/Core/Formats/BuiltInStyles.h"
#include "Source/Core/Formats/TakeIfApplied.h"
#include "Source/Core/VereVadHash.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/FormatRecord.h"
#include "Source/XlsAdapter/Records/StyleRecord.h"
#include "Source/XlsAdapter/Records/XFCRCRecord.h"
#include "Source/XlsAdapter/Records/XFExtRecord.h"
#include "Source/XlsAdapter/Records/XFGlobals.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Little-endian 16-bit read; callers check the body length first.
std::uint32_t Word(const TBytes& b, std::size_t at) { return b[at] | std::uint32_t(b[at + 1]) << 8; }

void PutWord(TBytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Callers shift the packed word so the field sits at bit 0: the low 4 bits give the line style and
// the low 7 bits of colourCode give the palette index.
TVvOneBorder Border(std::uint32_t style, std::uint32_t colorCode) {
  return TVvOneBorder::Create(TVvBorderStyle(style & 0xF), TExcelColor::FromBiff8ColorIndex(colorCode & 0x7F));
}

std::uint32_t Bit(bool value, int position) { return value ? 1u << position : 0u; }

// None and the all-zero pattern 0 both write 0; a gradient writes solid.
std::uint32_t PatternField(TVvPatternStyle pattern) {
  // Other patterns write their enum value minus one, six bits wide, the inverse of the
  // constructor's field + 1.
  const std::int32_t p = std::int32_t(pattern);
  if (p <= 1) return 0;
  if (pattern == TVvPatternStyle::Gradient) return 1;
  return std::uint32_t(p - 1) & 0x3F;
}

// With an empty font list a default font is used instead of an index lookup.
TVvFont FontOf(const TXFRecord& xf, IXFGlobals& globals) {
  const std::int32_t count = globals.FontCount();
  return count > 0 ? globals.GetFont(xf.GetActualFontIndex(count)) : TVvFont::Create();
}

// Built from the lists' current contents, so the result changes whenever the globals do.
TXFExtSource ExtSource(const TXFRecord& xf, IXFGlobals& globals) {
  return {globals.GetPattern(xf.PatternIndex), globals.GetBorder(xf.BorderIndex), FontOf(xf, globals), xf.Indent};
}

// Lets the writer give back the palette index a loaded body had for a colour its XFEXT replaced.
void PrimeCache(TColorIndexCache& cache, const TExcelColor& replaced, const TExcelColor& color,
                const IFormatWorkbook* file) {
  // Only an indexed colour being replaced has an index worth keeping, and without a file there is
  // no palette version or ARGB to record.
  if (replaced.ColorType() != TColorType::Indexed || file == nullptr) return;
  // The cache records the new colour, the old index and its ARGB under the current palette
  // version; for a theme colour, it also records the theme's current colour.
  cache.Valid = true;
  cache.Color = color;
  cache.PaletteVersion = file->GetColorPaletteVersion();
  cache.Position = replaced.Index();
  cache.Argb = replaced.ToColor(file).ToArgb();
  if (color.ColorType() == TColorType::Theme) cache.ThemeColor = file->GetColorTheme(color.Theme());
}

TExcelColor ExtColor(const TBytes& data) {
  // ColorData writes 16 bytes; anything under 8 raises adapter message 14.
  if (data.size() < 8) XlsMessages::ThrowException(14);
  return TExcelColor::FromBiff8(data);
}

// An unknown style name (id < 0) gives 0. Otherwise the default built-in style is added as a style
// XF and the name is registered to it.
std::int32_t AddBuiltIntStyle(const std::u16string& name, IXFGlobals& globals) {
  std::int32_t level;
  const std::int32_t id = TBuiltInStyles::GetIdAndLevel(name, level);
  if (id < 0) return 0;
  const std::int32_t xf = globals.AddStyleFormat(TBuiltInStyles::GetDefaultStyle(id, level), name);
  globals.Styles().SetStyle(name, xf);
  return xf;
}

}  // namespace

TXFRecord::TXFRecord(std::int32_t id, const TBytes& body, IXFGlobals& globals, const TBiff8XFMap* xfMap) : Id(id) {
  if (body.size() < BodySize) XlsMessages::ThrowException(14);
  // Word layout: 0 font, 2 number format, 4 protection and parent, 6 alignment and rotation, 8
  // indent, reading order and link flags, 10 border styles, 12 left and right colours, 14 to 17
  // more border and pattern bits, 18 fill colours.
  FontIndex = std::int32_t(Word(body, 0));
  FormatIndex = std::int32_t(Word(body, 2));
  const std::uint32_t w4 = Word(body, 4), w6 = Word(body, 6), w8 = Word(body, 8);
  const std::uint32_t w10 = Word(body, 10), w12 = Word(body, 12), w18 = Word(body, 18);
  // Words 14 and 16 are joined so that fields near the word boundary read from one value: diagonal
  // colour at bits 14 to 20, diagonal style at 21 to 24, pattern at 26 to 31.
  const std::uint32_t d14 = Word(body, 14) | Word(body, 16) << 16;

  TVvBorders borders = TVvBorders::Create();
  borders.Left = Border(w10, w12);
  // The right colour is in bits 7 to 13 of word 12; the left colour is in bits 0 to 6.
  borders.Right = Border(w10 >> 4, w12 >> 7);
  borders.Top = Border(w10 >> 8, d14);
  borders.Bottom = Border(w10 >> 12, d14 >> 7);
  borders.Diagonal = Border(d14 >> 21, d14 >> 14);
  // The diagonal kind is in bits 14 and 15 of word 12.
  borders.DiagonalStyle = TVvDiagonalBorder((w12 >> 14) & 3);
  // AddBorder returns the position of an equal set, so records with identical borders share one
  // entry.
  BorderIndex = globals.AddBorder(borders);

  TVvFillPattern fill = TVvFillPattern::Create();
  // Field 39 would read as the gradient marker without a gradient: it is a solid fill, as
  // gradients are written.
  const std::uint32_t patternField = d14 >> 26;
  // Otherwise field f becomes enum value f + 1: field 0 becomes 1, which PatternField writes back
  // as 0.
  fill.Pattern = patternField == 39 ? TVvPatternStyle::Solid : TVvPatternStyle(patternField + 1);
  fill.FgColor = TExcelColor::FromBiff8ColorIndex(w18 & 0x7F);
  fill.BgColor = TExcelColor::FromBiff8ColorIndex((w18 >> 7) & 0x7F);
  PatternIndex = globals.AddPattern(fill);

  PivotButton = (w18 & 0x4000) != 0;
  Locked = (w4 & 1) != 0;
  Hidden = (w4 & 2) != 0;
  IsStyle = (w4 & 4) != 0;
  QuotePrefix = (w4 & 8) != 0;
  HAlignment = THVvAlignment(w6 & 7);
  WrapText = (w6 & 8) != 0;
  VAlignment = TVVvAlignment((w6 >> 4) & 7);
  JustLast = (w6 & 0x80) != 0;
  Rotation = static_cast<std::uint8_t>(w6 >> 8);
  Indent = static_cast<std::uint8_t>(w8 & 0xF);
  ShrinkToFit = (w8 & 0x10) != 0;
  IReadOrder = static_cast<std::uint8_t>((w8 >> 6) & 3);
  // The parent is in the top 12 bits of word 4. Style records keep the raw value; a cell record is
  // translated through xfMap when one is given.
  const std::int32_t parent = std::int32_t(w4 >> 4);
  Parent = IsStyle || xfMap == nullptr ? parent : xfMap->GetStyleXF2007(parent);
  // The file sets a bit to mean "not linked", so each flag is inverted; SaveToBiff8 inverts them
  // back.
  LinkedStyle = {false,
                 (w8 & 0x0400) == 0,
                 (w8 & 0x0800) == 0,
                 (w8 & 0x1000) == 0,
                 (w8 & 0x2000) == 0,
                 (w8 & 0x4000) == 0,
                 (w8 & 0x8000) == 0};
}

TXFRecord::TXFRecord(const TVvFormat& format, bool replaceFontZero, IXFGlobals& globals, bool addMissingStyle) {
  // Overwrites font 0 in the globals and points at it, instead of adding or reusing a font.
  if (replaceFontZero) {
    FontIndex = 0;
    globals.ReplaceFontZero(format.Font);
  } else {
    FontIndex = globals.AddFont(format.Font);
  }
  FormatIndex = globals.Formats().AddFormat(format.Format);
  if (format.IsStyle) {
    Parent = StyleParent;
  } else {
    const std::u16string parentName = format.Get_NotNullParentStyle();
    Parent = globals.Styles().GetStyle(parentName);
    // An unknown or out-of-range parent becomes a newly added built-in style when allowed,
    // otherwise 0; AddBuiltIntStyle itself gives 0 for names it does not know.
    if (Parent < 0 || Parent >= globals.StyleXFs().Get_Count())
      Parent = addMissingStyle ? AddBuiltIntStyle(parentName, globals) : 0;
  }
  BorderIndex = globals.AddBorder(format.Borders);
  PatternIndex = globals.AddPattern(format.FillPattern);
  IsStyle = format.IsStyle;
  HAlignment = format.HAlignment;
  VAlignment = format.VAlignment;
  Locked = format.Locked;
  Hidden = format.Hidden;
  WrapText = format.WrapText;
  ShrinkToFit = format.ShrinkToFit;
  QuotePrefix = format.QuotePrefix;
  Rotation = format.Rotation;
  IReadOrder = static_cast<std::uint8_t>(format.ReadingOrder);
  Indent = format.Indent;
  LinkedStyle.Assign(format.LinkedStyle);
  // Automatic linking recomputes the link flags against the parent style XF, and only when Parent
  // is a valid position holding a record.
  if (!IsStyle && format.LinkedStyle.AutomaticLink && Parent < globals.StyleXFs().Get_Count()) {
    if (const TXFRecord* parent = globals.StyleXFs().Get_Item(Parent)) LinkAutomatically(*parent, globals);
  }
}

// Number format and font are compared by index, while borders and fill are compared by the values
// the globals hold at each position.
void TXFRecord::LinkAutomatically(const TXFRecord& parent, IXFGlobals& globals) {
  LinkedStyle.LinkedNumberFormat = FormatIndex == parent.FormatIndex;
  LinkedStyle.LinkedFont = FontIndex == parent.FontIndex;
  LinkedStyle.LinkedAlignment = SameAlignment(parent);
  LinkedStyle.LinkedBorder = globals.GetBorder(BorderIndex) == globals.GetBorder(parent.BorderIndex);
  LinkedStyle.LinkedFill = globals.GetPattern(PatternIndex) == globals.GetPattern(parent.PatternIndex);
  LinkedStyle.LinkedProtection = Locked == parent.Locked && Hidden == parent.Hidden;
}

bool TXFRecord::SameAlignment(const TXFRecord& o) const {
  return HAlignment == o.HAlignment && WrapText == o.WrapText && VAlignment == o.VAlignment &&
         JustLast == o.JustLast && Rotation == o.Rotation && Indent == o.Indent && ShrinkToFit == o.ShrinkToFit &&
         IReadOrder == o.IReadOrder;
}

// Style formats do not get a Parent name; cell formats look up the style name of their parent XF.
TVvFormat TXFRecord::VvFormat(IXFGlobals& globals) const {
  TVvFormat f = TVvFormat::Create();
  f.Borders = globals.GetBorder(BorderIndex).Clone();
  f.FillPattern = globals.GetPattern(PatternIndex).Clone();
  f.Font = FontOf(*this, globals);
  f.Format = globals.Formats().Format(FormatIndex);
  f.HAlignment = HAlignment;
  f.VAlignment = VAlignment;
  f.WrapText = WrapText;
  f.ShrinkToFit = ShrinkToFit;
  f.Rotation = Rotation;
  f.Indent = Indent;
  f.ReadingOrder = TVvReadingOrder(IReadOrder);
  f.Locked = Locked;
  f.Hidden = Hidden;
  f.QuotePrefix = QuotePrefix;
  f.IsStyle = IsStyle;
  f.LinkedStyle.Assign(LinkedStyle);
  if (!IsStyle) f.Parent = globals.Styles().GetStyleNameFromXF(Parent);
  return f;
}

// For example, index 3 stays 3, 5 becomes 4, and 4 also becomes 3. A negative result or one past
// fontCount falls back to 0.
std::int32_t TXFRecord::GetActualFontIndex(std::int32_t fontCount) const {
  const std::int32_t i = FontIndex >= 4 ? FontIndex - 1 : FontIndex;
  return i >= 0 && i < fontCount ? i : 0;
}

void TXFRecord::MergeWithParentStyle(const TXFRecord& parent) {
  // Fields change below, so the cached hash is cleared first.
  hash_ = 0;
  TakeIfApplied(LinkedStyle.LinkedNumberFormat, FormatIndex, parent.FormatIndex);
  TakeIfApplied(LinkedStyle.LinkedFont, FontIndex, parent.FontIndex);
  // The whole alignment group is copied together when linked, the same fields SameAlignment
  // compares.
  if (LinkedStyle.LinkedAlignment) {
    HAlignment = parent.HAlignment;
    WrapText = parent.WrapText;
    VAlignment = parent.VAlignment;
    JustLast = parent.JustLast;
    Rotation = parent.Rotation;
    Indent = parent.Indent;
    ShrinkToFit = parent.ShrinkToFit;
    IReadOrder = parent.IReadOrder;
  }
  TakeIfApplied(LinkedStyle.LinkedBorder, BorderIndex, parent.BorderIndex);
  TakeIfApplied(LinkedStyle.LinkedFill, PatternIndex, parent.PatternIndex);
  TakeIfApplied(LinkedStyle.LinkedProtection, Locked, parent.Locked);
  TakeIfApplied(LinkedStyle.LinkedProtection, Hidden, parent.Hidden);
}

bool TXFRecord::Get_WillWrap() const {
  return WrapText || HAlignment == THVvAlignment::Justify || HAlignment == THVvAlignment::Distributed ||
         VAlignment == TVVvAlignment::Justify || VAlignment == TVVvAlignment::Distributed;
}

bool TXFRecord::Wraps(THVvAlignment hAlignment) const {
  // A matching horizontal alignment, any wrapping alignment or a rotation of 255 each count.
  return HAlignment == hAlignment || Get_WillWrap() || Rotation == 255;
}

TAutomaticColor TXFRecord::GetDefaultFgAutoColor(TVvPatternStyle pattern) {
  // Solid and gradient fills swap the defaults, so their automatic foreground resolves as the
  // background colour.
  return pattern == TVvPatternStyle::Solid || pattern == TVvPatternStyle::Gradient ? AutoBackground : AutoForeground;
}

TAutomaticColor TXFRecord::GetDefaultBgAutoColor(TVvPatternStyle pattern) {
  return pattern == TVvPatternStyle::Solid || pattern == TVvPatternStyle::Gradient ? AutoForeground : AutoBackground;
}

// Resolves the colour through this border's own cache. A visible border whose code is 0 is written
// as 64 instead.
std::int32_t TXFRecord::BorderCode(const TVvOneBorder& border, TCache cache, const IFormatWorkbook* file) {
  const std::int32_t code = border.Color.GetBiff8ColorIndex(file, AutoForeground, caches_[cache]) & 0x7F;
  return code == 0 && border.Style != TVvBorderStyle::None ? 64 : code;
}

TBytes TXFRecord::SaveToBiff8(const IFormatWorkbook* file, IXFGlobals& globals,
                              const std::vector<std::int32_t>* styleMap) {
  TBytes b(BodySize);
  PutWord(b, 0, std::uint32_t(FontIndex));
  PutWord(b, 2, std::uint32_t(FormatIndex));
  // Style records, and cell records written without a styleMap, get StyleParent. A cell parent
  // outside the map writes 0.
  std::uint32_t parent = StyleParent;
  if (!IsStyle && styleMap != nullptr)
    parent = Parent >= 0 && Parent < std::int32_t(styleMap->size()) ? std::uint32_t((*styleMap)[std::size_t(Parent)]) : 0;
  PutWord(b, 4, Bit(Locked, 0) | Bit(Hidden, 1) | Bit(IsStyle, 2) | Bit(QuotePrefix, 3) | (parent & 0xFFF) << 4);
  PutWord(b, 6, (std::uint32_t(HAlignment) & 7) | Bit(WrapText, 3) | (std::uint32_t(VAlignment) & 7) << 4 |
                    Bit(JustLast, 7) | std::uint32_t(Rotation) << 8);
  // Indent is capped at 15 here; larger values go into the XFEXT via TXFExtWriter.
  PutWord(b, 8, std::min<std::uint32_t>(Indent, 15) | Bit(ShrinkToFit, 4) | (IReadOrder & 3u) << 6 |
                    Bit(!LinkedStyle.LinkedNumberFormat, 10) | Bit(!LinkedStyle.LinkedFont, 11) |
                    Bit(!LinkedStyle.LinkedAlignment, 12) | Bit(!LinkedStyle.LinkedBorder, 13) |
                    Bit(!LinkedStyle.LinkedFill, 14) | Bit(!LinkedStyle.LinkedProtection, 15));

  const TVvBorders& borders = globals.GetBorder(BorderIndex);
  auto style = [](const TVvOneBorder& line) { return std::uint32_t(line.Style) & 0xF; };
  PutWord(b, 10, style(borders.Left) | style(borders.Right) << 4 | style(borders.Top) << 8 |
                     style(borders.Bottom) << 12);
  PutWord(b, 12, std::uint32_t(BorderCode(borders.Left, BorderLeft, file)) |
                     std::uint32_t(BorderCode(borders.Right, BorderRight, file)) << 7 |
                     (std::uint32_t(borders.DiagonalStyle) & 3) << 14);

  const TVvFillPattern& fill = globals.GetPattern(PatternIndex);
  TExcelColor fg = fill.FgColor, bg = fill.BgColor;
  // A gradient writes its first stop's colour as the foreground with an automatic background. With
  // no stops, the fill's own FgColor is kept.
  if (fill.Pattern == TVvPatternStyle::Gradient) {
    bg = TExcelColor::Automatic();
    if (const IExcelGradient g = fill.Gradient(); g != nullptr && g->Stops && !g->Stops->empty())
      fg = g->Stops->front().Color;
  }
  const std::uint32_t fgCode = fg.GetBiff8ColorIndex(file, GetDefaultFgAutoColor(fill.Pattern), caches_[FillFg]) & 0x7F;
  const std::uint32_t bgCode = bg.GetBiff8ColorIndex(file, GetDefaultBgAutoColor(fill.Pattern), caches_[FillBg]) & 0x7F;

  // Bit 25 is set only for cell records that need an XFEXT; style records never set it here.
  const std::uint32_t d14 = std::uint32_t(BorderCode(borders.Top, BorderTop, file)) |
                            std::uint32_t(BorderCode(borders.Bottom, BorderBottom, file)) << 7 |
                            std::uint32_t(BorderCode(borders.Diagonal, BorderDiagonal, file)) << 14 |
                            style(borders.Diagonal) << 21 | Bit(!IsStyle && NeedsXFExt(globals), 25) |
                            PatternField(fill.Pattern) << 26;
  // The 32-bit value is split back into words 14 and 16, matching how the constructor joins them.
  PutWord(b, 14, d14 & 0xFFFF);
  PutWord(b, 16, d14 >> 16);
  PutWord(b, 18, fgCode | bgCode << 7 | Bit(PivotButton, 14));
  return b;
}

void TXFRecord::SaveToStream(IDataStream& writer, const IFormatWorkbook* file, IXFGlobals& globals,
                             const std::vector<std::int32_t>* styleMap, std::uint32_t& crc) {
  // The body is built once and used for both the write and the checksum, so both see the same
  // bytes.
  const TBytes body = SaveToBiff8(file, globals, styleMap);
  writer.WriteHeader(RecordId, BodySize);
  writer.Write(body, BodySize);
  TXFCRCRecord::UpdateCRC(body, crc);
}

// A fixed body, written and folded into the checksum the same way as SaveToStream.
void TXFRecord::SaveDefaultOutline(IDataStream& writer, std::uint32_t& crc) {
  static const TBytes body = {0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0x00, 0x00, 0xF4,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
  writer.WriteHeader(RecordId, BodySize);
  writer.Write(body, BodySize);
  TXFCRCRecord::UpdateCRC(body, crc);
}

// Each of these three rebuilds the source from the globals, so they agree only if the lists stay
// unchanged between the calls.
bool TXFRecord::NeedsXFExt(IXFGlobals& globals) const { return TXFExtWriter::Needed(ExtSource(*this, globals)); }

std::int32_t TXFRecord::XFExtLen(IXFGlobals& globals) const { return TXFExtWriter::Length(ExtSource(*this, globals)); }

void TXFRecord::SaveXFExt(std::int32_t biff8Index, IDataStream& writer, IXFGlobals& globals) const {
  TXFExtWriter::Save(ExtSource(*this, globals), biff8Index, writer);
}

// Borders and fill are edited as local values and stored once at the end, so one XFEXT updates
// each list entry at most once. Property types not handled below are ignored.
void TXFRecord::AddExt(const TXFExtRecord& extension, IXFGlobals& globals) {
  hash_ = 0;
  TVvBorders borders = globals.GetBorder(BorderIndex).Clone();
  TVvFillPattern fill = globals.GetPattern(PatternIndex).Clone();
  const IFormatWorkbook* file = globals.File();
  // PrimeCache runs before the assignment because it needs the colour being replaced.
  auto replace = [&](TExcelColor& target, TCache cache, const TBytes& data) {
    const TExcelColor color = ExtColor(data);
    PrimeCache(caches_[cache], target, color, file);
    target = color;
  };
  for (const TXFExtProperty& p : extension.Properties()) {
    switch (p.Type) {
      case XFExtFillForeground: replace(fill.FgColor, FillFg, p.Data); break;
      case XFExtFillBackground: replace(fill.BgColor, FillBg, p.Data); break;
      case XFExtBorderTop: replace(borders.Top.Color, BorderTop, p.Data); break;
      case XFExtBorderBottom: replace(borders.Bottom.Color, BorderBottom, p.Data); break;
      case XFExtBorderLeft: replace(borders.Left.Color, BorderLeft, p.Data); break;
      case XFExtBorderRight: replace(borders.Right.Color, BorderRight, p.Data); break;
      case XFExtBorderDiagonal: replace(borders.Diagonal.Color, BorderDiagonal, p.Data); break;
      case XFExtGradient: {
        const TExcelColor previous = fill.FgColor;
        const IExcelGradient g = TXFExtRecord::ReadGradient(p.Data);
        fill.SetGradient(g);
        // The foreground cache is primed with the previous fill colour against the first stop's
        // colour, the one SaveToBiff8 writes as foreground for gradients.
        if (g->Stops && !g->Stops->empty()) PrimeCache(caches_[FillFg], previous, g->Stops->front().Color, file);
        break;
      }
      case XFExtFontColor:
        // Font colour and scheme change the font entry in the globals directly, so every record
        // pointing at that font sees the change.
        if (globals.FontCount() > 0) {
          const std::int32_t font = GetActualFontIndex(globals.FontCount());
          const TExcelColor color = ExtColor(p.Data);
          PrimeCache(globals.FontColorCache(font), globals.GetFont(font).Color, color, file);
          globals.SetFontColor(font, color);
        }
        break;
      case XFExtFontScheme: {
        if (p.Data.empty()) XlsMessages::ThrowException(14);
        // 1 maps to Major, 2 to Minor, and any other byte to None.
        const TFontScheme scheme = p.Data[0] == 1 ? TFontScheme::Major : p.Data[0] == 2 ? TFontScheme::Minor
                                                                                       : TFontScheme::None;
        if (globals.FontCount() > 0) globals.SetFontScheme(GetActualFontIndex(globals.FontCount()), scheme);
        break;
      }
      case XFExtIndent:
        if (p.Data.size() < 2) XlsMessages::ThrowException(14);
        // Only the low byte is used; TXFExtWriter caps the written value at 250, so it fits.
        Indent = p.Data[0];
        break;
      default: break;
    }
  }
  // AddOrReplaceBorder and AddOrReplacePattern may return a different position, so the indexes are
  // reassigned.
  BorderIndex = globals.AddOrReplaceBorder(BorderIndex, borders);
  PatternIndex = globals.AddOrReplacePattern(PatternIndex, fill);
}

bool TXFRecord::Equals(const TObject* other) const {
  const auto* p = dynamic_cast<const TXFRecord*>(other);
  if (p == nullptr) return false;
  const TXFRecord& o = *p;
  // Parts are compared by list index, so equal borders stored at two positions make records
  // unequal.
  return FontIndex == o.FontIndex && FormatIndex == o.FormatIndex && HAlignment == o.HAlignment &&
         VAlignment == o.VAlignment && Locked == o.Locked && Hidden == o.Hidden && WrapText == o.WrapText &&
         ShrinkToFit == o.ShrinkToFit && QuotePrefix == o.QuotePrefix && Rotation == o.Rotation &&
         JustLast == o.JustLast && IReadOrder == o.IReadOrder && Indent == o.Indent && PivotButton == o.PivotButton &&
         IsStyle == o.IsStyle && Parent == o.Parent && PatternIndex == o.PatternIndex &&
         LinkedStyle == o.LinkedStyle && BorderIndex == o.BorderIndex;
}

std::int32_t TXFRecord::GetHashCode() const {
  // 0 marks "not computed", so a hash that comes out as 0 is recomputed on every call. Code that
  // changes fields directly must call InvalidateCachedHashCode.
  if (hash_ == 0)
    hash_ = HashCoder::GetHash({FontIndex, BorderIndex, FormatIndex, std::int32_t(HAlignment), std::int32_t(VAlignment),
                                Locked, Hidden, WrapText, ShrinkToFit, QuotePrefix, Rotation, JustLast, IReadOrder,
                                Indent, PivotButton, PatternIndex, LinkedStyle.GetHashCode(), IsStyle, Parent});
  return hash_;
}

TBaseRecord* TXFRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const { return MemberwiseClone(); }

void TXFRecord::SaveToStream(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  TVvMessages::ThrowException(0);
}

const TXFRecordComparer* TXFRecordComparer::Instance() {
  // One shared, stateless instance serves every caller.
  static const TXFRecordComparer instance;
  return &instance;
}

}  // namespace vv
