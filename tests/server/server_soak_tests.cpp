// The score server under load and faults, on 127.0.0.1, bounded in count and time: malformed and oversized
// requests among good ones store every good score; a kill -9 in the middle of the load loses no acknowledged one.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "online/payload.h"
#include "server/score_store.h"
#include "score_client.h"
#include "server_process.h"

namespace {
bool Submit(httplib::Client& client, int64_t score) { return SubmitScore(client, "\x80\xA0", score, ""); }

std::set<int64_t> StoredScores(const std::string& database) {
  TScoreStore store;
  std::string error;
  std::set<int64_t> scores;
  if (!store.Open(database, error)) return scores;
  for (const TScoreRow& row : store.Best(1'000'000, 0)) scores.insert(row.Score);
  return scores;
}

// Bytes straight onto a socket: junk, a request cut short, a header flood.
void RawSend(int port, const std::string& bytes) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
    send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  close(s);
}

TEST(ServerSoak, HostileTrafficAmongGoodSubmissionsLosesNoGoodScore) {
  TempFolder folder("quorvane-soak");
  ScoreServerProcess server;
  // Good and hostile clients all come from 127.0.0.1 here: the cap on connections per address is left out.
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, folder / "scores.sqlite", {"--rate", "0", "--per-address", "0"}));
  constexpr int kGoodPerClient = 25;
  std::atomic<int> acknowledged{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < 2; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.Port);
      client.set_read_timeout(10, 0);
      for (int i = 0; i < kGoodPerClient; ++i) acknowledged += Submit(client, 1000 + c * kGoodPerClient + i);
    });
  threads.emplace_back([&] {
    std::mt19937 random(7);
    httplib::Client client("127.0.0.1", server.Port);
    client.set_read_timeout(10, 0);
    const std::string alphabet(kDefaultSymbolAlphabet);
    for (int round = 0; !done && round < 400; ++round) {
      std::string junk(8 * (1 + random() % 20), 'a');
      for (char& c : junk) c = alphabet[random() % 32];
      switch (round % 6) {
        case 0: client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" + junk); break;
        case 1: client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" + std::string(6000, 'a')); break;
        case 2: client.Post("/cgi/version.pl?version&prg=Quorvane", std::string(200000, 'x'), "text/plain"); break;
        case 3: RawSend(server.Port, "GET /cgi/version.pl?hs&prg=Quorvane&inf=" + junk); break;   // cut short
        case 4: RawSend(server.Port, std::string(5000, '\x01') + "\r\n\r\n"); break;
        case 5: RawSend(server.Port, "GET / HTTP/1.1\r\n" + std::string(20000, 'X') + ": y\r\n\r\n"); break;
      }
    }
  });
  for (int c = 0; c < 2; ++c) threads[c].join();
  done = true;
  threads[2].join();
  EXPECT_EQ(acknowledged.load(), 2 * kGoodPerClient);
  const std::set<int64_t> scores = StoredScores(folder / "scores.sqlite");
  EXPECT_EQ(scores.size(), static_cast<size_t>(2 * kGoodPerClient));
  httplib::Client after("127.0.0.1", server.Port);
  auto page = after.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);                                    // and it still serves
}

TEST(ServerSoak, KillNineDuringLoadLosesNoAcknowledgedScore) {
  TempFolder folder("quorvane-kill");
  const std::string database = folder / "scores.sqlite";
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start(QUORVANE_SCORES_BIN, database, {"--rate", "0"}));
  std::mutex lock;
  std::vector<int64_t> acknowledged;
  std::atomic<bool> killed{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < 3; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.Port);
      client.set_connection_timeout(1, 0);
      client.set_read_timeout(2, 0);
      for (int64_t i = 0; !killed && i < 100000; ++i) {
        const int64_t score = 1 + c * 100000 + i;
        if (Submit(client, score)) {
          std::lock_guard guard(lock);
          acknowledged.push_back(score);
        }
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.Stop(SIGKILL);
  killed = true;
  for (std::thread& t : threads) t.join();
  ASSERT_FALSE(acknowledged.empty());
  const std::set<int64_t> stored = StoredScores(database);
  for (int64_t score : acknowledged) EXPECT_TRUE(stored.contains(score)) << score;
  // The database opens again after the kill and the server starts on it.
  ScoreServerProcess again;
  ASSERT_TRUE(again.Start(QUORVANE_SCORES_BIN, database));
  httplib::Client client("127.0.0.1", again.Port);
  EXPECT_TRUE(Submit(client, 999));
}
}  // namespace
