// The desktop pointer's visibility through the XFixes cursor image.
#include "x_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

bool DesktopPointerShows() {
  Display* display = XOpenDisplay(nullptr);
  // With no display, or no XFixes extension below, there is no answer and the pointer counts as
  // showing.
  if (!display) return true;
  bool shows = true;
  int eventBase = 0, errorBase = 0;
  if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
      shows = false;
      // Alpha is each ARGB pixel's top byte; one pixel that is not fully transparent ends the
      // scan.
      for (int i = 0; i < image->width * image->height && !shows; ++i) shows = (image->pixels[i] >> 24) != 0;
      XFree(image);
    }
  }
  XCloseDisplay(display);
  return shows;
}
