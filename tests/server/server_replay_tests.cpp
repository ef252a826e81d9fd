// Replays at the score server: entries remember their token and take one replay, whose check marks them;
// old databases gain the columns; the checks wait in the database, taken fairly and with leases; the playback runs
// in a child with its limits; what the replay request answers before anything is played.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "core/replay_file.h"
#include "server/replay_check.h"
#include "server/replay_route.h"
#include "server/score_store.h"
#include "server_backends.h"

namespace {
namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  const fs::path path = fs::temp_directory_path() / ("quorvane-replays-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

class ReplayMarks : public testing::TestWithParam<TBackend> {
protected:
  void SetUp() override {
    Folder = Scratch("marks");
    QUORVANE_FRESH_STORE(GetParam(), (Folder / "scores.sqlite").string(), Where);
    std::string error;
    ASSERT_TRUE(Store.Open(Where, error)) << error;
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Stored(int64_t score) {
    const std::string token = Store.IssueToken(Now);
    EXPECT_EQ(Store.Store({"\x80", score, "", token}, Now), TStoreResult::Stored);
    return token;
  }
  const int64_t Now = 1'800'000'000;
  fs::path Folder;
  std::string Where;
  TScoreStore Store;
};
INSTANTIATE_TEST_SUITE_P(Backends, ReplayMarks, testing::Values(TBackend::Sqlite, TBackend::Postgres), BackendName);

TEST_P(ReplayMarks, AnEntryTakesOneReplayAndItsVerdict) {
  const std::string checked = Stored(700), forged = Stored(900), waiting = Stored(100);
  int64_t score = 0;
  EXPECT_EQ(Store.ClaimReplay("0123456789abcdef0123456789abcdef", score), TReplayClaim::NoEntry);
  ASSERT_EQ(Store.ClaimReplay(checked, score), TReplayClaim::Claimed);
  EXPECT_EQ(score, 700);
  EXPECT_EQ(Store.ClaimReplay(checked, score), TReplayClaim::AlreadySent);   // being checked
  // Given up unchecked (the queue was full): it may come again.
  ASSERT_EQ(Store.ClaimReplay(waiting, score), TReplayClaim::Claimed);
  EXPECT_TRUE(Store.SettleReplay(waiting, false, false));
  EXPECT_EQ(Store.ClaimReplay(waiting, score), TReplayClaim::Claimed);
  EXPECT_TRUE(Store.SettleReplay(checked, true, true));
  ASSERT_EQ(Store.ClaimReplay(forged, score), TReplayClaim::Claimed);
  EXPECT_TRUE(Store.SettleReplay(forged, true, false));
  EXPECT_EQ(Store.ClaimReplay(forged, score), TReplayClaim::AlreadySent);    // one replay, one verdict

  std::vector<std::pair<int64_t, bool>> all, verified;
  for (const TScoreRow& row : Store.Best(10, 0)) all.emplace_back(row.Score, row.Verified);
  for (const TScoreRow& row : Store.Best(10, Now - 60, true)) verified.emplace_back(row.Score, row.Verified);
  EXPECT_EQ(all, (std::vector<std::pair<int64_t, bool>>{{900, false}, {700, true}, {100, false}}));
  EXPECT_EQ(verified, (std::vector<std::pair<int64_t, bool>>{{700, true}}));
}

TEST(ReplayMarksMigration, AnOlderDatabaseGainsTheColumnsAndKeepsItsScores) {
  const fs::path folder = Scratch("migration");
  const std::string path = (folder / "old.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE scores (id INTEGER PRIMARY KEY, name BLOB NOT NULL, score INTEGER NOT NULL, "
                         "add_text BLOB NOT NULL, created INTEGER NOT NULL);"
                         "CREATE TABLE tokens (token TEXT PRIMARY KEY, issued INTEGER NOT NULL, "
                         "used INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
                         "INSERT INTO scores (name, score, add_text, created) VALUES (x'80', 321, x'', 1800000000);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  for (int opening = 0; opening < 2; ++opening) {     // the second opening finds the columns there
    TScoreStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, error)) << error;
    const auto rows = store.Best(10, 0);
    ASSERT_EQ(rows.size(), static_cast<size_t>(opening + 1));
    EXPECT_EQ(rows.back().Score, 321);                 // the old entry, below the new one
    EXPECT_FALSE(rows.back().Verified);
    EXPECT_TRUE(store.Best(10, 0, true).empty());
    const std::string token = store.IssueToken(1'800'000'100);
    EXPECT_EQ(store.Store({"\x81", 654, "", token}, 1'800'000'100), TStoreResult::Stored);
    int64_t score = 0;
    EXPECT_EQ(store.ClaimReplay(token, score), TReplayClaim::Claimed);
  }
  fs::remove_all(folder);
}

// A stand-in for the harness: a shell script (run by the kernel through its first line, never by a shell of
// ours) that records its arguments and then does `body`.
std::string FakeHarness(const fs::path& folder, const std::string& body) {
  const fs::path file = folder / "harness.sh";
  std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << (folder / "args.txt").string()
                      << "\"\n" << body << "\n";
  chmod(file.c_str(), 0755);
  return file.string();
}

TEST(ReplayPlayback, TheChildGetsAnArgumentVectorAndItsScoreIsRead) {
  const fs::path folder = Scratch("child");
  const fs::path root = folder / "game root; $(touch pwned)";
  fs::create_directories(root);
  TReplayCheckSettings settings;
  settings.GameRoot = root.string();
  settings.Harness = FakeHarness(folder, "echo replay-score 4321");
  const TReplayPlay play = PlayReplayInChild(settings, "QRPL-bytes");
  EXPECT_TRUE(play.Played) << play.Problem;
  EXPECT_EQ(play.Score, 4321);
  std::ifstream in(folder / "args.txt");
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0], "--root");
  EXPECT_EQ(args[1], root.string());                   // one argument, as it is
  EXPECT_EQ(args[4], "--replay");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(args[5])) << "the replay's folder goes with the check";
  fs::remove_all(folder);
}

TEST(ReplayPlayback, LimitsEndAPlaybackThatRunsAwayOrFails) {
  const fs::path folder = Scratch("limits");
  struct Case { const char* what; std::string body; const char* problem; };
  const Case cases[] = {
      {"CPU", "while :; do :; done", "CPU"},
      {"wall time", "exec sleep 30", "longer than"},
      {"a failure", "echo 'the replay does not play back' >&2; exit 3", "does not play back"},
      {"no score", "exit 0", "failed"},
  };
  for (const Case& c : cases) {
    TReplayCheckSettings settings;
    settings.GameRoot = folder.string();
    settings.Harness = FakeHarness(folder, c.body);
    settings.CpuSeconds = 1;
    settings.WallSeconds = 3;
    const auto start = std::chrono::steady_clock::now();
    const TReplayPlay play = PlayReplayInChild(settings, "x");
    EXPECT_FALSE(play.Played) << c.what;
    EXPECT_NE(play.Problem.find(c.problem), std::string::npos) << c.what << ": " << play.Problem;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
  }
  fs::remove_all(folder);
}

// The check queue in the database: each address has its fair share of the checkers, a check whose checker died
// waits for another (but not for ever), and one address cannot fill the queue.
TEST_P(ReplayMarks, ChecksAreTakenFairlyAndOutliveTheirChecker) {
  auto received = [&](int64_t score) {
    const std::string token = Stored(score);
    int64_t claimed = 0;
    EXPECT_EQ(Store.ClaimReplay(token, claimed), TReplayClaim::Claimed);
    EXPECT_TRUE(Store.KeepReplayFile(token, "replay of " + std::to_string(score)));
    return token;
  };
  // A flood from one address, then one record from another.
  std::vector<std::string> flood;
  for (int i = 0; i < 3; ++i) {
    flood.push_back(received(100 + i));
    EXPECT_EQ(Store.QueueReplayCheck(flood.back(), "10.0.0.66", 3, 100), TQueueCheck::Queued);
  }
  const std::string extra = received(200);
  EXPECT_EQ(Store.QueueReplayCheck(extra, "10.0.0.66", 3, 100), TQueueCheck::AddressFull);
  EXPECT_EQ(Store.QueueReplayCheck(extra, "10.0.0.7", 3, 3), TQueueCheck::QueueFull);
  EXPECT_TRUE(Store.SettleReplay(extra, false, false));   // refused for now: it may come again
  const std::string honest = received(300);
  EXPECT_EQ(Store.QueueReplayCheck(honest, "10.0.0.7", 3, 100), TQueueCheck::Queued);

  // The flood's first comes first (it came first), then the other address's, though it came last.
  TCheckJob first, second, third;
  ASSERT_EQ(Store.TakeReplayCheck(first), TTake::Taken);
  EXPECT_EQ(first.Token, flood[0]);
  EXPECT_EQ(first.Score, 100);
  EXPECT_EQ(first.Replay, "replay of 100");
  ASSERT_EQ(Store.TakeReplayCheck(second), TTake::Taken);
  EXPECT_EQ(second.Token, honest);
  ASSERT_EQ(Store.TakeReplayCheck(third), TTake::Taken);
  EXPECT_EQ(third.Token, flood[1]);

  // The checkers of `first` and `third` die; `second` lives on and renews its lease. Once the leases run out the
  // dead ones' checks wait again and are taken again; the living one's is not.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_TRUE(Store.RenewReplayClaims({second.Token}));
  EXPECT_EQ(Store.ReleaseStaleReplayClaims(1), 2);
  std::set<std::string> again;
  for (TCheckJob job; Store.TakeReplayCheck(job) == TTake::Taken;) again.insert(job.Token);
  EXPECT_EQ(again, (std::set<std::string>{flood[0], flood[1], flood[2]}));
  EXPECT_TRUE(Store.SettleReplay(second.Token, true, true));
  ASSERT_EQ(Store.Best(10, 0, true).size(), 1u);
  EXPECT_EQ(Store.Best(10, 0, true)[0].Score, 300);

  // A replay whose checker dies every time is settled unverified after a few tries, never left "being checked".
  for (int round = 0; round <= kMostCheckTries; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_GE(Store.ReleaseStaleReplayClaims(0), 0);
    for (TCheckJob job; Store.TakeReplayCheck(job) == TTake::Taken;) {}
  }
  TCheckJob none;
  EXPECT_EQ(Store.TakeReplayCheck(none), TTake::None);
  int64_t score = 0;
  EXPECT_EQ(Store.ClaimReplay(flood[0], score), TReplayClaim::AlreadySent);
  EXPECT_EQ(Store.Unverified(10, 0).size(), 4u);
}

TEST(ReplayPlayback, ARunnerPlaysTheQueuedChecksAndStoppingGivesTheOneUnderWayBack) {
  const fs::path folder = Scratch("runner");
  TScoreStore store;
  std::string error;
  ASSERT_TRUE(store.Open((folder / "scores.sqlite").string(), error)) << error;
  const int64_t now = std::time(nullptr);
  auto queued = [&](int64_t score, const std::string& replay) {
    const std::string token = store.IssueToken(now);
    EXPECT_EQ(store.Store({"\x80", score, "", token}, now), TStoreResult::Stored);
    int64_t claimed = 0;
    EXPECT_EQ(store.ClaimReplay(token, claimed), TReplayClaim::Claimed);
    EXPECT_TRUE(store.KeepReplayFile(token, replay));
    EXPECT_EQ(store.QueueReplayCheck(token, "10.0.0.1", 0, 100), TQueueCheck::Queued);
    return token;
  };
  TReplayCheckSettings settings;
  settings.GameRoot = folder.string();
  settings.Workers = 1;
  // The fake harness plays "500" to 500 at once, and anything else for ever.
  settings.Harness = FakeHarness(folder, "if grep -q 500 \"$6\"; then echo replay-score 500; else exec sleep 60; fi");
  queued(500, "500");
  queued(400, "500");                                  // plays to another score than its entry's
  const auto start = std::chrono::steady_clock::now();
  {
    TCheckRunner runner(settings, store);
    for (int i = 0; i < 500 && store.Best(10, 0, true).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(store.Best(10, 0, true).size(), 1u);
    EXPECT_EQ(store.Best(10, 0, true)[0].Score, 500);
    const std::string endless = queued(600, "forever");
    for (int i = 0; i < 500 && runner.TokensInHand() != std::vector<std::string>{endless}; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runner.TokensInHand(), std::vector<std::string>{endless});   // under way
    EXPECT_EQ(store.Best(10, 0, true).size(), 1u);    // the entry of 400 was not verified
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  TCheckJob back;
  ASSERT_EQ(store.TakeReplayCheck(back), TTake::Taken);   // waiting again for a checker, not lost
  EXPECT_EQ(back.Score, 600);
  fs::remove_all(folder);
}

TEST(ReplayRequest, RefusedBeforeAnythingIsPlayedWhenItCannotBeTheEntrys) {
  const fs::path folder = Scratch("request");
  TScoreStore store;
  std::string error;
  ASSERT_TRUE(store.Open((folder / "scores.sqlite").string(), error)) << error;
  const int64_t now = std::time(nullptr);
  const std::string token = store.IssueToken(now);
  ASSERT_EQ(store.Store({"\x80", 500, "", token}, now), TStoreResult::Stored);
  TReplayIntake intake;
  intake.MaxReplayBytes = 4096;
  Replay replay;
  replay.finalScore = 400;                             // another score than the entry's
  replay.AddFrame(13000, 13);
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  const std::string body(bytes.begin(), bytes.end());

  struct Case { TReplayIntake* intake; std::string token, body; int status; };
  const Case cases[] = {
      {nullptr, token, body, 404},                              // a server that does not check replays
      {&intake, "../../etc", body, 400},
      {&intake, token, std::string(5000, 'Q'), 413},
      {&intake, token, "QRPL\x02", 400},
      {&intake, "0123456789abcdef0123456789abcdef", body, 404}, // no entry with that token
      // Nothing is read or decoded for a made-up token, however large or broken the body.
      {&intake, "0123456789abcdef0123456789abcdef", std::string(5000, 'Q'), 404},
      {&intake, token, body, 200},                             // claims 400 for an entry of 500: not verified
      {&intake, token, body, 409},                             // and that was its one replay
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceptReplay(store, c.intake, c.token, "10.0.0.1", c.body).Status, c.status) << c.token;
  ASSERT_EQ(store.Best(10, 0).size(), 1u);
  EXPECT_FALSE(store.Best(10, 0)[0].Verified);
  fs::remove_all(folder);
}
}  // namespace

namespace {
// A game as the server would have it: played on `ticket` with `seed`, 100 frames of 13 ms on a 1 MHz counter.
Replay TicketedGame(const std::string& ticket, uint32_t seed, int32_t score) {
  Replay replay;
  replay.seed = seed;
  replay.ticket = ticket;
  replay.finalScore = score;
  for (int f = 0; f < 100; ++f) replay.AddFrame(13000, 13);
  return replay;
}

std::string Bytes(const Replay& replay) {
  const std::vector<uint8_t> bytes = EncodeReplay(replay);
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// Verified means the server chose the game: only a replay of a game played on a fresh ticket of this server, on
// its seed, no longer than the ticket's age, with real clocks, is played; each ticket verifies one entry.
TEST(ReplayRequest, OnlyAGameOnAFreshTicketOfOursIsPlayed) {
  const fs::path folder = Scratch("tickets");
  TScoreStore store;
  std::string error;
  ASSERT_TRUE(store.Open((folder / "scores.sqlite").string(), error)) << error;
  const int64_t now = std::time(nullptr);
  TReplayCheckSettings settings;
  settings.GameRoot = folder.string();
  settings.Harness = FakeHarness(folder, "echo replay-score 500");
  settings.Workers = 1;
  TCheckRunner runner(settings, store);
  TReplayIntake intake;
  intake.PerAddress = 0;
  intake.Queued = [&] { runner.Poke(); };
  auto entry = [&](const char* name) {
    const std::string token = store.IssueToken(now);
    EXPECT_EQ(store.Store({name, 500, "", token}, now), TStoreResult::Stored);
    return token;
  };
  auto ticket = [&] { return store.IssueTicket(now - 120, 77); };

  const Replay good = TicketedGame(ticket(), 77, 500);
  auto edited = [&](auto edit) {
    Replay replay = TicketedGame(ticket(), 77, 500);
    edit(replay);
    return Bytes(replay);
  };
  struct Case { const char* what; std::string body; int status; const char* says; };
  const Case cases[] = {
      {"a game on its ticket", Bytes(good), 202, "checking"},
      {"the same replay for a second entry", Bytes(good), 200, "spent"},
      {"a game without a ticket", edited([](Replay& r) { r.ticket.clear(); }), 200, "no ticket"},
      {"a ticket never issued", edited([](Replay& r) { r.ticket = std::string(32, 'a'); }), 200, "unknown"},
      {"the same inputs under another seed", edited([](Replay& r) { r.seed = 78; }), 200, "seed"},
      {"a seed given again from the clock", edited([](Replay& r) {
         r.AddFrame(13000, 13);
         r.AddEvent({ReplayEventKind::Reseed, 12345});
       }), 200, "seed"},
      {"longer than the ticket is old", edited([](Replay& r) {
         for (int f = 0; f < 200; ++f) r.AddFrame(1'000'000, 1000);
       }), 200, "issued"},
      {"a frozen millisecond tick", edited([](Replay& r) {
         for (ReplayFrame& frame : r.frames) frame.tickDelta = 0;
       }), 200, "clocks"},
      {"a tick a day ahead every frame", edited([](Replay& r) {
         for (ReplayFrame& frame : r.frames) frame.tickDelta = 86'400'000;
         r.frames.resize(2);
       }), 200, "not verified"},
      {"a 10^12 Hz counter", edited([](Replay& r) {
         r.counterFrequency = 1'000'000'000'000;
         for (ReplayFrame& frame : r.frames) frame.counterDelta = 13'000'000'000;
       }), 200, "clocks"},
      {"frames where the counter jumps 2 s and the tick stands still", edited([](Replay& r) {
         for (int f = 0; f < 20; ++f) r.AddFrame(2'000'000, 0);
       }), 200, "clocks"},
  };
  for (const Case& c : cases) {
    const TReplayAnswer answer = AcceptReplay(store, &intake, entry("\x80"), "10.0.0.1", c.body);
    EXPECT_EQ(answer.Status, c.status) << c.what << ": " << answer.Text;
    EXPECT_NE(answer.Text.find(c.says), std::string::npos) << c.what << ": " << answer.Text;
  }
  for (int i = 0; i < 500 && store.Best(100, 0, true).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(store.Best(100, 0, true).size(), 1u) << "one replay verifies one entry";
  EXPECT_EQ(store.Unverified(100, 0).size(), std::size(cases) - 1);
  fs::remove_all(folder);
}
