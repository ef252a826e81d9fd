// The choice of backend from the --db value, and the store that hands every question to it.
#include "server/score_store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

TScoreStore::~TScoreStore() = default;

// The backend is chosen by the form of `where`; `connections` reaches only the PostgreSQL backend.
// A failed Open leaves any backend already held in place.
bool TScoreStore::Open(const std::string& where, std::string& error, int connections) {
  std::unique_ptr<TStoreBackend> backend;
  if (IsPostgresAddress(where)) {
    backend = OpenPostgresStore(where, connections, error);
  } else {
    backend = OpenSqliteStore(where, error);
  }
  if (!backend) return false;
  Backend = std::move(backend);
  return true;
}

// Every call below has a fallback for a store that never opened: an empty string, Failed, an empty
// list, false or -1.
std::string TScoreStore::IssueToken(int64_t now) { return Backend ? Backend->IssueToken(now) : std::string(); }

TStoreResult TScoreStore::Store(const TCheckedScore& entry, int64_t now) {
  return Backend ? Backend->Store(entry, now) : TStoreResult::Failed;
}

// The boolean becomes a range of the verified column: true gives [1, 1], false gives [0, 1], which
// is every entry.
std::vector<TScoreRow> TScoreStore::Best(int limit, int64_t since, bool verifiedOnly) {
  return Backend ? Backend->Best(limit, since, verifiedOnly ? 1 : 0, 1) : std::vector<TScoreRow>();
}

std::vector<TScoreRow> TScoreStore::Unverified(int limit, int64_t since) {
  // The range [0, 0] keeps only entries whose verified flag is 0.
  return Backend ? Backend->Best(limit, since, 0, 0) : std::vector<TScoreRow>();
}

// The same claim; the creation time is read and dropped.
TReplayClaim TScoreStore::ClaimReplay(const std::string& token, int64_t& score) {
  int64_t created = 0;
  return ClaimReplay(token, score, created);
}

TReplayClaim TScoreStore::ClaimReplay(const std::string& token, int64_t& score, int64_t& created) {
  return Backend ? Backend->ClaimReplay(token, score, created) : TReplayClaim::Failed;
}

std::string TScoreStore::IssueTicket(int64_t now, uint32_t seed) {
  return Backend ? Backend->IssueTicket(now, seed) : std::string();
}

TTicketSpend TScoreStore::SpendTicket(const std::string& ticket, const std::string& token, int64_t now,
                                      TTicket& spent) {
  return Backend ? Backend->SpendTicket(ticket, token, now, spent) : TTicketSpend::Failed;
}

bool TScoreStore::SettleReplay(const std::string& token, bool checked, bool verified) {
  return Backend && Backend->SettleReplay(token, checked, verified);
}

TQueueCheck TScoreStore::QueueReplayCheck(const std::string& token, const std::string& address, int perAddress,
                                          int most) {
  return Backend ? Backend->QueueReplayCheck(token, address, perAddress, most) : TQueueCheck::Failed;
}

TTake TScoreStore::TakeReplayCheck(TCheckJob& job) { return Backend ? Backend->TakeReplayCheck(job) : TTake::Failed; }

bool TScoreStore::ReturnReplayCheck(const std::string& token) {
  return Backend && Backend->ReturnReplayCheck(token);
}

bool TScoreStore::RenewReplayClaims(const std::vector<std::string>& tokens) {
  return Backend && Backend->RenewReplayClaims(tokens);
}

// -1 also stands for a store that never opened.
int64_t TScoreStore::ReleaseStaleReplayClaims(int64_t leaseSeconds) {
  return Backend ? Backend->ReleaseStaleReplayClaims(leaseSeconds) : -1;
}

int64_t TScoreStore::Count() { return Backend ? Backend->Count() : -1; }

bool TScoreStore::KeepReplayFile(const std::string& token, const std::string& bytes) {
  return Backend && Backend->KeepReplayFile(token, bytes);
}

bool TScoreStore::VerifiedReplayFile(int64_t id, TReplayFile& file) {
  return Backend && Backend->VerifiedReplayFile(id, file);
}
