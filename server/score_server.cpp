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
// Screen answers any longer request target with 414 before the rate limiter sees it.
constexpr size_t kMaxTargetBytes = 2048;             // the longest address a good request needs is ~700
// Used as the payload limit only when no replay intake exists; otherwise the replay size limit
// takes its place.
constexpr size_t kMaxBodyBytes = 1024;               // the game sends no body at all
// The one path both the GET and the POST route are registered on.
constexpr const char* kScriptPath = "/cgi/version.pl";
// The prg parameter must equal this exactly, and Version and Ticket echo it as the second field of
// their replies.
constexpr const char* kProgram = "Quorvane";

// Set only while listen_after_bind runs, so StopScoreServer, called from another thread, can reach
// the server; it is null before binding and after listening ends.
std::atomic<httplib::Server*> RunningServer{nullptr};
// A checker process waits for its stop here.
std::mutex StopMutex;
// StopAsked is set once and never reset; the predicate wait in RunReplayChecker also returns at
// once if the stop came before it started waiting.
std::condition_variable StopWake;
bool StopAsked = false;

// Seconds since the epoch, as every store call and the rate limiter take them.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Workers take accepted connections from a queue of bounded length; when it is full the accepting thread waits,
// so further connections wait in the kernel's backlog instead of piling up as open sockets here.
class TBoundedPool : public httplib::TaskQueue {
public:
  // Every worker starts at once and runs Work until shutdown; a Capacity of 0 would let no job
  // queue until Stopping is set.
  TBoundedPool(size_t workers, size_t queued) : Capacity(queued) {
    for (size_t i = 0; i < workers; ++i) Threads.emplace_back([this] { Work(); });
  }
  // The caller blocks here while Jobs holds Capacity entries.
  void enqueue(std::function<void()> job) override {
    std::unique_lock lock(Mutex);
    NotFull.wait(lock, [&] { return Jobs.size() < Capacity || Stopping; });
    // The job runs on the calling thread, after the lock is released, so no other enqueue or
    // worker is held up by it.
    if (Stopping) {                                    // still closes the connection, if only after its time-out
      lock.unlock();
      job();
      return;
    }
    Jobs.push_back(std::move(job));
    // One job wakes one worker.
    NotEmpty.notify_one();
  }
  // Stopping is set under the lock so both waits see it; workers still drain every queued job
  // before returning, so join waits for those too.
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
        // A worker leaves only when Stopping is set and the queue is empty; with jobs left it
        // keeps taking them.
        if (Jobs.empty()) return;
        job = std::move(Jobs.front());
        Jobs.pop_front();
      }
      // One freed slot wakes one blocked enqueue; notified outside the lock.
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

// Holds references to the options and the store, which RunScoreServer keeps alive longer than the
// service; Intake is null when replays are not taken.
class TScoreService {
public:
  TScoreService(const TServerOptions& options, TScoreStore& store, const TReplayIntake* intake)
      : Options(options), Store(store), Intake(intake), Limiter(options.RequestsPerMinute) {}

  // Runs before routing; Handled ends the request with the reply set here, Unhandled passes it on
  // to the routes. An over-long target is refused before the limiter counts it.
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

  // Exactly one prg equal to kProgram, then exactly one of the five kinds. Example:
  // prg=Quorvane&hs=...&show=1 sums to 2 and gets 400.
  void Answer(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (req.get_param_value_count("prg") != 1 || req.get_param_value("prg") != kProgram)
      return Reply(res, 404, "unknown program");
    // has_param yields bool, so the sum counts how many kinds are present.
    const int kinds = req.has_param("version") + req.has_param("hs") + req.has_param("show") + req.has_param("ticket") +
                      req.has_param("watch");
    if (kinds != 1) return Reply(res, 400, "ask for one of version, hs, show, ticket, watch");
    if (req.has_param("version")) return Version(res);
    if (req.has_param("ticket")) return Ticket(res);
    if (req.has_param("hs")) return Submit(req, res);
    if (req.has_param("watch")) return Watch(req, res);
    // After the count check and the four tests above, only "show" can remain.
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
    const size_t most = Intake ? Intake->MaxReplayBytes : 0;
    const TReplayAnswer answer =
        AcceptReplay(Store, Intake, req.get_param_value("p"), req.remote_addr, [&](std::string& body) {
      bool tooLarge = false;
      const bool whole = content([&](const char* data, size_t length) {
        // Reading stops at the first chunk that would pass the limit: with most 1000, chunks of
        // 900 and 200 give 1100 > 1000, and the second chunk is not appended.
        tooLarge = body.size() + length > most;
        if (!tooLarge) body.append(data, length);
        return !tooLarge;
      });
      return whole ? 0 : tooLarge || res.status == 413 ? 413 : 400;
    });
    if (answer.Status == 503) res.set_header("Retry-After", "60");
    // Failures other than 404 go through Refuse so that they are logged; 404 and successes are
    // replied to without a log line.
    if (answer.Status >= 400 && answer.Status != 404) return Refuse(req, res, answer.Status, answer.Text);
    Reply(res, answer.Status, answer.Text);
  }

private:
  // The store saves the token before it is returned, so a token the game receives is already known
  // to Store.
  void Version(httplib::Response& res) {
    const std::string token = Store.IssueToken(Now());
    if (token.empty()) return Reply(res, 503, "storage unavailable");
    // The game takes the fifth "|"-separated field as its token.
    Reply(res, 200, std::string("OK|") + kProgram + "|1|0|" + token + "|");
  }

