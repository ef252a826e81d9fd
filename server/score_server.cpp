// The score server's HTTP side on cpp-httplib: routes, limits, and the worker pool with a bounded queue.
#include "server/score_server.h"

#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "online/payload.h"
#include "server/rate_limit.h"
#include "server/replay_route.h"
#include "server/watch_route.h"
#include "server/score_checks.h"
#include "server/score_store.h"
#include "server/table_page.h"

namespace {
constexpr size_t kMaxTargetBytes = 2048;             // the longest address a good request needs is ~700
constexpr size_t kMaxBodyBytes = 1024;               // the game sends no body at all
constexpr const char* kScriptPath = "/cgi/version.pl";
constexpr const char* kProgram = "Quorvane";

std::atomic<httplib::Server*> RunningServer{nullptr};

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Workers take accepted connections from a queue of bounded length; when it is full the accepting thread waits,
// so further connections wait in the kernel's backlog instead of piling up as open sockets here.
class TBoundedPool : public httplib::TaskQueue {
public:
  TBoundedPool(size_t workers, size_t queued) : Capacity(queued) {
    for (size_t i = 0; i < workers; ++i) Threads.emplace_back([this] { Work(); });
  }
  void enqueue(std::function<void()> job) override {
    std::unique_lock lock(Mutex);
    NotFull.wait(lock, [&] { return Jobs.size() < Capacity || Stopping; });
    if (Stopping) {                                    // still closes the connection, if only after its time-out
      lock.unlock();
      job();
      return;
    }
    Jobs.push_back(std::move(job));
    NotEmpty.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(Mutex);
      Stopping = true;
    }
    NotEmpty.notify_all();
    NotFull.notify_all();
    for (std::thread& thread : Threads) thread.join();
  }

private:
  void Work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(Mutex);
        NotEmpty.wait(lock, [&] { return !Jobs.empty() || Stopping; });
        if (Jobs.empty()) return;
        job = std::move(Jobs.front());
        Jobs.pop_front();
      }
      NotFull.notify_one();
      job();
    }
  }
  size_t Capacity;
  std::mutex Mutex;
  std::condition_variable NotEmpty, NotFull;
  std::deque<std::function<void()>> Jobs;
  std::vector<std::thread> Threads;
  bool Stopping = false;
};

