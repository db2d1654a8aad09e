// Opening a file or web address with the desktop's default application.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Starts the opener program ("xdg-open") with `target` as its single argument, without a
// shell, and does not wait for it. False when the program could not be started.
bool OpenDocument(std::u16string_view target);
// Replaces the opener program (a path or a name looked up in PATH); "" restores xdg-open.
void SetDocumentOpener(std::string program);

}  // namespace platform
