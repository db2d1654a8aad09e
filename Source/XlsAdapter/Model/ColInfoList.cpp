/*
 * Keeps a sheet's column settings in three run-length lists, each sized to GridEnd: runs_ of
 * TColInfo (width, format, options and outline level), autofit_ marks, and keepTogether_ levels.
 * Range setters go through TRleList::SetProp with two callbacks. One builds an item for columns no
 * run covers, or returns null to leave them empty; the other edits the items already there. Widths
 * are in 1/256 of a character, while the default is held both as a character count in defColWidth_
 * and, when UsesStandardWidth is set, in 1/256 units in standardWidth_. Column inserts, deletes,
 * moves and copies apply the same edit to all three lists through ForEachList; saving writes
 * DEFCOLWIDTH and then one COLINFO per run.
 */
#include "Source/XlsAdapter/Model/ColInfoList.h"

#include <algorithm>

#include "Source/Core/VvConsts.h"
#include "Source/Core/VvMath.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {
// One past the last grid column: a run whose LastCol equals it reaches the end of the grid.
// AddBiff8Record maps loaded last columns of 255 or more to it, and Get_ColCount leaves such runs
// out.
constexpr std::int32_t GridEnd = TVvConsts::Get_Max_Columns() + 1;

// Character count to 1/256 units. A negative count means the default of 8; counts of 8 and 10 have
// fixed values, and any other count is rounded from (chars + 0.43) * 279.04. For example, 12
// characters give 12.43 * 279.04 = 3468.5, which rounds to 3468.
std::int32_t CharsToWidth(std::int32_t chars) {
  if (chars < 0) chars = 8;
  if (chars == 8) return 2340;
  if (chars == 10) return 2925;
  return static_cast<std::int32_t>(VvMath::Round((chars + 0.43) * 256 * 1.09));
}

// The inverse of CharsToWidth, with the same two fixed values. For example, 3468 / 279.04 - 0.43 =
// 11.998, which rounds back to 12.
std::int32_t WidthToChars(std::int32_t width) {
  if (width == 2340) return 8;
  if (width == 2925) return 10;
  return static_cast<std::int32_t>(VvMath::Round(width / 256.0 / 1.09 - 0.43));
}
}  // namespace

TColInfoList::TColInfoList(bool usesStandardWidth)
    : UsesStandardWidth(usesStandardWidth), runs_(GridEnd), autofit_(GridEnd), keepTogether_(GridEnd) {}

void TColInfoList::Clear() {
  defColWidth_ = -1;
  standardWidth_ = -1;
  runs_.Clear();
  autofit_.Clear();
  keepTogether_.Clear();
}

void TColInfoList::CopyFrom(const TColInfoList& source) {
  // Copying onto itself raises adapter message 0, because clearing the lists first would empty the
  // source.
  if (&source == this) XlsMessages::ThrowException(0);
  defColWidth_ = source.defColWidth_;
  standardWidth_ = source.standardWidth_;
  runs_.Clear();
  runs_.CopyFrom(source.runs_);
  autofit_.Clear();
  autofit_.CopyFrom(source.autofit_);
  keepTogether_.Clear();
  keepTogether_.CopyFrom(source.keepTogether_);
}

void TColInfoList::MarkColForAutofit(std::int32_t firstCol, std::int32_t lastCol, bool mark) {
  // Marking adds an item over the range; unmarking nulls only these columns and keeps marks
  // elsewhere.
  if (mark) autofit_.Add(new TColAutofitInfo(firstCol, lastCol));
  else autofit_.SetNull(firstCol, lastCol);
}

void TColInfoList::KeepColsTogether(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level, bool replace) {
  // Uncovered columns get a new item unless level is 0. Covered ones take the level with replace;
  // otherwise they keep the larger level, so an existing 3 stays 3 for level 2.
  keepTogether_.SetProp(
      firstCol, lastCol,
      [&](std::int32_t f, std::int32_t l) -> TRleItem* { return level == 0 ? nullptr : new TKeepTogetherInfo(f, l, level); },
      [&](TRleItem* item) {
        auto* info = static_cast<TKeepTogetherInfo*>(item);
        info->Level = replace ? level : std::max(info->Level, level);
      });
}

