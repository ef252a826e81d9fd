// A window's close request as a desktop sends it when the player clicks the close box, for the end-to-end tests.
// Xlib lives in its own file: its macros (None, Bool, Status) clash with the test framework's names.
#pragma once

#include <string>

namespace e2e {
// Sends WM_DELETE_WINDOW to the X window `windowId` (decimal, as xdotool prints it) on $DISPLAY; false when the
// display cannot be opened or the message not sent.
bool RequestWindowClose(const std::string& windowId);
}  // namespace e2e
