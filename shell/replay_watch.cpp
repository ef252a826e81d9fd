// Watching a replay in the running game: the replay's clock in place of the real one, its input in place of
// the player's, the frames paced to the time the game took, and the player's settings put back afterwards.
#include "shell/replay_watch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

#include "common/whole_number.h"
#include "core/frame_globals.h"
#include "core/preferences.h"
#include "core/level_sets.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/pointer.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "menus/main_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/replay_recorder.h"
#include "texts/texts.h"

namespace {
using WallClock = std::chrono::steady_clock;

constexpr int kMostSpeed = 8;
constexpr int kKeyF = 33;                          // engine key code of F
constexpr double kDrawPeriod = 1.0 / 75;           // above 1x, frames closer than this to the last drawn are not drawn
constexpr double kFallenBehind = 2.0;              // seconds late: the schedule starts again from now
constexpr int kPausedWaitMs = 50;
constexpr float kCaptionScale = 0.33f, kCaptionRight = 15.6f, kCaptionY = -11.55f;   // text space
constexpr float kPausedX = -8.0f;


// The replay's clock: it moves only when a replayed frame begins, by what the recorded frame measured.
struct ReplayClock final : platform::Clock {
  int64_t counter = 0, frequency = 1'000'000;
  uint32_t tick = 0;
  uint32_t TickCount() override { return tick; }
  int64_t Counter() override { return counter; }
  int64_t CounterFrequency() override { return frequency; }
};

enum class Phase { Idle, Opening, Playing, Over };

struct Watch {
  Replay replay;
  WatchAfter after = WatchAfter::EndProgram;
  WatchTitle title;
  Phase phase = Phase::Idle;
  bool programWatch = false;
  bool realTime = false;
  int speed = 1;
  bool paused = false;
  bool pauseShown = false;             // the paused picture has been drawn
  bool leaveAsked = false;
  size_t next = 0;                     // the replay frame the next game frame plays
  int finishedBefore = 0;
  WatchOutcome outcome = WatchOutcome::NotStarted;
  int32_t finalScore = 0;
  std::string problem;
  // The player's own, put back afterwards.
  GameSettings settings{};
  int padDeadZone = 0;               // the player's, while the replay's is in use
  bool seedFixed = false;
  uint32_t fixedSeed = 0;
  platform::Clock* ownClock = nullptr;
  long double ownFrequencyInverse = 0;
  // Pacing: replay time (counts of the replay's counter) against real time, from the last anchor.
  int64_t replayCounts = 0, anchorCounts = 0, totalCounts = 0;
  WallClock::time_point anchorWall, lastDrawn, firstFrameWall, lastFrameWall;
  int64_t framesPlayed = 0;
  // The caption as last composed: its clock moves once a second, so it is composed again only then.
  struct Caption {
    long long played = -1, total = -1;
    int speed = 0, font = 0;
    std::string line;
    float width = 0;
  } caption;
};

Watch watch;
ReplayClock replayClock;

double SecondsSince(WallClock::time_point since) {
  return std::chrono::duration<double>(WallClock::now() - since).count();
}

// The player's keyboard and mouse while a watch is under way: the watching keys act, nothing reaches the game.
bool FilterDevice(EngineInputKind kind, int code, bool down) {
  if (kind == EngineInputKind::Key && down) WatchKey(code);
  return false;
}

void Anchor() {
  watch.anchorCounts = watch.replayCounts;
  watch.anchorWall = WallClock::now();
}

void ReleaseEverything() {
  // The replay starts from a keyboard and mouse at rest, as its recording did: nothing held, no click waiting.
  for (int key = 1; key < 256; ++key) {
    if (iKeyDown(key)) iHostKey(key, false);
    iKeyClick(key);
  }
  for (int button = 0; button < 2; ++button) {
    if (iMouseButtonDown(button)) iHostMouseButton(button, false);
    iMouseButtonClick(button);
  }
  iMouseReset(iVector2{0.5f, 0.5f});
  Pointer.MouseClickState = 0;
}


// The game begins (the menu's fade-out has ended): it gets the replay's settings, seed, clock and the state
// of everything that carries over into a game, in place of its own.
void BeginFromReplay() {
  const Replay& replay = watch.replay;
  ReleaseEverything();
  Settings = replay.settings;
  GameRandom.RandSeed = replay.seed;
  // The frame goes on with the replay's clock: its counter where the frame's stood, its tick the recorded one.
  replayClock.frequency = replay.counterFrequency;
  replayClock.counter = platform::PerformanceCounter();
  replayClock.tick = replay.startTick;
  watch.ownFrequencyInverse = Frames.CounterFrequencyInverse;
  Frames.CounterFrequencyInverse = 1.0L / static_cast<long double>(replay.counterFrequency);
  platform::HoldClock(false);
  watch.ownClock = platform::CurrentClock();
  platform::SetClock(&replayClock);
  platform::HoldClock(true);
  // The recorded desktop: its size, its pointer, the window where the game placed it.
  if (replay.desktopWidth > 0 && replay.desktopHeight > 0)
    platform::SimulateDesktopSize(replay.desktopWidth, replay.desktopHeight);
  platform::SimulateCursor(0, 0);
  platform::UseRecordedDesktop(true);
  // The menu's animations and the enemies' motion as the recorded game found them.
  RestoreRecordedStart(replay);
  watch.phase = Phase::Playing;
  watch.finishedBefore = FinishedReplays();
  watch.replayCounts = 0;
  Anchor();
  watch.lastDrawn = watch.anchorWall;
  if (watch.realTime) iHostPacingSet(0);   // the watch paces the frames itself
}

// The game's own clock, settings and input again.
void RestorePlayer() {
  platform::HoldClock(false);
  platform::SetClock(watch.ownClock);
  platform::UseRecordedDesktop(false);
  if (watch.ownFrequencyInverse > 0) Frames.CounterFrequencyInverse = watch.ownFrequencyInverse;
  Frames.LastCounter = platform::PerformanceCounter();
  Settings = watch.settings;
  Preferences.PadDeadZone = watch.padDeadZone;
  SetFixedSeed(watch.seedFixed, watch.fixedSeed);
  iHostDeviceFilterSet(nullptr);
  SetReplayBeginHook(nullptr);
  SetRecordCheckDetour(nullptr);
  if (watch.realTime) {
    iHostPacingSet(1);
    iHostDrawOnDemandSet(0);
  }
  ReleaseEverything();
  if (!watch.programWatch) SuspendSaving(false);
}

// After the replay, from the records panel: the panel again, beside the main menu, with the menu's music.
void BackToRecordsPanel() {
  Game.HidePlayfield();
  ShowMenuBackdrop();
  Game.ResetGame();
  iPrintsHide();
  MainMenu.ShowButtons();
  Frames.MenuBackdropShown = 1;
  SetScreenState(ssRecords);
  RecordsMenu.Open();
  iSpriteShow(Scene.CursorSprite);
  PlayMusic("1");
}

void Finish(WatchOutcome outcome) {
  const bool wasPlaying = watch.phase == Phase::Playing;
  watch.phase = Phase::Over;
  watch.outcome = outcome;
  if (wasPlaying) RestorePlayer();
  else {
    iHostDeviceFilterSet(nullptr);
    SetReplayBeginHook(nullptr);
    SetRecordCheckDetour(nullptr);
    if (!watch.programWatch) SuspendSaving(false);
  }
  if (outcome == WatchOutcome::OutOfStep)
    std::fprintf(stderr, "quorvane: the replay does not play back: %s\n", watch.problem.c_str());
  if (watch.programWatch) {
    iExit();                            // the program ends after this frame
    return;
  }
  // The panel again, its music at the player's volume.
  if (ScreenState != ssRecords) BackToRecordsPanel();
  else PlayMusic(kMenuTrack);
  if (outcome == WatchOutcome::OutOfStep)
    platform::MessageBox("Quorvane", "This replay does not play back in this version of the game.", false);
}

// The game ended (its game-over picture is over, or the game was given up from its dialog): no record is
// offered; the watch is over.
void GameEnded() {
  if (watch.after == WatchAfter::EndProgram) {
    SetScreenState(ssMainMenu);  // out of play: the last frame of the game
    return;
  }
  BackToRecordsPanel();
}

void LeaveNow() {
  watch.leaveAsked = false;
  if (watch.phase == Phase::Playing) {
    // Given up mid-game: the recording of the watched game ends with it, and nothing is kept of it.
    if (watch.after == WatchAfter::RecordsPanel) BackToRecordsPanel();
    else SetScreenState(ssMainMenu);
  }
  Finish(WatchOutcome::Left);
}

std::string Clock(double seconds) {
  const long long whole = static_cast<long long>(seconds);
  char text[24];
  std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

void Pace() {
  const double replaySeconds =
      static_cast<double>(watch.replayCounts - watch.anchorCounts) / static_cast<double>(watch.replay.counterFrequency);
  const double due = replaySeconds / watch.speed;
  const double late = SecondsSince(watch.anchorWall) - due;
  if (late > kFallenBehind) {
    Anchor();                           // the machine stood still a while: no rush to catch up
  } else if (late < 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(-late));
  }
  // Above real speed not every frame is drawn: the window shows at most its usual rate.
  const bool draw = watch.speed == 1 || SecondsSince(watch.lastDrawn) >= kDrawPeriod;
  iHostDrawOnDemandSet(draw ? 0 : 1);
  if (draw) watch.lastDrawn = WallClock::now();
}
}  // namespace

