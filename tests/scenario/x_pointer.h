// Asks the X server of DISPLAY about the desktop pointer (kept apart: Xlib's macros clash with the game's names).
#pragma once

// Whether the desktop pointer shows: the current cursor image has a pixel that is not fully transparent.
// True when the display or its XFixes extension cannot answer.
bool DesktopPointerShows();
