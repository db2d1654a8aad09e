// The context of one range edit or sheet copy: the sheet edited, the sheets and workbooks
// formulas are copied from and to, and the copy generation that keeps copied objects apart.
#pragma once
#include <cstdint>

#include "Source/XlsAdapter/CopiedGen.h"
#include "Source/XlsAdapter/CoreSheetInfo.h"

namespace vv {

class TMiscRecordList;
class TSheet;
class TSheetList;
class TWorkbookGlobals;

class TSheetInfo : public TCoreSheetInfo {
 public:
  TSheetInfo(std::int32_t insSheet, std::int32_t sourceFormulaSheet, std::int32_t destFormulaSheet,
             TWorkbookGlobals* sourceGlobals, TWorkbookGlobals* destGlobals, TSheet* sourceSheet, TSheet* destSheet,
             bool copy);
  // The sheets looked up in the lists at the formula-sheet indexes (nil lists or negative
  // indexes: none).
  static TSheetInfo FromSheetLists(std::int32_t insSheet, std::int32_t sourceFormulaSheet,
                                   std::int32_t destFormulaSheet, TWorkbookGlobals* sourceGlobals,
                                   TWorkbookGlobals* destGlobals, const TSheetList* sourceSheets,
                                   const TSheetList* destSheets, bool copy);

  // The process-wide information of no edit: every index -1, no sheets, no globals.
  // Users never free it.
  static TSheetInfo& Empty();

  // The source globals' stamp; the zero stamp without source globals.
  TCopiedGen CopiedGen() const override;
  std::int32_t GetInsSheet() const override { return InsSheet; }
  std::int32_t GetSourceFormulaSheet() const override { return SourceFormulaSheet; }

  // A copy between two workbooks.
  bool DiffWorkbook() const { return SourceGlobals != DestGlobals; }
  void IncCopiedGen();
  // Starts a nested copy; returns the stamp PopCopiedGen puts back.
  TCopiedGen PushCopiedGen();
  void PopCopiedGen(const TCopiedGen& saved);
  // The destination's index of the source's differential format: unchanged for a negative
  // index or within one workbook; across workbooks an equal format of the destination, else a
  // copy appended there. -1 when the source has no such format.
  std::int32_t CopyDXF(std::int32_t index) const;

  TMiscRecordList* Get_SourceReferences() const;
  TMiscRecordList* Get_DestReferences() const;
  TMiscRecordList* Get_SourceNames() const;
  // The source's names when there are no destination globals.
  TMiscRecordList* Get_DestNames() const;

  std::int32_t InsSheet;
  std::int32_t SourceFormulaSheet;
  std::int32_t DestFormulaSheet;
  TSheet* SourceSheet;
  TSheet* DestSheet;
  TWorkbookGlobals* SourceGlobals;
  TWorkbookGlobals* DestGlobals;
  bool Copy;
};

}  // namespace vv