// ---- Reading ---------------------------------------------------------------------------------------------------

bool ReadReplayToWatch(const std::string& file, Replay& replay, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!platform::ReadGameFile(file, kMostReplayBytes, bytes, &reason)) {
    error = "cannot read " + file + (reason.empty() ? "" : ": " + reason);
    return false;
  }
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, reason)) {
    error = file + " cannot be played: " + reason;
    return false;
  }
  return true;
}

WatchTitle WatchTitleFromFileName(const std::string& fileName) {
  WatchTitle title;
  std::string stem = std::filesystem::path(fileName).filename().string();
  if (!stem.ends_with(".qrp")) return title;
  stem.resize(stem.size() - 4);
  if (stem.starts_with("quorvane-")) stem = stem.substr(9);
  size_t digits = 0;
  while (digits < stem.size() && digits < 9 && stem[digits] >= '0' && stem[digits] <= '9') ++digits;
  if (digits == 0 || (digits < stem.size() && stem[digits] != '-')) return title;
  title.score = ParseWhole<int>(std::string_view(stem).substr(0, digits)).value_or(0);
  // A downloaded file's name ends in the player's name; a kept record's in its id, which says nothing.
  if (fileName.find("quorvane-") != std::string::npos && digits + 1 < stem.size()) {
    for (char c : stem.substr(digits + 1, 10))
      title.name += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : ' ';
  }
  return title;
}

