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

TReplayAnswer AcceptReplay(TScoreStore& store, const TReplayIntake* intake, const std::string& token,
                           const std::string& address, const TBodyReader& readBody) {
  if (!intake) return {404, "replays are not checked here"};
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
  switch (store.SpendTicket(replay.ticket, token, static_cast<int64_t>(std::time(nullptr)), ticket)) {
    case TTicketSpend::Spent: break;
    case TTicketSpend::Unknown: return notVerified("its ticket is unknown or too old");
    case TTicketSpend::AlreadySpent: return notVerified("its ticket was spent on another replay");
    case TTicketSpend::Failed: store.SettleReplay(token, false, false); return {503, "storage unavailable"};
  }
  if (std::string why = ReplayTicketProblem(replay, ticket.Seed, ticket.Issued, created); !why.empty())
    return notVerified(why);
  if (std::string why = ReplayClockProblem(replay); !why.empty()) return notVerified("its clocks are not a game's: " + why);
  // Kept for watching from the table (handed out only once the check verifies it), and for the checker to play.
  if (!store.KeepReplayFile(token, body)) {
    store.SettleReplay(token, false, false);
    return {503, "storage unavailable"};
  }
  switch (store.QueueReplayCheck(token, address, intake->PerAddress, intake->QueueLength)) {
    case TQueueCheck::Queued: break;
    // Refused for now, the entry free to take it again: the sender's own replays wait first.
    case TQueueCheck::AddressFull:
      store.SettleReplay(token, false, false);
      return {503, "your replays waiting for a check are enough; try again later"};
    case TQueueCheck::QueueFull:
      store.SettleReplay(token, false, false);
      return {503, "too many replays waiting; try again later"};
    case TQueueCheck::Failed: store.SettleReplay(token, false, false); return {503, "storage unavailable"};
  }
  if (intake->Queued) intake->Queued();
  return {202, "checking"};
}

TReplayAnswer AcceptReplay(TScoreStore& store, const TReplayIntake* intake, const std::string& token,
                           const std::string& address, const std::string& body) {
  return AcceptReplay(store, intake, token, address, [&](std::string& into) {
    if (intake && body.size() > intake->MaxReplayBytes) return 413;
    into = body;
    return 0;
  });
}
