// Whether the game can open a window at all: a desktop session names its display in DISPLAY (X11) or
// WAYLAND_DISPLAY; without either, or when that display does not answer, the game says so instead of
// running where nobody can see it.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {
std::string Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] ? value : "";
}
}  // namespace

bool DisplayAvailable(std::string& why) {
  const std::string x11 = Named("DISPLAY"), wayland = Named("WAYLAND_DISPLAY");
  // A video driver chosen on purpose (offscreen, kmsdrm) needs neither variable: SDL alone can tell.
  if (x11.empty() && wayland.empty() && Named("SDL_VIDEODRIVER").empty()) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set; start the game from a desktop session";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string named = !wayland.empty() ? "WAYLAND_DISPLAY=" + wayland : "";
    if (!x11.empty()) named += (named.empty() ? "" : ", ") + std::string("DISPLAY=") + x11;
    if (named.empty()) named = "SDL_VIDEODRIVER=" + Named("SDL_VIDEODRIVER");
    why = "the display of " + named + " cannot be opened (" + SDL_GetError() + ")";
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

}  // namespace platform
