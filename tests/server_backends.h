// The two kinds of score storage the server tests run against: a SQLite file in the test's folder, or a fresh
// database on the process's private PostgreSQL server.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "postgres_cluster.h"

enum class TBackend { Sqlite, Postgres };

inline void PrintTo(TBackend backend, std::ostream* out) {
  *out << (backend == TBackend::Sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string BackendName(const testing::TestParamInfo<TBackend>& info) {
  return info.param == TBackend::Sqlite ? "Sqlite" : "Postgres";
}

// An empty store of that kind: `sqlitePath` itself, or the address of a new PostgreSQL database. False with the
// reason when there is none; `missing` when PostgreSQL is not installed (the test is then skipped, not failed).
inline bool FreshStore(TBackend backend, const std::string& sqlitePath, std::string& where, std::string& problem,
                       bool& missing) {
  if (backend == TBackend::Sqlite) {
    where = sqlitePath;
    return true;
  }
  TPostgresCluster& cluster = TPostgresCluster::Shared();
  if (!cluster.Start()) {
    problem = cluster.Problem;
    missing = cluster.Missing;
    return false;
  }
  where = cluster.NewDatabase();
  problem = cluster.Problem;
  return !where.empty();
}

// In a fixture's SetUp: the store's address into `where`, or the test skipped (PostgreSQL missing) or failed.
#define QUORVANE_FRESH_STORE(backend, sqlitePath, where)                                   \
  do {                                                                                     \
    std::string problem_;                                                                  \
    bool missing_ = false;                                                                 \
    if (!FreshStore(backend, sqlitePath, where, problem_, missing_)) {                     \
      if (missing_) GTEST_SKIP() << problem_;                                              \
      FAIL() << "no PostgreSQL for the test: " << problem_;                                \
    }                                                                                      \
  } while (false)
