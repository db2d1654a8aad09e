/*
 * Sets, tests and applies the flags that choose which parts of a cell format a partial change
 * copies from a source format into a target.
 */
#include "Source/Core/Formats/VvApplyFormat.h"

namespace vv {

void TVvApplyFormat::SetAllMembers(bool value) {
  Font.Name = Font.Size20 = Font.Color = Font.Underline = Font.Family = Font.CharSet = Font.Scheme = value;
  Font.StyleMask = value ? TVvFontStyles::All : TVvFontStyles::None;
  // Only the six line flags change; the border mask keeps its has-value flag.
  Borders.SetAllMembers(value);
  FillPattern = Format = value;
  HAlignment = VAlignment = Rotation = WrapText = ShrinkToFit = Indent = ReadingOrder = value;
  Locked = Hidden = ParentStyle = value;
}

bool TVvApplyFormat::IsEmpty() const {
  // True only when both the font and border masks are empty and every plain flag is off.
  return !(!Font.IsEmpty() || !Borders.IsEmpty() || FillPattern || Format || HAlignment || VAlignment || Rotation ||
           WrapText || ShrinkToFit || Indent || ReadingOrder || Locked || Hidden || ParentStyle);
}

namespace {

template <class T>
void Take(bool apply, T& target, const T& source) {
  if (apply) target = source;
}

}  // namespace

void TVvApplyFormat::Apply(TVvFormat& target, const TVvFormat& source) const {
  // The font and border masks decide member by member; any result these calls return is not used
  // here.
  Font.Apply(target.Font, source.Font);
  Borders.Apply(target.Borders, source.Borders);
  // The source is cloned so that the target gets its own gradient rather than sharing the
  // source's.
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
  // The ParentStyle flag controls the Parent field.
  Take(ParentStyle, target.Parent, source.Parent);
}

}  // namespace vv
