#include "Source/Core/Formats/VvApplyFormat.h"

namespace vv {

void TVvApplyFormat::SetAllMembers(bool value) {
  FontName = FontSize = FontColor = FontStyle = FontUnderline = FontFamily = FontCharSet = FontScheme = value;
  Borders.SetAllMembers(value);
  FillPattern = Format = value;
  HAlignment = VAlignment = Rotation = WrapText = ShrinkToFit = Indent = ReadingOrder = value;
  Locked = Hidden = ParentStyle = value;
}

bool TVvApplyFormat::IsEmpty() const {
  return !(FontName || FontSize || FontColor || FontStyle || FontUnderline || FontFamily || FontCharSet ||
           FontScheme || !Borders.IsEmpty() || FillPattern || Format || HAlignment || VAlignment || Rotation ||
           WrapText || ShrinkToFit || Indent || ReadingOrder || Locked || Hidden || ParentStyle);
}

namespace {

template <class T>
void Take(bool apply, T& target, const T& source) {
  if (apply) target = source;
}

}  // namespace

void TVvApplyFormat::Apply(TVvFormat& target, const TVvFormat& source) const {
  Take(FontName, target.Font.Name, source.Font.Name);
  Take(FontSize, target.Font.Size20, source.Font.Size20);
  Take(FontColor, target.Font.Color, source.Font.Color);
  Take(FontStyle, target.Font.Style, source.Font.Style);
  Take(FontUnderline, target.Font.Underline, source.Font.Underline);
  Take(FontFamily, target.Font.Family, source.Font.Family);
  Take(FontCharSet, target.Font.CharSet, source.Font.CharSet);
  Take(FontScheme, target.Font.Scheme, source.Font.Scheme);
  Borders.Apply(target.Borders, source.Borders);
  if (FillPattern) target.FillPattern = source.Clone().FillPattern;
  Take(Format, target.Format, source.Format);
  Take(HAlignment, target.HAlignment, source.HAlignment);
  Take(VAlignment, target.VAlignment, source.VAlignment);
  Take(Rotation, target.Rotation, source.Rotation);
  Take(WrapText, target.WrapText, source.WrapText);
  Take(ShrinkToFit, target.ShrinkToFit, source.ShrinkToFit);
  Take(Indent, target.Indent, source.Indent);
  Take(ReadingOrder, target.ReadingOrder, source.ReadingOrder);
  Take(Locked, target.Locked, source.Locked);
  Take(Hidden, target.Hidden, source.Hidden);
  Take(ParentStyle, target.Parent, source.Parent);
}

}  // namespace vv