std::int32_t TColInfoList::GetKeepColsTogether(std::int32_t col) const {
  const auto* info = static_cast<const TKeepTogetherInfo*>(keepTogether_.AtCol(col));
  return info != nullptr ? info->Level : 0;
}

bool TColInfoList::HasKeepColsTogether() const {
  for (std::int32_t i = 0; i < keepTogether_.Get_Count(); ++i)
    if (static_cast<const TKeepTogetherInfo*>(keepTogether_.AtPos(i))->Level != 0) return true;
  return false;
}

std::int32_t TColInfoList::GetXF(std::int32_t col) const {
  const TColInfo* run = ColumnAtCol(col);
  return run != nullptr ? run->XF : 0;
}

std::int32_t TColInfoList::GetColOptions(std::int32_t col) const {
  const TColInfo* run = ColumnAtCol(col);
  return run != nullptr ? run->Options : 0;
}

std::int32_t TColInfoList::Get_LastCol() const {
  return Get_Count() == 0 ? 0 : ColumnAtPos(Get_Count() - 1)->LastCol;
}

std::int32_t TColInfoList::Get_ColCount() const {
  for (std::int32_t i = Get_Count() - 1; i >= 0; --i) {
    const TColInfo* run = ColumnAtPos(i);
    // Runs reaching GridEnd are skipped. For example, runs ending at 5 and at GridEnd give a
    // column count of 6.
    if (run->LastCol < GridEnd) return run->LastCol + 1;
  }
  return 0;
}

bool TColInfoList::UsesStdWidth256() const {
  // standardWidth_ is the default only when the list uses it, a value is set, and the character
  // default is unset or the standard 8.
  return UsesStandardWidth && standardWidth_ >= 0 && (defColWidth_ < 0 || defColWidth_ == 8);
}

std::int32_t TColInfoList::Get_DefColWidth() const {
  // The order is one character, then the standard width, then the character default converted.
  if (DefaultWidthIsOneChar) return 256;
  if (UsesStdWidth256()) return standardWidth_;
  return CharsToWidth(defColWidth_);
}

void TColInfoList::Set_DefColWidth(std::int32_t width) {
  // Without a standard width, only the character count is kept; for example, 2925 is stored as 10.
  if (!UsesStandardWidth) {
    standardWidth_ = -1;
    defColWidth_ = WidthToChars(width);
    return;
  }
  // This is taken before defColWidth_ changes. Runs without a user width then either follow the
  // new width (when the default came from standardWidth_) or get the user-width bit so they keep
  // their width.
  const bool followed = UsesStdWidth256();
  defColWidth_ = 8;
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    TColInfo* run = ColumnAtPos(i);
    if (run->Options & TColInfo::UserWidthBit) continue;
    if (followed) run->Width = width;
    else run->Options |= TColInfo::UserWidthBit;
  }
  standardWidth_ = width;
}

void TColInfoList::SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width) {
  runs_.SetProp(
      firstCol, lastCol,
      [&](std::int32_t f, std::int32_t l) -> TRleItem* {
        // A width equal to the default adds no run for uncovered columns. Existing runs get the
        // width and the user-width bit, so Set_DefColWidth leaves them alone afterwards.
        return width == Get_DefColWidth() ? nullptr : new TColInfo(f, l, width, 0, TColInfo::UserWidthBit, true);
      },
      [&](TRleItem* item) {
        auto* run = static_cast<TColInfo*>(item);
        run->Width = width;
        run->Options |= TColInfo::UserWidthBit;
      });
}

void TColInfoList::SetColHidden(std::int32_t firstCol, std::int32_t lastCol, bool hidden) {
  runs_.SetProp(
      firstCol, lastCol,
      [&](std::int32_t f, std::int32_t l) -> TRleItem* { return hidden ? NewRun(f, l, 0, TColInfo::HiddenBit) : nullptr; },
      [&](TRleItem* item) {
        auto* run = static_cast<TColInfo*>(item);
        run->Options = hidden ? run->Options | TColInfo::HiddenBit : run->Options & ~TColInfo::HiddenBit;
      });
}

