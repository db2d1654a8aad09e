/*
 * Holds one sheet's window records, copies them deeply, and writes them in a fixed order.
 * TotalSize adds up the same records under the same dialog rule, so the two methods must change
 * together. SaveToStream skips any null record; the selection and kept list are always written.
 */
#include "Source/XlsAdapter/Records/Window.h"

#include "Source/XlsAdapter/SaveData.h"

namespace vv {
namespace {

template <class T>
std::unique_ptr<T> Copy(const std::unique_ptr<T>& record) {
  // Each record copies itself through DoCopyTo with no sheet info; a null record stays null. For
  // WINDOW2 the copy comes back not selected.
  return std::unique_ptr<T>(record ? static_cast<T*>(record->DoCopyTo(nullptr)) : nullptr);
}

}  // namespace

TWindow::TWindow(const TWindow& other)
    : Window2(Copy(other.Window2)),
      Plv(Copy(other.Plv)),
      Scl(Copy(other.Scl)),
      Pane(Copy(other.Pane)),
      Selection(other.Selection),
      Flag(other.Flag) {
  // The kept records are copied with CopyFrom, also with no sheet info.
  Attached.CopyFrom(&other.Attached, nullptr);
}

void TWindow::EnsureRequiredRecords(std::int32_t sheetKind) {
  // Sheet kind 1 gives the 10-byte chart form; any other kind gives the 18-byte sheet form.
  if (!Window2) Window2 = std::make_unique<TWindow2Record>(sheetKind == 1);
}

void TWindow::SaveToStream(IDataStream& writer, TSaveData* saveData, bool isDialog) {
  if (Window2) Window2->SaveToStream(writer, saveData, 0);
  if (!isDialog) {
    if (Plv) Plv->SaveToStream(writer, saveData, 0);
    if (Scl) Scl->SaveToStream(writer, saveData, 0);
  }
  if (Pane) Pane->SaveToStream(writer, saveData, 0);
  // The selection is given WINDOW2 and PANE, and either may be null.
  Selection.SaveToStream(writer, saveData, Window2.get(), Pane.get());
  Attached.SaveToStream(writer, saveData, 0);
}

std::int32_t TWindow::TotalSize(TSaveData* saveData, bool isDialog) const {
  std::int32_t size = Window2 ? Window2->TotalSize() : 0;
  if (!isDialog) size += (Plv ? Plv->TotalSize() : 0) + (Scl ? Scl->TotalSize() : 0);
  size += Pane ? Pane->TotalSize() : 0;
  return size + Selection.TotalSize(saveData, Window2.get(), Pane.get()) +
         static_cast<std::int32_t>(Attached.Get_TotalSize());
}

}  // namespace vv
