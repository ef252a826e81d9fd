// Score server benchmark on 127.0.0.1, SQLite and PostgreSQL side by side: submissions per second (each one the
// game's two requests) from several clients at once, then the table page's latency with each number of stored
// scores. Starts its own quorvane-scores for each backend and a private PostgreSQL server (flushing to disk like a
// real one), with temporary databases filled directly, and stops them all.
// Run:  ./bench_scores [clients=4] [submissions per client=100] [stored scores=100000,1000000]
#include "build_paths.h"
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "online/payload.h"
#include "server/score_store.h"
#include "tests/postgres_cluster.h"
#include "tests/score_client.h"
#include "tests/server_process.h"

namespace {
using Clock = std::chrono::steady_clock;

// Seconds gives the elapsed steady-clock time since the given point, in seconds.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Submit sends one score with fixed name and extra bytes, and returns SubmitScore's result.
bool Submit(httplib::Client& client, int score) { return SubmitScore(client, "\x8F\xA5\xB2\xBF", score, "\x80"); }

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Rows `from` to `to` - 1 of years of play, the same on both backends: names of 1 to 10 letters, scores spread
// over a million, ages over a month.
bool FillSqlite(const std::string& database, int from, int to) {
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
  // The whole range is inserted inside one transaction. Only the COMMIT result becomes the return
  // value.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO scores (name, score, add_text, created) VALUES (?, ?, ?, ?)", -1, &insert,
                     nullptr);
  const int64_t now = Now();
  for (int i = from; i < to; ++i) {
    // The name is 1 + i % 10 copies of byte 0x80 + i % 64. For i = 13 that is 4 bytes of 0x8D.
    const std::string name(1 + i % 10, static_cast<char>(0x80 + i % 64));
    sqlite3_bind_blob(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    // The score is (i * 7919) mod 1,000,000, computed in 64 bits; i = 3 gives 23757.
    sqlite3_bind_int64(insert, 2, (i * 7919LL) % 1'000'000);
    sqlite3_bind_blob(insert, 3, "", 0, SQLITE_STATIC);
    // The creation time is now minus i mod 2,592,000 seconds, so ages spread over 30 days.
    sqlite3_bind_int64(insert, 4, now - (i % (30 * 24 * 3600)));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// FillPostgres makes the same rows on the server with one INSERT ... SELECT. to_hex(128 + i % 64)
// gives two hex digits, which are repeated 1 + i % 10 times and decoded, matching the SQLite names
// byte for byte.
bool FillPostgres(const std::string& address, int from, int to) {
  PGconn* db = PQconnectdb(address.c_str());
  // The upper bound is passed as to - 1 because generate_series includes both ends.
  const std::string range[] = {std::to_string(from), std::to_string(to - 1), std::to_string(Now())};
  const char* values[] = {range[0].c_str(), range[1].c_str(), range[2].c_str()};
  PGresult* filled = PQexecParams(db,
                                  "INSERT INTO scores (name, score, add_text, created) "
                                  "SELECT decode(repeat(to_hex(128 + i % 64), 1 + i % 10), 'hex'), "
                                  "(i * 7919::bigint) % 1000000, ''::bytea, $3::bigint - i % (30 * 24 * 3600) "
                                  "FROM generate_series($1::int, $2::int) AS i",
                                  3, nullptr, values, nullptr, nullptr, 0);
  bool ok = PQresultStatus(filled) == PGRES_COMMAND_OK;
  if (!ok) std::fprintf(stderr, "%s", PQerrorMessage(db));
  PQclear(filled);
  PGresult* analysed = PQexec(db, "VACUUM ANALYZE scores");   // as autovacuum would have done by then
  ok = ok && PQresultStatus(analysed) == PGRES_COMMAND_OK;
  PQclear(analysed);
  PQfinish(db);
  return ok;
}

// TBackendRun holds one backend's settings and results. Where is handed both to the store and to
// Fill. Fill adds rows from its second argument up to, but not including, its third.
struct TBackendRun {
  TBackendRun(const char* name, std::string where, bool (*fill)(const std::string&, int, int))
      : Name(name), Where(std::move(where)), Fill(fill) {}
  const char* Name;
  std::string Where;
  bool (*Fill)(const std::string&, int, int);
  double PerSecond = 0;
  // Stored counts accepted submissions out of the Tried total.
  int Stored = 0, Tried = 0;
  std::vector<std::pair<double, double>> Pages;      // median and 95th percentile, ms, for each table size
};

// Each client thread opens its own connection and sends perClient scores starting at 1,000,000 + c
// * perClient. For example, client 2 with 100 per client sends 1,000,200 to 1,000,299. The rate
// counts only accepted submissions over the total wall time, thread start-up included.
double SubmissionsPerSecond(int port, int clients, int perClient, int& good) {
  std::atomic<int> stored{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      // Each success adds 1 to the atomic counter through the bool-to-int conversion.
      for (int i = 0; i < perClient; ++i) stored += Submit(client, 1'000'000 + c * perClient + i);
    });
  for (std::thread& t : threads) t.join();
  good = stored;
  return stored / Seconds(start);
}

// PageLatency makes 50 sequential fetches of the table page. Any failed or non-200 reply ends it
// with false. After sorting, index 25 is the median and index 47 is taken as the 95th percentile.
bool PageLatency(int port, std::pair<double, double>& figures) {
  httplib::Client client("127.0.0.1", port);
  std::vector<double> latencies;
  for (int i = 0; i < 50; ++i) {
    const auto t0 = Clock::now();
    auto page = client.Get("/cgi/version.pl?prg=Quorvane&show&type=0");
    if (!page || page->status != 200) return false;
    latencies.push_back(Seconds(t0) * 1000);
  }
  std::sort(latencies.begin(), latencies.end());
  figures = {latencies[25], latencies[47]};
  return true;
}

bool Run(TBackendRun& run, const std::vector<int>& sizes, int clients, int perClient, const std::string& log) {
  {
    TScoreStore store;                                 // makes the tables
    std::string error;
    if (!store.Open(run.Where, error, 1)) {
      std::fprintf(stderr, "%s: %s\n", run.Name, error.c_str());
      return false;
    }
  }
  int filled = 0;
  for (size_t k = 0; k < sizes.size(); ++k) {
    // Each pass adds only rows filled to sizes[k] - 1, so sizes must be ascending. With
    // 100000,1000000 the first pass adds 0 to 99999 and the second adds 100000 to 999999.
    if (!run.Fill(run.Where, filled, sizes[k])) {
      std::fprintf(stderr, "%s: cannot fill the table\n", run.Name);
      return false;
    }
    filled = sizes[k];
    // A new server process is started for every table size.
    ScoreServerProcess server;
    server.LogPath = log;
    if (!server.Start(QUORVANE_SCORES_BIN, run.Where, {"--rate", "0"})) {
      std::fprintf(stderr, "%s: the score server did not start (see %s)\n", run.Name, log.c_str());
      return false;
    }
    // Submission throughput is measured once, at the smallest size, before that size's page
    // timing.
    if (k == 0) {
      run.Tried = clients * perClient;
      run.PerSecond = SubmissionsPerSecond(server.Port, clients, perClient, run.Stored);
    }
    std::pair<double, double> figures;
    if (!PageLatency(server.Port, figures)) {
      std::fprintf(stderr, "%s: the table page failed\n", run.Name);
      return false;
    }
    run.Pages.push_back(figures);
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const int clients = argc > 1 ? std::atoi(argv[1]) : 4;
  const int perClient = argc > 2 ? std::atoi(argv[2]) : 100;
  std::vector<int> sizes;
  // The size list is split on commas and each part is read with atoi.
  std::stringstream list(argc > 3 ? argv[3] : "100000,1000000");
  for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::atoi(size.c_str()));
  // The sizes are sorted because Run fills the table incrementally.
  std::sort(sizes.begin(), sizes.end());

  TempFolder folder("quorvane-bench-scores");
  // SQLite always runs. PostgreSQL is added only when the shared cluster starts.
  std::vector<TBackendRun> runs = {TBackendRun("SQLite", folder / "scores.sqlite", FillSqlite)};
  TPostgresCluster& cluster = TPostgresCluster::Shared();
  // Durable is set before Start.
  cluster.Durable = true;
  if (cluster.Start()) {
    runs.emplace_back("PostgreSQL", cluster.NewDatabase(), FillPostgres);
  } else {
    std::fprintf(stderr, "PostgreSQL left out: %s\n", cluster.Problem.c_str());
  }
  // The first backend that fails ends the program with exit code 1, and no table is printed.
  for (TBackendRun& run : runs)
    if (!Run(run, sizes, clients, perClient, folder / "server.log")) return 1;

  std::printf("%d clients x %d submissions (each 2 requests), then 50 fetches of the table page per size\n", clients,
              perClient);
  std::printf("%-11s %22s", "backend", "submissions per second");
  for (int size : sizes) std::printf("   page ms at %7d (median / p95)", size);
  std::printf("\n");
  for (const TBackendRun& run : runs) {
    std::printf("%-11s %12.1f (%d of %d)", run.Name, run.PerSecond, run.Stored, run.Tried);
    // Pages were pushed in sorted size order, so each column matches the header printed above it.
    for (const auto& [median, p95] : run.Pages) {
      char figures[64];
      // The pair is formatted into a buffer first so it can be right-aligned as one 31-character
      // column.
      std::snprintf(figures, sizeof figures, "%.2f / %.2f", median, p95);
      std::printf("   %31s", figures);
    }
    std::printf("\n");
  }
  return 0;
}
