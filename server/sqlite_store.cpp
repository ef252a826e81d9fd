// SQLite storage of scores and tokens: one connection behind a mutex.
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <mutex>

namespace {
// Every statement is IF NOT EXISTS, so opening an existing file keeps its data. scores_by_score
// matches the tables' order of score descending, then age.
constexpr const char* kSchema = R"(
  CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    name BLOB NOT NULL,
    score INTEGER NOT NULL,
    add_text BLOB NOT NULL,
    created INTEGER NOT NULL
  );
  CREATE INDEX IF NOT EXISTS scores_by_score ON scores (score DESC, created);
  CREATE INDEX IF NOT EXISTS scores_by_time ON scores (created);
  CREATE TABLE IF NOT EXISTS tokens (
    token TEXT PRIMARY KEY,
    issued INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
  ) WITHOUT ROWID;
  CREATE TABLE IF NOT EXISTS tickets (
    ticket TEXT PRIMARY KEY,
    seed INTEGER NOT NULL,
    issued INTEGER NOT NULL,
    spent INTEGER NOT NULL DEFAULT 0,
    spent_by TEXT
  ) WITHOUT ROWID;
  CREATE INDEX IF NOT EXISTS tickets_by_issue ON tickets (issued);
  CREATE TABLE IF NOT EXISTS replay_files (
    token TEXT PRIMARY KEY,
    bytes BLOB NOT NULL
  ) WITHOUT ROWID;
)";

// Entries of a database made before replays were checked gain three columns: the token they were stored with,
// whether a replay came for them (0 none, 1 being checked, 2 checked) and whether it verified their score.
constexpr const char* kReplayColumns[][2] = {
    {"token", "ALTER TABLE scores ADD COLUMN token TEXT"},
    {"replay", "ALTER TABLE scores ADD COLUMN replay INTEGER NOT NULL DEFAULT 0"},
    {"verified", "ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0"},
    {"replay_claimed", "ALTER TABLE scores ADD COLUMN replay_claimed INTEGER"},   // when the check was last alive
    // The check queue: the address the replay came from, when it was queued, when a checker last took it, how often.
    {"check_address", "ALTER TABLE scores ADD COLUMN check_address TEXT"},
    {"check_queued", "ALTER TABLE scores ADD COLUMN check_queued INTEGER"},
    {"check_started", "ALTER TABLE scores ADD COLUMN check_started INTEGER"},
    {"check_tries", "ALTER TABLE scores ADD COLUMN check_tries INTEGER NOT NULL DEFAULT 0"},
};
// The database's own clock in whole seconds; lease and check times are stamped and compared with
// it rather than with the caller's `now`.
constexpr const char* kDbNow = "CAST(strftime('%s', 'now') AS INTEGER)";

// A prepared statement that is finalised whatever happens.
struct Statement {
  // Null when preparing failed; every method tests the statement before binding.
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  // sqlite3_finalize accepts null, so a failed prepare is also cleaned up here.
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

// Whether an entry's replay file is kept, as a column of the table's query.
#define KEPT_FILE "EXISTS (SELECT 1 FROM replay_files f WHERE f.token = scores.token)"

// A NULL or zero-length blob comes back as an empty string. The bytes are copied, so the result
// stays valid after the next step.
std::string ColumnBytes(sqlite3_stmt* s, int column) {
  const void* bytes = sqlite3_column_blob(s, column);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(s, column)))
               : std::string();
}

// One connection opened with NOMUTEX: Lock is the only thing serialising its use, and every public
// method takes it first.
class TSqliteStore : public TStoreBackend {
public:
  ~TSqliteStore() override {
    if (Db) sqlite3_close_v2(Db);
  }

