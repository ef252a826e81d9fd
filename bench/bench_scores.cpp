// Score server benchmark on 127.0.0.1: submissions per second (each one the game's two requests) from several
// clients at once, then the table page's latency with 100,000 stored scores. Starts its own quorvane-scores with a
// temporary database and stops it.
// Run:  ./bench_scores [clients=4] [submissions per client=100] [stored scores=100000]
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "online/payload.h"
#include "server/score_store.h"
#include "tests/server_process.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool Submit(httplib::Client& client, int score) {
  auto version = client.Get("/cgi/version.pl?version&prg=Quorvane");
  if (!version || version->status != 200) return false;
  const TScorePayload fields{"\x8F\xA5\xB2\xBF", score, kDefaultScoreKey, TokenFromReply(version->body), "\x80"};
  auto stored = client.Get("/cgi/version.pl?hs&prg=Quorvane&inf=" +
                           PercentEncode(EncodePayload(BuildPayload(fields), kDefaultSymbolAlphabet)));
  return stored && stored->status == 200;
}

// Fills the table in one transaction, as years of play would have.
bool Fill(const std::string& database, int count) {
  TScoreStore store;
  std::string error;
  if (!store.Open(database, error)) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO scores (name, score, add_text, created) VALUES (?, ?, ?, ?)", -1, &insert,
                     nullptr);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  for (int i = 0; i < count; ++i) {
    const std::string name(1 + i % 10, static_cast<char>(0x80 + i % 64));
    sqlite3_bind_blob(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, (i * 7919LL) % 1'000'000);
    sqlite3_bind_blob(insert, 3, "", 0, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 4, now - (i % (30 * 24 * 3600)));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  const int clients = argc > 1 ? std::atoi(argv[1]) : 4;
  const int perClient = argc > 2 ? std::atoi(argv[2]) : 100;
  const int stored = argc > 3 ? std::atoi(argv[3]) : 100000;
  TempFolder folder("quorvane-bench-scores");
  const std::string database = folder / "scores.sqlite";
  if (!Fill(database, stored)) {
    std::fprintf(stderr, "cannot fill %s\n", database.c_str());
    return 1;
  }
  ScoreServerProcess server;
  if (!server.Start(QUORVANE_SCORES_BIN, database, {"--rate", "0"})) {
    std::fprintf(stderr, "the score server did not start\n");
    return 1;
  }

  std::atomic<int> good{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server.Port);
      for (int i = 0; i < perClient; ++i) good += Submit(client, c * perClient + i + 1);
    });
  for (std::thread& t : threads) t.join();
  const double elapsed = Seconds(start);
  std::printf("submissions: %d of %d stored by %d clients in %.2f s: %.1f per second (2 requests each)\n", good.load(),
              clients * perClient, clients, elapsed, good / elapsed);

  httplib::Client client("127.0.0.1", server.Port);
  std::vector<double> latencies;
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    auto page = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
    if (!page || page->status != 200) {
      std::fprintf(stderr, "the table page failed\n");
      return 1;
    }
    latencies.push_back(Seconds(t0) * 1000);
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("table page with %d scores: median %.2f ms, 95th percentile %.2f ms, max %.2f ms (50 fetches)\n",
              stored + good.load(), latencies[25], latencies[47], latencies.back());
  return 0;
}
