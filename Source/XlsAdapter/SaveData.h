// The save context handed to every record, list and section while a workbook is written.
#pragma once
#include <cstdint>
#include <vector>

namespace vv {

class IFormatWorkbook;
class TBorderList;
class TWorkbookGlobals;

// Record kinds a hashing save leaves out.
enum TExcludedRecord : std::uint8_t {
  ExcludeWriteAccess = 1,
  ExcludePaneAndSelection = 2,
  ExcludeWindow1 = 4,
  ExcludeBof = 8,
};

class TSaveData {
 public:
  // Only zero-fills.
  TSaveData() = default;
  TSaveData(IFormatWorkbook* excelFile, TBorderList* borderList, TWorkbookGlobals* globals,
            std::uint32_t errorActions, std::int32_t biffVersionOption);
  // The hashing save: the shared strings are written sorted and the excluded kinds left out.
  TSaveData(IFormatWorkbook* excelFile, TBorderList* borderList, TWorkbookGlobals* globals,
            std::uint32_t errorActions, std::int32_t biffVersionOption, bool hashing,
            std::uint8_t excludedRecords);

  // BIFF8 XF index of a cell XF: -1 gives 0, 0 gives 15 (the default cell format's slot),
  // k gives k + style XFs + default outline XFs.
  std::int32_t GetBiff8FromCellXF(std::int32_t cellXF) const;
  bool Get_ThrowExceptionOnTooManyPageBreaks() const { return (ErrorActions & 1) != 0; }
  bool Excludes(TExcludedRecord kind) const { return (ExcludedRecords & kind) != 0; }

  std::uint32_t ErrorActions = 0;
  IFormatWorkbook* ExcelFile = nullptr;
  void* DrawingContext = nullptr;
  TBorderList* BorderList = nullptr;
  TWorkbookGlobals* Globals = nullptr;
  bool Hashing = false;
  std::uint8_t ExcludedRecords = 0;
  std::int32_t BiffVersionOption = 0;
  std::int32_t ObjValues[2] = {0, 0};
  bool ObjFlag = false;
  // BIFF8 index at which each style XF was written; filled by the XF list's save.
  std::vector<std::int32_t> StyleXFPositions;
  // Outline-style slots the XF list's save filled with a default XF.
  std::int32_t OutlineXFOffset = 0;
};

}  // namespace vv
