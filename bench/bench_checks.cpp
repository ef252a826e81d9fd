// Replay checking benchmark: how much play one CPU-minute of checking verifies, and how many checks a minute one
// and two checker processes get through on this machine. It records a real game with the harness (keys, mouse and
// a pause, played until its lives are lost), times its playback in the limited child the server uses, then queues
// the same game for many entries in a private PostgreSQL database and lets `quorvane-scores --checker` processes
// take them. Build it in Release for figures worth quoting.
// Run:  ./bench_checks [checks per round=12] [playbacks timed=3]
#include "build_paths.h"
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/replay_file.h"
#include "server/replay_check.h"
#include "server/score_store.h"
#include "tests/postgres_cluster.h"
#include "tests/server_process.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The harness's frames: the menu is ready at frame 291 and play starts 230 frames after the game is chosen.
constexpr int kMenuReady = 291, kPlayFrom = kMenuReady + 230, kPlayFrames = 6000;
constexpr int kEnter = 28, kFire = 57, kLeft = 203, kRight = 205, kPause = 25;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A game played by the harness until its lives are lost; its replay file, or empty.
std::string RecordAGame(const fs::path& folder) {
  const fs::path player = folder / "player", script = folder / "script.txt";
  fs::create_directories(player / "data");
  {
    std::ofstream out(script);
    out << kMenuReady << " key press " << kEnter << "\n";
    for (int f = kPlayFrom; f < kPlayFrom + kPlayFrames; f += 37) out << f << " key press " << kFire << "\n";
    for (int f = kPlayFrom + 10; f < kPlayFrom + kPlayFrames; f += 180) {
      out << f << " key down " << kLeft << "\n" << f + 50 << " key up " << kLeft << "\n";
      out << f + 60 << " mouse move 300 400\n" << f + 61 << " mouse move 700 420\n" << f + 75 << " mouse click 0\n";
      out << f + 90 << " key down " << kRight << "\n" << f + 140 << " key up " << kRight << "\n";
    }
    out << kPlayFrom + 300 << " key press " << kPause << "\n" << kPlayFrom + 340 << " key press " << kPause << "\n";
  }
  const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(QUORVANE_GAME_DIR) + "/quorvane-harness' --root '" +
                              QUORVANE_GAME_DIR + "' --player '" + player.string() + "' --seed 11 --step 2 --frames " +
                              std::to_string(kPlayFrom + kPlayFrames) + " --script '" + script.string() + "' > /dev/null 2> '" +
                              (folder / "record.log").string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return ReadAll(player / "data" / "replays" / "last.qrp");
}

// Fills the queue with `count` entries of `score`, each waiting with `replay` for a check.
bool QueueChecks(TScoreStore& store, const std::string& replay, int32_t score, int count) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int i = 0; i < count; ++i) {
    const std::string token = store.IssueToken(now);
    int64_t claimed = 0;
    if (store.Store({"\x80", score, "", token}, now) != TStoreResult::Stored ||
        store.ClaimReplay(token, claimed) != TReplayClaim::Claimed || !store.KeepReplayFile(token, replay) ||
        store.QueueReplayCheck(token, "10.0.0." + std::to_string(i % 4), 0, 1'000'000) != TQueueCheck::Queued)
      return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const int checks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 12;
  const int timed = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const fs::path folder = fs::temp_directory_path() / ("quorvane-bench-checks-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct Cleanup {
    fs::path Path;
    ~Cleanup() { fs::remove_all(Path); }
  } cleanup{folder};

  const std::string replayBytes = RecordAGame(folder);
  Replay replay;
  std::string error;
  if (replayBytes.empty() ||
      !DecodeReplay(reinterpret_cast<const uint8_t*>(replayBytes.data()), replayBytes.size(), replay, error)) {
    std::fprintf(stderr, "bench_checks: no game was recorded (%s; see %s)\n", error.c_str(),
                 (folder / "record.log").c_str());
    return 1;
  }
  double playedSeconds = 0;
  for (const ReplayFrame& frame : replay.frames) playedSeconds += frame.tickDelta / 1000.0;
  std::printf("recorded game: %.1f s of play, %zu frames, score %d, %zu bytes\n", playedSeconds,
              replay.frames.size(), replay.finalScore, replayBytes.size());

  // One playback at a time, as a checker runs it.
  TReplayCheckSettings settings;
  settings.GameRoot = QUORVANE_GAME_DIR;
  settings.Harness = std::string(QUORVANE_GAME_DIR) + "/quorvane-harness";
  double cpu = 0;
  for (int i = 0; i < timed; ++i) {
    const TReplayPlay play = PlayReplayInChild(settings, replayBytes);
    if (!play.Played || play.Score != replay.finalScore) {
      std::fprintf(stderr, "bench_checks: the playback did not reach the score (%s)\n", play.Problem.c_str());
      return 1;
    }
    cpu += play.CpuSeconds;
  }
  cpu /= timed;
  std::printf("one check: %.2f s of CPU for %.1f s of play: %.0f minutes of play checked per CPU-minute\n", cpu,
              playedSeconds, playedSeconds / cpu);

  // Checker processes on one PostgreSQL database.
  TPostgresCluster& cluster = TPostgresCluster::Shared();
  if (!cluster.Start()) {
    std::fprintf(stderr, "bench_checks: no PostgreSQL: %s\n", cluster.Problem.c_str());
    return 1;
  }
  std::printf("cores: %u\n", std::thread::hardware_concurrency());
  for (int processes : {1, 2}) {
    const std::string where = cluster.NewDatabase();
    TScoreStore store;
    if (where.empty() || !store.Open(where, error, 2) || !QueueChecks(store, replayBytes, replay.finalScore, checks)) {
      std::fprintf(stderr, "bench_checks: the queue could not be filled: %s\n", error.c_str());
      return 1;
    }
    std::vector<ScoreServerProcess> checkers(static_cast<size_t>(processes));
    const auto start = Clock::now();
    for (int p = 0; p < processes; ++p) {
      checkers[p].LogPath = (folder / ("checker-" + std::to_string(processes) + "-" + std::to_string(p) + ".log")).string();
      if (!checkers[p].StartChecker(QUORVANE_SCORES_BIN, where, {"--game-root", QUORVANE_GAME_DIR})) {
        std::fprintf(stderr, "bench_checks: a checker did not start (see %s)\n", checkers[p].LogPath.c_str());
        return 1;
      }
    }
    while (static_cast<int>(store.Best(checks + 1, 0, true).size()) < checks && Seconds(start) < 3600)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double took = Seconds(start);
    for (ScoreServerProcess& checker : checkers) checker.Stop();
    const int verified = static_cast<int>(store.Best(checks + 1, 0, true).size());
    std::printf("%d checker process%s: %d checks in %.1f s: %.1f checks a minute (%.0f minutes of play a minute)\n",
                processes, processes == 1 ? "" : "es", verified, took, 60.0 * verified / took,
                verified * playedSeconds / took);
  }
  return 0;
}
