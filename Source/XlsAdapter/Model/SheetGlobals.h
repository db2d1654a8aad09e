// The sheet settings written right after the calculation options: print switches, grid set,
// outline gutters, default row height, sheet options, SYNC and LPR, and the page breaks.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/Records/PageBreakRecords.h"
#include "Source/XlsAdapter/Records/SheetRecords.h"

namespace vv {

// The highest outline level of any row; the cell store answers it.
class IRowGutsSource {
 public:
  virtual ~IRowGutsSource() = default;
  virtual std::int32_t CalcRowGuts() const = 0;
};

// The highest outline level of any column run; the column information answers it.
class IColGutsSource {
 public:
  virtual ~IColGutsSource() = default;
  virtual std::int32_t CalcGuts() const = 0;
};

// The height of the workbook's default font in row metrics.
class IDefaultFontRowHeight {
 public:
  virtual ~IDefaultFontRowHeight() = default;
  virtual std::int32_t DefaultFontRowHeight() const = 0;
};

class TSheetGlobals {
 public:
  TSheetGlobals();
  // Own copies of the records and page breaks.
  TSheetGlobals(const TSheetGlobals& other);
  TSheetGlobals& operator=(const TSheetGlobals&) = delete;

  // Makes the GUTS and DEFAULTROWHEIGHT records a save needs.
  void EnsureRequiredRecords();
  // Recomputes a GUTS marked for it from the rows and columns, then clears the mark.
  void PrepareToSave(const IRowGutsSource& cells, const IColGutsSource& columns);
  // PRINTHEADERS, PRINTGRIDLINES, GRIDSET, GUTS, DEFAULTROWHEIGHT, WSBOOL, SYNC, LPR and the
  // page breaks. Core message 0 without GUTS or DEFAULTROWHEIGHT.
  void SaveToStream(const IRowGutsSource& cells, const IColGutsSource& columns, IDataStream& writer,
                    TSaveData* saveData);
  std::int32_t TotalSize() const;
  // 255 without DEFAULTROWHEIGHT, 0 when rows are hidden by default, the font's height when
  // asked for and the height was not set by hand, else the record's height.
  std::int32_t VisualDefRowHeight(const IDefaultFontRowHeight& font, bool fromFont) const;

  bool PrintHeaders = false;
  bool PrintGridLines = false;
  bool GridSet = true;
  std::unique_ptr<TGutsRecord> Guts;
  std::unique_ptr<TDefaultRowHeightRecord> DefRowHeight;
  TWsBool WsBool;
  std::unique_ptr<TxBaseRecord> Sync;
  std::unique_ptr<TxBaseRecord> Lpr;
  THPageBreakList HPageBreaks;
  TVPageBreakList VPageBreaks;
};

}  // namespace vv
