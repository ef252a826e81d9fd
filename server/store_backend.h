// What the score server keeps and the rules of it, and the interface of the two kinds of database that keep it: a
// SQLite file (the default, for one machine) or a PostgreSQL database that any number of server instances can share.
// The addresses of the databases and how their passwords are kept out of what the server prints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/score_checks.h"

inline constexpr int64_t kTokenLifetimeSeconds = 15 * 60;
inline constexpr int64_t kTokenClockSlackSeconds = 60;     // a token "issued" this far ahead still counts
inline constexpr int64_t kPurgeTokensEverySeconds = 60;
inline constexpr int64_t kKeepTokensSeconds = 24 * 60 * 60; // used and expired tokens are forgotten after a day
// A game ticket is good for the longest game a replay can hold (36 hours) and a while to send it in.
inline constexpr int64_t kTicketLifetimeSeconds = 48 * 60 * 60;
inline constexpr int64_t kReplayClaimLeaseSeconds = 120;     // a check not renewed for this long is given up
inline constexpr int64_t kRenewReplayClaimsEverySeconds = 20;

struct TScoreRow {
  std::string Name;                                    // the game's font code
  int64_t Score = 0;
  std::string AddText;
  int64_t Time = 0;                                    // Unix seconds
  bool Verified = false;                               // its replay played back to this score
  int64_t Id = 0;                                      // the entry's number in the database
  bool ReplayKept = false;                             // its replay file is kept (served once verified)
};

// A verified entry's replay file, as the server hands it out.
struct TReplayFile {
  std::string Bytes;
  std::string Name;                                    // the game's font code
  int64_t Score = 0;
};

enum class TStoreResult { Stored, TokenUnknown, TokenExpired, TokenUsed, Failed };

// A replay sent for the entry stored with a token: the entry takes one replay, once.
enum class TReplayClaim { Claimed, NoEntry, AlreadySent, Failed };

// The check queue lives in the database, so that checkers on any machine take its jobs and a killed process loses
// none. An entry's replay goes through these marks (column `replay`): 0 none came; 1 received (a request is reading
// and judging it); 3 waiting for a checker (its file kept); 4 being checked (a checker holds its lease); 2 checked.
enum class TQueueCheck { Queued, AddressFull, QueueFull, Failed };
inline constexpr int kMostCheckTries = 3;                    // a replay whose checker died this often is not checked
inline constexpr int64_t kFairShareSeconds = 60 * 60;       // checks an address had lately put its next ones behind
struct TCheckJob {
  std::string Token;
  int64_t Score = 0;                                   // the entry's
  std::string Replay;                                  // the replay file
};
enum class TTake { Taken, None, Failed };

// A game ticket named by a replay: good once, and only while it is young enough.
enum class TTicketSpend { Spent, Unknown, AlreadySpent, Failed };
struct TTicket {
  uint32_t Seed = 0;
  int64_t Issued = 0;
};

// A fresh token from the kernel's generator: kTokenLength lower-case hex digits.
std::string NewToken();
// The times of issue of the tokens that may still be used at `now`: After < issued <= Until.
struct TIssuedWindow {
  int64_t After = 0, Until = 0;
};
TIssuedWindow GoodTokenWindow(int64_t now);
bool TokenStillGood(int64_t issued, int64_t now);
// Why a token that could not be spent was refused, from what the database still knows of it.
TStoreResult TokenRefusal(bool known, bool used, int64_t issued, int64_t now);

// What a database must do for the server; the backends below implement it with the same schema and rules.
class TStoreBackend {
public:
  virtual ~TStoreBackend() = default;
  virtual std::string IssueToken(int64_t now) = 0;
  virtual TStoreResult Store(const TCheckedScore& entry, int64_t now) = 0;
  // Entries whose verified mark is between `leastVerified` and `mostVerified` (0 or 1).
  virtual std::vector<TScoreRow> Best(int limit, int64_t since, int leastVerified, int mostVerified) = 0;
  virtual int64_t Count() = 0;
  // Entries remember the token they were stored with; a replay claims the entry (its score comes back) and is
  // settled once checked: verified or not for good, or given up unchecked so that it may be sent again.
  virtual TReplayClaim ClaimReplay(const std::string& token, int64_t& score, int64_t& created) = 0;
  // A game ticket: the seed the game it is taken for plays with, stored before it is handed out.
  virtual std::string IssueTicket(int64_t now, uint32_t seed) = 0;
  virtual TTicketSpend SpendTicket(const std::string& ticket, const std::string& token, int64_t now,
                                   TTicket& spent) = 0;
  virtual bool SettleReplay(const std::string& token, bool checked, bool verified) = 0;
  // A received replay (its file kept) joins the check queue, unless its address already has `perAddress` replays
  // waiting or being checked, or `most` wait in all.
  virtual TQueueCheck QueueReplayCheck(const std::string& token, const std::string& address, int perAddress,
                                       int most) = 0;
  // The next waiting check, taken with a lease: first of the address that had the fewest checks lately, then the
  // oldest; two checkers never take the same one.
  virtual TTake TakeReplayCheck(TCheckJob& job) = 0;
  // A check its checker stopped before finishing goes back to the queue.
  virtual bool ReturnReplayCheck(const std::string& token) = 0;
  // Leases of the replays received or being checked: a living process renews its own. A received replay whose
  // lease ran out (its server was killed) frees its entry to take its replay again; a check whose lease ran out
  // (its checker was killed) waits again for a checker, or after kMostCheckTries is settled not verified. The
  // lease is measured on the database's clock.
  virtual bool RenewReplayClaims(const std::vector<std::string>& tokens) = 0;
  virtual int64_t ReleaseStaleReplayClaims(int64_t leaseSeconds) = 0;
  // The replay file sent for the entry of `token` (a later one replaces it), and the file of entry `id` when that
  // entry is verified: false when there is none (or the database fails).
  virtual bool KeepReplayFile(const std::string& token, const std::string& bytes) = 0;
  virtual bool VerifiedReplayFile(int64_t id, TReplayFile& file) = 0;
};

// Whether --db names a PostgreSQL database ("postgresql://…" or "postgres://…") rather than a SQLite file.
bool IsPostgresAddress(const std::string& where);
// The database address as it may be printed: any password in it replaced by "***".
std::string MaskedAddress(const std::string& where);
// The same with each character of a password replaced by '*', the length kept.
std::string StarredAddress(const std::string& where);
// `message` with every appearance of the password that `where` carries replaced by "***".
std::string WithoutPassword(std::string message, const std::string& where);
