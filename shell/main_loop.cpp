// The spine of the program: the main block, the window, the engine's lifecycle and the pass loop that
// calls the scene set-up and the frame dispatch; closing and reopening the engine for a display-mode
// change or for hiding in full screen.
#include "shell/main_loop.h"

#include <string>

#include "core/preferences.h"
#include "core/saved_files.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "menus/opt_menu.h"
#include "online/conn_thread.h"
#include "platform/platform.h"
#include "shell/frame_dispatch.h"
#include "shell/replay_recorder.h"
#include "shell/replay_watch.h"
#include "shell/routes.h"
#include "shell/scene_setup.h"
#include "shell/window_procedure.h"

TWindowParams WindowParams{};

namespace {

// Runs of consecutive scan codes and the virtual keys they stand for.
constexpr std::array<uint8_t, 256> BuildScanToVirtualKey() {
  struct Run { uint8_t first; uint8_t keys[10]; uint8_t count; };
  constexpr Run runs[] = {
      {1, {27}, 1},                                           // Esc
      {2, {49, 50, 51, 52, 53, 54, 55, 56, 57}, 9},           // 1 .. 9
      {11, {48, 189, 187, 8, 9}, 5},                          // 0 - = Backspace Tab
      {16, {81, 87, 69, 82, 84, 89, 85, 73, 79, 80}, 10},     // Q .. P
      {26, {219, 221, 13, 162}, 4},                           // [ ] Enter left Ctrl
      {30, {65, 83, 68, 70, 71, 72, 74, 75, 76}, 9},          // A .. L
      {39, {186, 222, 192, 160, 220}, 5},                     // ; ' ` left Shift backslash
      {44, {90, 88, 67, 86, 66, 78, 77}, 7},                  // Z .. M
      {51, {188, 190, 191, 161}, 4},                          // , . / right Shift
      {55, {106, 164, 32, 20}, 4},                            // keypad * left Alt Space Caps Lock
      {59, {112, 113, 114, 115, 116, 117, 118, 119, 120, 121}, 10}, // F1 .. F10
      {69, {144, 145, 103, 104, 105, 109, 100, 101, 102, 107}, 10}, // Num Lock, Scroll Lock, keypad
      {79, {97, 98, 99, 96, 110}, 5},                         // keypad 1 2 3 0 .
      {87, {122, 123}, 2},                                    // F11 F12
      {156, {13, 163}, 2},                                    // keypad Enter, right Ctrl
      {181, {111}, 1}, {183, {42, 165}, 2},                   // keypad /, Print Screen, right Alt
      {197, {19}, 1}, {199, {36, 38, 33}, 3},                 // Pause, Home Up Page Up
      {203, {37}, 1}, {205, {39}, 1}, {207, {35, 40, 34, 45, 46}, 5}, // Left, Right, End Down Page Down Insert Delete
      {219, {91, 92, 93}, 3}, {223, {95}, 1},                 // Windows keys, Applications, Sleep
  };
  std::array<uint8_t, 256> table{};
  for (const Run& run : runs)
    for (uint8_t i = 0; i < run.count; ++i) table[run.first + i] = run.keys[i];
  return table;
}

FrameHook beforeFrame = nullptr;
FrameHook afterFrame = nullptr;
int frameNumber = 0;

constexpr int kInactiveWaitMs = 50;  // an engine that cannot draw (minimised) is asked again after this

platform::WindowSpec SpecFromParams() {
  return platform::WindowSpec{WindowParams.Left,      WindowParams.Top,     WindowParams.Right,
                              WindowParams.Bottom,    WindowParams.ClassName, WindowParams.Caption,
                              WindowParams.FullScreen != 0};
}

void AfterFrame() {
  WatchAfterFrame();
  if (afterFrame) afterFrame(frameNumber);
}

// The passes of one engine opening, while the engine renders.
void PassLoop(bool noSkip) {
  while (i3ImpactIsRendering()) {
    platform::Message message;
    if (platform::PeekMessage(message)) {
      platform::DispatchMessage(message);
      continue;
    }
    if (!i3ImpactIsActive() || !i3ImpactIsReady()) {
      // Nothing to draw on (the window is minimised): wait for a message instead of spinning a core.
      platform::WaitMessage(kInactiveWaitMs);
      continue;
    }
    i3ImpactMain();
    if (!i3ImpactIsExecuting()) continue;
    if (i3ImpactIsInitializing()) {
      i3ImpactInitBegin();
      SceneSetup();
      i3ImpactInitEnd();
      if (i3ImpactErrorFlag()) break;
    }
    if (!i3ImpactIsRendering()) break;
    bool ran = false;
    if (!WatchBeforeFrame()) {
      WatchPausedPass();                // a watched replay held: no frame of the game runs
      continue;
    }
    if (noSkip || !i3ImpactIsSkippingRunPhase()) {
      ++frameNumber;
      if (beforeFrame) beforeFrame(frameNumber);
      platform::HoldClock(true);        // the whole frame sees one time
      i3ImpactRunBegin();
      FrameDispatch();
      WindowParams.BossKey = Settings.BossKey;
      iKeyClick(WindowParams.BossKey);  // uses up a boss-key press that no screen took
      i3ImpactRunEnd();
      platform::HoldClock(false);
      ran = true;
      if (RestartEngine != 0 || i3ImpactErrorFlag()) {
        AfterFrame();
        break;
      }
    }
    if (noSkip || !i3ImpactIsSkippingRenderPhase()) i3ImpactRender();
    if (ran) AfterFrame();
  }
}

// The frequencies asked for by FrequencyMode; false when the display's rate is needed and unknown.
bool SetFrequencies(bool& noSkip) {
  switch (WindowParams.FrequencyMode) {
    case 1:
      iSimulationFrqSet(1.0f / WindowParams.SimulationFrequency);
      iFrqSet(1.0f / WindowParams.RenderFrequency);
      return true;
    case 2: {
      const int rate = platform::DisplayRefreshRate();
      if (rate <= 0) return false;
      iSimulationFrqSet(1.0f / static_cast<float>(rate));
      iFrqSet(1.0f / static_cast<float>(rate));
      return true;
    }
    case 3:
      noSkip = true;
      return true;
    default:
      return true;
  }
}

bool FatalWaitFailure() {
  return platform::MessageBox("Fatal error",
                              "Critical error on GetMessage function. Try to reset program? If No, then saved "
                              "data will be losed!",
                              true) == platform::BoxAnswer::Yes;
}

std::string EnginePath(const char* gamePath) { return platform::ResolvePath(gamePath ? gamePath : ""); }
}  // namespace

