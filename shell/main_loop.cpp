// The spine of the program: the main block, the window, the engine's lifecycle and the pass loop that
// calls the scene set-up and the frame dispatch; closing and reopening the engine for a display-mode
// change or for hiding in full screen.
#include "shell/main_loop.h"

#include <string>

#include "core/language.h"
#include "core/level_sets.h"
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
      FrameDispatch();
      WindowParams.BossKey = Settings.BossKey;
      iKeyClick(WindowParams.BossKey);  // uses up a boss-key press that no screen took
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

// Whether the pass loop may run in the FrequencyMode asked for: not when it needs the display's rate and the
// rate is unknown. Mode 3 never skips a phase.
bool PacingReady(bool& noSkip) {
  if (WindowParams.FrequencyMode == 2) return platform::DisplayRefreshRate() > 0;
  if (WindowParams.FrequencyMode == 3) noSkip = true;
  return true;
}

bool FatalWaitFailure() {
  return platform::MessageBox("Fatal error",
                              "Critical error on GetMessage function. Try to reset program? If No, then saved "
                              "data will be losed!",
                              true) == platform::BoxAnswer::Yes;
}

std::string EnginePath(const char* gamePath) { return platform::ResolvePath(gamePath ? gamePath : ""); }
}  // namespace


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
  WindowParams.FullScreen = -1;
  WindowParams.FrequencyMode = 0;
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
      const int settled = i3ImpactSettings(WindowParams.FullScreen);
      if (settled) {
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 100, platform::kModAlt, Key::Tab);
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 101, platform::kModAlt, Key::F4);
        if (PacingReady(noSkip)) PassLoop(noSkip);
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
  StartChosenLanguage();
  RestoreLastLevelSet();             // the records panel shows the set played last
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
