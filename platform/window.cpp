// The game window and its messages: SDL window events become the messages of the window procedure,
// signals from another process become hot keys 200 and 201 or a termination request, a registered key
// combination becomes its hot key, and the hidden wait blocks in SDL_WaitEvent.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/window_size.h"

namespace platform {

struct Window {
  SDL_Window* sdl = nullptr;                      // nullptr on a simulated desktop without video
  uint32_t sdlId = 0;
  WindowProcedure procedure = nullptr;
  std::string className, caption;
  int clientX = 0, clientY = 0;                   // desktop pixels of the client area's top-left corner
  int clientWidth = 800, clientHeight = 600;      // as created (the simulated desktop's window keeps it)
  bool maximised = false;                         // to be shown maximised
};

namespace {
constexpr int kSmallestWidth = 320, kSmallestHeight = 240;   // the picture stays readable down to this
int simulatedWindowWidth = 0, simulatedWindowHeight = 0;

std::vector<std::unique_ptr<Window>> windows;     // live windows, oldest first
std::deque<Message> queue;                        // posted messages, oldest first
bool quitPending = false;
// A registered key combination: while its window has the keyboard (the engine grabs it in full screen), the
// combination becomes the hot key's message instead of a key press, as Win32's RegisterHotKey does.
struct HotKey {
  Window* window;
  int id;
  int modifiers;                                  // kModAlt | kModControl | kModShift | kModWin, exactly these held
  int keyCode;                                    // the game's key code (KeyCodeOfScancode)
};
std::vector<HotKey> hotKeys;
void (*simulatedWaitHook)() = nullptr;

// ---- hot keys 200 / 201 and termination from another process ------------------------------------------------
std::atomic<int> pendingHotKey200{0}, pendingHotKey201{0};
std::atomic<bool> terminationRequested{false};    // sticky: once asked, the game ends
bool terminationPosted = false;                   // the window has had its Terminate message
detail::SignalPipe signalPipe;

void OnHotKeySignal(int signal) {
  const int savedErrno = errno;
  (signal == SIGUSR1 ? pendingHotKey200 : pendingHotKey201).fetch_add(1);
  signalPipe.Wake();
  errno = savedErrno;
}


// A signal handler may not touch SDL's queue; this thread turns each signal into an SDL event so that a
// blocked SDL_WaitEvent wakes up.
void WakeOnSignal() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
  }
}

Window* Newest() { return windows.empty() ? nullptr : windows.back().get(); }

bool Alive(const Window* window) {
  for (const auto& w : windows)
    if (w.get() == window) return true;
  return false;
}

// QUORVANE_TRACE_MESSAGES=1 writes every message the window gets to stderr.
const bool traceMessages = std::getenv("QUORVANE_TRACE_MESSAGES") != nullptr;

void Post(Window* window, MessageKind kind, int value = 0) {
  if (!window) return;
  if (traceMessages) std::fprintf(stderr, "message: kind %d value %d window %p\n", static_cast<int>(kind), value,
                                  static_cast<void*>(window));
  queue.push_back(Message{kind, window, value});
}

void TakeSignals() {
  Window* target = Newest();
  if (!target) return;                            // kept until a window exists to receive them
  for (int n = pendingHotKey200.exchange(0); n > 0; --n) Post(target, MessageKind::HotKey, 200);
  for (int n = pendingHotKey201.exchange(0); n > 0; --n) Post(target, MessageKind::HotKey, 201);
  // The signal's own flag is read as well as the quit event that its watcher sends a moment later, so that a
  // request is seen at the next look at the messages, wherever the game is.
  if (detail::TerminationSignalled()) terminationRequested.store(true);
  if (terminationRequested.load() && !terminationPosted) {
    terminationPosted = true;
    Post(target, MessageKind::Terminate);
  }
}

Window* FromSdlId(uint32_t id) {
  for (const auto& w : windows)
    if (w->sdlId == id) return w.get();
  return nullptr;
}