// ---- Starting and steering ---------------------------------------------------------------------------------------

void StartWatch(Replay replay, WatchAfter after, const WatchTitle& title) {
  const bool realTime = watch.realTime;
  const bool programWatch = after == WatchAfter::EndProgram;
  watch = Watch{};
  watch.replay = std::move(replay);
  watch.after = after;
  watch.title = title;
  watch.realTime = realTime;
  watch.programWatch = programWatch;
  watch.phase = Phase::Opening;
  watch.outcome = WatchOutcome::Running;
  for (const ReplayFrame& frame : watch.replay.frames) watch.totalCounts += frame.counterDelta;
  watch.settings = Settings;
  watch.padDeadZone = Preferences.PadDeadZone;
  FixedSeedState(watch.seedFixed, watch.fixedSeed);
  SuspendSaving(true);
  iHostDeviceFilterSet(FilterDevice);
  SetReplayBeginHook(BeginFromReplay);
  SetRecordCheckDetour(GameEnded);
  PlayBuiltInLevels();               // replays are kept of the built-in levels only
  // From the records panel the game starts at once; at the start of the program, once the main menu is up.
  if (!programWatch && (ScreenState == ssRecords || ScreenState == ssMainMenu)) StartGame();
}

bool WatchUnderWay() { return watch.phase == Phase::Opening || watch.phase == Phase::Playing; }
bool WatchMode() { return watch.programWatch; }

void SetWatchRealTime(bool on) { watch.realTime = on; }

void SetWatchSpeed(int speed) {
  watch.speed = std::clamp(speed, 1, kMostSpeed);
  Anchor();
}

int WatchSpeed() { return watch.speed; }

void WatchKey(int code) {
  if (!WatchUnderWay()) return;
  if (code == Key::Esc) watch.leaveAsked = true;
  else if (code == Key::P || code == Key::Space || code == Key::Pause) {
    if (watch.phase != Phase::Playing || !watch.realTime) return;   // the harness does not wait
    watch.paused = !watch.paused;
    watch.pauseShown = false;
    if (!watch.paused) Anchor();
  } else if (code == Key::Right || code == kKeyF) {
    SetWatchSpeed(std::min(watch.speed * 2, kMostSpeed));
  } else if (code == Key::Left) {
    SetWatchSpeed(std::max(watch.speed / 2, 1));
  }
}

// ---- Frames --------------------------------------------------------------------------------------------------------

bool WatchBeforeFrame() {
  if (watch.leaveAsked && WatchUnderWay()) {
    if (watch.phase == Phase::Opening) {
      Finish(WatchOutcome::Left);
      return true;
    }
    watch.paused = false;
  }
  if (watch.phase == Phase::Opening) {
    // The watcher chooses a new game as soon as the main menu takes input.
    if (ScreenState == ssMainMenu || ScreenState == ssRecords) StartGame();
    return true;
  }
  if (watch.phase != Phase::Playing) return true;
  if (watch.paused) return false;
  if (watch.next >= watch.replay.frames.size()) return true;
  const ReplayFrame& frame = watch.replay.frames[watch.next++];
  replayClock.counter += frame.counterDelta;
  replayClock.tick += frame.tickDelta;
  watch.replayCounts += frame.counterDelta;
  for (uint32_t i = 0; i < frame.eventCount; ++i) FeedReplayEvent(watch.replay.events[frame.firstEvent + i]);
  if (watch.realTime) Pace();
  if (watch.framesPlayed++ == 0) watch.firstFrameWall = WallClock::now();
  watch.lastFrameWall = WallClock::now();
  return true;
}

