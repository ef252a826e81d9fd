// PostgreSQL storage of scores and tokens: the same tables and rules as the SQLite file, on a small pool of
// connections. Every statement takes its outside values as parameters, and each request is one statement in its
// own transaction, so a reply always follows a finished commit.
#include "server/postgres_store.h"

#include <endian.h>
#include <libpq-fe.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <mutex>
#include <vector>

#include "server/log_throttle.h"

namespace {
// PostgreSQL's built-in type OIDs for int8, text and bytea; TParams tags each parameter with one
// so the server needs no casts in the SQL.
constexpr Oid kInt8 = 20, kText = 25, kBytea = 17;
// How long Borrow waits for a returned connection or a free slot when the whole pool is lent,
// before it gives up and the request fails.
constexpr int kWaitForConnectionSeconds = 10;
// The database's own clock in Unix seconds: the leases of every server sharing it are measured on one clock.
constexpr const char* kDbNow = "CAST(EXTRACT(EPOCH FROM clock_timestamp()) AS BIGINT)";

// Two servers may start at once on an empty database: the tables are made under a lock of their own.
constexpr const char* kSchema = R"(
  BEGIN;
  SET LOCAL client_min_messages = warning;
  SELECT pg_advisory_xact_lock(7316420117);
  CREATE TABLE IF NOT EXISTS scores (
    id BIGSERIAL PRIMARY KEY,
    name BYTEA NOT NULL,
    score BIGINT NOT NULL,
    add_text BYTEA NOT NULL,
    created BIGINT NOT NULL
  );
  CREATE INDEX IF NOT EXISTS scores_by_score ON scores (score DESC, created, id);
  CREATE INDEX IF NOT EXISTS scores_by_time ON scores (created);
  CREATE TABLE IF NOT EXISTS tokens (
    token TEXT PRIMARY KEY,
    issued BIGINT NOT NULL,
    used SMALLINT NOT NULL DEFAULT 0
  );
  CREATE INDEX IF NOT EXISTS tokens_by_issue ON tokens (issued);
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS token TEXT;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS replay SMALLINT NOT NULL DEFAULT 0;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS verified SMALLINT NOT NULL DEFAULT 0;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS replay_claimed BIGINT;
  CREATE INDEX IF NOT EXISTS scores_by_token ON scores (token);
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS check_address TEXT;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS check_queued BIGINT;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS check_started BIGINT;
  ALTER TABLE scores ADD COLUMN IF NOT EXISTS check_tries INTEGER NOT NULL DEFAULT 0;
  CREATE INDEX IF NOT EXISTS scores_by_replay ON scores (replay);
  CREATE INDEX IF NOT EXISTS scores_by_check_address ON scores (check_address, check_started);
  CREATE TABLE IF NOT EXISTS tickets (
    ticket TEXT PRIMARY KEY,
    seed BIGINT NOT NULL,
    issued BIGINT NOT NULL,
    spent SMALLINT NOT NULL DEFAULT 0
  );
  ALTER TABLE tickets ADD COLUMN IF NOT EXISTS spent_by TEXT;
  CREATE INDEX IF NOT EXISTS tickets_by_issue ON tickets (issued);
  CREATE TABLE IF NOT EXISTS replay_files (
    token TEXT PRIMARY KEY,
    bytes BYTEA NOT NULL
  );
  COMMIT;
)";

// Spending the token and storing the score are one statement: of two servers racing for one token, the second
// waits for the first's commit, then finds the token used and stores nothing.
constexpr const char* kSpendAndStore = R"(
  WITH spent AS (
    UPDATE tokens SET used = 1 WHERE token = $1 AND used = 0 AND issued > $2 AND issued <= $3 RETURNING token
  )
  INSERT INTO scores (name, score, add_text, created, token) SELECT $4, $5, $6, $7, token FROM spent RETURNING id)";