int ModifiersOf(Uint16 keyMod) {
  return ((keyMod & KMOD_ALT) ? kModAlt : 0) | ((keyMod & KMOD_CTRL) ? kModControl : 0) |
         ((keyMod & KMOD_SHIFT) ? kModShift : 0) | ((keyMod & KMOD_GUI) ? kModWin : 0);
}

// SDL's event filter runs before the engine's event watch: a registered combination is taken out of the key
// presses and becomes its hot key. Called on the thread that queues the event; only key events, which SDL
// queues on the main thread, touch the game's state.
int SDLCALL HotKeyFilter(void*, SDL_Event* event) {
  if (event->type != SDL_KEYDOWN) return 1;
  Window* window = FromSdlId(event->key.windowID);
  if (!window) return 1;
  const int key = KeyCodeOfScancode(event->key.keysym.scancode), modifiers = ModifiersOf(event->key.keysym.mod);
  for (const HotKey& hotKey : hotKeys) {
    if (hotKey.window != window || hotKey.keyCode != key || hotKey.modifiers != modifiers || key == 0) continue;
    if (!event->key.repeat) Post(window, MessageKind::HotKey, hotKey.id);
    return 0;
  }
  return 1;
}

void Translate(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    // The desktop asks the program to end (session end): the same as a termination signal.
    terminationRequested.store(true);
    TakeSignals();
    return;
  }
  if (event.type == SDL_MOUSEMOTION) detail::PointerMayHaveMoved();
  if (event.type != SDL_WINDOWEVENT) return;      // keys and the mouse are read by the engine's own event watch
  Window* window = FromSdlId(event.window.windowID);
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: Post(window, MessageKind::Close); break;
    case SDL_WINDOWEVENT_EXPOSED: Post(window, MessageKind::Paint); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Post(window, MessageKind::ActivateApp, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Post(window, MessageKind::ActivateApp, 1);
      Post(window, MessageKind::Activate);
      break;
    case SDL_WINDOWEVENT_RESTORED: Post(window, MessageKind::Activate); break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: detail::PointerMayHaveMoved(); break;
    default: break;
  }
}

// SDL's pump reads the display's connection several times and looks at the devices, a system call each, even
// when nothing has come. Most frames nothing has: the pump then takes only what SDL already holds. A full pump
// runs whenever the display has sent something, while a pad is attached (its state is read by the pump), and
// every eighth pump regardless, about nine times a second (devices plugged in, SDL's deferred focus changes and
// screen-saver timer): a full pump costs several quiet ones.
constexpr int kFullPumpEvery = 8;
int pumpsSinceFull = 0;

void Pump() {
  TakeSignals();
  if (!detail::VideoStarted()) return;
  SDL_Event event;
  if (++pumpsSinceFull < kFullPumpEvery && SDL_NumJoysticks() <= 0 && detail::DisplayQuiet()) {
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Translate(event);
  } else {
    pumpsSinceFull = 0;
    while (SDL_PollEvent(&event)) Translate(event);
  }
  detail::ForgetCursorPos();
  TakeSignals();
}

bool TakeQueued(Message& message) {
  if (queue.empty()) return false;
  message = queue.front();
  queue.pop_front();
  return true;
}
}  // namespace

void InstallHotKeySignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SIGTERM and SIGINT are the game's own (InstallTerminationHandler); the hint must be set before SDL starts.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!signalPipe.Start(WakeOnSignal)) return;
  detail::HandleSignals(OnHotKeySignal, {SIGUSR1, SIGUSR2});
  InstallTerminationHandler();
}

bool TerminationRequested() { return terminationRequested.load() || detail::TerminationSignalled(); }

namespace detail {
void InstallHotKeyFilter() { SDL_SetEventFilter(HotKeyFilter, nullptr); }
}  // namespace detail

namespace detail {
void MinimiseAllWindows() {
  for (const auto& w : windows)
    if (w->sdl) SDL_MinimizeWindow(w->sdl);
}
}  // namespace detail

Window* CreateGameWindow(const WindowSpec& spec, WindowProcedure procedure) {
  return CreateSizedGameWindow(spec, procedure, WindowClient{});
}

