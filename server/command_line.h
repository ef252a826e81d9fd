// The score server's command line.
#pragma once

#include <optional>

#include "server/score_server.h"

// Reads the command line into `options`. nullopt: go on. Otherwise the server ends with the status returned, the
// help or the refusal printed (a database password in it hidden).
std::optional<int> ReadServerOptions(int argc, char** argv, TServerOptions& options);