// Whether an entry's replay file is kept, as a column of the table's query (a count, 0 or 1).
#define KEPT_FILE "(SELECT count(*) FROM replay_files f WHERE f.token = scores.token)"

using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Parameters of one statement: numbers and text as text, the game's font code as raw bytes.
class TParams {
public:
  // A number goes over as decimal text in text format (format 0), typed int8.
  TParams& Number(int64_t value) { return Add(std::to_string(value), kInt8, 0); }
  TParams& Text(const std::string& value) { return Add(value, kText, 0); }
  // Bytes go in binary format (format 1), so the font code's bytes, zero bytes included, reach the
  // bytea column unescaped and with their exact length.
  TParams& Bytes(const std::string& value) { return Add(value, kBytea, 1); }
  // The pointers handed to libpq point into Values, so they stay valid only while this TParams
  // lives; Query keeps it alive for the whole call. The last argument asks for binary rows, which
  // is why the *At readers below decode big-endian integers.
  PGresult* Run(PGconn* connection, const char* sql) const {
    std::vector<const char*> values;
    for (const std::string& value : Values) values.push_back(value.data());
    return PQexecParams(connection, sql, static_cast<int>(Values.size()), Types.data(), values.data(),
                        Lengths.data(), Formats.data(), 1);   // the rows come back in binary
  }

private:
  // Each call appends one entry to all four parallel vectors, so the order of Number/Text/Bytes
  // calls is the order of $1, $2, and so on.
  TParams& Add(std::string value, Oid type, int format) {
    Lengths.push_back(static_cast<int>(value.size()));
    Values.push_back(std::move(value));
    Types.push_back(type);
    Formats.push_back(format);
    return *this;
  }
  std::vector<std::string> Values;
  std::vector<Oid> Types;
  std::vector<int> Lengths, Formats;
};

// A binary int8 field is 8 big-endian bytes. Any other length, such as a NULL of length 0, reads
// as 0, for example an entry whose replay_claimed was never set.
int64_t Int8At(const PGresult* result, int row, int column) {
  if (PQgetlength(result, row, column) != 8) return 0;
  uint64_t big = 0;
  std::memcpy(&big, PQgetvalue(result, row, column), 8);
  return static_cast<int64_t>(be64toh(big));
}

// The same for SMALLINT columns such as used and verified: 2 big-endian bytes, and 0 for anything
// else.
int16_t Int2At(const PGresult* result, int row, int column) {
  if (PQgetlength(result, row, column) != 2) return 0;
  uint16_t big = 0;
  std::memcpy(&big, PQgetvalue(result, row, column), 2);
  return static_cast<int16_t>(be16toh(big));
}

// Reads a text or bytea field by its length, not up to a zero byte, so embedded zeros are kept; a
// NULL gives an empty string.
std::string BytesAt(const PGresult* result, int row, int column) {
  return std::string(PQgetvalue(result, row, column), static_cast<size_t>(PQgetlength(result, row, column)));
}

// libpq's messages end in a newline; this strips trailing newlines and spaces so each message fits
// on one log line.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A connection that has been idle may have lost its server (a restart, a dropped link): the server's goodbye is
// then waiting on its socket, where an idle connection expects nothing. Such a connection is closed instead of
// failing the next request.
bool StillConnected(PGconn* connection) {
  // A connection that is broken, or still inside a transaction, is never reused.
  if (PQstatus(connection) != CONNECTION_OK || PQtransactionStatus(connection) != PQTRANS_IDLE) return false;
  // A zero time-out makes poll only look. A socket with anything to read, or closed by the server,
  // counts as lost.
  pollfd socket{PQsocket(connection), POLLIN, 0};
  return poll(&socket, 1, 0) == 0;
}

