// Small user-interface services: opening a file, choosing a combo item, showing a message.
#pragma once
#include <string_view>

#include "app/front_end.h"
#include "app/ui_controls.h"

namespace app {

class TFNCUI {
 public:
  // Opens the file with its default application (no shell); false when that cannot start.
  static bool OpenFile(std::u16string_view FileName);
  // A modal message with an OK button through the installed front end.
  static void ShowMessage(std::u16string_view s, TMessageKind kind = TMessageKind::Information);
  // Selects the item equal to `value`; the first item when none is (and there are items).
  static void SetComboBox(TComboBox& ComboBox, std::u16string_view value);
};

}  // namespace app
