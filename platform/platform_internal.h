// State the platform's units share: the simulated desktop switch and SDL start-up.
#pragma once

#include <initializer_list>
#include <string>

struct SDL_Window;

namespace platform::detail {

bool Simulated();                                 // the harness and tests: no real cursor, shell or boxes
bool EnsureVideo();                               // starts SDL's video (and events) once; false when there is none
bool VideoStarted();
// The desktop pointer is asked of the display server once between two reads of the events (each question is a
// round trip to it): the bat, the pointer's place on the window and the replay recorder of one frame all see the
// same place.
void ForgetCursorPos();
void PointerMayHaveMoved();                       // a motion or crossing event came: the display is asked afresh
// The pointer's desktop place as the X server answers it now; false on another display server (or none).
bool AskDisplayForPointer(int& x, int& y);
// Waits until the X server has sent the game something (true) or the time is up (false), without reading it; false
// at once on another display server (or none).
bool WaitOnDisplay(int timeoutMs);
bool CanWaitOnDisplay();
// True when the display has sent nothing that SDL has not taken yet (false when that cannot be told): its pump
// would find nothing. What has come is read into Xlib's queue, where SDL's pump takes it.
bool DisplayQuiet();
SDL_Window* AnySdlWindow();                       // a window of the game's, for the display behind it; or nullptr
void LogSimulated(const std::string& line);       // one line on stderr for the harness to record
void MinimiseAllWindows();                        // before a message box that a full-screen window would hide
void InstallHotKeyFilter();                       // once SDL's events run: registered key combinations become hot keys
bool TerminationSignalled();                      // SIGTERM or SIGINT has come (set by the handler itself)

// A signal handler may only write to a pipe: this is the pipe, and a thread that reads it and calls `onWake`,
// outside the handler, once for each Wake. Lives as long as the process.
class SignalPipe {
public:
  bool Start(void (*onWake)());                   // false when no pipe can be made (then Wake does nothing)
  void Wake();                                    // async-signal-safe
private:
  int fds_[2] = {-1, -1};
};
// `handler` for each of `signals`, restarting interrupted calls, masking nothing else.
void HandleSignals(void (*handler)(int), std::initializer_list<int> signals);

constexpr int kSimulatedDesktopWidth = 1280;      // a fixed desktop so that window rectangles are computable
constexpr int kSimulatedDesktopHeight = 1024;
constexpr int kCaptionHeight = 23;                // pixels between the window's top edge and its client area

}  // namespace platform::detail
