// The checking of received replays: each is played back by the game's own harness in a child process of
// its own (argument vector only, never a shell; CPU, memory, file-size and wall-time limits; killed with its
// process group when its time is up), and its entry is marked verified only when the playback ends with
// the score that was submitted. The checks wait in the database (see score_store.h): a fixed number of checking
// threads, in the serving process or in checker processes anywhere, take them one at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/score_store.h"

struct TReplayCheckSettings {
  std::string GameRoot;              // a working folder of the same game version; empty: no checking
  std::string Harness;               // the harness binary that plays replays back
  int Workers = -1;                  // replays checked at once by this process; -1: 1 on SQLite, 0 on PostgreSQL
  int QueueLength = 1000;            // replays waiting for a checker; more are refused for later
  int PerAddress = 4;                // replays of one client address waiting or being checked; 0: no limit
  int CpuSeconds = 120;              // of one playback
  int WallSeconds = 300;             // of one playback, waiting included
  int MemoryMiB = 2048;              // address space of one playback
  size_t MaxReplayBytes = 8u << 20;  // a replay of several hours is far smaller
  int LeaseSeconds = 120;            // a check whose process stopped renewing it for this long is released
};

// What a playback gave: the score the game ended with, or why there is none.
struct TReplayPlay {
  bool Played = false;
  int64_t Score = 0;
  std::string Problem;
  double CpuSeconds = 0;             // of the child, user and system
};

// Plays `replay` (the bytes of a replay file) in a child process and waits for it within the limits; `cancel`,
// when set, ends the wait at once (the child is killed).
TReplayPlay PlayReplayInChild(const TReplayCheckSettings& settings, const std::string& replay,
                              const std::atomic<bool>* cancel = nullptr);

// Playback folders of servers that are gone (killed before they could remove them), under the temporary folder.
void RemoveOrphanedPlaybackFolders();

// The harness beside `serverExecutable` (the two are built and installed together).
std::string HarnessBeside(const std::string& serverExecutable);

// Takes the checks waiting in the database and plays them, `Workers` at a time (0: takes none, only keeps the
// leases). Whatever process runs it (a serving instance, or a checker of its own on any machine) keeps the leases of
// the checks it holds alive, settles their verdicts (again until the database takes them), releases the leases of
// dead processes and removes the playback folders they left. Stopping kills the playbacks under way and gives their
// checks back to the queue.
class TCheckRunner {
public:
  TCheckRunner(TReplayCheckSettings settings, TScoreStore& store);
  ~TCheckRunner();
  TCheckRunner(const TCheckRunner&) = delete;
  TCheckRunner& operator=(const TCheckRunner&) = delete;

  // A check was queued here: a waiting checker looks at once instead of at its next round.
  void Poke();
  const TReplayCheckSettings& Settings() const { return Config; }
  // The tokens of the checks under way or whose verdict waits for the database.
  std::vector<std::string> TokensInHand();

private:
  struct TUnsettled {
    std::string Token;
    bool Verified;
  };
  void Work();
  void KeepLeases();

  TReplayCheckSettings Config;
  TScoreStore& Store;
  std::mutex Mutex;
  std::condition_variable Wake, LeaseWake;
  std::vector<std::string> Running;
  std::vector<TUnsettled> Unsettled;
  std::vector<std::thread> Threads;
  std::thread Leases;
  bool Stopping = false;
  bool Poked = false;
  std::atomic<bool> Cancel{false};
};
