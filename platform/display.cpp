// Whether the game can open a window at all: a desktop session names its display in DISPLAY (X11) or
// WAYLAND_DISPLAY; without either, or when that display does not answer, the game says so instead of
// running where nobody can see it.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {
constexpr int kDisplayTries = 3;
constexpr uint32_t kDisplayRetryMs = 500;

std::string Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] ? value : "";
}
}  // namespace

bool DisplayAvailable(std::string& why) {
  const std::string x11 = Named("DISPLAY"), wayland = Named("WAYLAND_DISPLAY");
  // A video driver chosen on purpose (offscreen, kmsdrm) needs neither variable: SDL alone can tell.
  const bool chosen = !Named("SDL_VIDEODRIVER").empty();
  if (x11.empty() && wayland.empty() && !chosen) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set; start the game from a desktop session";
    return false;
  }
  // Only the desktop the variables name is tried: SDL's own search would fall back to its offscreen driver,
  // where nobody sees the game, and would let a Wayland library complain about a session that is not there.
  bool opened = false;
  if (chosen) {
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    // A display that is there but slow to take a new client (a session still starting, a loaded machine) gets
    // three tries half a second apart before the game gives up on it.
    for (int attempt = 0; attempt < kDisplayTries && !opened; ++attempt) {
      if (attempt > 0) SDL_Delay(kDisplayRetryMs);
      for (const char* driver : {wayland.empty() ? nullptr : "wayland", x11.empty() ? nullptr : "x11"})
        if (!opened && driver && SDL_VideoInit(driver) == 0) {
          SDL_VideoQuit();
          opened = true;
        }
    }
  }
  if (!opened) {
    std::string named = !wayland.empty() ? "WAYLAND_DISPLAY=" + wayland : "";
    if (!x11.empty()) named += (named.empty() ? "" : " nor ") + std::string("DISPLAY=") + x11;
    why = chosen ? "SDL_VIDEODRIVER=" + Named("SDL_VIDEODRIVER") + " cannot be opened (" + SDL_GetError() + ")"
                 : "nothing answers at " + named + " (" + SDL_GetError() + "); start the game from a desktop session";
    return false;
  }
  return true;
}

}  // namespace platform
