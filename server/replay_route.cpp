// Replays received for stored entries: refused at once when they cannot be this entry's, else queued.
#include "server/replay_route.h"

#include <cstdio>

#include "core/replay_file.h"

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
                           const std::string& body) {
  if (!checker) return {404, "replays are not checked here"};
  if (!PlainToken(token)) return {400, "one token p= expected"};
  if (body.size() > checker->Settings().MaxReplayBytes) return {413, "the replay is too large"};
  Replay replay;
  std::string error;
  if (!DecodeReplay(reinterpret_cast<const uint8_t*>(body.data()), body.size(), replay, error))
    return {400, "not a replay: " + error};
  int64_t score = 0;
  switch (store.ClaimReplay(token, score)) {
    case TReplayClaim::Claimed: break;
    case TReplayClaim::NoEntry: return {404, "no entry was stored with this token"};
    case TReplayClaim::AlreadySent: return {409, "this entry has its replay already"};
    case TReplayClaim::Failed: return {503, "storage unavailable"};
  }
  // A replay that does not even claim the entry's score is not worth playing.
  if (replay.finalScore != score) {
    store.SettleReplay(token, true, false);
    std::fprintf(stderr, "replay for %s...: not verified (it claims %d, the entry has %lld)\n", Shown(token).c_str(),
                 replay.finalScore, static_cast<long long>(score));
    return {200, "not verified: the replay ends with another score"};
  }
  // Kept for watching from the table; handed out only once the check verifies it.
  if (!store.KeepReplayFile(token, body))
    std::fprintf(stderr, "replay for %s...: its file is not kept (storage unavailable)\n", Shown(token).c_str());
  if (!checker->Enqueue(token, score, body)) {
    store.SettleReplay(token, false, false);            // it may come again
    return {503, "too many replays waiting; try again later"};
  }
  return {202, "checking"};
}

void SettleCheckedReplay(TScoreStore& store, const std::string& token, bool verified, const TReplayPlay& play) {
  store.SettleReplay(token, !play.Abandoned, verified);
  if (play.Played)
    std::fprintf(stderr, "replay for %s...: %s (played to %lld in %.2f s of CPU)\n", Shown(token).c_str(),
                 verified ? "verified" : "not verified", static_cast<long long>(play.Score), play.CpuSeconds);
  else
    std::fprintf(stderr, "replay for %s...: not verified (%s)\n", Shown(token).c_str(), play.Problem.c_str());
}