// A bounded pool: Idle holds free connections, Opened counts all of them, and both are guarded by
// Lock. Each query borrows one connection and gives it back, and Returned wakes borrowers waiting
// for a slot.
class TPostgresStore : public TStoreBackend {
public:
  // A connection count below 1 is raised to 1, so the pool can always open at least one.
  TPostgresStore(std::string address, int connections)
      : Address(std::move(address)), MaxConnections(std::max(1, connections)) {}
  // Only idle connections are closed here; a connection lent at that moment belongs to the Query
  // that borrowed it.
  ~TPostgresStore() override {
    for (PGconn* connection : Idle) PQfinish(connection);
  }

  // Opens the first connection and creates the schema on it. That connection then becomes the
  // pool's first idle member, so Opened starts at 1.
  bool Open(std::string& error) {
    PGconn* connection = Connect(error);
    if (!connection) return false;
    TResult made(PQexec(connection, kSchema), &PQclear);
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) {
      // The error names the address with its password masked, and the password is also removed
      // from the server's message.
      error = MaskedAddress(Address) + ": " + WithoutPassword(Trimmed(PQerrorMessage(connection)), Address);
      PQfinish(connection);
      return false;
    }
    Opened = 1;
    Idle.push_back(connection);
    return true;
  }

  std::string IssueToken(int64_t now) override {
    int64_t last = LastPurge.load();
    // At most one purge per period across threads. Only the thread whose compare-exchange still
    // sees the old stamp runs the DELETE, and a failed purge is just reported.
    if (now - last >= kPurgeTokensEverySeconds && LastPurge.compare_exchange_strong(last, now))
      Query("DELETE FROM tokens WHERE issued < $1", TParams().Number(now - kKeepTokensSeconds), true);
    const std::string token = NewToken();
    TResult inserted = Query("INSERT INTO tokens (token, issued) VALUES ($1, $2)",
                             TParams().Text(token).Number(now), true);
    // An empty token tells the caller that the insert failed.
    return inserted ? token : std::string();
  }

  TStoreResult Store(const TCheckedScore& entry, int64_t now) override {
    // The token counts only if it was issued after window.After and no later than window.Until, as
    // the statement's $2 and $3 check.
    const TIssuedWindow window = GoodTokenWindow(now);
    // Never sent twice: a lost reply may hide a commit, and a second try would then call the score a replay.
    TResult stored = Query(kSpendAndStore,
                           TParams()
                               .Text(entry.Token)
                               .Number(window.After)
                               .Number(window.Until)
                               .Bytes(entry.Name)
                               .Number(entry.Score)
                               .Bytes(entry.AddText)
                               .Number(now),
                           false);
    if (!stored) return TStoreResult::Failed;
    // One returned id means the token was spent and the score stored in the same commit.
    if (PQntuples(stored.get()) == 1) return TStoreResult::Stored;
    // Nothing stored: this lookup tells an unknown token apart from a used or out-of-window one,
    // and TokenRefusal decides from the used flag and the issue time.
    TResult found = Query("SELECT issued, used FROM tokens WHERE token = $1", TParams().Text(entry.Token), true);
    if (!found) return TStoreResult::Failed;
    if (PQntuples(found.get()) == 0) return TStoreResult::TokenUnknown;
    return TokenRefusal(true, Int2At(found.get(), 0, 1) != 0, Int8At(found.get(), 0, 0), now);
  }

  // Scores ordered highest first; on equal scores the earlier entry, then the lower id, comes
  // first. The verified range selects verified-only (1,1), unverified-only (0,0) or both (0,1). A
  // positive `since` adds a time filter, which shifts the other parameters up by one.
  std::vector<TScoreRow> Best(int limit, int64_t since, int leastVerified, int mostVerified) override {
    std::vector<TScoreRow> rows;
    TResult result = since > 0 ? Query("SELECT name, score, add_text, created, verified, id, " KEPT_FILE " FROM scores "
                                       "WHERE created >= $2 AND verified BETWEEN $3 AND $4 ORDER BY score DESC, created, id LIMIT $1",
                                       TParams().Number(limit).Number(since).Number(leastVerified).Number(mostVerified), true)
                               : Query("SELECT name, score, add_text, created, verified, id, " KEPT_FILE " FROM scores "
                                       "WHERE verified BETWEEN $2 AND $3 ORDER BY score DESC, created, id LIMIT $1",
                                       TParams().Number(limit).Number(leastVerified).Number(mostVerified), true);
    if (!result) return rows;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      rows.push_back({BytesAt(result.get(), row, 0), Int8At(result.get(), row, 1), BytesAt(result.get(), row, 2),
                      Int8At(result.get(), row, 3), Int2At(result.get(), row, 4) != 0, Int8At(result.get(), row, 5),
                      Int8At(result.get(), row, 6) != 0});
    return rows;
  }

  // Mirrors IssueToken for tickets, with its own purge stamp and lifetime. The 32-bit seed fits a
  // BIGINT without a sign change.
  std::string IssueTicket(int64_t now, uint32_t seed) override {
    int64_t last = LastTicketPurge.load();
    if (now - last >= kPurgeTokensEverySeconds && LastTicketPurge.compare_exchange_strong(last, now))
      Query("DELETE FROM tickets WHERE issued < $1", TParams().Number(now - kTicketLifetimeSeconds), true);
    const std::string ticket = NewToken();
    TResult inserted = Query("INSERT INTO tickets (ticket, seed, issued) VALUES ($1, $2, $3)",
                             TParams().Text(ticket).Number(seed).Number(now), true);
    return inserted ? ticket : std::string();
  }

  TTicketSpend SpendTicket(const std::string& ticket, const std::string& token, int64_t now,
                           TTicket& spent) override {
    // A ticket already spent by this same token matches again, so a repeated request, or the retry
    // Query allows, returns the same seed instead of a refusal. Tickets issued at or before now
    // minus the lifetime never match.
    TResult done = Query("UPDATE tickets SET spent = 1, spent_by = $3 WHERE ticket = $1 AND "
                         "(spent = 0 OR spent_by = $3) AND issued > $2 RETURNING seed, issued",
                         TParams().Text(ticket).Number(now - kTicketLifetimeSeconds).Text(token), true);
    if (!done) return TTicketSpend::Failed;
    if (PQntuples(done.get()) == 1) {
      spent = {static_cast<uint32_t>(Int8At(done.get(), 0, 0)), Int8At(done.get(), 0, 1)};
      return TTicketSpend::Spent;
    }
    // An expired ticket that was never spent ends here as Unknown; a spent one is AlreadySpent,
    // whether or not it has expired.
    TResult known = Query("SELECT 1 FROM tickets WHERE ticket = $1 AND spent = 1", TParams().Text(ticket), true);
    if (!known) return TTicketSpend::Failed;
    return PQntuples(known.get()) > 0 ? TTicketSpend::AlreadySpent : TTicketSpend::Unknown;
  }

  // Moves the entry's replay state from 0 to 1 and stamps the lease on the database clock. The
  // claim is not retried: a retry after a lost commit would find state 1 and wrongly answer
  // AlreadySent.
  TReplayClaim ClaimReplay(const std::string& token, int64_t& score, int64_t& created) override {
    const std::string claim = "UPDATE scores SET replay = 1, replay_claimed = " + std::string(kDbNow) +
                              " WHERE token = $1 AND replay = 0 RETURNING score, created";
    TResult claimed = Query(claim.c_str(), TParams().Text(token), false);
    if (!claimed) return TReplayClaim::Failed;
    if (PQntuples(claimed.get()) == 1) {
      score = Int8At(claimed.get(), 0, 0);
      created = Int8At(claimed.get(), 0, 1);
      return TReplayClaim::Claimed;
    }
    TResult known = Query("SELECT 1 FROM scores WHERE token = $1", TParams().Text(token), true);
    if (!known) return TReplayClaim::Failed;
    return PQntuples(known.get()) > 0 ? TReplayClaim::AlreadySent : TReplayClaim::NoEntry;
  }

  // A checked replay ends in state 2, verified only when the check passed. An unchecked one goes
  // back to 0 so its replay can be sent again. Only entries in states 1 or 4 move, and success
  // means the statement ran, even if no row matched.
  bool SettleReplay(const std::string& token, bool checked, bool verified) override {
    TResult settled = Query("UPDATE scores SET replay = $2, verified = $3 WHERE token = $1 AND replay IN (1, 4)",
                            TParams().Text(token).Number(checked ? 2 : 0).Number(checked && verified ? 1 : 0), true);
    return settled != nullptr;
  }

  bool RenewReplayClaims(const std::vector<std::string>& tokens) override {
    const std::string renew = "UPDATE scores SET replay_claimed = " + std::string(kDbNow) +
                              " WHERE token = $1 AND replay IN (1, 4)";
    bool good = true;
    // The query comes before `&& good`, so one failed renewal does not stop the later ones from
    // running; the result is false if any failed.
    for (const std::string& token : tokens) good = Query(renew.c_str(), TParams().Text(token), true) != nullptr && good;
    return good;
  }

  // A lease is stale when its stamp is NULL or older than leaseSeconds by the database clock. For
  // example, with 60 s, a claim stamped at 1000 is released once the database's now reaches 1061.
  int64_t ReleaseStaleReplayClaims(int64_t leaseSeconds) override {
    const std::string stale = " AND (replay_claimed IS NULL OR replay_claimed < " + std::string(kDbNow) + " - $1)";
    TResult received = Query(("UPDATE scores SET replay = 0 WHERE replay = 1" + stale).c_str(),
                             TParams().Number(leaseSeconds), true);
    // A stale check in state 4 goes back to the queue (3), or, after kMostCheckTries tries, ends
    // as checked but unverified (2).
    TResult checking = Query(("UPDATE scores SET replay = CASE WHEN check_tries >= $2 THEN 2 ELSE 3 END, verified = 0 "
                              "WHERE replay = 4" + stale).c_str(),
                             TParams().Number(leaseSeconds).Number(kMostCheckTries), true);
    if (!received || !checking) return -1;
    // The result is the number of rows both updates changed, or -1 if either failed.
    return std::atoll(PQcmdTuples(received.get())) + std::atoll(PQcmdTuples(checking.get()));
  }

  TQueueCheck QueueReplayCheck(const std::string& token, const std::string& address, int perAddress,
                               int most) override {
    // One row with two counts: this address's entries that are queued or being checked, and
    // everything queued.
    TResult counts = Query("SELECT (SELECT count(*) FROM scores WHERE replay IN (3, 4) AND check_address = $1), "
                           "(SELECT count(*) FROM scores WHERE replay = 3)",
                           TParams().Text(address), true);
    if (!counts || PQntuples(counts.get()) != 1) return TQueueCheck::Failed;
    // A perAddress of 0 means no per-address limit; `most` has no such exception.
    if (perAddress > 0 && Int8At(counts.get(), 0, 0) >= perAddress) return TQueueCheck::AddressFull;
    if (Int8At(counts.get(), 0, 1) >= most) return TQueueCheck::QueueFull;
    const std::string sql = "UPDATE scores SET replay = 3, check_address = $2, check_queued = " + std::string(kDbNow) +
                            ", check_tries = 0 WHERE token = $1 AND replay = 1";
    TResult queued = Query(sql.c_str(), TParams().Text(token).Text(address), true);
    // Only an entry in state 1 is queued. Any other state, or a missing token, leaves no changed
    // row and gives Failed.
    return queued && std::atoll(PQcmdTuples(queued.get())) == 1 ? TQueueCheck::Queued : TQueueCheck::Failed;
  }

  // The classic queue of PostgreSQL: the row is locked by the checker that takes it, and the others skip it.
  TTake TakeReplayCheck(TCheckJob& job) override {
    // Among queued rows, the statement picks the one whose address started the fewest checks in
    // the last kFairShareSeconds, then the oldest queued, then the lowest id. The outer `replay =
    // 3` re-checks the row once it is locked. A missing replay file comes back as an empty Replay.
    const std::string now = kDbNow;
    const std::string sql =
        "UPDATE scores SET replay = 4, replay_claimed = " + now + ", check_started = " + now +
        ", check_tries = check_tries + 1 WHERE id = (SELECT id FROM scores s WHERE replay = 3 ORDER BY "
        "(SELECT count(*) FROM scores r WHERE r.check_address = s.check_address AND r.check_started >= " + now +
        " - $1), check_queued, id LIMIT 1 FOR UPDATE SKIP LOCKED) AND replay = 3 "
        "RETURNING token, score, (SELECT bytes FROM replay_files f WHERE f.token = scores.token)";
    // Not retried: a retry after a lost commit would skip the row it had already taken, and the
    // stale-lease release is what returns such a row to the queue.
    TResult taken = Query(sql.c_str(), TParams().Number(kFairShareSeconds), false);
    if (!taken) return TTake::Failed;
    if (PQntuples(taken.get()) != 1) return TTake::None;
    job.Token = BytesAt(taken.get(), 0, 0);
    job.Score = Int8At(taken.get(), 0, 1);
    job.Replay = BytesAt(taken.get(), 0, 2);
    return TTake::Taken;
  }

  // Puts a taken check back in the queue and takes back the try that TakeReplayCheck counted,
  // never going below 0.
  bool ReturnReplayCheck(const std::string& token) override {
    TResult back = Query("UPDATE scores SET replay = 3, check_tries = GREATEST(check_tries - 1, 0) "
                         "WHERE token = $1 AND replay = 4",
                         TParams().Text(token), true);
    return back != nullptr;
  }

  // Keeping a file twice for the same token replaces the bytes instead of failing on the key.
  bool KeepReplayFile(const std::string& token, const std::string& bytes) override {
    TResult kept = Query("INSERT INTO replay_files (token, bytes) VALUES ($1, $2) "
                         "ON CONFLICT (token) DO UPDATE SET bytes = EXCLUDED.bytes",
                         TParams().Text(token).Bytes(bytes), true);
    return kept != nullptr;
  }

  // Only a verified entry's file is served; false covers a missing file, an unverified entry, an
  // unknown id and a database failure alike.
  bool VerifiedReplayFile(int64_t id, TReplayFile& file) override {
    TResult found = Query("SELECT f.bytes, s.name, s.score FROM scores s JOIN replay_files f ON f.token = s.token "
                          "WHERE s.id = $1 AND s.verified = 1",
                          TParams().Number(id), true);
    if (!found || PQntuples(found.get()) != 1) return false;
    file = TReplayFile{BytesAt(found.get(), 0, 0), BytesAt(found.get(), 0, 1), Int8At(found.get(), 0, 2)};
    return true;
  }

  // -1 means the count could not be read.
  int64_t Count() override {
    TResult result = Query("SELECT count(*) FROM scores", TParams(), true);
    return result && PQntuples(result.get()) == 1 ? Int8At(result.get(), 0, 0) : -1;
  }

