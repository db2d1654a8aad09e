/*
 * Drives a virtual read, in which cells are handed to the caller instead of being kept. Start asks
 * the start handler which sheet to read. MoveToSheet is called for each sheet section in file
 * order and answers read, skip or stop. ReadSheet passes every cell of a loaded sheet that has a
 * value to the cell handler. request_ holds the named sheet and is cleared once that sheet is
 * reached, while readAll_ records whether no sheet was named. An empty request therefore means
 * read every sheet when readAll_ is set, and stop otherwise.
 */
#include "Source/XlsAdapter/Model/VirtualReader.h"

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void TVirtualReader::Request(const std::u16string& sheet) {
  request_ = sheet;
  // A new request drops the looked-up index, so the next MoveToSheet searches the names again.
  wanted_ = -1;
}

void TVirtualReader::Start(const std::vector<std::u16string>& sheetNames) {
  TVirtualCellStartReadingEventArgs args;
  args.SheetNames = sheetNames;
  if (onStart_) onStart_(args);
  stopped_ = args.Cancel;
  Request(args.NextSheet);
  // readAll_ is true only when the start handler named no sheet.
  readAll_ = request_.empty();
}

TVirtualReader::TNext TVirtualReader::MoveToSheet(std::int32_t index, const std::vector<std::u16string>& sheetNames) {
  if (stopped_) return TNext::Stop;
  // Once a requested sheet has been read, the request is empty and readAll_ is false, so reading
  // stops here.
  if (request_.empty()) return readAll_ ? TNext::Read : TNext::Stop;
  if (wanted_ < 0) {
    for (std::size_t i = 0; i < sheetNames.size() && wanted_ < 0; ++i)
      if (sheetNames[i] == request_) wanted_ = static_cast<std::int32_t>(i);
    if (wanted_ < 0) TVvMessages::ThrowException(9, request_);
  }
  // Sections arrive in order, so a requested sheet before the current index has already gone by.
  if (wanted_ < index) XlsMessages::ThrowException(88, request_);
  if (wanted_ > index) return TNext::Skip;
  // Clearing the request means reading stops after this sheet unless a cell handler names another
  // one.
  Request(u"");
  return TNext::Read;
}

void TVirtualReader::ReadSheet(std::int32_t index, const TCellList& cells, const IFormatWorkbook* workbook) {
  for (std::int32_t row = 0; row < cells.Get_Count(); ++row) {
    const TCellAndRowRecordList* list = cells.Cells(row);
    for (std::int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
      const TCell& cell = list->Get_Item(i);
      if (!cell.Get_HasValue() || cell.Get_IsBlank()) continue;
      TVirtualCellReadEventArgs args;
      // The handler gets the sheet, row and column counted from 1, while the stored values count
      // from 0.
      args.Sheet = index + 1;
      args.Row = row + 1;
      args.Col = cell.Get_Col() + 1;
      args.Value = cell.GetValue(workbook);
      args.XF = cell.Get_XF();
      if (onCell_) onCell_(args);
      if (args.Cancel) {
        stopped_ = true;
        return;
      }
      if (!args.NextSheet.empty()) {
        Request(args.NextSheet);
        readAll_ = false;
        return;
      }
    }
  }
}

}  // namespace vv
