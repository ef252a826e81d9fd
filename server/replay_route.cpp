// Replays received for stored entries: refused at once when they cannot be this entry's, else queued.
#include "server/replay_route.h"

#include <cstdio>
#include <ctime>

#include "core/replay_file.h"
#include "server/replay_rules.h"

namespace {
bool PlainToken(const std::string& token) {
  if (token.empty() || token.size() > 64) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Tokens are spent secrets, but a log has no need of more than their start.
std::string Shown(const std::string& token) { return token.substr(0, 8); }
}  // namespace

TReplayAnswer AcceptReplay(TScoreStore& store, TReplayChecker* checker, const std::string& token,
                           const TBodyReader& readBody) {
  if (!checker) return {404, "replays are not checked here"};
  if (!PlainToken(token)) return {400, "one token p= expected"};
  int64_t score = 0, created = 0;
  switch (store.ClaimReplay(token, score, created)) {
    case TReplayClaim::Claimed: break;
    case TReplayClaim::NoEntry: return {404, "no entry was stored with this token"};
    case TReplayClaim::AlreadySent: return {409, "this entry has its replay already"};
    case TReplayClaim::Failed: return {503, "storage unavailable"};
  }
  // Until it is queued the claim is given back on every refusal: the entry may take its replay again.
  std::string body;
  if (const int refusal = readBody(body); refusal != 0) {
    store.SettleReplay(token, false, false);
    return refusal == 413 ? TReplayAnswer{413, "the replay is too large"}
                          : TReplayAnswer{400, "the replay did not arrive whole"};
  }
  Replay replay;
  std::string error;
  if (!DecodeReplay(reinterpret_cast<const uint8_t*>(body.data()), body.size(), replay, error)) {
    store.SettleReplay(token, false, false);
    return {400, "not a replay: " + error};
  }
  // A replay that does not even claim the entry's score is not worth playing.
  if (replay.finalScore != score) {
    store.SettleReplay(token, true, false);
    std::fprintf(stderr, "replay for %s...: not verified (it claims %d, the entry has %lld)\n", Shown(token).c_str(),
                 replay.finalScore, static_cast<long long>(score));
    return {200, "not verified: the replay ends with another score"};
  }
  // Only a game the server chose is worth playing: one on a ticket it issued, spent here once, whose seed the
  // game played with, whose length fits the ticket's age, and whose clocks a real game makes.
  auto notVerified = [&](const std::string& why) -> TReplayAnswer {
    store.SettleReplay(token, true, false);
    std::fprintf(stderr, "replay for %s...: not verified (%s)\n", Shown(token).c_str(), why.c_str());
    return {200, "not verified: " + why};
  };
  if (replay.ticket.empty()) return notVerified("the game had no ticket");
  TTicket ticket;
  switch (store.SpendTicket(replay.ticket, static_cast<int64_t>(std::time(nullptr)), ticket)) {
    case TTicketSpend::Spent: break;
    case TTicketSpend::Unknown: return notVerified("its ticket is unknown or too old");
    case TTicketSpend::AlreadySpent: return notVerified("its ticket was spent on another replay");
    case TTicketSpend::Failed: store.SettleReplay(token, false, false); return {503, "storage unavailable"};
  }
  if (std::string why = ReplayTicketProblem(replay, ticket.Seed, ticket.Issued, created); !why.empty())
    return notVerified(why);
  if (std::string why = ReplayClockProblem(replay); !why.empty()) return notVerified("its clocks are not a game's: " + why);
  // Kept for watching from the table; handed out only once the check verifies it.
  if (!store.KeepReplayFile(token, body))
    std::fprintf(stderr, "replay for %s...: its file is not kept (storage unavailable)\n", Shown(token).c_str());
  if (!checker->Enqueue(token, score, body)) {
    store.SettleReplay(token, false, false);            // it may come again
    return {503, "too many replays waiting; try again later"};
  }
  return {202, "checking"};
}

TReplayAnswer AcceptReplay(TScoreStore& store, TReplayChecker* checker, const std::string& token,
                           const std::string& body) {
  return AcceptReplay(store, checker, token, [&](std::string& into) {
    if (checker && body.size() > checker->Settings().MaxReplayBytes) return 413;
    into = body;
    return 0;
  });
}

bool SettleCheckedReplay(TScoreStore& store, const std::string& token, bool verified, const TReplayPlay& play) {
  const bool settled = store.SettleReplay(token, !play.Abandoned, verified);
  if (play.Played)
    std::fprintf(stderr, "replay for %s...: %s (played to %lld in %.2f s of CPU)\n", Shown(token).c_str(),
                 verified ? "verified" : "not verified", static_cast<long long>(play.Score), play.CpuSeconds);
  else
    std::fprintf(stderr, "replay for %s...: not verified (%s)\n", Shown(token).c_str(), play.Problem.c_str());
  return settled;
}
