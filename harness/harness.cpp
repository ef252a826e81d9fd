// The harness: runs the real game headless and deterministically (SDL offscreen, software renderer, a fake
// clock, a fixed random seed, scripted input), takes pictures of chosen frames and dumps the state at the end.
// Its options: quorvane-harness --help. The harness speaks Russian, the game's own language, unless --lang names
// another.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/level_sets.h"
#include "core/game_random.h"
#include "engine/engine_host.h"
#include "engine/picture_place.h"
#include "harness/command_line.h"
#include "harness/live_sending.h"
#include "harness/replay_playback.h"
#include "harness/script.h"
#include "harness/state_dump.h"
#include "online/conn_thread.h"
#include "online/game_ticket.h"
#include "platform/platform.h"
#include "platform/window_size.h"
#include "shell/main_loop.h"
#include "shell/replay_watch.h"

namespace {
constexpr int64_t kMicrosPerFrameStep = 13000;    // one FrameStep unit: 13 ms
constexpr int64_t kClockStart = 10'000'000;       // the fake clock starts 10 s after "boot"

// ---- the fake clock: it moves only when a frame begins -------------------------------------------------------
// Counter and tick move together (the tick is the counter in ms), except while a replay gives each its own.
struct FakeClock final : platform::Clock {
  HarnessClockState state{kClockStart, 1'000'000, static_cast<uint32_t>(kClockStart / 1000)};
  uint32_t TickCount() override { return state.tick; }
  int64_t Counter() override { return state.counter; }
  int64_t CounterFrequency() override { return state.frequency; }
  void Advance(int step) {
    // At least one count a step, whatever the frequency: the opening must end on any clock.
    state.counter += std::max<int64_t>(1, state.frequency * kMicrosPerFrameStep / 1'000'000) * step;
    state.tick = static_cast<uint32_t>(state.counter / (state.frequency / 1000 > 0 ? state.frequency / 1000 : 1));
  }
};
FakeClock fakeClock;
double FakeSeconds() {
  return static_cast<double>(fakeClock.state.counter) / static_cast<double>(fakeClock.state.frequency);
}

// ---- the run's options and progress -----------------------------------------------------------------------------
HarnessOptions options;
std::vector<ScriptEvent> events;
size_t nextEvent = 0;
int lastFrame = 0;
bool failed = false;
int hiddenWaitCalls = 0;

// A run that cannot start: said in one line, exit status 2.
[[noreturn]] void Refuse(const std::string& problem) {
  std::fprintf(stderr, "quorvane-harness: %s\n", problem.c_str());
  std::exit(2);
}

std::string Absolute(const std::string& path) {
  return std::filesystem::absolute(path).lexically_normal().string();
}

void LoadScript() {
  if (options.script.empty()) return;
  std::ifstream in(options.script, std::ios::binary);
  if (!in) Refuse("cannot read the script " + options.script);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseScript(text.str(), events, error, options.windowWidth > 0 ? options.windowWidth : 800,
                   options.windowHeight > 0 ? options.windowHeight : 600)) {
    std::fprintf(stderr, "quorvane-harness: %s: %s\n", options.script.c_str(), error.c_str());
    std::exit(2);
  }
}

// The window's client area on the simulated desktop.
platform::WindowPlacement Client() {
  platform::WindowPlacement placement{0, 0, 800, 600, false, false};
  platform::GetWindowPlacement(platform::FindWindowByClass("Game"), placement);
  return placement;
}

