// The third request of a sending: the game posts the record's replay (the replay file as the body) to
// /cgi/version.pl?replay&prg=Quorvane&p=TOKEN, with the token its record was stored with. The replay is
// queued for checking; the entry is marked verified when it plays back to the entry's score.
#pragma once

#include <functional>
#include <string>

#include "server/replay_check.h"
#include "server/score_store.h"

struct TReplayAnswer {
  int Status;
  std::string Text;
};

// Reads the request's body into its argument: 0 when it came whole, else the refusal (413: larger than a replay
// may be; 400: it did not come).
using TBodyReader = std::function<int(std::string& body)>;

// What the server answers to a replay for `token`; `checker` is null when the server does not check replays. The
// entry is looked up before the body is read, and nothing is decoded for a token that names none.
TReplayAnswer AcceptReplay(TScoreStore& store, TReplayChecker* checker, const std::string& token,
                           const TBodyReader& readBody);
TReplayAnswer AcceptReplay(TScoreStore& store, TReplayChecker* checker, const std::string& token,
                           const std::string& body);

// The checker's verdict, kept with the entry and logged; false when the storage did not take it (to be tried again).
bool SettleCheckedReplay(TScoreStore& store, const std::string& token, bool verified, const TReplayPlay& play);