  bool Open(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      error = path + ": " + (Db ? sqlite3_errmsg(Db) : "cannot open");
      return false;
    }
    // Waits up to five seconds for another connection to the same file to release its lock before
    // giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(Db, 5000);
    // WAL with full sync: a score is on disk before its "OK" is sent, and survives the server being killed.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !Exec(kSchema) ||
        !MigrateReplayColumns()) {
      error = path + ": " + sqlite3_errmsg(Db);
      return false;
    }
    return true;
  }

  // All columns and indexes are added in one immediate transaction, so a failure rolls every
  // addition back. Columns already present are skipped, which makes reruns no-ops.
  bool MigrateReplayColumns() {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    auto missing = [&](const char* column) {
      Statement has(Db, "SELECT 1 FROM pragma_table_info('scores') WHERE name = ?");
      if (!has) return false;
      sqlite3_bind_text(has.s, 1, column, -1, SQLITE_STATIC);
      return sqlite3_step(has.s) == SQLITE_DONE;
    };
    bool good = true;
    // After the first failed ALTER, `good` stays false and no further columns are tried.
    for (const auto& [column, alter] : kReplayColumns)
      if (good && missing(column)) good = Exec(alter);
    good = good && Exec("CREATE INDEX IF NOT EXISTS scores_by_token ON scores (token)") &&
           Exec("CREATE INDEX IF NOT EXISTS scores_by_replay ON scores (replay)") &&
           Exec("CREATE INDEX IF NOT EXISTS scores_by_check_address ON scores (check_address, check_started)");
    if (!good) {
      Exec("ROLLBACK");
      return false;
    }
    return Exec("COMMIT");
  }

  std::string IssueToken(int64_t now) override {
    std::lock_guard guard(Lock);
    // Purges at most once per kPurgeTokensEverySeconds of the caller's clock. LastPurge starts at
    // 0, so the first call after opening purges. A failed purge is ignored and still counts as
    // done.
    if (now - LastPurge >= kPurgeTokensEverySeconds) {
      Statement purge(Db, "DELETE FROM tokens WHERE issued < ?");
      if (purge) {
        sqlite3_bind_int64(purge.s, 1, now - kKeepTokensSeconds);
        sqlite3_step(purge.s);
      }
      LastPurge = now;
    }
    Statement insert(Db, "INSERT INTO tokens (token, issued) VALUES (?, ?)");
    if (!insert) return {};
    const std::string token = NewToken();
    sqlite3_bind_text(insert.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.s, 2, now);
    // Any failed insert, a clash with an existing token included, yields an empty string.
    return sqlite3_step(insert.s) == SQLITE_DONE ? token : std::string();
  }

  TStoreResult Store(const TCheckedScore& entry, int64_t now) override {
    std::lock_guard guard(Lock);
    // IMMEDIATE takes the write lock before the token is read, so another connection cannot spend
    // the same token between the check and the update.
    if (!Exec("BEGIN IMMEDIATE")) return TStoreResult::Failed;
    auto rollback = [&](TStoreResult result) {
      Exec("ROLLBACK");
      return result;
    };
    {
      Statement find(Db, "SELECT issued, used FROM tokens WHERE token = ?");
      if (!find) return rollback(TStoreResult::Failed);
      sqlite3_bind_text(find.s, 1, entry.Token.data(), static_cast<int>(entry.Token.size()), SQLITE_TRANSIENT);
      const int step = sqlite3_step(find.s);
      if (step == SQLITE_DONE) return rollback(TStoreResult::TokenUnknown);
      if (step != SQLITE_ROW) return rollback(TStoreResult::Failed);
      const bool used = sqlite3_column_int64(find.s, 1) != 0;
      const int64_t issued = sqlite3_column_int64(find.s, 0);
      // TokenRefusal picks which refusal a used or stale token gets from its flag and issue time.
      if (used || !TokenStillGood(issued, now)) return rollback(TokenRefusal(true, used, issued, now));
    }
    Statement use(Db, "UPDATE tokens SET used = 1 WHERE token = ?");
    Statement insert(Db, "INSERT INTO scores (name, score, add_text, created, token) VALUES (?, ?, ?, ?, ?)");
    if (!use || !insert) return rollback(TStoreResult::Failed);
    sqlite3_bind_text(use.s, 1, entry.Token.data(), static_cast<int>(entry.Token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert.s, 1, entry.Name.data(), static_cast<int>(entry.Name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.s, 2, entry.Score);
    sqlite3_bind_blob(insert.s, 3, entry.AddText.data(), static_cast<int>(entry.AddText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.s, 4, now);
    sqlite3_bind_text(insert.s, 5, entry.Token.data(), static_cast<int>(entry.Token.size()), SQLITE_TRANSIENT);
    // If either write fails, everything rolls back, so the token stays unspent whenever the entry
    // is not stored.
    if (sqlite3_step(use.s) != SQLITE_DONE || sqlite3_step(insert.s) != SQLITE_DONE)
      return rollback(TStoreResult::Failed);
    if (!Exec("COMMIT")) return rollback(TStoreResult::Failed);
    return TStoreResult::Stored;
  }

  std::vector<TScoreRow> Best(int limit, int64_t since, int leastVerified, int mostVerified) override {
    std::lock_guard guard(Lock);
    std::vector<TScoreRow> rows;
    // since > 0 picks the query with a time filter; ?2 appears only there. Ties on score go to the
    // older entry, then the lower id. A failed prepare returns no rows, which looks the same as an
    // empty table.
    Statement query(Db, since > 0 ? "SELECT name, score, add_text, created, verified, id, " KEPT_FILE " FROM scores "
                                    "WHERE created >= ?2 AND verified BETWEEN ?3 AND ?4 ORDER BY score DESC, created, id LIMIT ?1"
                                  : "SELECT name, score, add_text, created, verified, id, " KEPT_FILE " FROM scores "
                                    "WHERE verified BETWEEN ?3 AND ?4 ORDER BY score DESC, created, id LIMIT ?1");
    if (!query) return rows;
    sqlite3_bind_int(query.s, 1, limit);
    if (since > 0) sqlite3_bind_int64(query.s, 2, since);
    sqlite3_bind_int(query.s, 3, leastVerified);
    sqlite3_bind_int(query.s, 4, mostVerified);
    while (sqlite3_step(query.s) == SQLITE_ROW)
      rows.push_back({ColumnBytes(query.s, 0), sqlite3_column_int64(query.s, 1), ColumnBytes(query.s, 2),
                      sqlite3_column_int64(query.s, 3), sqlite3_column_int(query.s, 4) != 0,
                      sqlite3_column_int64(query.s, 5), sqlite3_column_int(query.s, 6) != 0});
    return rows;
  }

  // The same purge scheme as tokens, with its own clock. It deletes tickets older than
  // kTicketLifetimeSeconds, which SpendTicket would refuse anyway.
  std::string IssueTicket(int64_t now, uint32_t seed) override {
    std::lock_guard guard(Lock);
    if (now - LastTicketPurge >= kPurgeTokensEverySeconds) {
      Statement purge(Db, "DELETE FROM tickets WHERE issued < ?");
      if (purge) {
        sqlite3_bind_int64(purge.s, 1, now - kTicketLifetimeSeconds);
        sqlite3_step(purge.s);
      }
      LastTicketPurge = now;
    }
    Statement insert(Db, "INSERT INTO tickets (ticket, seed, issued) VALUES (?, ?, ?)");
    if (!insert) return {};
    const std::string ticket = NewToken();
    sqlite3_bind_text(insert.s, 1, ticket.data(), static_cast<int>(ticket.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.s, 2, seed);
    sqlite3_bind_int64(insert.s, 3, now);
    return sqlite3_step(insert.s) == SQLITE_DONE ? ticket : std::string();
  }

  TTicketSpend SpendTicket(const std::string& ticket, const std::string& token, int64_t now,
                           TTicket& spent) override {
    std::lock_guard guard(Lock);
    // One statement checks and spends: an unspent ticket, or one already spent by this same token,
    // issued strictly after now - lifetime. A ticket issued exactly kTicketLifetimeSeconds ago
    // does not match.
    Statement spend(Db, "UPDATE tickets SET spent = 1, spent_by = ?3 WHERE ticket = ?1 AND "
                        "(spent = 0 OR spent_by = ?3) AND issued > ?2 RETURNING seed, issued");
    if (!spend) return TTicketSpend::Failed;
    sqlite3_bind_text(spend.s, 1, ticket.data(), static_cast<int>(ticket.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(spend.s, 2, now - kTicketLifetimeSeconds);
    sqlite3_bind_text(spend.s, 3, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(spend.s);
    if (step == SQLITE_ROW) {
      spent = {static_cast<uint32_t>(sqlite3_column_int64(spend.s, 0)), sqlite3_column_int64(spend.s, 1)};
      // The second step must finish the statement, or the spend counts as failed.
      return sqlite3_step(spend.s) == SQLITE_DONE ? TTicketSpend::Spent : TTicketSpend::Failed;
    }
    if (step != SQLITE_DONE) return TTicketSpend::Failed;
    // With no match, a ticket marked spent answers AlreadySpent, even when it has also expired. A
    // ticket never issued, purged, or expired unspent answers Unknown.
    Statement known(Db, "SELECT 1 FROM tickets WHERE ticket = ? AND spent = 1");
    if (!known) return TTicketSpend::Failed;
    sqlite3_bind_text(known.s, 1, ticket.data(), static_cast<int>(ticket.size()), SQLITE_TRANSIENT);
    return sqlite3_step(known.s) == SQLITE_ROW ? TTicketSpend::AlreadySpent : TTicketSpend::Unknown;
  }

  TReplayClaim ClaimReplay(const std::string& token, int64_t& score, int64_t& created) override {
    std::lock_guard guard(Lock);
    // Only an entry in state 0 moves to 1; the claim time is stamped so that
    // ReleaseStaleReplayClaims can return it to 0 if the holder goes silent.
    const std::string sql = std::string("UPDATE scores SET replay = 1, replay_claimed = ") + kDbNow +
                            " WHERE token = ? AND replay = 0 RETURNING score, created";
    Statement claim(Db, sql.c_str());
    if (!claim) return TReplayClaim::Failed;
    sqlite3_bind_text(claim.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(claim.s);
    if (step == SQLITE_ROW) {
      score = sqlite3_column_int64(claim.s, 0);
      created = sqlite3_column_int64(claim.s, 1);
      return sqlite3_step(claim.s) == SQLITE_DONE ? TReplayClaim::Claimed : TReplayClaim::Failed;
    }
    if (step != SQLITE_DONE) return TReplayClaim::Failed;
    // With no claim, the entry either exists in a state other than 0 (AlreadySent) or was never
    // stored with this token (NoEntry).
    Statement known(Db, "SELECT 1 FROM scores WHERE token = ?");
    if (!known) return TReplayClaim::Failed;
    sqlite3_bind_text(known.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    return sqlite3_step(known.s) == SQLITE_ROW ? TReplayClaim::AlreadySent : TReplayClaim::NoEntry;
  }

  bool SettleReplay(const std::string& token, bool checked, bool verified) override {
    std::lock_guard guard(Lock);
    // Only from 1 or 4. A checked replay ends in state 2 with its verdict; an unchecked one goes
    // back to 0 with verified 0, so it can be claimed again. Matching no row still counts as
    // success.
    Statement settle(Db, "UPDATE scores SET replay = ?2, verified = ?3 WHERE token = ?1 AND replay IN (1, 4)");
    if (!settle) return false;
    sqlite3_bind_text(settle.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(settle.s, 2, checked ? 2 : 0);
    sqlite3_bind_int(settle.s, 3, checked && verified ? 1 : 0);
    return sqlite3_step(settle.s) == SQLITE_DONE;
  }

  bool RenewReplayClaims(const std::vector<std::string>& tokens) override {
    std::lock_guard guard(Lock);
    const std::string sql =
        std::string("UPDATE scores SET replay_claimed = ") + kDbNow + " WHERE token = ? AND replay IN (1, 4)";
    bool good = true;
    for (const std::string& token : tokens) {
      Statement renew(Db, sql.c_str());
      if (!renew) return false;
      sqlite3_bind_text(renew.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
      good = sqlite3_step(renew.s) == SQLITE_DONE && good;
    }
    return good;
  }

  int64_t ReleaseStaleReplayClaims(int64_t leaseSeconds) override {
    std::lock_guard guard(Lock);
    // A claim counts as stale when it was never stamped or is older than now minus the lease.
    // Example: with a lease of 60, a claim stamped 61 seconds ago is released.
    const std::string stale = std::string(" AND (replay_claimed IS NULL OR replay_claimed < ") + kDbNow + " - ?1)";
    // A received replay that went stale returns to 0, so the game can send it again.
    const std::string received = "UPDATE scores SET replay = 0 WHERE replay = 1" + stale;
    // A stale check goes back to the queue (3), or is settled as checked but unverified (2) once
    // check_tries reaches kMostCheckTries.
    const std::string checking = "UPDATE scores SET replay = CASE WHEN check_tries >= ?2 THEN 2 ELSE 3 END, "
                                 "verified = 0 WHERE replay = 4" + stale;
    int64_t released = 0;
    for (const std::string& sql : {received, checking}) {
      Statement release(Db, sql.c_str());
      if (!release) return -1;
      sqlite3_bind_int64(release.s, 1, leaseSeconds);
      // Only the second statement has ?2, so only it is bound.
      if (sqlite3_bind_parameter_count(release.s) >= 2) sqlite3_bind_int(release.s, 2, kMostCheckTries);
      if (sqlite3_step(release.s) != SQLITE_DONE) return -1;
      // The count is the total of rows changed by both updates.
      released += sqlite3_changes(Db);
    }
    return released;
  }

  TQueueCheck QueueReplayCheck(const std::string& token, const std::string& address, int perAddress,
                               int most) override {
    std::lock_guard guard(Lock);
    // The counts and the update share one immediate transaction, so two replays cannot both take
    // the last free place. Anything other than Queued is rolled back.
    if (!Exec("BEGIN IMMEDIATE")) return TQueueCheck::Failed;
    auto finish = [&](TQueueCheck result) {
      Exec(result == TQueueCheck::Queued ? "COMMIT" : "ROLLBACK");
      return result;
    };
    auto count = [&](const char* sql, bool withAddress) -> int64_t {
      Statement query(Db, sql);
      if (!query) return -1;
      if (withAddress) sqlite3_bind_text(query.s, 1, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
      return sqlite3_step(query.s) == SQLITE_ROW ? sqlite3_column_int64(query.s, 0) : -1;
    };
    // The per-address count includes queued (3) and running (4) checks; the queue-length count
    // includes queued ones only.
    const int64_t ofAddress = count("SELECT count(*) FROM scores WHERE replay IN (3, 4) AND check_address = ?", true);
    const int64_t waiting = count("SELECT count(*) FROM scores WHERE replay = 3", false);
    if (ofAddress < 0 || waiting < 0) return finish(TQueueCheck::Failed);
    // perAddress 0 means no per-address limit. Example: with perAddress 2, an address with one
    // queued and one running check gets AddressFull.
    if (perAddress > 0 && ofAddress >= perAddress) return finish(TQueueCheck::AddressFull);
    if (waiting >= most) return finish(TQueueCheck::QueueFull);
    const std::string sql = std::string("UPDATE scores SET replay = 3, check_address = ?2, check_queued = ") + kDbNow +
                            ", check_tries = 0 WHERE token = ?1 AND replay = 1";
    Statement queue(Db, sql.c_str());
    if (!queue) return finish(TQueueCheck::Failed);
    sqlite3_bind_text(queue.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(queue.s, 2, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
    // The entry must be in state 1 and exactly one row must change; otherwise the queueing is
    // refused as Failed.
    if (sqlite3_step(queue.s) != SQLITE_DONE || sqlite3_changes(Db) != 1) return finish(TQueueCheck::Failed);
    return finish(TQueueCheck::Queued);
  }

  TTake TakeReplayCheck(TCheckJob& job) override {
    std::lock_guard guard(Lock);
    // One statement picks and takes the job. It chooses the queued entry whose address started the
    // fewest checks in the last kFairShareSeconds, then the earliest queued, then the lowest id.
    // Example: if A started 2 checks and B none, B's entry goes first even though it was queued
    // later. The lease and start time are stamped, and the try is counted.
    const std::string sql =
        std::string("UPDATE scores SET replay = 4, replay_claimed = ") + kDbNow + ", check_started = " + kDbNow +
        ", check_tries = check_tries + 1 WHERE id = (SELECT id FROM scores s WHERE replay = 3 ORDER BY "
        "(SELECT count(*) FROM scores r WHERE r.check_address = s.check_address AND r.check_started >= " + kDbNow +
        " - ?1), check_queued, id LIMIT 1) RETURNING token, score";
    Statement take(Db, sql.c_str());
    if (!take) return TTake::Failed;
    sqlite3_bind_int64(take.s, 1, kFairShareSeconds);
    const int step = sqlite3_step(take.s);
    // No row changed means nothing is waiting.
    if (step == SQLITE_DONE) return TTake::None;
    if (step != SQLITE_ROW) return TTake::Failed;
    const unsigned char* token = sqlite3_column_text(take.s, 0);
    job.Token = token ? reinterpret_cast<const char*>(token) : "";
    job.Score = sqlite3_column_int64(take.s, 1);
    if (sqlite3_step(take.s) != SQLITE_DONE) return TTake::Failed;
    Statement file(Db, "SELECT bytes FROM replay_files WHERE token = ?");
    if (!file) return TTake::Failed;
    sqlite3_bind_text(file.s, 1, job.Token.data(), static_cast<int>(job.Token.size()), SQLITE_TRANSIENT);
    // The job is taken even when no replay file is kept; the checker then receives empty bytes.
    job.Replay = sqlite3_step(file.s) == SQLITE_ROW ? ColumnBytes(file.s, 0) : std::string();
    return TTake::Taken;
  }

  bool ReturnReplayCheck(const std::string& token) override {
    std::lock_guard guard(Lock);
    // Puts a taken check back in the queue and undoes its counted try, never going below 0.
    Statement back(Db, "UPDATE scores SET replay = 3, check_tries = max(check_tries - 1, 0) WHERE token = ? AND replay = 4");
    if (!back) return false;
    sqlite3_bind_text(back.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    return sqlite3_step(back.s) == SQLITE_DONE;
  }

  bool KeepReplayFile(const std::string& token, const std::string& bytes) override {
    std::lock_guard guard(Lock);
    // A second replay for the same token replaces the first.
    Statement keep(Db, "INSERT OR REPLACE INTO replay_files (token, bytes) VALUES (?, ?)");
    if (!keep) return false;
    sqlite3_bind_text(keep.s, 1, token.data(), static_cast<int>(token.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(keep.s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return sqlite3_step(keep.s) == SQLITE_DONE;
  }

  bool VerifiedReplayFile(int64_t id, TReplayFile& file) override {
    std::lock_guard guard(Lock);
    // Only an entry marked verified and with a kept file matches; false covers both "no such file"
    // and a storage error.
    Statement find(Db, "SELECT f.bytes, s.name, s.score FROM scores s JOIN replay_files f ON f.token = s.token "
                       "WHERE s.id = ? AND s.verified = 1");
    if (!find) return false;
    sqlite3_bind_int64(find.s, 1, id);
    if (sqlite3_step(find.s) != SQLITE_ROW) return false;
    file = TReplayFile{ColumnBytes(find.s, 0), ColumnBytes(find.s, 1), sqlite3_column_int64(find.s, 2)};
    return true;
  }

  int64_t Count() override {
    std::lock_guard guard(Lock);
    Statement query(Db, "SELECT count(*) FROM scores");
    // -1 stands for a storage failure, as opposed to an empty table's 0.
    return query && sqlite3_step(query.s) == SQLITE_ROW ? sqlite3_column_int64(query.s, 0) : -1;
  }

private:
  // Only for statements that return no rows; the error text is left for sqlite3_errmsg, which Open
  // reports.
  bool Exec(const char* sql) { return sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* Db = nullptr;
  std::mutex Lock;
  // In-memory only, so each process that opens the file purges on its first issue.
  int64_t LastPurge = 0;
  int64_t LastTicketPurge = 0;
};
}  // namespace

std::unique_ptr<TStoreBackend> OpenSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<TSqliteStore>();
  // On failure the half-opened store is destroyed here, which closes any connection it made.
  if (!store->Open(path, error)) return nullptr;
  return store;
}