  // The game's ticket for its next game: the seed that game plays with. Only a server that checks replays has any.
  void Ticket(httplib::Response& res) {
    // Without a replay intake, no seed is issued at all.
    if (!Intake) return Reply(res, 404, "replays are not checked here");
    // One random_device per worker thread, made on first use, so threads never share it.
    static thread_local std::random_device device;
    const uint32_t seed = Options.FixedTicketSeed ? Options.TicketSeed : static_cast<uint32_t>(device());
    const std::string ticket = Store.IssueTicket(Now(), seed);
    if (ticket.empty()) return Reply(res, 503, "storage unavailable");
    // The seed follows the ticket as the sixth field, in decimal.
    Reply(res, 200, std::string("OK|") + kProgram + "|1|0|" + ticket + "|" + std::to_string(seed) + "|");
  }

  // Exactly one inf= is required. A wrong key is the only check failure answered with 403; every
  // other one gets 400.
  void Submit(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value_count("inf") != 1) return Refuse(req, res, 400, "one inf= expected");
    const TSubmissionCheck check = CheckSubmission(req.get_param_value("inf"), Options.Key, Options.Alphabet);
    if (!check.Ok) return Refuse(req, res, check.Refusal == "wrong key" ? 403 : 400, check.Refusal);
    // Store spends the token and stores the entry together, so each refusal below leaves nothing
    // stored.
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
    // Exactly one watch= value is required; everything else about the answer comes from
    // AnswerWatch.
    if (req.get_param_value_count("watch") != 1) return Reply(res, 400, "one watch= expected");
    TWatchAnswer answer = AnswerWatch(Store, req.get_param_value("watch"));
    res.status = answer.Status;
    if (!answer.Disposition.empty()) res.set_header("Content-Disposition", answer.Disposition);
    res.set_content(std::move(answer.Body), answer.ContentType);
  }

  // Every refusal is written to stderr with its status and address before the reply.
  void Refuse(const httplib::Request& req, httplib::Response& res, int status, const std::string& reason) {
    std::fprintf(stderr, "refused %d from %s: %s\n", status, req.remote_addr.c_str(), reason.c_str());
    Reply(res, status, reason);
  }

  // A missing type parameter reads as empty and is refused like any other value but "0".
  // verified=1 leaves the unverified lists empty.
  void Table(const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("type") != "0") return Reply(res, 400, "type=0 expected");
    const bool verifiedOnly = req.get_param_value("verified") == "1";
    TScoreTable table;
    // The week is the last kWeekSeconds before now; since 0 means all time.
    const int64_t weekStart = Now() - kWeekSeconds;
    table.AllTime = Store.Best(kTableRows, 0, true);
    table.Week = Store.Best(kTableRows, weekStart, true);
    if (!verifiedOnly) {
      table.UnverifiedAllTime = Store.Unverified(kTableRows, 0);
      table.UnverifiedWeek = Store.Unverified(kTableRows, weekStart);
    }
    // JSON replies return before the HTML-only headers are added.
    if (req.get_param_value("format") == "json") {
      res.set_content(RenderTableJson(table, verifiedOnly), "application/json");
      return;
    }
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
                   "frame-ancestors 'none'");
    res.set_header("Referrer-Policy", "no-referrer");
    // The page's language can follow Accept-Language, so caches are told that the reply varies
    // with it.
    res.set_header("Vary", "Accept-Language");
    const std::string language = TableLanguage(req.get_param_value("lang"), req.get_header_value("Accept-Language"));
    res.set_header("Content-Language", language);
    res.set_content(RenderTablePage(table, verifiedOnly, language), "text/html; charset=utf-8");
  }

  const TServerOptions& Options;
  TScoreStore& Store;
  const TReplayIntake* Intake;
  TRateLimiter Limiter;
};

}  // namespace

