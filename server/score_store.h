// The score server's storage on SQLite (WAL): the scores, and the tokens it has issued with their age and use.
// One connection behind a mutex; every answer the server gives follows a finished commit.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/score_checks.h"

struct sqlite3;

inline constexpr int64_t kTokenLifetimeSeconds = 15 * 60;

struct TScoreRow {
  std::string Name;                                    // the game's font code
  int64_t Score = 0;
  std::string AddText;
  int64_t Time = 0;                                    // Unix seconds
};

enum class TStoreResult { Stored, TokenUnknown, TokenExpired, TokenUsed, Failed };

class TScoreStore {
public:
  TScoreStore() = default;
  ~TScoreStore();
  TScoreStore(const TScoreStore&) = delete;
  TScoreStore& operator=(const TScoreStore&) = delete;

  bool Open(const std::string& path, std::string& error);
  // A fresh token, stored before it is handed out; empty on a storage failure.
  std::string IssueToken(int64_t now);
  // Uses the entry's token and stores the entry in one transaction: both or neither.
  TStoreResult Store(const TCheckedScore& entry, int64_t now);
  // Best first; equal scores by age, the older first. `since` 0 for all time.
  std::vector<TScoreRow> Best(int limit, int64_t since);
  int64_t Count();

private:
  bool Exec(const char* sql);
  sqlite3* Db = nullptr;
  std::mutex Lock;
  int64_t LastPurge = 0;
};
