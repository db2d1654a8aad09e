// Virtual reading: a workbook opened this way hands each sheet's cells to the caller's events
// instead of keeping them. The caller picks the sheets to read and may stop at any cell.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Source/Core/CellValue.h"

namespace vv {

class IFormatWorkbook;
class TCellList;

// A cell read: sheet, row and column from 1, the value and the cell format.
struct TVirtualCellReadEventArgs {
  std::int32_t Sheet = 0;
  std::int32_t Row = 0;
  std::int32_t Col = 0;
  TCellValue Value;
  std::int32_t XF = 0;
  // Set by the handler: the name of the sheet to read next (the rest of this one is left
  // unread), or Cancel to read no further cell.
  std::u16string NextSheet;
  bool Cancel = false;
};

// Before the first sheet: the names of all sheets. The handler names the sheet to read
// (empty: every sheet in order) or cancels.
struct TVirtualCellStartReadingEventArgs {
  std::vector<std::u16string> SheetNames;
  std::u16string NextSheet;
  bool Cancel = false;
};

class TVirtualReader {
 public:
  enum class TNext { Read, Skip, Stop };

  using TStartHandler = std::function<void(TVirtualCellStartReadingEventArgs&)>;
  using TCellHandler = std::function<void(TVirtualCellReadEventArgs&)>;

  TVirtualReader(TStartHandler onStart, TCellHandler onCell)
      : onStart_(std::move(onStart)), onCell_(std::move(onCell)) {}

  // Raises the start event.
  void Start(const std::vector<std::u16string>& sheetNames);
  // What to do with the sheet at index (from 0) of the named sheets: read it, skip it, or stop
  // reading. A requested sheet that was read already raises adapter message 88, one that does
  // not exist core message 9.
  TNext MoveToSheet(std::int32_t index, const std::vector<std::u16string>& sheetNames);
  // Raises the cell event for every cell with a value of the loaded sheet, row by row, until
  // the handler cancels or names another sheet.
  void ReadSheet(std::int32_t index, const TCellList& cells, const IFormatWorkbook* workbook);
  bool Get_Stopped() const { return stopped_; }

 private:
  void Request(const std::u16string& sheet);

  TStartHandler onStart_;
  TCellHandler onCell_;
  std::u16string request_;
  // The requested sheet's index, -1 until it is looked up.
  std::int32_t wanted_ = -1;
  // No sheet was named: every sheet is read in order.
  bool readAll_ = true;
  bool stopped_ = false;
};

}  // namespace vv
