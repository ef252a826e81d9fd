// The desktop under the game: window and messages, hot keys, clocks, cursor, shell open, message box,
// and the game's file names. The game calls these; only platform/ and engine/ talk to SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---- Window and messages --------------------------------------------------------------------------------
struct Window;                                    // opaque; nullptr = none

enum class MessageKind { None, Activate, Paint, Close, ActivateApp, HotKey, Quit, Terminate };
struct Message {
  MessageKind kind = MessageKind::None;
  Window* window = nullptr;
  int value = 0;                                  // ActivateApp: 1 activated, 0 deactivated; HotKey: its id
};
using WindowProcedure = void (*)(const Message& message);

struct WindowSpec {
  int left, top, right, bottom;                   // outer rectangle in desktop pixels (client area 800 x 600 inside)
  std::string className, caption;
  bool fullScreen;
};
Window* CreateGameWindow(const WindowSpec& spec, WindowProcedure procedure); // created hidden; the engine shows it
void    DestroyGameWindow(Window* window);
void*   NativeWindow(Window* window);             // what i3ImpactOpen takes
void    HideWindow(Window* window);
void    MinimiseWindow(Window* window);
void    ShowWindowNormal(Window* window);
Window* WindowOfNative(void* native);             // NativeWindow's reverse: the window drawn in `native`, or nullptr
Window* FindWindowByClass(const std::string& className);
void    SendMinimise(Window* window);             // WM_SYSCOMMAND / SC_MINIMIZE

bool    PeekMessage(Message& message);            // takes one waiting message, never blocks
int     GetMessage(Message& message);             // waits: > 0 a message, 0 the quit message, < 0 failure
void    DispatchMessage(const Message& message);  // hands it to the window procedure
void    PostQuitMessage(int code);
void    WaitMessage(int timeoutMs);               // blocks until a message may be waiting or the time is up
// Whether WaitForInput can wait: not on a simulated desktop or a display server other than X.
bool    CanWaitForInput();
// Blocks until the desktop has something for the game (a key, the mouse, the window) or the time is up, without
// reading it: the next PeekMessage reads it, so a frame may run first that has not seen it. True when something
// came (or may have); false when the time ran out or it could not wait, in which case it returned at once.
bool    WaitForInput(int timeoutMs);

// The game's key code of an SDL scancode (a keyboard scan code as DirectInput numbers them: 1 Esc, 15 Tab,
// 28 Enter, 62 F4, 200 Up, ...); 0 for a key the game has no code for.
int     KeyCodeOfScancode(int sdlScancode);

constexpr int kModAlt = 1, kModControl = 2, kModShift = 4, kModWin = 8; // MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN
// A key press with exactly `modifiers` held and the key of `keyCode` (the game's key code, as
// KeyCodeOfScancode gives it) on the window becomes a HotKey message of `id` instead of a key press. False when
// the id is taken.
bool    RegisterHotKey(Window* window, int id, int modifiers, int keyCode);
void    UnregisterHotKey(Window* window, int id);
bool    HotKeyRegistered(Window* window, int id);
void    InstallHotKeySignals();                   // done by the first window; the main block does it at once
// Hot keys 200 and 201 from another process arrive as the signals SIGUSR1 (200, bring the game back)
// and SIGUSR2 (201, quit); they become WM_HOTKEY messages of the game window.
// SIGTERM and SIGINT become SDL's quit event; a game that has not ended 5 s later (stuck in a load) is ended by
// the signal itself. Installed by InstallHotKeySignals. The quit event (or the desktop's request to end) becomes
// one Terminate message and stays requested for good.
void    InstallTerminationHandler();
bool    TerminationRequested();

// ---- Desktop, cursor and window geometry -------------------------------------------------------------------
int     DesktopWidth();
int     DesktopHeight();
int     DisplayRefreshRate();                     // hertz, 0 when unknown
int     CaptionHeight();                          // SM_CYCAPTION
struct Rect { int left, top, right, bottom; };
bool    GetWindowRect(Window* window, Rect& rect);// top + CaptionHeight() .. bottom is the 800 x 600 client area
void    GetCursorPos(int& x, int& y);             // desktop pixels
void    SetCursorPos(int x, int y);
void    ShowCursor(bool show);                    // Win32's counter: the system pointer shows while it is >= 0
int     CursorDisplayCounter();                   // 0 at start

// ---- Clocks (one interface that tests and the harness replace) --------------------------------------------------
struct Clock {
  virtual uint32_t TickCount() = 0;               // milliseconds, wraps
  virtual int64_t  Counter() = 0;                 // performance counter
  virtual int64_t  CounterFrequency() = 0;        // counts per second
  virtual ~Clock() = default;
};
void     SetClock(Clock* clock);                  // nullptr = the real clock
Clock*   CurrentClock();                          // the clock in use (the real one when none was set)
// While held, the tick and the counter read as they did when the hold began: every part of a frame sees the
// same time, so that a replay, which keeps one time a frame, plays the frame exactly as it ran.
void     HoldClock(bool hold);
uint32_t TickCount();
int64_t  PerformanceCounter();
int64_t  PerformanceFrequency();
double   Seconds();                               // Counter / CounterFrequency, for the engine's clock

