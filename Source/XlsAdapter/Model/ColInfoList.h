// A sheet's column settings: runs of columns (TColInfo), the default column width
// (DEFCOLWIDTH) and the standard width (STANDARDWIDTH).
#pragma once
#include <cstdint>

#include "Source/Core/RleList.h"
#include "Source/XlsAdapter/Model/ColMarks.h"
#include "Source/XlsAdapter/Records/ColInfo.h"

namespace vv {

// Columns first ... last of a save, inclusive; nil for the whole sheet.
struct TColRange {
  std::int32_t FirstCol;
  std::int32_t LastCol;
};

class TColInfoList {
 public:
  static constexpr std::int32_t DefColWidthId = 0x0055;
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

  // A loaded COLINFO: a last column of 255 or more reaches the end of the grid; runs outside
  // the grid or reversed are dropped.
  void AddBiff8Record(std::int32_t firstCol, std::int32_t lastCol, std::int32_t width, std::int32_t xf,
                      std::int32_t options);

  // DEFCOLWIDTH, then one COLINFO per run inside the range (nil: the whole sheet).
  void SaveToStream(IDataStream& writer, TSaveData* saveData, const TColRange* range) const;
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

  TRleList runs_;
  TRleList autofit_;
  TRleList keepTogether_;
  std::int32_t defColWidth_ = 8;
  std::int32_t standardWidth_ = -1;
};

}  // namespace vv