Window* CreateSizedGameWindow(const WindowSpec& spec, WindowProcedure procedure, const WindowClient& client) {
  InstallHotKeySignals();
  auto window = std::make_unique<Window>();
  window->procedure = procedure;
  window->className = spec.className;
  window->caption = spec.caption;
  window->clientWidth = std::max(client.width, kSmallestWidth);
  window->clientHeight = std::max(client.height, kSmallestHeight);
  if (detail::Simulated() && simulatedWindowWidth > 0 && simulatedWindowHeight > 0) {
    window->clientWidth = simulatedWindowWidth;
    window->clientHeight = simulatedWindowHeight;
  }
  window->maximised = client.maximised;
  // The client area sits in the middle of the outer rectangle, the caption above it.
  window->clientX = (spec.left + spec.right) / 2 - window->clientWidth / 2;
  window->clientY = (spec.top + spec.bottom - detail::kCaptionHeight) / 2 - window->clientHeight / 2;
  if (detail::EnsureVideo()) {
    // The player may resize and maximise it; a high-density display gets the picture at its real pixel size.
    window->sdl = SDL_CreateWindow(spec.caption.c_str(), window->clientX, window->clientY, window->clientWidth,
                                   window->clientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->sdl) {
      std::fprintf(stderr, "cannot create the game window: %s\n", SDL_GetError());
      if (!detail::Simulated()) return nullptr;
    } else {
      window->sdlId = SDL_GetWindowID(window->sdl);
      SDL_SetWindowMinimumSize(window->sdl, kSmallestWidth, kSmallestHeight);
      if (client.maximised && !spec.fullScreen) SDL_MaximizeWindow(window->sdl);
    }
  } else if (!detail::Simulated()) {
    return nullptr;
  }
  windows.push_back(std::move(window));
  return windows.back().get();
}

void DestroyGameWindow(Window* window) {
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (it->get() != window) continue;
    if (window->sdl) SDL_DestroyWindow(window->sdl);
    std::erase_if(queue, [window](const Message& m) { return m.window == window; });
    std::erase_if(hotKeys, [window](const HotKey& key) { return key.window == window; });
    windows.erase(it);
    return;
  }
}

void* NativeWindow(Window* window) { return Alive(window) ? window->sdl : nullptr; }

void HideWindow(Window* window) {
  if (Alive(window) && window->sdl) SDL_HideWindow(window->sdl);
}

void MinimiseWindow(Window* window) {
  if (Alive(window) && window->sdl) SDL_MinimizeWindow(window->sdl);
}

void ShowWindowNormal(Window* window) {
  if (!Alive(window) || !window->sdl) return;
  SDL_ShowWindow(window->sdl);
  SDL_RestoreWindow(window->sdl);
  if (window->maximised) SDL_MaximizeWindow(window->sdl);
}

bool GetWindowPlacement(Window* window, WindowPlacement& placement) {
  if (!Alive(window)) return false;
  placement = WindowPlacement{window->clientX, window->clientY, window->clientWidth, window->clientHeight, false, false};
  if (!window->sdl || detail::Simulated()) return true;
  const Uint32 flags = SDL_GetWindowFlags(window->sdl);
  SDL_GetWindowPosition(window->sdl, &placement.x, &placement.y);
  SDL_GetWindowSize(window->sdl, &placement.width, &placement.height);
  placement.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  placement.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  return true;
}

void SimulateWindowSize(int width, int height) {
  simulatedWindowWidth = width;
  simulatedWindowHeight = height;
}

Window* WindowOfNative(void* native) {
  if (!native) return nullptr;
  for (const auto& w : windows)
    if (w->sdl == native) return w.get();
  return nullptr;
}

Window* FindWindowByClass(const std::string& className) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->className == className) return it->get();
  return nullptr;
}

void SendMinimise(Window* window) {
  if (detail::Simulated()) detail::LogSimulated("window: minimise");
  MinimiseWindow(window);
}

