// Several score servers on one PostgreSQL database: a token issued by one is good once on any of them, even when
// two race for it; a kill -9 of one server in the middle of the load loses no acknowledged score; and the database
// password is never shown.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "online/payload.h"
#include "server/score_store.h"
#include "server_backends.h"
#include "server_process.h"

namespace {
constexpr const char* kVersionPath = "/cgi/version.pl?version&prg=Quorvane";

std::string Token(httplib::Client& client) {
  auto reply = client.Get(kVersionPath);
  return reply && reply->status == 200 ? TokenFromReply(reply->body) : std::string();
}

// The reply status of the game's second request, 0 when there was none.
int Send(httplib::Client& client, const std::string& token, int64_t score) {
  const TScorePayload fields{"\x80\xA0", score, kDefaultScoreKey, token, ""};
  auto reply = client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                          PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  return reply ? reply->status : 0;
}

std::set<int64_t> StoredScores(const std::string& where) {
  TScoreStore store;
  std::string error;
  std::set<int64_t> scores;
  if (!store.Open(where, error, 1)) return scores;
  for (const TScoreRow& row : store.Best(1'000'000, 0)) scores.insert(row.Score);
  return scores;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PostgresSharedDatabase : public testing::Test {
protected:
  void SetUp() override { QUORVANE_FRESH_STORE(TBackend::Postgres, "", Where); }
  // Two servers on the one database. The second finds its password in PGPASSWORD instead of the address.
  void StartBoth(std::vector<std::string> extra = {}) {
    First.LogPath = Folder / "first.log";
    ASSERT_TRUE(First.Start(QUORVANE_SCORES_BIN, Where, extra)) << ReadFile(First.LogPath);
    // The password given in the address does not stay readable in the process list.
    const std::string commandLine = ReadFile("/proc/" + std::to_string(First.Pid) + "/cmdline");
    EXPECT_NE(commandLine.find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(commandLine.find(TPostgresCluster::Shared().Password), std::string::npos) << commandLine;
    TPostgresCluster& cluster = TPostgresCluster::Shared();
    setenv("PGPASSWORD", cluster.Password.c_str(), 1);
    Second.LogPath = Folder / "second.log";
    const std::string withoutPassword = Where.substr(0, Where.find(':', 13)) + Where.substr(Where.find('@'));
    const bool started = Second.Start(QUORVANE_SCORES_BIN, withoutPassword, extra);
    unsetenv("PGPASSWORD");
    ASSERT_TRUE(started) << ReadFile(Second.LogPath);
  }
  TempFolder Folder{"quorvane-shared-db"};
  std::string Where;
  ScoreServerProcess First, Second;
};

TEST_F(PostgresSharedDatabase, ATokenFromOneServerIsGoodOnceOnEither) {
  StartBoth();
  httplib::Client first("127.0.0.1", First.Port), second("127.0.0.1", Second.Port);
  for (httplib::Client* client : {&first, &second}) client->set_read_timeout(10, 0);
  const std::string token = Token(first);
  ASSERT_EQ(token.size(), 32u);
  EXPECT_EQ(Send(second, token, 100), 200);
  EXPECT_EQ(Send(second, token, 100), 409);
  EXPECT_EQ(Send(first, token, 100), 409);

  // Both servers handed the same token at the same moment: exactly one stores it, every time.
  constexpr int kRaces = 20;
  int stored = 0, refused = 0;
  for (int race = 0; race < kRaces; ++race) {
    const std::string raced = Token(race % 2 ? first : second);
    ASSERT_FALSE(raced.empty());
    std::atomic<int> ready{0};
    int statuses[2] = {0, 0};
    std::thread runners[2];
    for (int side = 0; side < 2; ++side)
      runners[side] = std::thread([&, side] {
        httplib::Client client("127.0.0.1", side ? Second.Port : First.Port);
        client.set_read_timeout(10, 0);
        ++ready;
        while (ready < 2) std::this_thread::yield();
        statuses[side] = Send(client, raced, 1000 + race);
      });
    for (std::thread& runner : runners) runner.join();
    stored += (statuses[0] == 200) + (statuses[1] == 200);
    refused += (statuses[0] == 409) + (statuses[1] == 409);
  }
  EXPECT_EQ(stored, kRaces);
  EXPECT_EQ(refused, kRaces);
  // Either server lists what the other stored.
  auto table = first.Get("/cgi/version.pl?prg=Quorvane&show&type=0&format=json");
  ASSERT_TRUE(table);
  EXPECT_NE(table->body.find("\"score\":1019"), std::string::npos);
  EXPECT_EQ(StoredScores(Where).size(), static_cast<size_t>(kRaces + 1));
}

TEST_F(PostgresSharedDatabase, KillNineOfOneServerLosesNoAcknowledgedScore) {
  StartBoth({"--rate", "0"});
  constexpr int kClients = 4, kPerClient = 100;
  std::mutex lock;
  std::vector<int64_t> acknowledged;
  std::atomic<int> count{0};
  std::vector<std::thread> threads;
  // Each client takes its token from one server and sends the score to the other.
  for (int c = 0; c < kClients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client issuer("127.0.0.1", c % 2 ? Second.Port : First.Port);
      httplib::Client keeper("127.0.0.1", c % 2 ? First.Port : Second.Port);
      for (httplib::Client* client : {&issuer, &keeper}) {
        client->set_connection_timeout(1, 0);
        client->set_read_timeout(5, 0);
      }
      for (int i = 0; i < kPerClient; ++i) {
        const int64_t score = 1 + c * 1000 + i;
        const std::string token = Token(issuer);
        if (!token.empty() && Send(keeper, token, score) == 200) {
          std::lock_guard guard(lock);
          acknowledged.push_back(score);
        }
        ++count;
      }
    });
  while (count < kClients * kPerClient / 4) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  First.Stop(SIGKILL);
  for (std::thread& t : threads) t.join();
  ASSERT_GE(acknowledged.size(), static_cast<size_t>(kClients * kPerClient / 8));
  const std::set<int64_t> stored = StoredScores(Where);
  for (int64_t score : acknowledged) EXPECT_TRUE(stored.contains(score)) << score;
  // The survivor serves on.
  httplib::Client second("127.0.0.1", Second.Port);
  EXPECT_EQ(Send(second, Token(second), 5), 200);
}

TEST_F(PostgresSharedDatabase, BothServeOnAfterTheDatabaseRestarts) {
  StartBoth();
  httplib::Client first("127.0.0.1", First.Port), second("127.0.0.1", Second.Port);
  for (httplib::Client* client : {&first, &second}) client->set_read_timeout(10, 0);
  ASSERT_EQ(Send(second, Token(first), 1), 200);
  const std::string early = Token(second);                           // issued before, spent after the restart
  ASSERT_TRUE(TPostgresCluster::Shared().Restart());
  // Their connections from before are gone; the next requests find new ones instead of failing.
  EXPECT_EQ(Send(first, early, 2), 200);
  EXPECT_EQ(Send(first, Token(second), 3), 200);
  EXPECT_EQ(StoredScores(Where), (std::set<int64_t>{1, 2, 3}));
}

TEST(PostgresServer, ARefusedPasswordIsNeverShown) {
  TPostgresCluster& cluster = TPostgresCluster::Shared();
  if (!cluster.Start()) {
    if (cluster.Missing) GTEST_SKIP() << cluster.Problem;
    FAIL() << cluster.Problem;
  }
  TempFolder folder("quorvane-pg-password");
  const std::string wrong = "postgresql://postgres:Wr0ngPassw0rd@127.0.0.1:" + std::to_string(cluster.Port) + "/postgres";
  const std::string nowhere = "postgresql://postgres:Wr0ngPassw0rd@127.0.0.1:1/postgres";
  for (const std::string& where : {wrong, nowhere}) {
    const std::string log = folder / "server.log";
    // A server that cannot reach its database says so and ends, never hangs.
    const std::string line = "timeout 30 " + std::string(QUORVANE_SCORES_BIN) + " --listen 127.0.0.1:0 --db '" +
                             where + "' >/dev/null 2>" + log;
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string said = ReadFile(log);
    EXPECT_EQ(said.find("Wr0ngPassw0rd"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot open the database postgresql://postgres:***@127.0.0.1:"), std::string::npos) << said;
  }
}
}  // namespace
