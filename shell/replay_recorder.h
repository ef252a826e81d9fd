// The recording of every game played, from the frame it begins in to the frame it leaves play: the random
// seed, the settings, each frame's step and the input the frame saw. A finished game's replay is kept as
// the last one (core/replay_store.h); a game the window closes on before it ends is not kept.
#pragma once

#include <cstdint>

#include "core/replay_file.h"

void InstallReplayRecorder();          // the engine's input is watched from now on
void BeginReplay();                    // a game begins (the menu's fade-out has ended): frame 1 is the next
void NoteReplayFrame(int64_t counterDelta, uint32_t tick); // a frame begins, with the step it measured
void EndReplayFrame();                 // the frame is over: a game that left play is finished and kept

bool ReplayRecording();
int  FinishedReplays();                // how many games have been recorded to their end
const Replay& LastFinishedReplay();

// Playing a recording back (watched in the window or checked by the harness): the state the recorded game
// found when it began (the menu's animations, the enemies' motion, which carry over from earlier games), and one
// recorded event handed to the engine as the game saw it. A reseed acts before its frame, not here.
void RestoreRecordedStart(const Replay& replay);
void FeedReplayEvent(const ReplayEvent& event);

// Called by BeginReplay before it takes the game's seed, settings and clock (a replay being played back
// puts its own in place there).
void SetReplayBeginHook(void (*hook)());
