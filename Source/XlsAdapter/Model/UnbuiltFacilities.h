// Values of the engine facilities this workbook model does not build (drawings, comments,
// names, hyperlinks, data validation, tables, what-if tables). Only the operations that would
// take or give them exist; each raises NotSupported.
#pragma once
#include <cstdint>
#include <string>

#include "Source/XlsAdapter/XlsCellRange.h"

namespace vv {

// Where a drawing object sits: cells from 1 and offsets inside them.
struct TClientAnchor {
  std::int32_t Row1 = 1, Col1 = 1, Dy1 = 0, Dx1 = 0;
  std::int32_t Row2 = 1, Col2 = 1, Dy2 = 0, Dx2 = 0;
};

struct TImageProperties {
  TClientAnchor Anchor;
  std::u16string FileName;
  std::u16string ShapeName;
};

struct TObjectProperties {
  TClientAnchor Anchor;
  std::u16string Name;
  std::u16string Text;
};

struct TCommentProperties {
  TClientAnchor Anchor;
  bool Visible = false;
};

struct THyperLink {
  std::int32_t LinkType = 0;
  std::u16string Text;
  std::u16string Description;
  std::u16string TextMark;
};

struct TDataValidationInfo {
  std::int32_t ValidationType = 0;
  std::u16string FirstFormula;
  std::u16string SecondFormula;
};

struct TXlsNamedRange {
  std::u16string Name;
  // 0: the workbook's name; else the sheet's from 1.
  std::int32_t NameSheetIndex = 0;
  std::u16string RangeFormula;
};

struct TTableDefinition {
  std::u16string Name;
  TXlsCellRange Range = TXlsCellRange::Null();
};

struct TWhatIfTable {
  TXlsCellRange Range = TXlsCellRange::Null();
  std::u16string RowInputCell;
  std::u16string ColInputCell;
};

struct TSpinProperties {
  std::int32_t Min = 0;
  std::int32_t Max = 100;
  std::int32_t Incr = 1;
  std::int32_t Page = 10;
};

// Width and height in points.
struct TRangeSize {
  double Width = 0;
  double Height = 0;
};

struct TTableStyle {
  std::u16string Name;
};

}  // namespace vv
