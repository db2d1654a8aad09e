// A sheet's column settings: runs of columns (TColInfo), the default column width
// (DEFCOLWIDTH) and the standard width (STANDARDWIDTH).
#pragma once
#include <cstdint>

#include "Source/Core/RleList.h"
#include "Source/XlsAdapter/CoreSheetInfo.h"
#include "Source/XlsAdapter/XlsCellRange.h"
#include "Source/XlsAdapter/Model/ColMarks.h"
#include "Source/XlsAdapter/Model/SheetGlobals.h"
#include "Source/XlsAdapter/Records/ColInfo.h"

namespace vv {

// Columns first ... last of a save, inclusive; nil for the whole sheet.
struct TColRange {
  std::int32_t FirstCol;
  std::int32_t LastCol;
};

// Whether a range edit shifts this sheet's cells and columns: the sheet edited is the one its
// formulas come from.
inline bool IsEditedSheet(const TCoreSheetInfo* sheetInfo) {
  return sheetInfo != nullptr && sheetInfo->GetInsSheet() >= 0 &&
         sheetInfo->GetInsSheet() == sheetInfo->GetSourceFormulaSheet();
}

class TColInfoList : public IColGutsSource {
 public:
  static constexpr std::int32_t StandardWidthId = 0x0099;

  explicit TColInfoList(bool usesStandardWidth);

  void Clear();
  void CopyFrom(const TColInfoList& source);

  // The covering run's format, else 0.
  std::int32_t GetXF(std::int32_t col) const;
  std::int32_t GetColOptions(std::int32_t col) const;
  TColInfo* ColumnAtCol(std::int32_t col) const { return static_cast<TColInfo*>(runs_.AtCol(col)); }
  TColInfo* ColumnAtPos(std::int32_t index) const { return static_cast<TColInfo*>(runs_.AtPos(index)); }
  bool HasCol(std::int32_t col) const { return ColumnAtCol(col) != nullptr; }
  // Takes the run over.
  void AddCol(TColInfo* run) { runs_.Add(run); }
  std::int32_t Get_Count() const { return runs_.Get_Count(); }
  std::int32_t Get_LastCol() const;
  std::int32_t Get_ColCount() const;

  // Default width in 1/256 of a character.
  std::int32_t Get_DefColWidth() const;
  void Set_DefColWidth(std::int32_t width);
  std::int32_t DefColWidthChars() const { return defColWidth_; }
  void SetDefColWidthChars(std::int32_t chars) { defColWidth_ = chars; }
  std::int32_t StandardWidth() const { return standardWidth_; }
  void SetStandardWidth(std::int32_t width) { standardWidth_ = width; }
  bool UsesStdWidth256() const;

  void SetColWidth(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width);
  void SetColHidden(std::int32_t firstCol, std::int32_t lastCol, bool hidden);
  void SetColOptions(std::int32_t firstCol, std::int32_t lastCol, std::int32_t options);
  void SetColFormat(std::int32_t firstCol, std::int32_t lastCol, std::int32_t xf);
  void SetColOutlineLevel(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level);
  // The highest outline level of any run, 0 without any.
  std::int32_t CalcGuts() const override;

  // The format of a last run reaching the end of the grid, else 0.
  std::int32_t CalcLastXF() const;
  // The outermost columns formatted unlike the grid's tail, -1 when none.
  std::int32_t MinFormattedCol() const;
  std::int32_t MaxFormattedCol() const;

  void MarkColForAutofit(std::int32_t firstCol, std::int32_t lastCol, bool mark);
  bool IsColMarkedForAutofit(std::int32_t col) const { return autofit_.AtCol(col) != nullptr; }
  // Columns first ... last get the level (replace) or at least the level; level 0 adds nothing.
  void KeepColsTogether(std::int32_t firstCol, std::int32_t lastCol, std::int32_t level, bool replace);
  std::int32_t GetKeepColsTogether(std::int32_t col) const;
  bool HasKeepColsTogether() const;

  // The same edit on the runs, the autofit marks and the keep-together levels.
  void InsertColumns(std::int32_t col, std::int32_t count);
  void DeleteColumns(std::int32_t col, std::int32_t count);
  // Columns first ... last move to start at newFirstCol; what they land on is replaced.
  void MoveColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t newFirstCol);
  // Columns first ... last copied count times side by side from destCol on.
  void CopyColumns(std::int32_t firstCol, std::int32_t lastCol, std::int32_t destCol, std::int32_t count);

  // Range edits of whole columns on the sheet being edited (see IsEditedSheet). A positive
  // count inserts range-width x count columns at the range's first column (adapter message 50
  // past the grid, nothing changed), a negative one deletes them.
  void ArrangeInsertCols(const TXlsCellRange& range, std::int32_t count, const TCoreSheetInfo* sheetInfo);
  void ArrangeMoveCols(const TXlsCellRange& range, std::int32_t newCol, const TCoreSheetInfo* sheetInfo);
  void CopyCols(const TXlsCellRange& range, std::int32_t destCol, std::int32_t count);

  // A loaded COLINFO: a last column of 255 or more reaches the end of the grid; runs outside
  // the grid or reversed are dropped.
  void AddBiff8Record(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width, std::int32_t xf,
                      std::int32_t options);

  // DEFCOLWIDTH, then one COLINFO per run inside the range (nil: the whole sheet).
  void SaveToStream(IDataStream& writer, TSaveData* saveData, const TColRange* range) const;
  // DEFCOLWIDTH alone, for sheets that write no COLINFO.
  void SaveDefColWidth(IDataStream& writer) const;
  // STANDARDWIDTH when the list uses it and has one.
  void SaveStandardWidth(IDataStream& writer) const;
  std::int32_t TotalSizeNoStdWidth(const TColRange* range) const;
  std::int32_t StandardWidthSize() const { return WritesStandardWidth() ? 6 : 0; }

  bool UsesStandardWidth = false;
  bool DefaultWidthIsOneChar = false;

 private:
  bool WritesStandardWidth() const { return UsesStandardWidth && standardWidth_ >= 0; }
  std::int32_t SaveRuns(IDataStream* writer, TSaveData* saveData, const TColRange* range) const;
  TColInfo* NewRun(std::int32_t firstCol, std::int32_t lastCol, std::int32_t xf, std::int32_t options) const {
    return new TColInfo(firstCol, lastCol, Get_DefColWidth(), xf, options, true);
  }

  template <class Edit>
  void ForEachList(Edit edit) {
    edit(runs_);
    edit(autofit_);
    edit(keepTogether_);
  }

  TRleList runs_;
  TRleList autofit_;
  TRleList keepTogether_;
  std::int32_t defColWidth_ = 8;
  std::int32_t standardWidth_ = -1;
};

}  // namespace vv
