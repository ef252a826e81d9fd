// The score server: the three requests the game and the browser make under /cgi/version.pl, with its limits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "server/guarded_http.h"
#include "server/replay_check.h"

struct TServerOptions {
  std::string Host = "127.0.0.1";
  int Port = 8642;                                     // 0: any free port
  std::string Database = "scores.sqlite";
  char Key = 'Q';
  std::string Alphabet;
  int RequestsPerMinute = 120;                         // per client address; 0 = no limit
  int Workers = 8;                                     // threads answering requests
  int QueuedConnections = 64;                          // accepted and waiting; more wait in the kernel
  TConnectionLimits Connections;                       // head size and deadline, connection deadline, per address
  TReplayCheckSettings Replays;                        // taken only with a game root
  bool Checker = false;                                // serve nothing: take replay checks from the database
  bool FixedTicketSeed = false;                        // tests only: every ticket carries TicketSeed
  uint32_t TicketSeed = 0;
};

// Runs until `Stop`; prints "listening on HOST:PORT" once the port is bound. Returns the exit status.
int RunScoreServer(const TServerOptions& options);
void StopScoreServer();                              // from a signal handler's thread or any other
// A checker process: takes the replay checks waiting in the database and plays them until `StopScoreServer`.
int RunReplayChecker(const TServerOptions& options);
// The checking settings with their defaults filled in: the harness beside this program; one checking thread in a
// checker or on SQLite, none in a serving instance on PostgreSQL unless --check-workers asks.
TReplayCheckSettings ResolvedCheckSettings(const TServerOptions& options, bool checker);