void TColInfoList::SetColOptions(std::int32_t firstCol, std::int32_t lastCol, std::int32_t options) {
  runs_.SetProp(
      firstCol, lastCol,
      [&](std::int32_t f, std::int32_t l) -> TRleItem* { return options == 0 ? nullptr : NewRun(f, l, 0, options); },
      [&](TRleItem* item) { static_cast<TColInfo*>(item)->Options = options; });
}

// A negative format makes no run where there is none and gives the runs there format 0.
void TColInfoList::SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t xf) {
  runs_.SetProp(
      firstCol, lastCol, [&](std::int32_t f, std::int32_t l) -> TRleItem* { return xf < 0 ? nullptr : NewRun(f, l, xf, 0); },
      [&](TRleItem* item) { static_cast<TColInfo*>(item)->XF = std::max(xf, 0); });
}

void TColInfoList::SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level) {
  // A level of 0 or less adds no run, but existing runs still take it.
  runs_.SetProp(
      firstCol, lastCol, [&](std::int32_t f, std::int32_t l) -> TRleItem* { return level <= 0 ? nullptr : NewRun(f, l, 0, 0); },
      [&](TRleItem* item) { static_cast<TColInfo*>(item)->SetColOutlineLevel(level); });
}

std::int32_t TColInfoList::CalcGuts() const {
  std::int32_t level = 0;
  for (std::int32_t i = 0; i < Get_Count(); ++i) level = std::max(level, ColumnAtPos(i)->GetColOutlineLevel());
  return level;
}

std::int32_t TColInfoList::CalcLastXF() const {
  if (Get_Count() == 0) return 0;
  const TColInfo* last = ColumnAtPos(Get_Count() - 1);
  // Only a last run covering the grid's last column gives the grid's tail a format.
  return last->LastCol >= TVvConsts::Get_Max_Columns() ? last->XF : 0;
}

std::int32_t TColInfoList::MinFormattedCol() const {
  const std::int32_t tail = CalcLastXF();
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    const TColInfo* run = ColumnAtPos(i);
    // Columns no run covers have format 0, so with a nonzero tail a gap also counts. For example,
    // a tail of 5 with runs 0..3 and 7..GridEnd at format 5 gives 4.
    if (run->XF != tail) return run->FirstCol;
    if (tail != 0 && i + 1 < Get_Count() && ColumnAtPos(i + 1)->FirstCol > run->LastCol + 1) return run->LastCol + 1;
  }
  return -1;
}

std::int32_t TColInfoList::MaxFormattedCol() const {
  const std::int32_t tail = CalcLastXF();
  for (std::int32_t i = Get_Count() - 1; i >= 0; --i) {
    const TColInfo* run = ColumnAtPos(i);
    if (run->XF != tail) return run->LastCol;
    // The mirror of MinFormattedCol, scanning from the end. The same example gives 6.
    if (tail != 0 && i > 0 && ColumnAtPos(i - 1)->LastCol + 1 < run->FirstCol) return run->FirstCol - 1;
  }
  return -1;
}

void TColInfoList::AddBiff8Record(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width, std::int32_t xf,
                                  std::int32_t options) {
  // 255 is the last BIFF8 column, so any run ending there or later is stretched to GridEnd.
  if (lastCol >= 255) lastCol = GridEnd;
  if (firstCol < 0 || lastCol > GridEnd || lastCol < firstCol) return;
  runs_.Add(new TColInfo(firstCol, lastCol, width, xf, options, true));
}

std::int32_t TColInfoList::SaveRuns(IDataStream* writer, TSaveData* saveData, const TColRange* range) const {
  const std::int32_t first = range != nullptr ? range->FirstCol : 0;
  const std::int32_t last = range != nullptr ? range->LastCol : 256;
  std::int32_t size = 0;
  // Each run is clipped to the range. With no writer, only the sizes are summed, as
  // TotalSizeNoStdWidth does. The loop stops at the first run past the range or starting past
  // column 255.
  for (std::int32_t i = 0; i < Get_Count(); ++i) {
    const TColInfo* run = ColumnAtPos(i);
    if (run->LastCol < first) continue;
    if (run->FirstCol > last || run->FirstCol > 255) break;
    if (writer != nullptr) run->SaveToStream(*writer, saveData, std::max(first, run->FirstCol), std::min(last, run->LastCol));
    size += TColInfo::Size;
  }
  return size;
}