// The store is opened with one connection per answering thread. Each later step depends on an
// earlier one: the store before the replay runner, the service before the routes, and the bind
// before listening.
int RunScoreServer(const TServerOptions& options) {
  TScoreStore store;
  std::string error;
  if (!store.Open(options.Database, error, options.Workers)) {
    std::fprintf(stderr, "quorvane-scores: cannot open the database %s\n", error.c_str());
    return 1;
  }
  // Replays are taken with a game root: queued in the database, and checked here by --check-workers threads (by
  // default one on SQLite, none on PostgreSQL, where checker processes take them).
  std::unique_ptr<TCheckRunner> runner;
  std::unique_ptr<TReplayIntake> intake;
  if (!options.Replays.GameRoot.empty()) {
    TReplayCheckSettings settings = ResolvedCheckSettings(options, false);
    runner = std::make_unique<TCheckRunner>(settings, store);
    intake = std::make_unique<TReplayIntake>();
    intake->MaxReplayBytes = settings.MaxReplayBytes;
    intake->PerAddress = settings.PerAddress;
    intake->QueueLength = settings.QueueLength;
    // The in-process runner is poked on each queued check only when it has threads; otherwise
    // nothing is poked from here. The capture is the unique_ptr itself, which is declared before
    // the service and outlives it.
    if (settings.Workers > 0) intake->Queued = [&runner] { runner->Poke(); };
  }
  TScoreService service(options, store, intake.get());
  TGuardedServer server(options.Connections);
  // httplib builds its connection queue from this factory, so the bounded pool replaces its
  // default one.
  server.new_task_queue = [&] {
    return new TBoundedPool(static_cast<size_t>(options.Workers), static_cast<size_t>(options.QueuedConnections));
  };
  server.set_keep_alive_max_count(1);                  // one request per connection (see guarded_http.h)
  // Bodies are read only up to the largest a request of ours has: a replay when replays are checked.
  server.set_payload_max_length(intake ? options.Replays.MaxReplayBytes : kMaxBodyBytes);
  server.set_pre_routing_handler(
      [&](const httplib::Request& req, httplib::Response& res) { return service.Screen(req, res); });
  server.Get(kScriptPath, [&](const httplib::Request& req, httplib::Response& res) { service.Answer(req, res); });
  server.Post(kScriptPath, [&](const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& content) { service.AnswerReplay(req, res, content); });
  // Fills a body only when none is set, so texts written with Reply reach the client unchanged.
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
  });
  // Any exception escaping a handler becomes a plain 500.
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Reply(res, 500, "internal error");
  });

  int port = options.Port;
  // Port 0 asks for any free port: bind_to_any_port returns the chosen one or a negative value.
  // Afterwards, port 0 stands for a failed bind in either branch.
  if (port == 0) {
    port = server.bind_to_any_port(options.Host);
    if (port < 0) port = 0;
  } else if (!server.bind_to_port(options.Host, port)) {
    port = 0;
  }
  if (port == 0) {
    // The message names the requested port, which is 0 when any port was asked for.
    std::fprintf(stderr, "quorvane-scores: cannot listen on %s:%d\n", options.Host.c_str(), options.Port);
    return 1;
  }
  // Flushed at once so that a process reading stdout sees the bound port, which may differ from
  // the requested one, before any request arrives.
  std::printf("listening on %s:%d\n", options.Host.c_str(), port);
  std::fflush(stdout);
  RunningServer = &server;
  // Blocks until the server stops; its result becomes the exit status.
  const bool clean = server.listen_after_bind();
  RunningServer = nullptr;
  return clean ? 0 : 1;
}

// Serves both modes: it wakes a checker process waiting in RunReplayChecker and stops a listening
// server, if there is one.
void StopScoreServer() {
  {
    std::lock_guard guard(StopMutex);
    StopAsked = true;
  }
  StopWake.notify_all();
  if (httplib::Server* server = RunningServer.load()) server->stop();
}

TReplayCheckSettings ResolvedCheckSettings(const TServerOptions& options, bool checker) {
  TReplayCheckSettings settings = options.Replays;
  if (settings.Harness.empty()) settings.Harness = HarnessBeside("quorvane-scores");
  // A negative worker count means unset. A checker gets 1, a server on SQLite gets 1, and a server
  // on PostgreSQL gets 0; an explicit count is kept as given.
  if (settings.Workers < 0) settings.Workers = checker || !IsPostgresAddress(options.Database) ? 1 : 0;
  return settings;
}

int RunReplayChecker(const TServerOptions& options) {
  TScoreStore store;
  std::string error;
  const TReplayCheckSettings settings = ResolvedCheckSettings(options, true);
  // One connection for each checking thread, plus one more.
  if (!store.Open(options.Database, error, settings.Workers + 1)) {
    std::fprintf(stderr, "quorvane-scores: cannot open the database %s\n", error.c_str());
    return 1;
  }
  {
    // The inner scope ends the runner's life before the store it uses is destroyed.
    TCheckRunner runner(settings, store);
    std::printf("checking replays from %s with %d checker%s\n", MaskedAddress(options.Database).c_str(),
                settings.Workers, settings.Workers == 1 ? "" : "s");
    std::fflush(stdout);
    std::unique_lock lock(StopMutex);
    // Returns once StopScoreServer has set StopAsked; spurious wake-ups go back to waiting.
    StopWake.wait(lock, [] { return StopAsked; });
  }
  return 0;
}