void Apply(const ScriptEvent& event) {
  // While a replay is watched the player's keys steer the watching and nothing else reaches the game.
  if (WatchUnderWay() && event.action != ScriptAction::Close && event.action != ScriptAction::Terminate) {
    if (event.action == ScriptAction::KeyDown) WatchKey(event.a);
    return;
  }
  switch (event.action) {
    case ScriptAction::KeyDown: iHostKey(event.a, true); break;
    case ScriptAction::KeyUp: iHostKey(event.a, false); break;
    case ScriptAction::MouseDown: iHostMouseButton(event.a, true); break;
    case ScriptAction::MouseUp: iHostMouseButton(event.a, false); break;
    case ScriptAction::MouseMove: {
      // Window pixels, as a real pointer reports them; the engine takes them in the picture, letterbox aside.
      const platform::WindowPlacement client = Client();
      const EnginePicturePlace place = iHostPicturePlace(client.width, client.height);
      iHostMouseMove(static_cast<float>(event.a - place.x) / static_cast<float>(place.w),
                     static_cast<float>(event.b - place.y) / static_cast<float>(place.h));
      platform::SimulateCursor(client.x + event.a, client.y + event.b);
      break;
    }
    case ScriptAction::Close:
      platform::SimulateMessage(platform::Message{platform::MessageKind::Close, nullptr, 0});
      break;
    case ScriptAction::PadAttach:
      if (!iHostSimulatedPadAttach()) std::fprintf(stderr, "harness: no simulated pad (the pad layer is off)\n");
      break;
    case ScriptAction::PadDetach: iHostSimulatedPadDetach(); break;
    case ScriptAction::PadDown: iHostSimulatedPadButton(event.a, true); break;
    case ScriptAction::PadUp: iHostSimulatedPadButton(event.a, false); break;
    case ScriptAction::PadAxis: iHostSimulatedPadAxis(event.a, event.b); break;
    case ScriptAction::Terminate:
      raise(SIGTERM);                             // the game's own handler takes it, as from another process
      break;
    case ScriptAction::FocusLost:
    case ScriptAction::FocusGained:
      platform::SimulateMessage(platform::Message{platform::MessageKind::ActivateApp, nullptr,
                                                  event.action == ScriptAction::FocusGained ? 1 : 0});
      break;
  }
}

void BeforeFrame(int frame) {
  PaceLiveSendingFrame();
  if (!PlaybackLoaded() || !PlaybackBeforeFrame(frame)) fakeClock.Advance(options.step);
  hiddenWaitCalls = 0;
  while (nextEvent < events.size() && events[nextEvent].frame <= frame) Apply(events[nextEvent++]);
}

void AfterFrame(int frame) {
  lastFrame = frame;
  NoteLiveSendingFrame(frame);
  WatchReplayAfterFrame(frame);
  NoteWindowAfterFrame();
  if (auto shots = options.shots.find(frame); shots != options.shots.end()) {
    for (const std::string& file : shots->second) {
      const platform::WindowPlacement client = Client();
      if (!iHostScreenshotAtSize(file.c_str(), client.width, client.height)) {
        std::fprintf(stderr, "quorvane-harness: cannot write the picture of frame %d to %s\n", frame, file.c_str());
        failed = true;
      }
    }
  }
  if (auto states = options.states.find(frame); states != options.states.end()) {
    CaptureLastFrameSounds();          // the dump shows the sounds of this frame
    for (const std::string& file : states->second) {
      if (!WriteStateFile(file, frame)) {
        std::fprintf(stderr, "quorvane-harness: cannot write the state of frame %d to %s\n", frame, file.c_str());
        failed = true;
      }
    }
  }
  // The last frame is over: the window is closed, as a player would close it.
  if (frame >= options.frames || (PlaybackLoaded() && PlaybackAfterFrame(frame))) {
    options.frames = frame;
    CaptureLastFrameSounds();
    platform::SimulateMessage(platform::Message{platform::MessageKind::Close, nullptr, 0});
  }
}

