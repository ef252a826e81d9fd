// Watching a replay in the running game: the game begins as a player begins it, and from its first frame every
// frame gets the recorded step, tick and input, paced to the real time the game took (or 2, 4, 8 times faster).
// Nothing of the player's is touched: no settings, records or replays are written, no record is offered, no
// score is sent; the player's settings come back afterwards. The player's own keys and pointer steer only the
// watching: P or Space pause, Right or F double the speed up to 8x, Left halves it back, Esc leaves.
#pragma once

#include <cstdint>
#include <string>

#include "core/replay_file.h"

// Reads a replay to watch; false with a message for the player when it is not a replay this game can play
// (another version's, damaged, missing).
bool ReadReplayToWatch(const std::string& file, Replay& replay, std::string& error);

// What comes after the replay: the program ends (a watch from the command line) or the records panel opens.
enum class WatchAfter { EndProgram, RecordsPanel };

// What the caption says of the game: the player's name (font bytes, may be empty) and the score, when known.
struct WatchTitle {
  std::string name;
  int32_t score = -1;                // -1: not known
};

// Starts watching: a game starts at once (from the main menu or the records panel) or, at the start of the
// program, as soon as the main menu takes input.
void StartWatch(Replay replay, WatchAfter after, const WatchTitle& title);
bool WatchUnderWay();                // from StartWatch until the replay is over or left
bool WatchMode();                    // the program was started to watch a replay and ends with it

// The game paces the frames to the replay's time; the harness runs them as fast as it can.
void SetWatchRealTime(bool on);
void SetWatchSpeed(int speed);       // 1, 2, 4 or 8
int  WatchSpeed();
// A key of the player's while watching (an engine key code): P or Space, Right or F, Left, Esc.
void WatchKey(int code);

// The main loop's part: before each frame (false: the watch is paused and this pass runs no frame; the pass
// then shows the held picture and waits), and after it.
bool WatchBeforeFrame();
void WatchPausedPass();
void WatchAfterFrame();
// The caption of a game being watched, printed with the play overlay.
void DrawWatchCaption();

// The outcome, once over.
enum class WatchOutcome { NotStarted, Running, Ended, Left, OutOfStep };
WatchOutcome WatchResult();
int32_t WatchFinalScore();           // the score the game ended with (Ended)
std::string WatchProblem();          // why it went out of step
double WatchWallSeconds();           // real time from the replay's first frame to its last
int64_t WatchFramesPlayed();

// "quorvane-12345-NAME.qrp" (the online table's download) or "12345-0a1b2c3d.qrp" (a kept record): the score and
// name in it, for the caption; -1 and "" when the name says nothing.
WatchTitle WatchTitleFromFileName(const std::string& fileName);