void Reply(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

class TScoreService {
public:
  TScoreService(const TServerOptions& options, TScoreStore& store, TReplayChecker* checker)
      : Options(options), Store(store), Checker(checker), Limiter(options.RequestsPerMinute) {}

  httplib::Server::HandlerResponse Screen(const httplib::Request& req, httplib::Response& res) {
    if (req.target.size() > kMaxTargetBytes) {
      Reply(res, 414, "address too long");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!Limiter.Allow(req.remote_addr, Now())) {
      res.set_header("Retry-After", "60");
      Reply(res, 429, "too many requests");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Answer(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (req.get_param_value_count("prg") != 1 || req.get_param_value("prg") != kProgram)
      return Reply(res, 404, "unknown program");
    const int kinds = req.has_param("version") + req.has_param("hs") + req.has_param("show") + req.has_param("ticket") +
                      req.has_param("watch");
    if (kinds != 1) return Reply(res, 400, "ask for one of version, hs, show, ticket, watch");
    if (req.has_param("version")) return Version(res);
    if (req.has_param("ticket")) return Ticket(res);
    if (req.has_param("hs")) return Submit(req, res);
    if (req.has_param("watch")) return Watch(req, res);
    return Table(req, res);
  }

  // The third request of a sending: the record's replay, for the entry stored with the same token.
  void AnswerReplay(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (req.get_param_value_count("prg") != 1 || req.get_param_value("prg") != kProgram)
      return Reply(res, 404, "unknown program");
    if (!req.has_param("replay")) return Reply(res, 404, "only replays are posted here");
    if (req.get_param_value_count("p") != 1) return Reply(res, 400, "one token p= expected");
    // The body is read only once the token has named an entry that waits for its replay.
    const size_t most = Checker ? Checker->Settings().MaxReplayBytes : 0;
    const TReplayAnswer answer = AcceptReplay(Store, Checker, req.get_param_value("p"), [&](std::string& body) {
      bool tooLarge = false;
      const bool whole = content([&](const char* data, size_t length) {
        tooLarge = body.size() + length > most;
        if (!tooLarge) body.append(data, length);
        return !tooLarge;
      });
      return whole ? 0 : tooLarge || res.status == 413 ? 413 : 400;
    });
    if (answer.Status == 503) res.set_header("Retry-After", "60");
    if (answer.Status >= 400 && answer.Status != 404) return Refuse(req, res, answer.Status, answer.Text);
    Reply(res, answer.Status, answer.Text);
  }

private:
  void Version(httplib::Response& res) {
    const std::string token = Store.IssueToken(Now());
    if (token.empty()) return Reply(res, 503, "storage unavailable");
    // The game takes the fifth "|"-separated field as its token.
    Reply(res, 200, std::string("OK|") + kProgram + "|1|0|" + token + "|");
  }

  // The game's ticket for its next game: the seed that game plays with. Only a server that checks replays has any.
  void Ticket(httplib::Response& res) {
    if (!Checker) return Reply(res, 404, "replays are not checked here");
    static thread_local std::random_device device;
    const uint32_t seed = Options.FixedTicketSeed ? Options.TicketSeed : static_cast<uint32_t>(device());
    const std::string ticket = Store.IssueTicket(Now(), seed);
    if (ticket.empty()) return Reply(res, 503, "storage unavailable");
    Reply(res, 200, std::string("OK|") + kProgram + "|1|0|" + ticket + "|" + std::to_string(seed) + "|");
  }

  void Submit(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value_count("inf") != 1) return Refuse(req, res, 400, "one inf= expected");
    const TSubmissionCheck check = CheckSubmission(req.get_param_value("inf"), Options.Key, Options.Alphabet);
    if (!check.Ok) return Refuse(req, res, check.Refusal == "wrong key" ? 403 : 400, check.Refusal);
    switch (Store.Store(check.Entry, Now())) {
      case TStoreResult::Stored:
        std::fprintf(stderr, "stored %lld from %s\n", static_cast<long long>(check.Entry.Score),
                     req.remote_addr.c_str());
        return Reply(res, 200, "OK");
      case TStoreResult::TokenUnknown: return Refuse(req, res, 403, "unknown token");
      case TStoreResult::TokenExpired: return Refuse(req, res, 403, "token expired");
      case TStoreResult::TokenUsed: return Refuse(req, res, 409, "token already used");
      case TStoreResult::Failed: return Refuse(req, res, 503, "storage unavailable");
    }
  }

  // A verified entry's replay, as a file to download.
  void Watch(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value_count("watch") != 1) return Reply(res, 400, "one watch= expected");
    TWatchAnswer answer = AnswerWatch(Store, req.get_param_value("watch"));
    res.status = answer.Status;
    if (!answer.Disposition.empty()) res.set_header("Content-Disposition", answer.Disposition);
    res.set_content(std::move(answer.Body), answer.ContentType);
  }

  void Refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& reason) {
    std::fprintf(stderr, "refused %d from %s: %s\n", status, req.remote_addr.c_str(), reason.c_str());
    Reply(res, status, reason);
  }

  void Table(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("type") != "0") return Reply(res, 400, "type=0 expected");
    const bool verifiedOnly = req.get_param_value("verified") == "1";
    TScoreTable table;
    const int64_t weekStart = Now() - kWeekSeconds;
    table.AllTime = Store.Best(kTableRows, 0, true);
    table.Week = Store.Best(kTableRows, weekStart, true);
    if (!verifiedOnly) {
      table.UnverifiedAllTime = Store.Unverified(kTableRows, 0);
      table.UnverifiedWeek = Store.Unverified(kTableRows, weekStart);
    }
    if (req.get_param_value("format") == "json") {
      res.set_content(RenderTableJson(table, verifiedOnly), "application/json");
      return;
    }
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
                   "frame-ancestors 'none'");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Vary", "Accept-Language");
    const std::string language = TableLanguage(req.get_param_value("lang"), req.get_header_value("Accept-Language"));
    res.set_header("Content-Language", language);
    res.set_content(RenderTablePage(table, verifiedOnly, language), "text/html; charset=utf-8");
  }

  const TServerOptions& Options;
  TScoreStore& Store;
  TReplayChecker* Checker;
  TRateLimiter Limiter;
};

}  // namespace

