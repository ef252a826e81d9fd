// The third request of a sending: the game posts the record's replay (the replay file as the body) to
// /cgi/version.pl?replay&prg=Quorvane&p=TOKEN, with the token its record was stored with. The replay is
// queued for checking; the entry is marked verified when it plays back to the entry's score.
#pragma once

#include <functional>
#include <string>

#include "server/score_store.h"

struct TReplayAnswer {
  int Status;
  std::string Text;
};

// Reads the request's body into its argument: 0 when it came whole, else the refusal (413: larger than a replay
// may be; 400: it did not come).
using TBodyReader = std::function<int(std::string& body)>;

// How a server that takes replays queues them for checking.
struct TReplayIntake {
  size_t MaxReplayBytes = 8u << 20;
  int PerAddress = 4;                                  // waiting or being checked, per client address; 0: no limit
  int QueueLength = 1000;                              // waiting in all
  std::function<void()> Queued;                        // told when a check was queued (a checker of this process)
};

// What the server answers to a replay for `token` from `address`; `intake` is null when the server does not take
// replays. The entry is looked up before the body is read, and nothing is decoded for a token that names none.
TReplayAnswer AcceptReplay(TScoreStore& store, const TReplayIntake* intake, const std::string& token,
                           const std::string& address, const TBodyReader& readBody);
TReplayAnswer AcceptReplay(TScoreStore& store, const TReplayIntake* intake, const std::string& token,
                           const std::string& address, const std::string& body);
