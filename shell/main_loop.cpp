// The spine of the program: the main block, the window, the engine's lifecycle and the pass loop that
// calls the scene set-up and the frame dispatch; closing and reopening the engine for a display-mode
// change or for hiding in full screen.
#include "shell/main_loop.h"

#include <string>

#include "core/language.h"
#include "core/level_sets.h"
#include "core/preferences.h"
#include "core/display_override.h"
#include "core/frame_globals.h"
#include "core/saved_files.h"
#include "core/screen_state.h"
#include "core/window_flags.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "online/conn_thread.h"
#include "online/game_ticket.h"
#include "platform/platform.h"
#include "platform/window_size.h"
#include "shell/frame_dispatch.h"
#include "shell/replay_recorder.h"
#include "shell/replay_watch.h"
#include "shell/routes.h"
#include "shell/scene_setup.h"
#include "shell/window_procedure.h"
#include "shell/window_size.h"

TWindowParams WindowParams{};
TCommandLineWindow CommandLineWindow{};
TWindowClient WindowClient{};

namespace {
constexpr const char* kPadMappingsFile = "data\\gamecontrollerdb.txt";

// What the main loop keeps from frame to frame, besides the window's parameters.
struct TLoopState {
  bool StartAtOnce = false;          // --play: "new game" as soon as the main menu takes input
  FrameHook BeforeFrame = nullptr;   // the harness's hooks around each frame of the game
  FrameHook AfterFrame = nullptr;
  int FrameNumber = 0;               // frames of the game run so far
  bool StillPause = false;           // the last frame showed a paused game that had not changed
};
TLoopState Loop;

constexpr int kInactiveWaitMs = 50;  // an engine that cannot draw (minimised) is asked again after this
// A still paused game waits this long at most for the player between two frames: a gamepad's button, which the
// wait does not see, is read at least this often.
constexpr int kStillPauseWaitMs = 100;

platform::WindowSpec SpecFromParams() {
  return platform::WindowSpec{WindowParams.Left,         WindowParams.Top,          WindowParams.Right,
                              WindowParams.Bottom,       WindowParams.ClassName,    WindowParams.Caption,
                              WindowParams.FullScreen != 0};
}

// The outer rectangle around a client area at (x, y).
void PlaceWindowParams(int x, int y, int width, int height) {
  const int centreX = x + width / 2, centreY = y + height / 2;
  WindowParams.Left = centreX - (width / 2 + 3);
  WindowParams.Right = centreX + (width / 2 + 3);
  WindowParams.Top = centreY - (height / 2 + 3);
  WindowParams.Bottom = centreY + height / 2 + 3 + platform::CaptionHeight();
  WindowClient.Width = width;
  WindowClient.Height = height;
}

// ---- The player's window: its size, place and maximised state go to preferences.ini when they change ----------
constexpr uint32_t kSettleMs = 1000;   // the desktop may still place a new window this long after it shows
constexpr uint32_t kQuietMs = 500;     // a size is written once the player has stopped resizing this long

struct PlacementWatch {
  platform::WindowPlacement last{};
  bool known = false;
  uint32_t shownAt = 0, changedAt = 0;
  bool unsaved = false;
};
PlacementWatch placementWatch;

void SaveWindowPreferences() {
  if (!placementWatch.unsaved) return;
  placementWatch.unsaved = false;
  SavePreferences();                   // a failure is said on stderr and costs only the window's size
}

// Once a frame: a window the player has resized, moved, maximised or restored is noted in Preferences, and the
// next window (after a display-mode change or hiding) opens the same.
void WatchWindowPlacement(platform::Window* window) {
  platform::WindowPlacement now{};
  if (!platform::GetWindowPlacement(window, now) || now.fullScreen || now.width <= 0) return;
  const uint32_t tick = platform::TickCount();
  PlacementWatch& watch = placementWatch;
  if (!watch.known) {
    watch = PlacementWatch{now, true, tick, tick, watch.unsaved};
    return;
  }
  const platform::WindowPlacement& last = watch.last;
  const bool changed = now.x != last.x || now.y != last.y || now.width != last.width || now.height != last.height ||
                       now.maximised != last.maximised;
  if (changed) {
    watch.last = now;
    if (tick - watch.shownAt >= kSettleMs || now.width != WindowClient.Width ||
        now.height != WindowClient.Height || now.maximised != WindowClient.Maximised) {
      Preferences.WindowMaximised = now.maximised;
      if (!now.maximised) {            // a maximised window keeps the size it is restored to
        Preferences.WindowWidth = now.width;
        Preferences.WindowHeight = now.height;
        Preferences.WindowX = now.x;
        Preferences.WindowY = now.y;
        PlaceWindowParams(now.x, now.y, now.width, now.height);
      }
      WindowClient.Maximised = now.maximised;
      watch.unsaved = true;
      watch.changedAt = tick;
    }
  }
  if (watch.unsaved && tick - watch.changedAt >= kQuietMs) SaveWindowPreferences();
}

void AfterFrame() {
  WatchAfterFrame();
  if (Loop.AfterFrame) Loop.AfterFrame(Loop.FrameNumber);
}

bool OpeningLightFading() { return Frames.LightLevel > 0 && Frames.LightLevel < 200; }

// The passes of one engine opening, while the engine renders.
void PassLoop(bool noSkip, platform::Window* window) {
  while (i3ImpactIsRendering()) {
    // A paused game that stands still waits for the player instead of drawing the same picture at the display's
    // rate. The frame after the wait runs before the input that ended it is read: the frame that resumes play
    // then follows a frame of its own instead of the wait, and moves the play no further than a paced frame does.
    bool waited = false;
    if (Loop.StillPause) {
      Loop.StillPause = false;
      waited = platform::CanWaitForInput();
      platform::WaitForInput(kStillPauseWaitMs);
    }
    platform::Message message;
    if (!waited && platform::PeekMessage(message)) {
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
    const long drawnBefore = iHostRenderStats().framesDrawn;
    if (!WatchBeforeFrame()) {
      WatchPausedPass();                // a watched replay held: no frame of the game runs
      continue;
    }
    if (noSkip || !i3ImpactIsSkippingRunPhase()) {
      ++Loop.FrameNumber;
      if (Loop.BeforeFrame) Loop.BeforeFrame(Loop.FrameNumber);
      // --play: "new game" once the opening is over and the main menu takes input, as a player would choose it.
      if (Loop.StartAtOnce) {
        if (ScreenState == ssGameSetup || ScreenState == ssPlaying) Loop.StartAtOnce = false;
        else if (ScreenState == ssMainMenu && !OpeningLightFading()) StartGame();
      }
      platform::HoldClock(true);        // the whole frame sees one time
      FrameDispatch();
      WindowParams.BossKey = Settings.BossKey;
      iKeyClick(WindowParams.BossKey);  // uses up a boss-key press that no screen took
      platform::HoldClock(false);
      // The main menu moves slowly (its ornaments pulse over seconds): left alone, it is drawn at 25 frames a second.
      iHostRestfulSet(ScreenState == ssMainMenu && !OpeningLightFading());
      ran = true;
      if (Requests.RestartEngine != 0 || i3ImpactErrorFlag()) {
        AfterFrame();
        break;
      }
    }
    if (noSkip || !i3ImpactIsSkippingRenderPhase()) i3ImpactRender();
    Loop.StillPause = ran && !waited && ScreenState == ssPaused && iHostRenderStats().framesDrawn == drawnBefore;
    if (ran) AfterFrame();
    WatchWindowPlacement(window);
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


void StartGameAtOnce(bool on) { Loop.StartAtOnce = on; }

void SetFrameHook(FrameHook before, FrameHook after) {
  Loop.BeforeFrame = before;
  Loop.AfterFrame = after;
}

WindowChoice ChooseWindow(const UsableArea& area, int preferredWidth, int preferredHeight, int preferredX,
                          int preferredY, bool preferredMaximised, int askedWidth, int askedHeight) {
  auto centred = [&area](int width, int height, bool maximised) {
    return WindowChoice{area.x + area.width / 2 - width / 2, area.y + area.height / 2 - height / 2, width, height,
                        maximised};
  };
  if (askedWidth > 0 && askedHeight > 0) return centred(askedWidth, askedHeight, false);
  if (preferredWidth > 0 && preferredHeight > 0 && preferredWidth <= area.width && preferredHeight <= area.height) {
    const bool placed = preferredX >= area.x && preferredY >= area.y &&
                        preferredX + preferredWidth <= area.x + area.width &&
                        preferredY + preferredHeight <= area.y + area.height;
    if (placed) return WindowChoice{preferredX, preferredY, preferredWidth, preferredHeight, preferredMaximised};
    return centred(preferredWidth, preferredHeight, preferredMaximised);
  }
  int multiple = 1;
  while (int64_t(800) * (multiple + 1) * 10 <= int64_t(area.width) * 9 &&
         int64_t(600) * (multiple + 1) * 10 <= int64_t(area.height) * 9)
    ++multiple;
  return centred(800 * multiple, 600 * multiple, preferredMaximised);
}

void FillWindowParams() {
  UsableArea area{};
  platform::DesktopUsableArea(area.x, area.y, area.width, area.height);
  const WindowChoice choice =
      ChooseWindow(area, Preferences.WindowWidth, Preferences.WindowHeight, Preferences.WindowX, Preferences.WindowY,
                   Preferences.WindowMaximised, CommandLineWindow.Width, CommandLineWindow.Height);
  PlaceWindowParams(choice.x, choice.y, choice.width, choice.height);
  WindowClient.Maximised = choice.maximised;
  WindowParams.ClassName = "Game";
  WindowParams.Caption = "Quorvane";
  WindowParams.FullScreen = -1;
  WindowParams.FrequencyMode = 0;
  WindowParams.BossKey = 64;
}

void MainLoop() {
  Requests.RestartEngine = 0;
  bool noSkip = false;
  for (;;) {
    platform::Window* window = platform::CreateSizedGameWindow(
        SpecFromParams(), GameWindowProcedure,
        platform::WindowClient{WindowClient.Width, WindowClient.Height, WindowClient.Maximised});
    if (!window) {
      platform::MessageBox("Quorvane", "The game window cannot be created.", false);
      return;
    }
    WindowParams.BossKey = Settings.BossKey;

    if (Requests.RestartEngine != 0) {
      if (Requests.DisplayModeChanged) {
        Requests.RestartEngine = 0;
        WindowParams.FullScreen = IsWindowed(Settings) ? 0 : -1;
        Requests.DisplayModeChanged = 0;
      } else {
        // The game hides: the window waits, hidden (with a taskbar button after the boss key), until it is
        // activated, closed, or hot key 200 or 201 comes from another process.
        platform::HideWindow(window);
        if (Requests.HiddenByBossKey) platform::MinimiseWindow(window);
        Requests.QuitForGood = 0;
        platform::Message message;
        int got;
        while ((got = platform::GetMessage(message)) > 0 && Requests.MessagesEnabled) platform::DispatchMessage(message);
        if (Requests.HiddenByBossKey) platform::ShowWindowNormal(window);
        Requests.RestartEngine = 0;
        if (got < 0) {
          platform::DestroyGameWindow(window);
          if (!platform::TerminationRequested() && FatalWaitFailure()) continue;
          return;
        }
        // A termination request ends the game whatever the window procedure made of the wait's messages.
        if (Requests.QuitForGood == 1 || platform::TerminationRequested()) {
          platform::DestroyGameWindow(window);
          return;
        }
      }
    }

    i3ImpactErrorFlagSet(0);
    Requests.HiddenByBossKey = 0;
    Requests.MessagesEnabled = 1;

    if (i3ImpactOpen(platform::NativeWindow(window), 0)) {
      const int settled = i3ImpactSettings(WindowParams.FullScreen);
      if (settled) {
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 100, platform::kModAlt, Key::Tab);
        if (iDisplayMode() > 0) platform::RegisterHotKey(window, 101, platform::kModAlt, Key::F4);
        placementWatch.known = false;
        if (PacingReady(noSkip)) PassLoop(noSkip, window);
      }
    }

    if (iDisplayMode() > 0) platform::UnregisterHotKey(window, 100);
    if (iDisplayMode() > 0) platform::UnregisterHotKey(window, 101);
    i3ImpactClose();
    platform::DestroyGameWindow(window);
    // A termination request that came with a restart (in the same frame as the boss key) is not lost.
    if (Requests.RestartEngine == 0 || platform::TerminationRequested()) return;
  }
}

void RunMainBlock() {
  platform::InstallHotKeySignals();
  iHostPathResolverSet(EnginePath);
  LoadPreferences();
  StartChosenLanguage();             // first: a records table made now bears the language's default name
  LoadSavedFiles();
  if (CommandLineWindow.Windowed >= 0) OverrideDisplayModeForThisRun(CommandLineWindow.Windowed == 1);
  RestoreLastLevelSet();             // the records panel shows the set played last
  ConnectRoutes();
  InstallReplayRecorder();
  // Pads SDL does not know may be described in the player's own mapping file.
  iPadStart(Preferences.PadEnabled ? 1 : 0, platform::ResolvePath(kPadMappingsFile).c_str());
  FillWindowParams();
  WindowParams.FullScreen = IsWindowed(Settings) ? 0 : -1;
  WindowParams.BossKey = Settings.BossKey;
  MainLoop();
  SaveWindowPreferences();
  // A score still being sent is given up, and so is a ticket being fetched: the transfers are aborted and the
  // workers joined before the program ends.
  ShutdownOnline();
  ShutdownGameTicket();
  // After the game: two optional files are handed to the desktop's opener when they are there (not after
  // watching a replay).
  if (WatchMode()) return;
  for (const char* file : {"fscommand/plovix.exe", "play.url"})
    if (platform::FileExists(file)) platform::ShellOpen(file);
}
