/*
 * Forwards file opening to the platform and messages to the installed front end.
 */
#include "app/utils_fnc.h"

#include "platform/Launcher.h"

namespace app {

bool TFNCUI::OpenFile(std::u16string_view FileName) { return platform::OpenDocument(FileName); }

void TFNCUI::ShowMessage(std::u16string_view s, TMessageKind kind) {
  if (IFrontEnd* fe = FrontEnd()) fe->ShowMessage(s, kind);
}

void TFNCUI::SetComboBox(TComboBox& ComboBox, std::u16string_view value) {
  int index = ComboBox.IndexOf(value);
  // An unknown value falls back to item 0, and an empty list changes nothing; OnChange never runs.
  if (index < 0 && !ComboBox.Items.empty()) index = 0;
  if (index >= 0) ComboBox.ItemIndex = index;
}

}  // namespace app