void WatchPausedPass() {
  if (!watch.pauseShown) {
    // The last picture again, with the word on the caption's line (the level's own captions take the middle).
    iHostReprintShown();
    iPrintColorSet(1, 1, 0, 1);
    iPrint(texts::Printed("print.watch_paused").c_str(), iVector2{kPausedX, kCaptionY}, iVector2{0.45f, 0.45f}, 0.1f,
           Scene.TextFont);
    iPrintColorSet(1, 1, 1, 1);
    iHostDrawOnDemandSet(0);
    iRender();
    watch.pauseShown = true;
  }
  platform::WaitMessage(kPausedWaitMs);
}

void WatchAfterFrame() {
  if (watch.phase != Phase::Playing) return;
  if (watch.leaveAsked) {
    LeaveNow();
    return;
  }
  const bool ended = FinishedReplays() != watch.finishedBefore;
  if (ended || watch.next >= watch.replay.frames.size()) {
    watch.lastFrameWall = WallClock::now();
    if (ended && watch.next == watch.replay.frames.size()) {
      watch.finalScore = LastFinishedReplay().finalScore;
      Finish(WatchOutcome::Ended);
      return;
    }
    watch.problem = ended ? "the game ended at frame " + std::to_string(watch.next) + " of the replay's " +
                                std::to_string(watch.replay.frames.size())
                          : "the game did not end with the replay's last frame";
    if (!ended) {
      if (watch.after == WatchAfter::RecordsPanel) BackToRecordsPanel();
      else SetScreenState(ssMainMenu);
    }
    Finish(WatchOutcome::OutOfStep);
    return;
  }
  // An engine restart before the next frame gives the generator the seed it had then.
  const ReplayFrame& coming = watch.replay.frames[watch.next];
  for (uint32_t i = 0; i < coming.eventCount; ++i)
    if (watch.replay.events[coming.firstEvent + i].kind == ReplayEventKind::Reseed)
      SetFixedSeed(true, static_cast<uint32_t>(watch.replay.events[coming.firstEvent + i].a));
}

void DrawWatchCaption() {
  if (watch.phase != Phase::Playing) return;
  const double frequency = static_cast<double>(watch.replay.counterFrequency);
  const double played = static_cast<double>(watch.replayCounts) / frequency;
  const double total = static_cast<double>(watch.totalCounts) / frequency;
  const long long playedSeconds = static_cast<long long>(played), totalSeconds = static_cast<long long>(total);
  Watch::Caption& caption = watch.caption;
  if (caption.played != playedSeconds || caption.total != totalSeconds || caption.speed != watch.speed ||
      caption.font != Scene.TextFont) {
    std::string line = texts::Printed("print.watch");
    if (!watch.title.name.empty()) line += "  " + watch.title.name;
    if (watch.title.score >= 0) line += "  " + std::to_string(watch.title.score);
    else line += "  " + std::to_string(watch.replay.finalScore);
    line += "  " + Clock(played) + " / " + Clock(total);
    if (watch.speed > 1) line += "  x" + std::to_string(watch.speed);
    caption = {playedSeconds, totalSeconds, watch.speed, Scene.TextFont, std::move(line), 0};
    caption.width = iPrintWidth(caption.line.c_str(), kCaptionScale, Scene.TextFont);
  }
  // Under the bat's lowest place, right-aligned like the speed and missiles at the left: nothing of play is covered.
  iPrintColorSet(1, 0.85f, 0.3f, 1);
  iPrint(caption.line.c_str(), iVector2{kCaptionRight - caption.width, kCaptionY}, iVector2{kCaptionScale, kCaptionScale},
         0.1f, Scene.TextFont);
  iPrintColorSet(1, 1, 1, 1);
}

WatchOutcome WatchResult() { return watch.outcome; }
int32_t WatchFinalScore() { return watch.finalScore; }
std::string WatchProblem() { return watch.problem; }
double WatchWallSeconds() {
  return watch.framesPlayed == 0 ? 0 : std::chrono::duration<double>(watch.lastFrameWall - watch.firstFrameWall).count();
}
int64_t WatchFramesPlayed() { return watch.framesPlayed; }
