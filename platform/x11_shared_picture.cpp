// The window's picture in shared memory (see shared_picture.h), on X11 with MIT-SHM. Kept apart from the rest of
// the platform: X11's headers define names (Window, None, Status) that clash with its own.
#include "platform/shared_picture.h"

#if defined(QUORVANE_SHARED_PICTURE)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#endif

namespace platform {

#if defined(QUORVANE_SHARED_PICTURE) && defined(SDL_VIDEO_DRIVER_X11)

// The picture's connection is XCB's rather than Xlib's: every call of Xlib that looks for an event also reads
// the socket until it is empty, a system call or two more every frame; XCB reads only when asked.
struct SharedPicture {
  xcb_connection_t* connection = nullptr;               // its own connection: SDL never reads its events
  xcb_window_t window = 0;
  xcb_gcontext_t gc = 0;
  xcb_shm_seg_t segment = 0;
  int shmid = -1;
  uint8_t* pixels = nullptr;
  bool attached = false;
  SDL_Surface* surface = nullptr;
  uint8_t completion = 0;                               // the event type of the server's "done with it"
  bool pending = false;                                 // presented, and the server's word not yet read
};

namespace {

// How long a frame waits for the server's word before it asks with a round trip instead: only a stalled server
// takes this long.
constexpr int kAwaitMs = 100;

// A round trip: every request sent before it has been carried out once its answer is in.
void RoundTrip(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool IsCompletion(const SharedPicture& picture, const xcb_generic_event_t* event) {
  return (event->response_type & 0x7F) == picture.completion;
}

// The window's visual, where it has the 32-bit layout the game draws in (red 0xFF0000, green 0xFF00, blue 0xFF,
// one pixel in four bytes, least significant byte first).
bool HasGamePixelLayout(const xcb_setup_t* setup, xcb_visualid_t visual, uint8_t depth) {
  if (depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool thirtyTwoBits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  if (!thirtyTwoBits) return false;
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == visual)
          return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
  return false;
}

}  // namespace

void CloseSharedPicture(SharedPicture*& picture) {
  if (!picture) return;
  SharedPicture& p = *picture;
  if (p.surface) SDL_FreeSurface(p.surface);
  if (p.connection) {
    if (p.attached) {
      xcb_shm_detach(p.connection, p.segment);
      RoundTrip(p.connection);
    }
    if (p.gc) xcb_free_gc(p.connection, p.gc);
    xcb_disconnect(p.connection);
  }
  if (p.pixels) shmdt(p.pixels);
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
  auto fail = [&picture] {
    CloseSharedPicture(picture);
    return nullptr;
  };
  p.window = xcb_window_t(info.info.x11.window);
  p.connection = xcb_connect(DisplayString(info.info.x11.display), nullptr);
  if (xcb_connection_has_error(p.connection)) return fail();
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(p.connection, &xcb_shm_id);
  if (!shm || !shm->present) return fail();
  p.completion = uint8_t(shm->first_event + XCB_SHM_COMPLETION);
  std::free(xcb_shm_query_version_reply(p.connection, xcb_shm_query_version(p.connection), nullptr));
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(p.connection, xcb_get_window_attributes(p.connection, p.window), nullptr);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(p.connection, xcb_get_geometry(p.connection, p.window), nullptr);
  const bool layout = attributes && geometry &&
                      HasGamePixelLayout(xcb_get_setup(p.connection), attributes->visual, geometry->depth);
  std::free(attributes);
  std::free(geometry);
  if (!layout) return fail();
  const int pitch = w * 4;
  p.shmid = shmget(IPC_PRIVATE, size_t(pitch) * size_t(h), IPC_CREAT | 0600);
  if (p.shmid < 0) return fail();
  void* memory = shmat(p.shmid, nullptr, 0);
  if (memory != reinterpret_cast<void*>(-1)) p.pixels = static_cast<uint8_t*>(memory);
  // The server attaches the memory, or refuses it (a display on another machine cannot reach it).
  if (p.pixels) {
    p.segment = xcb_generate_id(p.connection);
    xcb_generic_error_t* refused = xcb_request_check(p.connection, xcb_shm_attach_checked(p.connection, p.segment, uint32_t(p.shmid), 0));
    p.attached = !refused;
    std::free(refused);
  }
  shmctl(p.shmid, IPC_RMID, nullptr);                   // it goes once the server and the game let go of it
  if (!p.attached) return fail();
  p.gc = xcb_generate_id(p.connection);
  const uint32_t noExposures = 0;                       // no NoExpose event after every copy
  xcb_create_gc(p.connection, p.gc, p.window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  p.surface = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGB888);
  if (!p.surface) return fail();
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
    xcb_shm_put_image(picture.connection, picture.window, picture.gc, uint16_t(whole.w), uint16_t(whole.h),
                      uint16_t(part.x), uint16_t(part.y), uint16_t(part.w), uint16_t(part.h), int16_t(part.x),
                      int16_t(part.y), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, i == last, picture.segment, 0);
  }
  if (last < 0) return;
  picture.pending = true;
  xcb_flush(picture.connection);
}

void AwaitSharedPicture(SharedPicture& picture) {
  xcb_connection_t* connection = picture.connection;
  while (picture.pending) {
    // What has been read already, then one read of the socket.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) {
      if (IsCompletion(picture, event)) picture.pending = false;
      std::free(event);
    }
    if (!picture.pending) return;
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      if (IsCompletion(picture, event)) picture.pending = false;
      std::free(event);
      continue;
    }
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (xcb_connection_has_error(connection) || poll(&socket, 1, kAwaitMs) <= 0) {
      // The copies are done once the server answers a round trip; their words, queued by then, are dropped.
      if (!xcb_connection_has_error(connection)) RoundTrip(connection);
      while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) std::free(event);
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
