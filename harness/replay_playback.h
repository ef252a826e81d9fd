// The harness's playback of a replay (--replay FILE): the game starts as a player would start it (the
// opening fades, then the main menu's first item); from the frame the game begins in, each frame gets the
// recorded step and tick and the recorded input instead of the clock and the script; after the last
// recorded frame the window is closed.
#pragma once

#include <cstdint>
#include <string>

#include "core/replay_file.h"

// The harness's clock, which the playback moves.
struct HarnessClockState {
  int64_t counter = 0;
  int64_t frequency = 1'000'000;
  uint32_t tick = 0;
};

bool LoadPlayback(const std::string& file, std::string& error);  // false: not a replay this game can play
bool PlaybackLoaded();
const Replay& PlaybackReplay();
void StartPlayback(HarnessClockState* clock);   // installs the hook that gives the game the replay's start

// Before frame `frame`: true while the replay drives the frame (the clock was moved and the input applied);
// false during the opening, when the harness moves its clock itself.
bool PlaybackBeforeFrame(int frame);
// After the frame: true when the replay is over and the window is to be closed.
bool PlaybackAfterFrame(int frame);
// The outcome, once over: whether the game ended exactly with the replay's last frame, and its score.
bool PlaybackInStep();
int32_t PlaybackScore();
std::string PlaybackProblem();
