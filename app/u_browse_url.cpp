/*
 * Opens a web address by handing it to the platform's document opener.
 */
#include "app/u_browse_url.h"

#include "platform/Launcher.h"

namespace app {

bool BrowseURL(std::u16string_view url) { return platform::OpenDocument(url); }

}  // namespace app
