// Scores and tokens in one SQLite file (WAL): the default, for a server on one machine.
#pragma once

#include <memory>
#include <string>

#include "server/store_backend.h"

std::unique_ptr<TStoreBackend> OpenSqliteStore(const std::string& path, std::string& error);
