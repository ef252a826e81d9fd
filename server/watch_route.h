// Verified replays handed out for watching: /cgi/version.pl?prg=Quorvane&watch=ID downloads the replay of entry
// ID as a file the game opens (quorvane --watch FILE). Only an entry whose replay played back to its score has
// its replay served; anything else is 404.
#pragma once

#include <cstdint>
#include <string>

#include "server/score_store.h"

inline constexpr const char* kReplayContentType = "application/x-quorvane-replay";
inline constexpr size_t kMostServedReplayBytes = 8u << 20;   // as large as a replay the server takes

struct TWatchAnswer {
  int Status = 404;
  std::string Body;                                    // the replay, or a line saying why not
  std::string ContentType = "text/plain; charset=utf-8";
  std::string Disposition;                             // Content-Disposition of a replay
};

TWatchAnswer AnswerWatch(TScoreStore& store, const std::string& id);

// The address of entry `id`'s replay, relative to the server.
std::string WatchAddress(int64_t id);
// attachment; filename="quorvane-SCORE-NAME.qrp" (the name in plain letters and digits) and the same with the
// name in UTF-8 (RFC 6266's filename*).
std::string ReplayDisposition(int64_t score, const std::string& gameName);