void TColInfoList::SaveDefColWidth(IDataStream& writer) const {
  TDefColWidthRecord::SaveRecord(writer, defColWidth_);
}

void TColInfoList::SaveToStream(IDataStream& writer, TSaveData* saveData, const TColRange* range) const {
  SaveDefColWidth(writer);
  SaveRuns(&writer, saveData, range);
}

void TColInfoList::SaveStandardWidth(IDataStream& writer) const {
  if (!WritesStandardWidth()) return;
  // The record is a header plus two bytes; StandardWidthSize counts 6 for it.
  writer.WriteHeader(StandardWidthId, 2);
  writer.Write16(static_cast<std::uint16_t>(standardWidth_));
}

std::int32_t TColInfoList::TotalSizeNoStdWidth(const TColRange* range) const {
  return TDefColWidthRecord::StandardSize() + SaveRuns(nullptr, nullptr, range);
}

void TColInfoList::InsertColumns(std::int32_t col, std::int32_t count) {
  // Shifting all three lists together keeps autofit marks and keep-together levels on the same
  // columns as their runs.
  ForEachList([&](TRleList& list) { list.InsertRange(col, count); });
}

void TColInfoList::DeleteColumns(std::int32_t col, std::int32_t count) {
  ForEachList([&](TRleList& list) { list.DeleteRange(col, count); });
}

void TColInfoList::MoveColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t newFirstCol) {
  const std::int32_t delta = newFirstCol - firstCol;
  if (delta == 0) return;
  // Columns that others land on go first, so no column is overwritten before it moved.
  ForEachList([&](TRleList& list) {
    // For example, moving 2..4 by +1 goes 4 to 5, 3 to 4, then 2 to 3.
    if (delta > 0)
      for (std::int32_t c = lastCol; c >= firstCol; --c) list.MoveCol(c, c + delta);
    else
      for (std::int32_t c = firstCol; c <= lastCol; ++c) list.MoveCol(c, c + delta);
  });
}

void TColInfoList::CopyColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t destCol,
                               std::int32_t count) {
  const std::int32_t width = lastCol - firstCol + 1;
  ForEachList([&](TRleList& list) {
    // Copy k goes to destCol + k * width. For example, columns 1..2 to 10 with count 2 give 1 to
    // 10, 2 to 11, 1 to 12, 2 to 13.
    for (std::int32_t k = 0; k < count; ++k)
      for (std::int32_t c = firstCol; c <= lastCol; ++c) list.CopyCol(c, destCol + k * width + c - firstCol);
  });
}

void TColInfoList::ArrangeInsertCols(const TXlsCellRange& range, std::int32_t count, const TCoreSheetInfo* sheetInfo) {
  // Other sheets' columns stay as they are, and a count of 0 changes nothing.
  if (!IsEditedSheet(sheetInfo) || count == 0) return;
  // The product is taken in 64 bits so a large count cannot overflow before the grid check.
  const std::int64_t shift = static_cast<std::int64_t>(range.ColCount()) * count;
  if (shift < 0) {
    DeleteColumns(range.Left, static_cast<std::int32_t>(-shift));
    return;
  }
  // The check comes before InsertColumns, so an insert past the grid raises message 50 with
  // nothing changed. The message is given the 1-based new last column and the limit.
  if (range.Left + shift > TVvConsts::Get_Max_Columns())
    XlsMessages::ThrowException(50, range.Left + shift + 1, TVvConsts::Get_Max_Columns() + 1);
  InsertColumns(range.Left, static_cast<std::int32_t>(shift));
}

void TColInfoList::ArrangeMoveCols(const TXlsCellRange& range, std::int32_t newCol, const TCoreSheetInfo* sheetInfo) {
  // Runs, marks and levels of columns Left ... Right move to newCol.
  if (IsEditedSheet(sheetInfo)) MoveColumns(range.Left, range.Right, newCol);
}

void TColInfoList::CopyCols(const TXlsCellRange& range, std::int32_t destCol, std::int32_t count) {
  // CopyCols applies to any sheet; unlike the Arrange edits, it has no edited-sheet check.
  CopyColumns(range.Left, range.Right, destCol, count);
}

}  // namespace vv
