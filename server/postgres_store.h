// Scores and tokens in a PostgreSQL database through libpq, so that several server instances can share them.
#pragma once

#include <memory>
#include <string>

#include "server/store_backend.h"

// `address`: a postgresql:// URL; a password it lacks comes from PGPASSWORD or ~/.pgpass, as libpq reads them.
// Makes the tables when missing. At most `connections` requests use the database at once.
std::unique_ptr<TStoreBackend> OpenPostgresStore(const std::string& address, int connections, std::string& error);
