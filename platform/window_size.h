// The game window's size: the client area the player may resize and maximise, where the window stands, and the
// desktop's usable part.
#pragma once

#include "platform/platform.h"

namespace platform {

struct WindowClient {
  int width = 800, height = 600;                  // the client area, in the middle of the outer rectangle
  bool maximised = false;                         // shown maximised (the size above comes back when restored)
};
// As CreateGameWindow, with a client area of that size (at least 320 x 240; a simulated window takes the size
// SimulateWindowSize gave, when one was given).
Window* CreateSizedGameWindow(const WindowSpec& spec, WindowProcedure procedure, const WindowClient& client);

// Where the player has put the window: its client area's place and size on the desktop (in the desktop's units),
// whether it is maximised or full screen. False when there is no such window.
struct WindowPlacement { int x, y, width, height; bool maximised, fullScreen; };
bool    GetWindowPlacement(Window* window, WindowPlacement& placement);

// The part of the desktop a window may cover (without panels and docks); the whole desktop where unknown.
void    DesktopUsableArea(int& x, int& y, int& width, int& height);

void    SimulateWindowSize(int width, int height);  // the client size of simulated windows (0 x 0: as asked)

}  // namespace platform
