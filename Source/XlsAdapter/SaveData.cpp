/*
 * Builds the save context and turns cell-XF numbers into BIFF8 XF indexes using the layout that
 * the XF list's save records.
 */
#include "Source/XlsAdapter/SaveData.h"

#include "Source/Core/FormatWorkbook.h"

namespace vv {

TSaveData::TSaveData(IFormatWorkbook* excelFile, TBorderList* borderList, TWorkbookGlobals* globals,
                     std::uint32_t errorActions, std::int32_t biffVersionOption)
    : ErrorActions(errorActions),
      ExcelFile(excelFile),
      BorderList(borderList),
      Globals(globals),
      BiffVersionOption(biffVersionOption) {}

TSaveData::TSaveData(IFormatWorkbook* excelFile, TBorderList* borderList, TWorkbookGlobals* globals,
                     std::uint32_t errorActions, std::int32_t biffVersionOption, bool hashing,
                     std::uint8_t excludedRecords)
    : TSaveData(excelFile, borderList, globals, errorActions, biffVersionOption) {
  Hashing = hashing;
  ExcludedRecords = excludedRecords;
}

std::int32_t TSaveData::GetBiff8FromCellXF(std::int32_t cellXF) const {
  if (cellXF < 0) return 0;
  // Cell XF 0 is written at index 15, after Normal and the 14 outline slots.
  if (cellXF == 0) return 15;
  const std::int32_t styles = ExcelFile != nullptr ? ExcelFile->Get_StyleXFCount() : 0;
  // With no workbook, the style count is 0. For example, 5 style XFs and 13 default outline XFs
  // put cell XF 1 at 19.
  return cellXF + styles + OutlineXFOffset;
}

}  // namespace vv
