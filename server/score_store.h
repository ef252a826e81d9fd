// The score server's storage: the scores, and the tokens it has issued with their age and use. One interface, two
// kinds of database behind it: a SQLite file (the default, for one machine) or a PostgreSQL database that any number
// of server instances can share. Every answer the server gives follows a finished commit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/store_backend.h"

class TScoreStore {
public:
  TScoreStore() = default;
  ~TScoreStore();
  TScoreStore(const TScoreStore&) = delete;
  TScoreStore& operator=(const TScoreStore&) = delete;

  // `where`: a SQLite file (made when missing) or a PostgreSQL address; `connections` is how many requests may use
  // a PostgreSQL database at once. The error names the database with its password masked.
  bool Open(const std::string& where, std::string& error, int connections = 8);
  // A fresh token, stored before it is handed out; empty on a storage failure.
  std::string IssueToken(int64_t now);
  // Spends the entry's token and stores the entry at once: both or neither, and a token is spent only once even
  // when several servers race for it.
  TStoreResult Store(const TCheckedScore& entry, int64_t now);
  // Best first; equal scores by age, the older first. `since` 0 for all time; `verifiedOnly`: only entries whose
  // replay played back to their score.
  std::vector<TScoreRow> Best(int limit, int64_t since, bool verifiedOnly = false);
  // The same order among the entries whose replay did not play back to their score, or never came.
  std::vector<TScoreRow> Unverified(int limit, int64_t since);
  int64_t Count();
  TReplayClaim ClaimReplay(const std::string& token, int64_t& score);
  TReplayClaim ClaimReplay(const std::string& token, int64_t& score, int64_t& created);
  // A fresh ticket carrying `seed`; empty on a storage failure.
  std::string IssueTicket(int64_t now, uint32_t seed);
  // Spends a ticket on the entry of `token`: Spent (its seed and time of issue in `spent`) for that entry only (its
  // replay may come again after a server died reading it); AlreadySpent for any other; Unknown when it was never
  // issued or is older than kTicketLifetimeSeconds.
  TTicketSpend SpendTicket(const std::string& ticket, const std::string& token, int64_t now, TTicket& spent);
  bool SettleReplay(const std::string& token, bool checked, bool verified);
  TQueueCheck QueueReplayCheck(const std::string& token, const std::string& address, int perAddress, int most);
  TTake TakeReplayCheck(TCheckJob& job);
  bool ReturnReplayCheck(const std::string& token);
  bool RenewReplayClaims(const std::vector<std::string>& tokens);
  // Received replays and checks whose lease is older than `leaseSeconds` are released (see above); how many, or -1
  // on a storage failure.
  int64_t ReleaseStaleReplayClaims(int64_t leaseSeconds);
  bool KeepReplayFile(const std::string& token, const std::string& bytes);
  bool VerifiedReplayFile(int64_t id, TReplayFile& file);

private:
  std::unique_ptr<TStoreBackend> Backend;
};
