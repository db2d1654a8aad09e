// Message boxes, the user's language and the Downloads folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// A modal confirmation with Yes and No when flag bit 4 (value 4) is set, else OK; the
// caption is not shown. The modal result (mrYes = 6); mrNone without a front end.
int MesBox(std::u16string_view text, uint16_t flags, std::u16string_view caption);
// True when the user answers Yes.
bool MesBoxYN(std::u16string_view text);
// The first preferred language ("en-US") from LANGUAGE, LC_ALL, LC_MESSAGES or LANG; "en"
// when none names one.
std::u16string GetOSLangID();
std::u16string GetDownloadsFolder();

}  // namespace app