int RunScoreServer(const TServerOptions& options) {
  TScoreStore store;
  std::string error;
  if (!store.Open(options.Database, error, options.Workers)) {
    std::fprintf(stderr, "quorvane-scores: cannot open the database %s\n", error.c_str());
    return 1;
  }
  struct TUnsettled {
    std::string Token;
    bool Checked, Verified;
  };
  std::vector<TUnsettled> unsettled;                   // verdicts the storage did not take yet, under leaseMutex
  std::mutex leaseMutex;
  std::condition_variable leaseWake;
  bool leaseStop = false;
  std::unique_ptr<TReplayChecker> checker;
  if (!options.Replays.GameRoot.empty()) {
    TReplayCheckSettings settings = options.Replays;
    if (settings.Harness.empty()) settings.Harness = HarnessBeside("quorvane-scores");
    checker = std::make_unique<TReplayChecker>(
        settings, [&](const std::string& token, bool verified, const TReplayPlay& play) {
          if (SettleCheckedReplay(store, token, verified, play)) return;
          std::lock_guard guard(leaseMutex);
          unsettled.push_back({token, !play.Abandoned, verified});
        });
  }
  // The checks' leases: while this server lives it renews those it holds and tries again the verdicts the storage
  // did not take (an outage); a check whose server died is given up once its lease runs out, so that no entry
  // stays "being checked".
  std::thread leases([&] {
    const int64_t lease = options.Replays.LeaseSeconds;
    const auto every = std::chrono::seconds(std::max<int64_t>(1, lease / 6));
    std::unique_lock lock(leaseMutex);
    while (!leaseStop) {
      std::vector<TUnsettled> retry;
      retry.swap(unsettled);
      lock.unlock();
      std::vector<std::string> held = checker ? checker->TokensInHand() : std::vector<std::string>();
      std::vector<TUnsettled> still;
      for (const TUnsettled& u : retry)
        if (!store.SettleReplay(u.Token, u.Checked, u.Verified)) still.push_back(u);
      for (const TUnsettled& u : still) held.push_back(u.Token);
      if (!held.empty()) store.RenewReplayClaims(held);
      if (const int64_t freed = store.ReleaseStaleReplayClaims(lease); freed > 0)
        std::fprintf(stderr, "%lld replay checks whose server stopped were given up\n", static_cast<long long>(freed));
      lock.lock();
      unsettled.insert(unsettled.end(), still.begin(), still.end());
      leaseWake.wait_for(lock, every, [&] { return leaseStop; });
    }
  });
  struct TLeaseStop {
    std::mutex& Mutex;
    std::condition_variable& Wake;
    bool& Stop;
    std::thread& Thread;
    ~TLeaseStop() {
      {
        std::lock_guard guard(Mutex);
        Stop = true;
      }
      Wake.notify_all();
      Thread.join();
    }
  } leaseStopper{leaseMutex, leaseWake, leaseStop, leases};
  TScoreService service(options, store, checker.get());
  TGuardedServer server(options.Connections);
  server.new_task_queue = [&] {
    return new TBoundedPool(static_cast<size_t>(options.Workers), static_cast<size_t>(options.QueuedConnections));
  };
  server.set_keep_alive_max_count(1);                  // one request per connection (see guarded_http.h)
  // Bodies are read only up to the largest a request of ours has: a replay when replays are checked.
  server.set_payload_max_length(checker ? options.Replays.MaxReplayBytes : kMaxBodyBytes);
  server.set_pre_routing_handler(
      [&](const httplib::Request& req, httplib::Response& res) { return service.Screen(req, res); });
  server.Get(kScriptPath, [&](const httplib::Request& req, httplib::Response& res) { service.Answer(req, res); });
  server.Post(kScriptPath, [&](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& content) { service.AnswerReplay(req, res, content); });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Reply(res, 500, "internal error");
  });

  int port = options.Port;
  if (port == 0) {
    port = server.bind_to_any_port(options.Host);
    if (port < 0) port = 0;
  } else if (!server.bind_to_port(options.Host, port)) {
    port = 0;
  }
  if (port == 0) {
    std::fprintf(stderr, "quorvane-scores: cannot listen on %s:%d\n", options.Host.c_str(), options.Port);
    return 1;
  }
  std::printf("listening on %s:%d\n", options.Host.c_str(), port);
  std::fflush(stdout);
  RunningServer = &server;
  const bool clean = server.listen_after_bind();
  RunningServer = nullptr;
  return clean ? 0 : 1;
}

void StopScoreServer() {
  if (httplib::Server* server = RunningServer.load()) server->stop();
}
