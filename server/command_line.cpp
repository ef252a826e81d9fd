/*
 * Builds the score server's command line with CLI11 and fills `TServerOptions` from it. The key
 * and alphabet get their defaults before parsing; the other options keep whatever `options`
 * already held unless given. Each option is checked by its own validator or a range check, and a
 * final callback checks that `--checker` comes with `--game-root`. Parsing goes through
 * `cli::Parse`, whose messages have each argument passed through `WithoutPassword` before they are
 * shown.
 */
#include "server/command_line.h"

#include <unistd.h>

#include <filesystem>

#include "common/command_line.h"
#include "online/payload.h"
#include "server/score_store.h"

namespace {
// HOST:PORT, [IPV6]:PORT; port 0 picks a free one.
void ParseListen(const std::string& text, TServerOptions& options) {
  // The last colon splits host from port, so colons inside an IPv6 host stay in it: "[::1]:8642"
  // gives host "::1" and port 8642; ":80" and "8642" are refused.
  const size_t colon = text.rfind(':');
  std::optional<int> port;
  if (colon != std::string::npos && colon != 0) port = ParseWhole<int>(std::string_view(text).substr(colon + 1), 0, 65535);
  if (!port) throw CLI::ValidationError("--listen", "\"" + text + "\" is not HOST:PORT");
  std::string host = text.substr(0, colon);
  // Brackets are removed only when both are present.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  options.Host = host;
  options.Port = *port;
}

// A refusal of a value, or the empty string.
using TCheck = std::function<std::string(const std::string&)>;
}  // namespace

std::optional<int> ReadServerOptions(int argc, char** argv, TServerOptions& options) {
  TServerOptions& o = options;
  o.Key = kDefaultScoreKey;
  o.Alphabet = kDefaultSymbolAlphabet;
  CLI::App app("The score server the game sends its new records to. SIGTERM or SIGINT stop it cleanly.",
               "quorvane-scores");
  cli::Prepare(app);
  app.add_option_function<std::string>("--listen", [&](const std::string& v) { ParseListen(v, o); },
                                       "address to serve on (default 127.0.0.1:8642; port 0 picks a free one)")
      ->type_name("HOST:PORT");
  app.add_option("--db", o.Database,
                 "where scores and tokens are kept: a SQLite file (default scores.sqlite; made if missing) or a "
                 "PostgreSQL database that several servers can share, postgresql://USER@HOST:PORT/DATABASE (the "
                 "password from PGPASSWORD or ~/.pgpass)")
      ->type_name("FILE|URL")
      ->check(TCheck([](const std::string& v) { return v.empty() ? "is empty" : ""; }));
  // Only the first character of the value is kept.
  app.add_option_function<std::string>("--key", [&](const std::string& v) { o.Key = v[0]; },
                                       "the one character every game payload carries (default Q)")
      ->type_name("K")
      ->check(TCheck([](const std::string& v) { return KeyProblem(v); }));
  app.add_option("--alphabet", o.Alphabet,
                 "the game's 32 distinct symbols (default " + std::string(kDefaultSymbolAlphabet) + ")")
      ->type_name("A")
      ->check(TCheck([](const std::string& v) { return AlphabetProblem(v); }));
  cli::AddWhole(app, "--rate", o.RequestsPerMinute, 0, 1000000,
                "requests per client address per minute, 0 for no limit (default 120)");
  cli::AddWhole(app, "--workers", o.Workers, 1, 256, "threads answering requests (default 8)");
  cli::AddWhole(app, "--queue", o.QueuedConnections, 1, 4096, "accepted connections waiting for a thread (default 64)");
  cli::AddWhole(app, "--per-address", o.Connections.PerAddress, 0, 100000,
                "connections one client address may hold at once, 0 for no limit (default 4)");
  cli::AddWhole(app, "--head-seconds", o.Connections.HeadSeconds, 1, 3600, "time for a request's whole head (default 5)")
      ->type_name("S");
  cli::AddWhole(app, "--connection-seconds", o.Connections.ConnectionSeconds, 1, 86400,
                "time for a whole request and its reply (default 30)")
      ->type_name("S");
  app.add_option_function<std::string>(
         "--game-root",
         [&](const std::string& v) {
           std::error_code error;
           // Stored as an absolute path, so a later change of working folder does not move it;
           // with the error code, a failure stores an empty path instead of throwing.
           o.Replays.GameRoot = std::filesystem::absolute(v, error).string();
         },
         "check the replays that come with records by playing them back in DIR, a working folder of the same "
         "game version (without it replays are not taken)")
      ->type_name("DIR")
      ->check(TCheck([](const std::string& v) {
        std::error_code error;
        // The error-code form answers false instead of throwing when the folder cannot be
        // inspected.
        return !v.empty() && std::filesystem::is_directory(v, error) ? "" : "is not a folder";
      }));
  app.add_option("--harness", o.Replays.Harness,
                 "the game's harness that plays them (default quorvane-harness beside this program)")
      ->type_name("FILE")
      ->check(TCheck([](const std::string& v) {
        // `access` with X_OK asks whether this process may run the file.
        return !v.empty() && access(v.c_str(), X_OK) == 0 ? "" : "is not a program that can be run";
      }));
  app.add_flag("--checker", o.Checker,
               "serve nothing: take the replay checks waiting in the database (--db, PostgreSQL for checkers on "
               "several machines) and play them back in --game-root, until stopped");
  cli::AddWhole(app, "--check-workers", o.Replays.Workers, 0, 64,
                "replays this process checks at once (default 1; 0 for a serving instance on PostgreSQL, whose "
                "replays checker processes take)");
  cli::AddWhole(app, "--check-queue", o.Replays.QueueLength, 1, 1000000,
                "replays waiting for a check in all; more are refused for later (default 1000)");
  cli::AddWhole(app, "--check-per-address", o.Replays.PerAddress, 0, 100000,
                "replays of one client address waiting or being checked; more are refused for later, 0 for no "
                "limit (default 4)");
  cli::AddWhole(app, "--check-cpu", o.Replays.CpuSeconds, 1, 86400, "CPU seconds of one check (default 120)");
  cli::AddWhole(app, "--check-seconds", o.Replays.WallSeconds, 1, 86400,
                "seconds of one check, waiting included (default 300)");
  cli::AddWhole(app, "--check-memory", o.Replays.MemoryMiB, 64, 1 << 20,
                "address space of one check in MiB (default 2048)");
  cli::AddWhole(app, "--check-lease", o.Replays.LeaseSeconds, 1, 86400,
                "a replay check whose process stopped renewing it for S seconds goes back to the queue (default 120)")
      ->type_name("S");
  cli::AddWhole<uint32_t>(
      app, "--test-seed", 0, 0xffffffffu,
      [&](uint32_t seed) {
        // The flag is set as well, so a seed of 0 still counts as given.
        o.FixedTicketSeed = true;
        o.TicketSeed = seed;
      },
      "for tests only: every game ticket carries seed N, so that a scripted game sent here is the same game every "
      "run (never on a server players use)");
  // The app callback runs after every option is read, so the check holds whatever order
  // `--checker` and `--game-root` come in.
  app.callback([&] {
    if (o.Checker && o.Replays.GameRoot.empty())
      throw CLI::ValidationError("--checker", "needs --game-root, the working folder the replays are played in");
  });
  // A database address given on the command line may carry a password: never printed.
  return cli::Parse(app, argc, argv, [argc, argv](std::string message) {
    // Every argument is matched against the message, wherever on the line the database address was
    // typed.
    for (int i = 1; i < argc; ++i) message = WithoutPassword(message, argv[i]);
    return message;
  });
}
