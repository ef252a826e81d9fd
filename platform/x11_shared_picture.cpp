// The window's picture in shared memory (see shared_picture.h), on X11 with MIT-SHM. Kept apart from the rest of
// the platform: X11's headers define names (Window, None, Status) that clash with its own.
#include "platform/shared_picture.h"

#if defined(QUORVANE_SHARED_PICTURE)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform {

#if defined(QUORVANE_SHARED_PICTURE) && defined(SDL_VIDEO_DRIVER_X11)

struct SharedPicture {
  Display* display = nullptr;                           // its own connection: SDL never reads its events
  ::Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
  XImage* image = nullptr;
  SDL_Surface* surface = nullptr;
  int completion = 0;                                   // the event type of the server's "done with it"
  bool pending = false;                                 // presented, and the server's word not yet read
};

namespace {

// How long a frame waits for the server's word before it asks with a round trip instead: only a stalled server
// takes this long.
constexpr int kAwaitMs = 100;

bool attachRefused = false;
int NoteAttachRefused(Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

// The server attaches the memory, or refuses it (a display on another machine cannot reach it): asked with a
// round trip under an error handler of our own, as the refusal comes as an X error.
bool Attach(SharedPicture& picture) {
  XSync(picture.display, False);
  attachRefused = false;
  auto* before = XSetErrorHandler(NoteAttachRefused);
  XShmAttach(picture.display, &picture.segment);
  XSync(picture.display, False);
  XSetErrorHandler(before);
  return !attachRefused;
}

}  // namespace

void CloseSharedPicture(SharedPicture*& picture) {
  if (!picture) return;
  SharedPicture& p = *picture;
  if (p.surface) SDL_FreeSurface(p.surface);
  if (p.display) {
    if (p.attached) {
      XShmDetach(p.display, &p.segment);
      XSync(p.display, False);
    }
    if (p.gc) XFreeGC(p.display, p.gc);
    if (p.image) {
      p.image->data = nullptr;                          // the memory is the segment's, let go below
      XDestroyImage(p.image);
    }
  }
  if (p.segment.shmaddr && p.segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(p.segment.shmaddr);
  if (p.display) XCloseDisplay(p.display);
  delete picture;
  picture = nullptr;
}

SharedPicture* OpenSharedPicture(SDL_Window* window, int w, int h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || w <= 0 || h <= 0 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return nullptr;
  auto* picture = new SharedPicture;
  SharedPicture& p = *picture;
  p.window = info.info.x11.window;
  p.display = XOpenDisplay(DisplayString(info.info.x11.display));
  XWindowAttributes attributes;
  int major, minor;
  Bool pixmaps;
  if (!p.display || !XShmQueryVersion(p.display, &major, &minor, &pixmaps) ||
      !XGetWindowAttributes(p.display, p.window, &attributes) || attributes.depth != 24) {
    CloseSharedPicture(picture);
    return nullptr;
  }
  const Visual* visual = attributes.visual;
  p.image = XShmCreateImage(p.display, attributes.visual, 24, ZPixmap, nullptr, &p.segment, unsigned(w), unsigned(h));
  if (!p.image || p.image->bits_per_pixel != 32 || p.image->byte_order != LSBFirst || visual->red_mask != 0xFF0000 ||
      visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
    CloseSharedPicture(picture);
    return nullptr;
  }
  p.segment.shmid = shmget(IPC_PRIVATE, size_t(p.image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
  if (p.segment.shmid < 0) {
    CloseSharedPicture(picture);
    return nullptr;
  }
  p.segment.shmaddr = p.image->data = static_cast<char*>(shmat(p.segment.shmid, nullptr, 0));
  p.segment.readOnly = False;
  const bool attached = p.segment.shmaddr != reinterpret_cast<char*>(-1) && Attach(p);
  shmctl(p.segment.shmid, IPC_RMID, nullptr);           // it goes once the server and the game let go of it
  if (!attached) {
    CloseSharedPicture(picture);
    return nullptr;
  }
  p.attached = true;
  XGCValues values;
  values.graphics_exposures = False;                    // no NoExpose event after every copy
  p.gc = XCreateGC(p.display, p.window, GCGraphicsExposures, &values);
  p.completion = XShmGetEventBase(p.display) + ShmCompletion;
  p.surface = SDL_CreateRGBSurfaceWithFormatFrom(p.image->data, w, h, 32, p.image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
  if (!p.surface) {
    CloseSharedPicture(picture);
    return nullptr;
  }
  return picture;
}

SDL_Surface* SharedPictureSurface(SharedPicture& picture) { return picture.surface; }

void PresentSharedPicture(SharedPicture& picture, const SDL_Rect* rects, int count) {
  SDL_Rect whole{0, 0, picture.surface->w, picture.surface->h}, part;
  int last = -1;
  for (int i = 0; i < count; ++i)
    if (SDL_IntersectRect(&rects[i], &whole, &part)) last = i;
  for (int i = 0; i <= last; ++i) {
    if (!SDL_IntersectRect(&rects[i], &whole, &part)) continue;
    // The server copies in the order asked: its word on the last copy covers them all.
    XShmPutImage(picture.display, picture.window, picture.gc, picture.image, part.x, part.y, part.x, part.y,
                 unsigned(part.w), unsigned(part.h), i == last);
  }
  if (last < 0) return;
  picture.pending = true;
  XFlush(picture.display);
}

void AwaitSharedPicture(SharedPicture& picture) {
  while (picture.pending) {
    while (picture.pending && XPending(picture.display) > 0) {
      XEvent event;
      XNextEvent(picture.display, &event);
      if (event.type == picture.completion) picture.pending = false;
    }
    if (!picture.pending) return;
    pollfd connection{ConnectionNumber(picture.display), POLLIN, 0};
    if (poll(&connection, 1, kAwaitMs) <= 0) {
      // The copies are done once the server answers a round trip; their words, queued by then, are dropped.
      XSync(picture.display, False);
      while (XEventsQueued(picture.display, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(picture.display, &event);
      }
      picture.pending = false;
    }
  }
}

#else

struct SharedPicture {};
SharedPicture* OpenSharedPicture(SDL_Window*, int, int) { return nullptr; }
void CloseSharedPicture(SharedPicture*& picture) { picture = nullptr; }
SDL_Surface* SharedPictureSurface(SharedPicture&) { return nullptr; }
void PresentSharedPicture(SharedPicture&, const SDL_Rect*, int) {}
void AwaitSharedPicture(SharedPicture&) {}

#endif

}  // namespace platform