// ---- Shell and message boxes ---------------------------------------------------------------------------------------
// The desktop's opener with an argument vector, detached; false when there is nothing to open (no such file, a
// link file without a usable address). On the simulated desktop every attempt is written down, never carried out.
bool    ShellOpen(const std::string& gamePath);
// What the opener gets for a file of the working folder: {"xdg-open", the file's absolute path}, or for an
// Internet shortcut (".url") {"xdg-open", its address}; an http or https address is handed over as it is.
// Empty when nothing is to be opened.
std::vector<std::string> OpenerArguments(const std::string& gamePath);
// The address of an Internet shortcut's text ("[InternetShortcut]", "URL=..."): http, https and mailto
// addresses as written, a file URL of an existing file inside `root` (relative ones taken from `root`) as a
// "file://" URL of that file; "" for anything else.
std::string InternetShortcutTarget(const std::string& text, const std::string& root);
enum class BoxAnswer { Ok, Yes, No };
BoxAnswer MessageBox(const std::string& title, const std::string& text, bool yesNo);
void    FatalFileError(const std::string& file, const std::string& reason); // message box + stderr, then exit(1)

// ---- Files -----------------------------------------------------------------------------------------------------------
void        SetRoot(const std::string& folder);   // the working folder (default: current folder)
std::string Root();
void        SetPlayerFolder(const std::string& folder); // where the player's files go (default, or empty: Root())
std::string PlayerFolder();
// "data\\Levels.dat" -> real path inside PlayerFolder() when there, else inside Root() when there, else inside
// PlayerFolder() (where a new file is made); case-insensitive.
std::string ResolvePath(const std::string& gamePath);
bool        FileExists(const std::string& gamePath);
bool        DeleteFile(const std::string& gamePath);
// Game files are read only when they are regular files: a device or a pipe in a file's place (which never
// ends, or blocks the game) reads as an unreadable file, and so does a file larger than its kind needs.
class RegularFile {
public:
  RegularFile() = default;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();
  bool     Open(const std::string& realPath, std::string* reason = nullptr); // false: missing, not regular
  uint64_t Size() const { return size; }
  bool     ReadAt(uint64_t offset, void* into, size_t count) const;         // all `count` bytes or false
private:
  int fd = -1;
  uint64_t size = 0;
};
// The whole file, if it is a regular file of at most `cap` bytes.
bool        ReadGameFile(const std::string& realPath, size_t cap, std::vector<uint8_t>& bytes,
                         std::string* reason = nullptr);
// The whole record or nothing: false with a reason when the file cannot be opened or is shorter than `size`.
bool        ReadRecord(const std::string& gamePath, void* record, size_t size, std::string& reason);
// Writes a temporary file beside the target, flushes it to disk and renames it over the target, so that the
// old contents stay whole until the new ones are complete. False with a reason on failure.
bool        WriteFileAtomically(const std::string& gamePath, const void* bytes, size_t size, std::string& reason);
void        SetBeforeReplaceHook(void (*hook)(const std::string& realPath)); // tests: runs just before the rename
// Removes what an interrupted save of this file may have left beside it (its temporary files).
void        RemoveStaleTemporaries(const std::string& gamePath);

// ---- The game's folders and display (game_folders.cpp, display.cpp) ---------------------------------------------
struct GameFolders {
  std::string Data;                               // pictures, sounds, levels (read-only when installed)
  std::string Player;                             // settings, records, boss snapshot (Data unless installed)
  bool Installed = false;
  std::string Problem;                            // why no folder was found; empty when both are set
};
// --root DIR wins; then a data/ folder beside the executable (the build's game folder); then the installed
// data (installedData holds data/) with the player's files in playerHome.
GameFolders ChooseGameFolders(const std::string& rootOption, const std::string& executableFolder,
                              const std::string& installedData, const std::string& playerHome);
std::string PlayerDataHome(const char* xdgDataHome, const char* home); // "$XDG_DATA_HOME/quorvane" or "" when neither
std::string ExecutableFolder();                   // the folder of the running program, "" when unknown
// The running program's folders: ChooseGameFolders with its own folder, the installed data at `installedData`
// relative to that folder, and the player's home from XDG_DATA_HOME or HOME.
GameFolders FindGameFolders(const std::string& rootOption, const std::string& installedData);
bool        MakePlayerFolder(const std::string& folder, std::string& reason); // folder/data, with its parents
// True when a window can be opened; otherwise why not, in one line naming DISPLAY and WAYLAND_DISPLAY.
bool        DisplayAvailable(std::string& why);

// ---- Simulated desktop (harness and tests): no real windows, cursor, shell or boxes ---------------------------------
void    UseSimulatedDesktop(bool on);             // shell opens and boxes are written to stderr, never carried out
void    SimulateCursor(int x, int y);             // desktop pixels
void    SimulateDesktopSize(int width, int height); // the simulated desktop's size (default 1280 x 1024)
// A replay being watched in a real window: the game's pointer, desktop size and window rectangle are those of
// the recorded game (the simulated cursor and desktop size, the window centred on that desktop), while the window,
// the picture and the sound stay real. The player's own pointer is neither read nor moved.
void    UseRecordedDesktop(bool on);
bool    RecordedDesktop();
void    SimulateMessage(const Message& message);  // queued as if the window had received it (window nullptr = the newest)
const std::vector<std::string>& SimulatedShellOpens(); // every file handed to the shell so far, in order
void    SetSimulatedWaitHook(void (*hook)());     // called when GetMessage would wait on a simulated desktop; it may
                                                  // simulate messages, otherwise GetMessage fails (< 0)
void    SimulateYesNoAnswer(BoxAnswer answer);    // what yes/no boxes answer on a simulated desktop (No at first)

void    LowerThreadPriority();                    // for worker threads

}  // namespace platform