bool PeekMessage(Message& message) {
  Pump();
  if (TakeQueued(message)) return true;
  if (quitPending) {
    quitPending = false;
    message = Message{MessageKind::Quit, nullptr, 0};
    return true;
  }
  return false;
}

int GetMessage(Message& message) {
  for (;;) {
    Pump();
    if (TakeQueued(message)) return 1;
    if (quitPending) {
      quitPending = false;
      message = Message{MessageKind::Quit, nullptr, 0};
      return 0;
    }
    if (detail::Simulated() || !detail::VideoStarted()) {
      // Nobody can click a simulated desktop: the harness may answer for the player, otherwise the wait
      // could never end and counts as a failure.
      const size_t before = queue.size();
      if (simulatedWaitHook) simulatedWaitHook();
      TakeSignals();
      if (queue.size() != before || quitPending) continue;
      detail::LogSimulated("get-message: nothing left to wait for");
      return -1;
    }
    if (!SDL_WaitEvent(nullptr)) return -1;
  }
}

void WaitMessage(int timeoutMs) {
  if (detail::Simulated() || !detail::VideoStarted()) return;
  if (!queue.empty() || quitPending) return;
  SDL_WaitEventTimeout(nullptr, timeoutMs);
}

bool CanWaitForInput() { return !detail::Simulated() && detail::VideoStarted() && detail::CanWaitOnDisplay(); }

bool WaitForInput(int timeoutMs) {
  if (!CanWaitForInput()) return false;
  if (!queue.empty() || quitPending || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  return detail::WaitOnDisplay(timeoutMs);
}

void DispatchMessage(const Message& message) {
  if (message.kind == MessageKind::Quit || !Alive(message.window)) return;
  if (message.window->procedure) message.window->procedure(message);
}

void PostQuitMessage(int) { quitPending = true; }

bool RegisterHotKey(Window* window, int id, int modifiers, int keyCode) {
  if (!Alive(window) || HotKeyRegistered(window, id)) return false;
  hotKeys.push_back(HotKey{window, id, modifiers, keyCode});
  return true;
}

void UnregisterHotKey(Window* window, int id) {
  std::erase_if(hotKeys, [&](const HotKey& key) { return key.window == window && key.id == id; });
}

bool HotKeyRegistered(Window* window, int id) {
  return std::any_of(hotKeys.begin(), hotKeys.end(),
                     [&](const HotKey& key) { return key.window == window && key.id == id; });
}

bool GetWindowRect(Window* window, Rect& rect) {
  if (!Alive(window)) return false;
  if (RecordedDesktop()) {
    // Where the recorded game's window stood: centred on its desktop, as the game places it at start.
    // (A replay holds the pointer in the 800 x 600 picture of an unscaled window.)
    constexpr int kClientWidth = 800, kClientHeight = 600;
    const int halfWidth = DesktopWidth() / 2, halfHeight = DesktopHeight() / 2;
    rect = Rect{halfWidth - kClientWidth / 2, halfHeight - kClientHeight / 2 - detail::kCaptionHeight,
                halfWidth + kClientWidth / 2, halfHeight + kClientHeight / 2};
    return true;
  }
  int x = window->clientX, y = window->clientY, width = window->clientWidth, height = window->clientHeight;
  if (window->sdl && !detail::Simulated()) {
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &width, &height);
  }
  rect = Rect{x, y - detail::kCaptionHeight, x + width, y + height};
  return true;
}

void SimulateMessage(const Message& message) {
  Message copy = message;
  if (!copy.window) copy.window = Newest();
  if (copy.kind == MessageKind::Quit) {
    quitPending = true;
    return;
  }
  if (Alive(copy.window)) queue.push_back(copy);
}

void SetSimulatedWaitHook(void (*hook)()) { simulatedWaitHook = hook; }

namespace detail {
SDL_Window* AnySdlWindow() {
  for (const auto& window : windows)
    if (window->sdl) return window->sdl;
  return nullptr;
}
}  // namespace detail

}  // namespace platform
