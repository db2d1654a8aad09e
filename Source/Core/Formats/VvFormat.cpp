/*
 * Builds the starting cell formats (empty with a value, the default new-workbook format, null),
 * copies them, and moves their colours between workbooks. Also hashes the protection and alignment
 * flag sets.
 */
#include "Source/Core/Formats/VvFormat.h"

#include "Source/Core/VereVadHash.h"

namespace vv {

TVvFormat TVvFormat::Create() {
  TVvFormat f;
  f.hasValue_ = true;
  f.LinkedStyle = TLinkedStyle::Create();
  return f;
}

TVvFormat TVvFormat::CreateStandard2007() {
  TVvFormat f = Create();
  f.Font = TVvFont::Create();
  f.Font.Name = u"Calibri";
  f.Font.Size20 = 220;
  f.Font.Color = TExcelColor::FromTheme(1);
  f.Font.Family = 2;
  f.Font.Scheme = TFontScheme::Minor;
  f.FillPattern.Pattern = TVvPatternStyle::None;
  f.Borders = TVvBorders::Create();
  f.VAlignment = TVVvAlignment::Bottom;
  f.Locked = true;
  return f;
}

TVvFormat TVvFormat::Null() {
  TVvFormat f = Create();
  f.Font = TVvFont::Null();
  // Null starts from Create, so its LinkedStyle is still the linked one; only the value flag is
  // cleared.
  f.hasValue_ = false;
  return f;
}

TVvFormat TVvFormat::Clone() const {
  TVvFormat f = *this;
  f.FillPattern = FillPattern.Clone();
  return f;
}

void TVvFormat::FixColors(const IFormatWorkbook* sourceFile, const IFormatWorkbook* destinationFile) {
  // Covers all eight colours a format holds: the font colour, both fill colours and the five
  // border colours.
  auto fix = [&](TExcelColor& c) { c = c.Copy(sourceFile, destinationFile); };
  fix(Font.Color);
  fix(FillPattern.FgColor);
  fix(FillPattern.BgColor);
  fix(Borders.Left.Color);
  fix(Borders.Top.Color);
  fix(Borders.Right.Color);
  fix(Borders.Bottom.Color);
  fix(Borders.Diagonal.Color);
}

std::int32_t TVvProtection::GetHashCode() const {
  const TFormatArg args[] = {Locked, Hidden};
  // The count passed to TFormatArgs must match the array length, here 2 and below 9.
  return HashCoder::GetHashObj(TFormatArgs(args, 2));
}

std::int32_t TVvApplyCellAlignment::GetHashCode() const {
  const TFormatArg args[] = {HAlignment, VAlignment, Rotation, WrapText, Indent, JustLast, ShrinkToFit, ReadingOrder,
                             RelativeIndent};
  return HashCoder::GetHashObj(TFormatArgs(args, 9));
}

}  // namespace vv