// The game waits hidden (boss key or lost activation in full screen): nobody can click a taskbar button
// here, so hot key 200 brings it back at once, or 201 ends it when the run is over.
void WhileHidden() {
  if (++hiddenWaitCalls > 3) return;              // the wait does not end: let GetMessage fail
  // A termination scripted for the next frame arrives while the game waits.
  for (size_t i = nextEvent; i < events.size() && events[i].frame <= lastFrame + 1; ++i) {
    if (events[i].action != ScriptAction::Terminate) continue;
    std::fprintf(stderr, "harness: the game waits hidden after frame %d; termination\n", lastFrame);
    const ScriptEvent terminate = events[i];
    events.erase(events.begin() + static_cast<long>(i));
    Apply(terminate);
    return;
  }
  const int id = lastFrame >= options.frames ? 201 : 200;
  std::fprintf(stderr, "harness: the game waits hidden after frame %d; hot key %d\n", lastFrame, id);
  platform::SimulateMessage(platform::Message{platform::MessageKind::HotKey, nullptr, id});
}
}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = ReadHarnessOptions(argc, argv, options)) return *status;
  CommandLineLanguage = options.language;
  LoadScript();
  if (!options.replay.empty()) {
    std::string error;
    if (!LoadPlayback(options.replay, error)) {
      std::fprintf(stderr, "quorvane-harness: the replay %s cannot be played: %s\n", options.replay.c_str(),
                   error.c_str());
      return 2;
    }
    options.frames = 100000000;      // the replay says when the run ends
    StartPlayback(&fakeClock.state);
  }
  if (!options.watch.empty()) {
    // Watched as the game watches it, without its pacing: the run ends with the replay.
    if (!options.replay.empty()) Refuse("--replay and --watch do not go together");
    Replay replay;
    std::string error;
    if (!ReadReplayToWatch(options.watch, replay, error)) {
      std::fprintf(stderr, "quorvane-harness: %s\n", error.c_str());
      return 2;
    }
    options.frames = 100000000;
    StartWatch(std::move(replay), WatchAfter::EndProgram, WatchTitleFromFileName(options.watch));
  }

  // Headless: no display, no sound device, no pacing, pictures only when asked for.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);   // the software picture goes straight to the window, no GL
  const std::string root = Absolute(options.root);
  if (chdir(root.c_str()) != 0) Refuse("cannot enter the working folder " + root);
  platform::SetRoot(root);
  // The player's files (settings, records, replays) in a folder of their own: a root shared by several runs
  // at once (the score server's checks) is only read.
  if (!options.player.empty()) {
    std::error_code error;
    const std::filesystem::path own = std::filesystem::path(options.player) / "data";
    std::filesystem::create_directories(own, error);
    // The player's copies start as the root's, so that every save lands in the player's folder.
    for (const char* name : {"settings.dat", "records.dat"})
      if (std::filesystem::exists(std::filesystem::path(root) / "data" / name) && !std::filesystem::exists(own / name))
        std::filesystem::copy_file(std::filesystem::path(root) / "data" / name, own / name, error);
    platform::SetPlayerFolder(options.player);
  }
  if (!options.levels.empty()) {
    if (!options.replay.empty() || !options.watch.empty()) Refuse("--levels does not go with --replay or --watch");
    LevelSetEntry set;
    if (!PlayLevelSet(options.levels, set)) {
      std::fprintf(stderr, "quorvane-harness: the level set %s cannot be played: %s\n", options.levels.c_str(),
                   set.Error.c_str());
      return 2;
    }
    FixLevelSet(true);
    StartGameAtOnce(options.play);
  }
  if (!options.replay.empty()) FixLevelSet(true);   // a replay plays the built-in levels
  platform::UseSimulatedDesktop(true);
  if (options.windowWidth > 0) {
    platform::SimulateWindowSize(options.windowWidth, options.windowHeight);
    // A desktop that holds the window with room around it.
    platform::SimulateDesktopSize(std::max(1280, options.windowWidth + 160), std::max(1024, options.windowHeight + 160));
  }
  ScoreSending.WaitsForWorker = true;   // a sending's outcome shows at the frame after it starts, however long it takes
  GameTickets.WaitsForWorker = true;    // a game begins on the ticket asked for in the menus, however long it took
  if (options.liveSending) StartLiveSending(options.step);
  platform::SetClock(&fakeClock);
  iHostClockSet(FakeSeconds);
  iHostSoftwareRendererSet(1);
  iHostPacingSet(0);
  iHostDrawOnDemandSet(1);
  iHostPadOnlySimulated(1);          // a pad on the machine running the harness plays no part
  if (options.seeded) SetFixedSeed(true, options.seed);
  SetFrameHook(BeforeFrame, AfterFrame);
  platform::SetSimulatedWaitHook(WhileHidden);

  RunMainBlock();

  for (const auto& [frame, files] : options.shots) {
    if (frame > lastFrame) {
      std::fprintf(stderr, "quorvane-harness: no picture of frame %d: the game ended after frame %d\n", frame,
                   lastFrame);
      failed = true;
    }
  }
  if (!options.state.empty() && !WriteStateFile(options.state, lastFrame)) {
    std::fprintf(stderr, "quorvane-harness: cannot write the state to %s\n", options.state.c_str());
    failed = true;
  }
  if (PlaybackLoaded()) {
    // The outcome for whoever checks the replay: the score the game ended with, or why it did not end.
    if (!PlaybackInStep()) {
      std::fprintf(stderr, "quorvane-harness: the replay does not play back: %s\n", PlaybackProblem().c_str());
      std::printf("replay-out-of-step\n");
      return failed ? 1 : 3;
    }
    std::printf("replay-score %d\n", PlaybackScore());
  }
  if (!options.watch.empty()) {
    if (WatchResult() == WatchOutcome::OutOfStep) {
      std::fprintf(stderr, "quorvane-harness: the replay does not play back: %s\n", WatchProblem().c_str());
      std::printf("replay-out-of-step\n");
      return failed ? 1 : 3;
    }
    if (WatchResult() == WatchOutcome::Ended) std::printf("replay-score %d\n", WatchFinalScore());
  }
  return failed ? 1 : 0;
}
