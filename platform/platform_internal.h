// State the platform's units share: the simulated desktop switch and SDL start-up.
#pragma once

#include <string>

namespace platform::detail {

bool Simulated();                                 // the harness and tests: no real cursor, shell or boxes
bool EnsureVideo();                               // starts SDL's video (and events) once; false when there is none
bool VideoStarted();
void LogSimulated(const std::string& line);       // one line on stderr for the harness to record
void MinimiseAllWindows();                        // before a message box that a full-screen window would hide
void InstallHotKeyFilter();                       // once SDL's events run: registered key combinations become hot keys
bool TerminationSignalled();                      // SIGTERM or SIGINT has come (set by the handler itself)

constexpr int kSimulatedDesktopWidth = 1280;      // a fixed desktop so that window rectangles are computable
constexpr int kSimulatedDesktopHeight = 1024;
constexpr int kCaptionHeight = 23;                // pixels between the window's top edge and its client area

}  // namespace platform::detail
