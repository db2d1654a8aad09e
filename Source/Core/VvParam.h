// Names of the parameters that range checks report.
#pragma once
#include <cstdint>
#include <string>

namespace vv {

enum class TVvParam : std::int32_t {
  ActiveSheet = 0,
  SheetFrom,
  SheetDest,
  SheetCount,
  CellMergedIndex,
  NamedRangeIndex,
  ImageIndex,
  ObjectIndex,
  CommentIndex,
  SourceSheet,
  HyperLinkIndex,
  OutlineLevel,
  IgnoreCase,
  AutoShapeIndex,
  ChartIndex,
  SeriesIndex,
  ConditionalFormatIndex,
  PercentOfUsedSheet,
  Level,
  PageScale,
  DataValidationIndex,
  FormatIndex,
  NumberOfThreads,
  Index,
  FirstSheetVisible,
  ScreenScaling,
  Position,
};

// The parameter's name; empty outside 0..26.
std::u16string TVvParamRTTI(TVvParam param);

}  // namespace vv
