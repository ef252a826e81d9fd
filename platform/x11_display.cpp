// What the platform asks of the X server itself, past SDL. Kept apart: X11's headers define names (Window, None,
// Status) that clash with the platform's own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include "platform/platform_internal.h"

namespace platform::detail {

namespace {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
Display* GameDisplay() {
  SDL_Window* window = AnySdlWindow();
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}
#endif
}  // namespace

// The desktop pointer: one round trip. SDL's own question takes two and, where the X input extension runs, answers
// from a copy of its own until the mouse device moves again, so it cannot tell whether a warp is still needed.
bool AskDisplayForPointer(int& x, int& y) {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  Display* display = GameDisplay();
  if (!display) return false;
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

// SDL's own wait reads the events it waits for, and the engine sees a key the moment it is read. Here the
// connection itself is watched: anything that arrives stays unread until the next pump. A signal ends the wait too.
bool WaitOnDisplay(int timeoutMs) {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  Display* display = GameDisplay();
  if (!display) return false;
  XFlush(display);                                   // what the game asked of the server goes before the wait
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, timeoutMs) != 0;       // a signal (-1) ends the wait as input does
#else
  (void)timeoutMs;
  return false;
#endif
}

// Nothing in Xlib's queue and nothing on the connection: one poll, no read. Xlib's own look (XEventsQueued) reads
// the connection once for events and, while the game's last request that had an answer is not yet known to be
// done (until the server next sends anything), once more for that answer. Events that arrived with an answer
// Xlib waited for are already in its queue.
bool DisplayQuiet() {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  Display* display = GameDisplay();
  if (!display || XEventsQueued(display, QueuedAlready) > 0) return false;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, 0) == 0;
#else
  return false;
#endif
}

bool CanWaitOnDisplay() {
#if defined(QUORVANE_ASK_X11) && defined(SDL_VIDEO_DRIVER_X11)
  return GameDisplay() != nullptr;
#else
  return false;
#endif
}

}  // namespace platform::detail