private:
  PGconn* Connect(std::string& error) {
    // The address's own settings win over these defaults; libpq reads PGPASSWORD and ~/.pgpass itself.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"5", "quorvane-scores", Address.c_str(), nullptr};
    // The final 1 lets the dbname value be a full connection string or URI, and the per-connection
    // time-out is 5 seconds.
    PGconn* connection = PQconnectdbParams(keys, values, 1);
    if (connection && PQstatus(connection) == CONNECTION_OK) return connection;
    error = MaskedAddress(Address) + ": " +
            WithoutPassword(Trimmed(connection ? PQerrorMessage(connection) : "out of memory"), Address);
    PQfinish(connection);
    return nullptr;
  }

  // A connection of the pool, or a new one while there are fewer than the most; waits a while when all are busy.
  PGconn* Borrow() {
    // Connections are taken from the back, so the most recently returned, and most likely live,
    // one is tried first; dead ones are closed and leave the count.
    std::unique_lock lock(Lock);
    for (;;) {
      while (!Idle.empty()) {
        PGconn* connection = Idle.back();
        Idle.pop_back();
        if (StillConnected(connection)) return connection;
        PQfinish(connection);
        --Opened;
      }
      if (Opened < MaxConnections) break;
      if (!Returned.wait_for(lock, std::chrono::seconds(kWaitForConnectionSeconds),
                             [&] { return !Idle.empty() || Opened < MaxConnections; }))
        return nullptr;
    }
    // The slot is reserved under the lock, but the slow connect runs outside it. On failure the
    // slot is released and one waiter is woken so it can try in turn.
    ++Opened;
    lock.unlock();
    std::string error;
    PGconn* connection = Connect(error);
    if (!connection) {
      Report(error);
      std::lock_guard guard(Lock);
      --Opened;
      Returned.notify_one();
    }
    return connection;
  }

  // A connection left broken or inside a transaction is closed instead of pooled, freeing its
  // slot. The notify comes after the lock is released.
  void GiveBack(PGconn* connection) {
    {
      std::lock_guard guard(Lock);
      if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE) {
        Idle.push_back(connection);
      } else {
        PQfinish(connection);
        --Opened;
      }
    }
    Returned.notify_one();
  }

  // Runs one statement; null on any failure (reported). `again`: a statement that may run twice is tried once more
  // on a fresh connection when the first one broke.
  TResult Query(const char* sql, const TParams& params, bool again) {
    // A second attempt runs only when `again` is set and the first connection broke; an SQL error
    // on a healthy connection is not retried.
    for (int attempt = 0; attempt < (again ? 2 : 1); ++attempt) {
      PGconn* connection = Borrow();
      if (!connection) return TResult(nullptr, &PQclear);
      TResult result(params.Run(connection, sql), &PQclear);
      const ExecStatusType status = PQresultStatus(result.get());
      const bool broken = PQstatus(connection) != CONNECTION_OK;
      if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        Report(Trimmed(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection)));
      GiveBack(connection);
      if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return result;
      if (!broken) break;
    }
    return TResult(nullptr, &PQclear);
  }

  // An outage fails every request: one line a second tells it as well as thousands.
  void Report(const std::string& message) {
    // -1 means another message was written within the last second; the first one after that
    // reports how many were held back.
    const int64_t held = ReportThrottle.Admit();
    if (held < 0) return;
    std::fprintf(stderr, "quorvane-scores: database: %s%s\n", WithoutPassword(message, Address).c_str(),
                 held > 0 ? (" (and " + std::to_string(held) + " more errors)").c_str() : "");
  }

  const std::string Address;
  const int MaxConnections;
  std::mutex Lock;
  std::condition_variable Returned;
  std::vector<PGconn*> Idle;
  int Opened = 0;                                      // idle and lent
  // Time of the last token purge in Unix seconds. It starts at 0, so the first token issued also
  // purges.
  std::atomic<int64_t> LastPurge{0};
  std::atomic<int64_t> LastTicketPurge{0};
  TLogThrottle ReportThrottle{std::chrono::seconds(1)};
};
}  // namespace

// Returns null with `error` set when the first connection or the schema fails; otherwise the store
// opens further connections only as it needs them.
std::unique_ptr<TStoreBackend> OpenPostgresStore(const std::string& address, int connections, std::string& error) {
  auto store = std::make_unique<TPostgresStore>(address, connections);
  if (!store->Open(error)) return nullptr;
  return store;
}
