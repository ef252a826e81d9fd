// Replay checks across processes on one PostgreSQL database: two serving instances queue the replays, two checker
// processes take them. Records from several clients are all checked; a checker or a serving instance killed outright
// loses no check, leaves no entry "being checked" once its lease has run out, and a killed checker leaves no
// playback running and no playback folder behind.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/replay_file.h"
#include "online/payload.h"
#include "server/score_store.h"
#include "server_backends.h"
#include "server_process.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A stand-in for the harness: it notes itself (its process id, its checker's) while it plays, takes a while, and
// plays every replay to the score the replay claims (the four bytes at 75).
std::string SlowHarness(const fs::path& folder, const fs::path& running) {
  const fs::path file = folder / "harness.sh";
  std::ofstream(file) << "#!/bin/sh\necho $PPID > '" << running.string() << "/'$$\nsleep 0.4\n"
                      << "score=$(od -An -t d4 -j 75 -N 4 \"$6\" | tr -d ' ')\nrm -f '" << running.string()
                      << "/'$$\necho replay-score $score\n";
  chmod(file.c_str(), 0755);
  return file.string();
}

int PlaybackFolders(pid_t pid) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
    if (entry.path().filename().string().starts_with("quorvane-check-" + std::to_string(pid) + "-")) ++count;
  return count;
}

// A playback that the checker `checker` runs now, or 0.
pid_t PlaybackOf(const fs::path& running, pid_t checker) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(running, error)) {
    pid_t parent = 0;
    std::ifstream(entry.path()) >> parent;
    if (parent == checker) return static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
  }
  return 0;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// One record as the game sends it, with its replay, to whichever serving instance answers.
class TGameClient {
public:
  explicit TGameClient(std::vector<int> ports) : Ports(std::move(ports)) {}

  // True once the replay was taken for checking (202).
  bool SendRecord(int32_t score) {
    std::string ticketReply, versionReply;
    if (!Get("/cgi/version.pl?ticket&prg=Quorvane", ticketReply) ||
        !Get("/cgi/version.pl?version&prg=Quorvane", versionReply))
      return false;
    const std::string ticket = TokenFromReply(ticketReply);
    const uint32_t seed =
        static_cast<uint32_t>(std::stoul(ticketReply.substr(ticketReply.rfind('|', ticketReply.size() - 3) + 1)));
    const std::string token = TokenFromReply(versionReply);
    const TScorePayload fields{"\x80\xA0", score, kDefaultScoreKey, token, ""};
    // A score whose reply was lost with its server was stored all the same: sent again, its token is then used.
    std::string stored;
    if (!Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                 PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)),
             stored, true))
      return false;
    Replay replay;
    replay.seed = seed;
    replay.ticket = ticket;
    replay.finalScore = score;
    for (int f = 0; f < 10; ++f) replay.AddFrame(13000, 13);
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    // A serving instance killed while it read the replay: the entry takes it again once that claim's lease runs out.
    for (int attempt = 0; attempt < 100; ++attempt) {
      for (int port : Ports) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(5, 0);
        auto posted = client.Post("/cgi/version.pl?replay&prg=Quorvane&p=" + token,
                                  std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        if (posted && posted->status == 202) return true;
        if (posted && posted->status != 409) return false;
      }
      std::this_thread::sleep_for(200ms);
    }
    return false;
  }

private:
  bool Get(const std::string& path, std::string& body, bool usedMeansStored = false) {
    bool lost = false;
    for (int attempt = 0; attempt < 20; ++attempt)
      for (int port : Ports) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(5, 0);
        auto reply = client.Get(path);
        if (reply && (reply->status == 200 || (usedMeansStored && lost && reply->status == 409))) {
          body = reply->body;
          return true;
        }
        lost = lost || !reply;
      }
    return false;
  }
  std::vector<int> Ports;
};

TEST(PostgresCheckers, TwoServersAndTwoCheckersCheckEveryRecordThroughKills) {
  std::string where;
  QUORVANE_FRESH_STORE(TBackend::Postgres, "", where);
  TempFolder folder("quorvane-checkers");
  const fs::path running = folder.Path / "running";
  fs::create_directories(running);
  const std::string harness = SlowHarness(folder.Path, running);
  const std::vector<std::string> common = {"--game-root", folder.Path.string(), "--harness", harness,
                                           "--check-lease", "2"};
  auto with = [&](std::vector<std::string> extra) {
    extra.insert(extra.end(), common.begin(), common.end());
    return extra;
  };
  ScoreServerProcess servers[2], checkers[2];
  for (int i = 0; i < 2; ++i) {
    servers[i].LogPath = folder / ("server" + std::to_string(i) + ".log");
    ASSERT_TRUE(servers[i].Start(QUORVANE_SCORES_BIN, where,
                                 with({"--rate", "0", "--per-address", "0", "--check-per-address", "0"})));
    checkers[i].LogPath = folder / ("checker" + std::to_string(i) + ".log");
    ASSERT_TRUE(checkers[i].StartChecker(QUORVANE_SCORES_BIN, where, common));
  }

  constexpr int kClients = 4, kRecords = 50;
  std::atomic<int> sent{0}, taken{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      TGameClient client({servers[c % 2].Port, servers[1 - c % 2].Port});
      for (int n; (n = sent++) < kRecords;) taken += client.SendRecord(1000 + n);
    });

  // A checker killed in the middle of a check: its playback goes with it, and its folder soon after.
  pid_t playback = 0;
  for (int i = 0; i < 300 && !playback; ++i) {
    std::this_thread::sleep_for(20ms);
    playback = PlaybackOf(running, checkers[0].Pid);
  }
  ASSERT_GT(playback, 0) << "the first checker took no check";
  const pid_t killedChecker = checkers[0].Pid;
  checkers[0].Stop(SIGKILL);
  // Then a serving instance, in the middle of the sending.
  for (int i = 0; i < 300 && sent < kRecords / 2; ++i) std::this_thread::sleep_for(20ms);
  servers[0].Stop(SIGKILL);
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(taken, kRecords);

  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    gone = !Alive(playback);
    if (!gone) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(gone) << "the playback of a killed checker ran on";
  for (int i = 0; i < 50 && PlaybackFolders(killedChecker) > 0; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(PlaybackFolders(killedChecker), 0) << "the killed checker's playback folder stayed";

  // Every record is checked in the end: none lost, none left "being checked".
  TScoreStore store;
  std::string error;
  ASSERT_TRUE(store.Open(where, error, 1)) << error;
  for (int i = 0; i < 600 && store.Best(100, 0, true).size() < kRecords; ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(store.Best(100, 0, true).size(), static_cast<size_t>(kRecords));
  EXPECT_TRUE(store.Unverified(100, 0).empty());
  TCheckJob left;
  EXPECT_EQ(store.TakeReplayCheck(left), TTake::None);
  // The surviving checker did its share and more.
  std::ifstream log(checkers[1].LogPath);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("verified (played to"), std::string::npos);
  servers[1].Stop();
  checkers[1].Stop();
}
}  // namespace
