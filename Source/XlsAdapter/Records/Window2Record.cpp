/*
 * Keeps WINDOW2 as decoded fields rather than bytes. It reads them from a loaded body of 10 or 18
 * bytes and writes them back in the same layout. DataSize picks the chart or sheet form for
 * reading, writing and TotalSize alike.
 */
#include "Source/XlsAdapter/Records/Window2Record.h"

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TWindow2Record::TWindow2Record(bool chart)
    : Options(ShowGridLines | ShowHeadings | ShowZeros | AutoGridColor | ShowOutline),
      DataSize(chart ? ChartSize : SheetSize) {}

TWindow2Record::TWindow2Record(const TBytes& body, std::int32_t id)
    : Id(static_cast<std::uint16_t>(id)), DataSize(static_cast<std::int32_t>(body.size())) {
  // Any other length raises adapter message 4 before a field is read, so the reads below stay
  // inside the body.
  if (DataSize != ChartSize && DataSize != SheetSize) XlsMessages::ThrowException(4);
  Options = BitOps::GetWord(body, 0);
  FirstRow = BitOps::GetWord(body, 2);
  FirstCol = BitOps::GetWord(body, 4);
  GridLinesColorIndex = BitOps::GetWord(body, 6);
  // A 10-byte chart body ends after the zero word at offset 8, so the zoom fields and Reserved
  // keep 0.
  if (DataSize == SheetSize) {
    ZoomPageBreakPreview = BitOps::GetWord(body, 10);
    ZoomNormalView = BitOps::GetWord(body, 12);
    Reserved = BitOps::GetWord(body, 14);
  }
}

void TWindow2Record::SetGridLinesColorIndex(std::uint16_t index) {
  GridLinesColorIndex = index;
  Set(AutoGridColor, false);
}

std::uint16_t TWindow2Record::FixZoom(std::int32_t zoom) {
  // Examples: -5 and 0 give 0, 7 gives 10, 150 stays 150, 1000 gives 400.
  if (zoom <= 0) return 0;
  if (zoom < 10) return 10;
  return static_cast<std::uint16_t>(zoom > 400 ? 400 : zoom);
}

TBaseRecord* TWindow2Record::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  // Set_Selected(false) clears Selected and Shown together.
  auto* copy = static_cast<TWindow2Record*>(MemberwiseClone());
  copy->Set_Selected(false);
  return copy;
}

void TWindow2Record::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  writer.WriteHeader(Id, static_cast<std::uint16_t>(DataSize));
  writer.Write16(Options);
  writer.Write16(FirstRow);
  writer.Write16(FirstCol);
  // Writes 64 while AutoGridColor is set, whatever index is stored; the stored index is kept for
  // when the bit is cleared.
  writer.Write16(GetGridLinesColorIndex());
  // The word at offset 8 is always written as 0, not taken from the loaded body.
  writer.Write16(0);
  // A chart record stops here, at 10 body bytes.
  if (DataSize != SheetSize) return;
  writer.Write16(ZoomPageBreakPreview);
  writer.Write16(ZoomNormalView);
  writer.Write16(Reserved);
  writer.Write16(0);
}

}  // namespace vv