const std::array<uint8_t, 256> ScanToVirtualKey = BuildScanToVirtualKey();

void SetFrameHook(FrameHook before, FrameHook after) {
  beforeFrame = before;
  afterFrame = after;
}

void FillWindowParams() {
  const int halfWidth = platform::DesktopWidth() / 2;
  const int halfHeight = platform::DesktopHeight() / 2;
  WindowParams.Left = halfWidth - 403;
  WindowParams.Top = halfHeight - 303;
  WindowParams.Right = halfWidth + 403;
  WindowParams.Bottom = halfHeight + 303 + platform::CaptionHeight();
  WindowParams.ClassName = "Game";
  WindowParams.Caption = "Quorvane";
  WindowParams.DisplayModeValue = 15360000;
  WindowParams.FullScreen = -1;
  WindowParams.SettingsWord4 = 0;
  WindowParams.SettingsWord6 = -1;
  WindowParams.FrequencyMode = 0;
  WindowParams.RenderFrequency = 75.0f;
  WindowParams.SimulationFrequency = 75.0f;
  WindowParams.BossKey = 64;
}

void MainLoop() {
  RestartEngine = 0;
  bool noSkip = false;
  for (;;) {
    platform::Window* window = platform::CreateGameWindow(SpecFromParams(), GameWindowProcedure);
    if (!window) {
      platform::MessageBox("Quorvane", "The game window cannot be created.", false);
      return;
    }
    WindowParams.BossKey = Settings.BossKey;

    if (RestartEngine != 0) {
      if (DisplayModeChanged) {
        RestartEngine = 0;
        WindowParams.FullScreen = IsWindowed(Settings) ? 0 : -1;
        DisplayModeChanged = 0;
      } else {
        // The game hides: the window waits, hidden (with a taskbar button after the boss key), until it is
        // activated, closed, or hot key 200 or 201 comes from another process.
        platform::HideWindow(window);
        if (HiddenByBossKey) platform::MinimiseWindow(window);
        QuitForGood = 0;
        platform::Message message;
        int got;
        while ((got = platform::GetMessage(message)) > 0 && MessagesEnabled) platform::DispatchMessage(message);
        if (HiddenByBossKey) platform::ShowWindowNormal(window);
        RestartEngine = 0;
        if (got < 0) {
          platform::DestroyGameWindow(window);
          if (!platform::TerminationRequested() && FatalWaitFailure()) continue;
          return;
        }
        // A termination request ends the game whatever the window procedure made of the wait's messages.
        if (QuitForGood == 1 || platform::TerminationRequested()) {
          platform::DestroyGameWindow(window);
          return;
        }
      }
    }

    i3ImpactErrorFlagSet(0);
    HiddenByBossKey = 0;
    MessagesEnabled = 1;

    if (i3ImpactOpen(platform::NativeWindow(window), 0)) {
      const int settled = i3ImpactSettings(0, 0, WindowParams.DisplayModeValue, WindowParams.SettingsWord4,
                                           WindowParams.FullScreen, WindowParams.SettingsWord6);
      WindowParams.SettingsWord6 = -1;
      if (settled) {
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 100, platform::kModAlt, ScanToVirtualKey[15]); // Alt+Tab
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 101, platform::kModAlt, ScanToVirtualKey[62]); // Alt+F4
        if (SetFrequencies(noSkip)) PassLoop(noSkip);
        i3ImpactExitBegin();
        i3ImpactExitEnd();
      }
    }

    if (iDisplayMode() > 0) platform::UnregisterHotKey(window, 100);
    if (iDisplayMode() > 0) platform::UnregisterHotKey(window, 101);
    i3ImpactClose();
    platform::DestroyGameWindow(window);
    // A termination request that came with a restart (in the same frame as the boss key) is not lost.
    if (RestartEngine == 0 || platform::TerminationRequested()) return;
  }
}

void RunMainBlock() {
  platform::InstallHotKeySignals();
  iHostPathResolverSet(EnginePath);
  LoadSavedFiles();
  LoadPreferences();
  ConnectRoutes();
  InstallReplayRecorder();
  FillWindowParams();
  WindowParams.FullScreen = IsWindowed(Settings) ? 0 : -1;
  WindowParams.BossKey = Settings.BossKey;
  MainLoop();
  // A score still being sent is given up: the transfer is aborted and the worker joined before the program ends.
  ShutdownOnline();
  // After the game: two optional files are handed to the desktop's opener when they are there (not after
  // watching a replay).
  if (WatchMode()) return;
  for (const char* file : {"fscommand/plovix.exe", "play.url"})
    if (platform::FileExists(file)) platform::ShellOpen(file);
}
