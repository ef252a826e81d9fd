// The asset generator's command line.
#pragma once

#include <optional>

#include "forge/lib/generate.h"

// Reads the command line into `options`, the contact sheet and text list placed beside the working folder when not
// given. nullopt: go on. Otherwise the generator ends with the status returned, the help or the refusal printed.
std::optional<int> ReadForgeOptions(int argc, char** argv, forge::GenerateOptions& options);
