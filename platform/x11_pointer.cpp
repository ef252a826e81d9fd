// The desktop pointer asked of the X server directly: one round trip. SDL's own question takes two and, where
// the X input extension runs, answers from a copy of its own until the mouse device moves again, so it cannot
// tell whether a warp is still needed. Kept apart: X11's headers define names (Window, None, Status) that
// clash with the platform's own.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/platform_internal.h"

namespace platform::detail {

bool AskDisplayForPointer(int& x, int& y) {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_Window* window = AnySdlWindow();
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  ::Window root, child;
  int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
    return false;   // the pointer is on another screen of the display
  x = rootX;
  y = rootY;
  return true;
#else
  (void)x;
  (void)y;
  return false;
#endif
}

}  // namespace platform::detail
