// The score server's HTTP side on cpp-httplib: routes, limits, and the worker pool with a bounded queue.
#include "server/score_server.h"

#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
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
    const int kinds = req.has_param("version") + req.has_param("hs") + req.has_param("show") + req.has_param("watch");
    if (kinds != 1) return Reply(res, 400, "ask for one of version, hs, show, watch");
    if (req.has_param("version")) return Version(res);
    if (req.has_param("hs")) return Submit(req, res);
    if (req.has_param("watch")) return Watch(req, res);
    return Table(req, res);
  }

  // The third request of a sending: the record's replay, for the entry stored with the same token.
  void AnswerReplay(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (req.get_param_value_count("prg") != 1 || req.get_param_value("prg") != kProgram)
      return Reply(res, 404, "unknown program");
    if (!req.has_param("replay")) return Reply(res, 404, "only replays are posted here");
    if (req.get_param_value_count("p") != 1) return Reply(res, 400, "one token p= expected");
    const TReplayAnswer answer = AcceptReplay(Store, Checker, req.get_param_value("p"), req.body);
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
    const std::vector<TScoreRow> allTime = Store.Best(kTableRows, 0, verifiedOnly);
    const std::vector<TScoreRow> week = Store.Best(kTableRows, Now() - kWeekSeconds, verifiedOnly);
    if (req.get_param_value("format") == "json") {
      res.set_content(RenderTableJson(allTime, week), "application/json");
      return;
    }
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
                   "frame-ancestors 'none'");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Vary", "Accept-Language");
    const std::string language = TableLanguage(req.get_param_value("lang"), req.get_header_value("Accept-Language"));
    res.set_header("Content-Language", language);
    res.set_content(RenderTablePage(allTime, week, verifiedOnly, language), "text/html; charset=utf-8");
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
  std::unique_ptr<TReplayChecker> checker;
  if (!options.Replays.GameRoot.empty()) {
    TReplayCheckSettings settings = options.Replays;
    if (settings.Harness.empty()) settings.Harness = HarnessBeside("quorvane-scores");
    checker = std::make_unique<TReplayChecker>(
        settings, [&store](const std::string& token, bool verified, const TReplayPlay& play) {
          SettleCheckedReplay(store, token, verified, play);
        });
  }
  TScoreService service(options, store, checker.get());
  httplib::Server server;
  server.new_task_queue = [&] {
    return new TBoundedPool(static_cast<size_t>(options.Workers), static_cast<size_t>(options.QueuedConnections));
  };
  server.set_read_timeout(options.ReadTimeoutSeconds, 0);
  server.set_write_timeout(5, 0);
  server.set_keep_alive_max_count(16);
  server.set_keep_alive_timeout(2);
  // Bodies are read only up to the largest a request of ours has: a replay when replays are checked.
  server.set_payload_max_length(checker ? options.Replays.MaxReplayBytes : kMaxBodyBytes);
  server.set_pre_routing_handler(
      [&](const httplib::Request& req, httplib::Response& res) { return service.Screen(req, res); });
  server.Get(kScriptPath, [&](const httplib::Request& req, httplib::Response& res) { service.Answer(req, res); });
  server.Post(kScriptPath,
              [&](const httplib::Request& req, httplib::Response& res) { service.AnswerReplay(req, res); });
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
