// A replay check outlives no server and is lost with none: killing the server mid-check takes its playback with
// it, the next server removes the playback folder the killed one left, and once the check's lease has run out it
// is taken again; a server stopped cleanly gives its check back to the queue at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/replay_file.h"
#include "online/payload.h"
#include "server/score_store.h"
#include "server_process.h"

namespace {
namespace fs = std::filesystem;

// The playback folders a server with process id `pid` holds.
int PlaybackFolders(pid_t pid) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
    if (entry.path().filename().string().starts_with("quorvane-check-" + std::to_string(pid) + "-")) ++count;
  return count;
}

TEST(ReplayCheckLease, AKilledServerLeavesNoPlaybackAndItsCheckIsTakenAgain) {
  TempFolder folder("quorvane-lease");
  const fs::path harness = folder.Path / "harness.sh";
  const fs::path marker = folder.Path / "playback.pid";
  // A playback that never ends: it notes its process id and sleeps.
  std::ofstream(harness) << "#!/bin/sh\necho $$ > '" << marker.string() << "'\nexec sleep 120\n";
  chmod(harness.c_str(), 0755);
  const std::string database = folder / "scores.sqlite";
  const std::vector<std::string> options = {"--game-root", folder.Path.string(), "--harness", harness.string(),
                                            "--check-lease", "2", "--rate", "0"};
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, database, options));
  httplib::Client client("127.0.0.1", server.Port);
  auto ticketReply = client.Get("/cgi/version.pl?ticket&prg=Quorvane");
  ASSERT_TRUE(ticketReply && ticketReply->status == 200);
  const std::string ticket = TokenFromReply(ticketReply->body);
  const uint32_t seed = static_cast<uint32_t>(std::stoul(ticketReply->body.substr(ticketReply->body.rfind('|', ticketReply->body.size() - 3) + 1)));
  auto version = client.Get("/cgi/version.pl?version&prg=Quorvane");
  ASSERT_TRUE(version && version->status == 200);
  const std::string token = TokenFromReply(version->body);
  const TScorePayload fields{"\x80", 500, kDefaultScoreKey, token, ""};
  auto stored = client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                           PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  ASSERT_TRUE(stored && stored->status == 200);
  Replay replay;
  replay.seed = seed;
  replay.ticket = ticket;
  replay.finalScore = 500;
  for (int f = 0; f < 50; ++f) replay.AddFrame(13000, 13);
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  auto posted = client.Post("/cgi/version.pl?replay&prg=Quorvane&p=" + token,
                            std::string(bytes.begin(), bytes.end()), "application/octet-stream");
  ASSERT_TRUE(posted);
  ASSERT_EQ(posted->status, 202) << posted->body;

  // The playback is under way; the server is killed.
  for (int i = 0; i < 100 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(marker));
  pid_t playback = 0;
  std::ifstream(marker) >> playback;
  ASSERT_GT(playback, 0);
  const pid_t killed = server.Pid;
  EXPECT_EQ(PlaybackFolders(killed), 1);
  server.Stop(SIGKILL);
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    gone = kill(playback, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << "the playback ran on after its server was killed";

  // A new server on the same database: the folder goes, and the check is played again once the lease has run out.
  fs::remove(marker);
  ScoreServerProcess next;
  ASSERT_TRUE(next.Start(QUORVANE_SCORES_BIN, database, options));
  EXPECT_EQ(PlaybackFolders(killed), 0);
  for (int i = 0; i < 100 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(marker)) << "the check of the killed server was not taken again";
  pid_t again = 0;
  std::ifstream(marker) >> again;
  EXPECT_NE(again, playback);
  EXPECT_EQ(PlaybackFolders(next.Pid), 1);
  // Stopped cleanly: the playback ends and the check waits for the next checker, not for its lease.
  const pid_t stopped = next.Pid;
  EXPECT_EQ(next.Stop(), 0);
  EXPECT_NE(kill(again, 0), 0) << "the playback ran on after its server stopped";
  EXPECT_EQ(PlaybackFolders(stopped), 0);
  TScoreStore store;
  std::string error;
  ASSERT_TRUE(store.Open(database, error)) << error;
  TCheckJob job;
  ASSERT_EQ(store.TakeReplayCheck(job), TTake::Taken);
  EXPECT_EQ(job.Token, token);
  EXPECT_EQ(job.Replay, std::string(bytes.begin(), bytes.end()));
}
}  // namespace
