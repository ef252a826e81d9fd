// Playback of a replay through the game's own loop.
#include "harness/replay_playback.h"

#include <vector>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/preferences.h"
#include "core/scene_globals.h"
#include "core/saved_files.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "menus/main_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/replay_recorder.h"

namespace {
Replay replay;
bool loaded = false;
HarnessClockState* playbackClock = nullptr;
enum class Phase { Opening, Playing, Over } phase = Phase::Opening;
size_t next = 0;                     // the replay frame the next game frame plays
int finishedBefore = 0;
bool inStep = false;
int32_t score = 0;
std::string problem;

// The game begins: it gets the replay's settings, seed and tick in place of its own.
void BeginFromReplay() {
  Settings = replay.settings;
  GameRandom.RandSeed = replay.seed;
  platform::HoldClock(false);        // the frame's held time moves to the replay's start
  playbackClock->tick = replay.startTick;
  platform::HoldClock(true);
  // The menu's animations and the enemies' motion as the recorded game found them.
  RestoreRecordedStart(replay);
  phase = Phase::Playing;
  finishedBefore = FinishedReplays();
}


void Finish(bool ended) {
  phase = Phase::Over;
  inStep = ended && next == replay.frames.size();
  score = ended ? LastFinishedReplay().finalScore : 0;
  if (!ended) problem = "the game did not end with the replay's last frame";
  else if (!inStep)
    problem = "the game ended at frame " + std::to_string(next) + " of the replay's " +
              std::to_string(replay.frames.size());
}
}  // namespace

bool LoadPlayback(const std::string& file, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadGameFile(file, kMostReplayBytes, bytes, &error)) {
    if (error.empty()) error = "cannot read it (missing, not a regular file, or larger than a replay can be)";
    return false;
  }
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, error)) return false;
  loaded = true;
  return true;
}

bool PlaybackLoaded() { return loaded; }
const Replay& PlaybackReplay() { return replay; }

void StartPlayback(HarnessClockState* harnessClock) {
  playbackClock = harnessClock;
  playbackClock->frequency = replay.counterFrequency;
  if (replay.desktopWidth > 0 && replay.desktopHeight > 0)
    platform::SimulateDesktopSize(replay.desktopWidth, replay.desktopHeight);
  SetReplayBeginHook(BeginFromReplay);
}

bool PlaybackBeforeFrame(int) {
  if (phase == Phase::Opening) {
    // The player chooses a new game as soon as the main menu takes input.
    if (ScreenState == ssMainMenu) MainMenu.DoItem(1);
    return false;
  }
  if (phase != Phase::Playing || next >= replay.frames.size()) return phase == Phase::Playing;
  const ReplayFrame& frame = replay.frames[next++];
  playbackClock->counter += frame.counterDelta;
  playbackClock->tick += frame.tickDelta;
  for (uint32_t i = 0; i < frame.eventCount; ++i) FeedReplayEvent(replay.events[frame.firstEvent + i]);
  return true;
}

bool PlaybackAfterFrame(int) {
  if (phase != Phase::Playing) return phase == Phase::Over;
  const bool ended = FinishedReplays() != finishedBefore;
  if (ended || next >= replay.frames.size()) {
    Finish(ended);
    return true;
  }
  // An engine restart before the next frame gives the generator the seed it had then.
  const ReplayFrame& coming = replay.frames[next];
  for (uint32_t i = 0; i < coming.eventCount; ++i)
    if (replay.events[coming.firstEvent + i].kind == ReplayEventKind::Reseed)
      SetFixedSeed(true, static_cast<uint32_t>(replay.events[coming.firstEvent + i].a));
  return false;
}

bool PlaybackInStep() { return inStep; }
int32_t PlaybackScore() { return score; }
std::string PlaybackProblem() { return problem; }
