/*
 * Maps a TVvParam to its enumerator name by indexing a name array written in the same order as the
 * enum.
 */
#include "Source/Core/VvParam.h"

namespace vv {

std::u16string TVvParamRTTI(TVvParam param) {
  static constexpr const char16_t* kNames[] = {
      u"ActiveSheet",     u"SheetFrom",           u"SheetDest",          u"SheetCount",
      u"CellMergedIndex", u"NamedRangeIndex",     u"ImageIndex",         u"ObjectIndex",
      u"CommentIndex",    u"SourceSheet",         u"HyperLinkIndex",     u"OutlineLevel",
      u"IgnoreCase",      u"AutoShapeIndex",      u"ChartIndex",         u"SeriesIndex",
      u"ConditionalFormatIndex", u"PercentOfUsedSheet", u"Level",        u"PageScale",
      u"DataValidationIndex",    u"FormatIndex",  u"NumberOfThreads",    u"Index",
      u"FirstSheetVisible",      u"ScreenScaling", u"Position"};
  auto i = static_cast<std::size_t>(param);
  // A negative value converts to a huge size_t, so it falls outside the array and yields empty
  // text, like any value above 26.
  return i < std::size(kNames) ? kNames[i] : u"";
}

}  // namespace vv
