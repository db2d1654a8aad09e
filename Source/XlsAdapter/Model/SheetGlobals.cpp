/*
 * Holds the settings block of a sheet: copying it, making the records a save needs, refreshing
 * GUTS, writing the records in one fixed order, sizing them, and the default row height as shown.
 * EnsureRequiredRecords must run before SaveToStream, or the save throws. Outline levels come in
 * through the row and column interfaces, so the cell store and column list stay out of this code.
 */
#include "Source/XlsAdapter/Model/SheetGlobals.h"

#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/DataStream.h"

namespace vv {
namespace {

// Copies with no sheet info, so these records are not tied to any sheet.
template <class T>
std::unique_ptr<T> Copy(const std::unique_ptr<T>& record) {
  return std::unique_ptr<T>(record ? static_cast<T*>(record->DoCopyTo(nullptr)) : nullptr);
}

// An absent record adds nothing to a size.
template <class T>
std::int32_t Size(const std::unique_ptr<T>& record) {
  return record ? record->TotalSize() : 0;
}

}  // namespace

TSheetGlobals::TSheetGlobals() { WsBool.Init(); }

// The optional records are copied one by one, so the copy never shares them with the source. The
// print flags, WsBool and page-break lists are copied as values.
TSheetGlobals::TSheetGlobals(const TSheetGlobals& other)
    : PrintHeaders(other.PrintHeaders),
      PrintGridLines(other.PrintGridLines),
      GridSet(other.GridSet),
      Guts(Copy(other.Guts)),
      DefRowHeight(Copy(other.DefRowHeight)),
      WsBool(other.WsBool),
      Sync(Copy(other.Sync)),
      Lpr(Copy(other.Lpr)),
      HPageBreaks(other.HPageBreaks),
      VPageBreaks(other.VPageBreaks) {}

// Only missing records are created; existing ones keep their contents.
void TSheetGlobals::EnsureRequiredRecords() {
  if (!Guts) Guts = std::make_unique<TGutsRecord>();
  if (!DefRowHeight) DefRowHeight = std::make_unique<TDefaultRowHeightRecord>();
}

// Without GUTS, or when it is not marked, nothing is done. Clearing the mark makes later calls do
// nothing until something marks GUTS stale again.
void TSheetGlobals::PrepareToSave(const IRowGutsSource& cells, const IColGutsSource& columns) {
  if (!Guts || !Guts->RecalcNeeded) return;
  Guts->Set_RowLevel(cells.CalcRowGuts());
  Guts->Set_ColLevel(columns.CalcGuts());
  Guts->RecalcNeeded = false;
}

void TSheetGlobals::SaveToStream(const IRowGutsSource& cells, const IColGutsSource& columns, IDataStream& writer,
                                 TSaveData* saveData) {
  // The check comes before any write, so a missing record throws before any output.
  if (!Guts || !DefRowHeight) TVvMessages::ThrowException(0);
  // Refreshes GUTS before it is written, so the saved outline levels match the rows and columns.
  PrepareToSave(cells, columns);
  TPrintHeadersRecord::SaveRecord(writer, PrintHeaders);
  TPrintGridLinesRecord::SaveRecord(writer, PrintGridLines);
  TGridSetRecord::SaveRecord(writer, GridSet);
  Guts->SaveToStream(writer, saveData, 0);
  DefRowHeight->SaveToStream(writer, saveData, 0);
  TWsBoolRecord::SaveWsBool(writer, WsBool);
  if (Sync) Sync->SaveToStream(writer, saveData, 0);
  if (Lpr) Lpr->SaveToStream(writer, saveData, 0);
  HPageBreaks.SaveToStream(writer, saveData);
  VPageBreaks.SaveToStream(writer, saveData);
}

// The sum is in a different order from the write, but it covers the same records; absent SYNC or
// LPR add 0.
std::int32_t TSheetGlobals::TotalSize() const {
  return Size(Guts) + TPrintHeadersRecord::StandardSize() + TPrintGridLinesRecord::StandardSize() +
         TGridSetRecord::StandardSize() + Size(DefRowHeight) + TWsBoolRecord::StandardSize() + Size(Sync) +
         Size(Lpr) + HPageBreaks.TotalSize() + VPageBreaks.TotalSize();
}

// The flags are checked in order. A zero-height flag gives 0 even when the height was set by hand.
// With fromFont and no custom-height flag, the font's height is used. Otherwise, and always when
// fromFont is false, the record's own height is used.
std::int32_t TSheetGlobals::VisualDefRowHeight(const IDefaultFontRowHeight& font, bool fromFont) const {
  if (!DefRowHeight) return 255;
  const std::uint16_t flags = DefRowHeight->Get_Flags();
  if (flags & TDefaultRowHeightRecord::ZeroHeight) return 0;
  if (fromFont && !(flags & TDefaultRowHeightRecord::CustomHeight)) return font.DefaultFontRowHeight();
  return DefRowHeight->Get_Height();
}

}  // namespace vv
