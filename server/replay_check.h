// The checking of received replays: each is played back by the game's own harness in a child process of
// its own (argument vector only, never a shell; CPU, memory, file-size and wall-time limits; killed with its
// process group when its time is up), and its entry is marked verified only when the playback ends with
// the score that was submitted. A bounded queue and a fixed number of checking threads keep a flood of
// replays from stalling the server: what does not fit is refused at once.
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

struct TReplayCheckSettings {
  std::string GameRoot;              // a working folder of the same game version; empty: no checking
  std::string Harness;               // the harness binary that plays replays back
  int Workers = 1;                   // replays checked at once
  int QueueLength = 16;              // replays waiting for a checker; more are refused
  int CpuSeconds = 120;              // of one playback
  int WallSeconds = 300;             // of one playback, waiting included
  int MemoryMiB = 2048;              // address space of one playback
  size_t MaxReplayBytes = 8u << 20;  // a replay of several hours is far smaller
  int LeaseSeconds = 120;            // a check whose server stopped renewing it for this long is given up
};

// What a playback gave: the score the game ended with, or why there is none.
struct TReplayPlay {
  bool Played = false;
  int64_t Score = 0;
  std::string Problem;
  double CpuSeconds = 0;             // of the child, user and system
  bool Abandoned = false;            // never checked: the server stopped first (the replay may come again)
};

// Plays `replay` (the bytes of a replay file) in a child process and waits for it within the limits; `cancel`,
// when set, ends the wait at once (the child is killed).
TReplayPlay PlayReplayInChild(const TReplayCheckSettings& settings, const std::string& replay,
                              const std::atomic<bool>* cancel = nullptr);

// Playback folders of servers that are gone (killed before they could remove them), under the temporary folder.
void RemoveOrphanedPlaybackFolders();

// The harness beside `serverExecutable` (the two are built and installed together).
std::string HarnessBeside(const std::string& serverExecutable);

class TReplayChecker {
public:
  // Called on a checking thread when a replay has been played: `verified` when it ended with `claimedScore`.
  using TVerdict = std::function<void(const std::string& token, bool verified, const TReplayPlay& play)>;

  TReplayChecker(TReplayCheckSettings settings, TVerdict verdict);
  // Stops taking replays, kills the playbacks under way and gives the verdict "abandoned" for them and for
  // every replay still waiting.
  ~TReplayChecker();
  TReplayChecker(const TReplayChecker&) = delete;
  TReplayChecker& operator=(const TReplayChecker&) = delete;

  // False when the queue is full (the sender may try again later).
  bool Enqueue(std::string token, int64_t claimedScore, std::string replay);
  const TReplayCheckSettings& Settings() const { return Config; }
  // The tokens of the replays waiting or under way (their leases are renewed while the server lives).
  std::vector<std::string> TokensInHand();

private:
  struct TJob {
    std::string Token;
    int64_t ClaimedScore;
    std::string Replay;
  };
  void Work();

  TReplayCheckSettings Config;
  TVerdict Verdict;
  std::mutex Mutex;
  std::condition_variable Wake;
  std::deque<TJob> Jobs;
  std::vector<std::string> Running;
  std::vector<std::thread> Threads;
  bool Stopping = false;
  std::atomic<bool> Cancel{false};
};
