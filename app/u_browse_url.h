// Opening a web address in the default browser.
#pragma once
#include <string_view>

namespace app {

// Hands the address to the desktop's opener as one argument (no shell); false when the
// opener could not be started.
bool BrowseURL(std::u16string_view url);

}  // namespace app
