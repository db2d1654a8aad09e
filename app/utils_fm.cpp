/*
 * Shows message boxes through the installed front end and derives the user's language tag from the
 * locale variables.
 */
#include "app/utils_fm.h"

#include <cstdlib>
#include <string>

#include "app/front_end.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace app {

int MesBox(std::u16string_view text, uint16_t flags, std::u16string_view /*caption*/) {
  IFrontEnd* fe = FrontEnd();
  // Flag bit 4 asks for Yes and No; without a front end nothing is shown.
  return fe ? fe->MessageDialog(text, (flags & 4) != 0) : mrNone;
}

bool MesBoxYN(std::u16string_view text) { return MesBox(text, 36, u"") == mrYes; }

std::u16string GetOSLangID() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    // For "de_DE.UTF-8@euro:en" this keeps "de_DE", and the loop below turns it into "de-DE".
    s = s.substr(0, s.find(':'));
    s = s.substr(0, s.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX") continue;
    for (char& c : s)
      if (c == '_') c = '-';
    return platform::Utf8ToUtf16(s);
  }
  return u"en";
}

std::u16string GetDownloadsFolder() { return platform::DownloadsFolder(); }

}  // namespace app
