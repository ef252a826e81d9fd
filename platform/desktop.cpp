// The desktop around the game: simulation switch, SDL video start-up, screen size, cursor, thread priority.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/window_size.h"

namespace platform {
namespace {
bool simulated = false;
bool videoStarted = false;
bool videoFailed = false;
int simulatedCursorX = 0, simulatedCursorY = 0;
int simulatedWidth = detail::kSimulatedDesktopWidth, simulatedHeight = detail::kSimulatedDesktopHeight;
 bool recorded = false;                            // a watched replay's desktop (UseRecordedDesktop)
int cursorCounter = 0;                            // Win32's display counter: the pointer shows while it is >= 0
bool cursorKnown = false;                         // cursorX/Y hold the pointer since the last read of the events
bool cursorAsked = false;                         // ... as the display answered just now (not from a copy)
uint32_t keepingUntil = 0;                        // SDL ticks: the game puts the pointer back each frame till then
int cursorX = 0, cursorY = 0;
// The display's last answer, good until the pointer may have moved: a motion or crossing event of a window of
// the game's, a warp, or kAnswerFreshMs (the pointer may move outside the game's windows unreported).
struct DisplayAnswer {
  bool good = false;
  int x = 0, y = 0;
  uint32_t takenAt = 0;
};
DisplayAnswer answer;
constexpr uint32_t kAnswerFreshMs = 100;
}  // namespace

namespace detail {
bool Simulated() { return simulated; }

bool EnsureVideo() {
  if (videoStarted) return true;
  if (videoFailed) return false;
  // Closing the last window is the game's business (a close request), not a reason to quit SDL's event loop.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "video: %s\n", SDL_GetError());
    videoFailed = true;
    return false;
  }
  videoStarted = true;
  InstallHotKeyFilter();
  return true;
}

bool VideoStarted() { return videoStarted; }

void ForgetCursorPos() { cursorKnown = cursorAsked = false; }

void PointerMayHaveMoved() { answer.good = false; }

void LogSimulated(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}
}  // namespace detail

void UseSimulatedDesktop(bool on) { simulated = on; }

void UseRecordedDesktop(bool on) { recorded = on; }
bool RecordedDesktop() { return recorded; }

void SimulateCursor(int x, int y) {
  simulatedCursorX = x;
  simulatedCursorY = y;
}

void SimulateDesktopSize(int width, int height) {
  simulatedWidth = width;
  simulatedHeight = height;
}

int DesktopWidth() {
  SDL_DisplayMode mode;
  if (simulated || recorded || !detail::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
    return simulatedWidth;
  return mode.w;
}

int DesktopHeight() {
  SDL_DisplayMode mode;
  if (simulated || recorded || !detail::EnsureVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
    return simulatedHeight;
  return mode.h;
}

int DisplayRefreshRate() {
  SDL_DisplayMode mode;
  if (simulated) return 60;
  if (!detail::EnsureVideo() || SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
  return mode.refresh_rate;
}

int CaptionHeight() { return detail::kCaptionHeight; }

void DesktopUsableArea(int& x, int& y, int& width, int& height) {
  SDL_Rect usable;
  if (!simulated && detail::EnsureVideo() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    x = usable.x;
    y = usable.y;
    width = usable.w;
    height = usable.h;
    return;
  }
  x = y = 0;
  width = DesktopWidth();
  height = DesktopHeight();
}

void GetCursorPos(int& x, int& y) {
  if (simulated || recorded || !detail::VideoStarted()) {
    x = simulatedCursorX;
    y = simulatedCursorY;
    return;
  }
  // While the game keeps the pointer in place (the bat in a window), the place is asked of the display itself:
  // the game warps it back only when it has moved. Otherwise SDL's copy, free while the mouse rests, does.
  // A pointer that cannot have moved since the display's last answer is where it said: an idle mouse costs no
  // round trip a frame.
  if (!cursorKnown) {
    const uint32_t now = SDL_GetTicks();
    const bool keeping = !SDL_TICKS_PASSED(now, keepingUntil);
    if (keeping && answer.good && !SDL_TICKS_PASSED(now, answer.takenAt + kAnswerFreshMs)) {
      cursorX = answer.x;
      cursorY = answer.y;
      cursorAsked = true;
    } else {
      cursorAsked = keeping && detail::AskDisplayForPointer(cursorX, cursorY);
      answer = DisplayAnswer{cursorAsked, cursorX, cursorY, now};
    }
    if (!cursorAsked) SDL_GetGlobalMouseState(&cursorX, &cursorY);
    cursorKnown = true;
  }
  x = cursorX;
  y = cursorY;
}

void SetCursorPos(int x, int y) {
  if (simulated || recorded || !detail::VideoStarted()) {
    SimulateCursor(x, y);
    return;
  }
  // A pointer the display showed at that very place since the events were last read stays where it is: a warp
  // costs a round trip to the display, and an idle mouse would pay it every frame of play. A place SDL answered
  // may come from a copy of its own, so a warp to it is still made (after it SDL asks the display afresh).
  constexpr uint32_t kKeepingMs = 250;              // a few frames, however slow
  keepingUntil = SDL_GetTicks() + kKeepingMs;
  if (!(cursorAsked && cursorX == x && cursorY == y)) {
    SDL_WarpMouseGlobal(x, y);
    answer.good = false;
  }
  cursorKnown = true;
  cursorAsked = false;
  cursorX = x;
  cursorY = y;
}

void ShowCursor(bool show) {
  cursorCounter += show ? 1 : -1;
  if (!simulated && detail::VideoStarted()) SDL_ShowCursor(cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

int CursorDisplayCounter() { return cursorCounter; }

void LowerThreadPriority() {
  // On Linux a nice value set through the thread's own id applies to that thread only.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

}  // namespace platform
