// What a front end supplies to the window model: dialogs, message boxes and the clipboard.
#pragma once
#include <string>
#include <string_view>

#include "app/ui_controls.h"

namespace app {

enum class TMessageKind { Information, Warning, Error };

// The framework's modal results.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class IFrontEnd {
 public:
  virtual ~IFrontEnd() = default;
  // Runs the dialog; fills its Files/FileName and gives true when the user confirms.
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
  virtual bool ExecuteSaveDialog(TSaveDialog& dialog) = 0;
  // A modal message with an OK button.
  virtual void ShowMessage(std::u16string_view text, TMessageKind kind) = 0;
  // A modal confirmation: Yes and No buttons when `yesNo`, else OK; a TModalResult.
  virtual int MessageDialog(std::u16string_view text, bool yesNo) = 0;
  // Puts text on the clipboard; false when there is none or it refuses the text.
  virtual bool SetClipboardText(std::u16string_view text) = 0;
};

// The front end the process runs under; null when none is installed.
IFrontEnd* FrontEnd();
// Installs a front end (null removes it) and gives the one installed before.
IFrontEnd* SetFrontEnd(IFrontEnd* frontEnd);

}  // namespace app
