// The close request of the end-to-end tests, on Xlib.
#include "x_close_request.h"

#include <X11/Xlib.h>

namespace e2e {
// Sends the WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, as a window manager does for
// the close box, over a connection of its own.
bool RequestWindowClose(const std::string& windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(std::stoul(windowId));
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window; the flush sends it
  // before the display closes.
  const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}
}  // namespace e2e
