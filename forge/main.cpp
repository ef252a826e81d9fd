// The asset generator (forge --help for its options): makes every file of the game's working folder (data/,
// sound/, wdata/, lang/), the same bytes on every run; --texts FILE lists every text of every language, one a line,
// each starting with its language code and a space.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "forge/command_line.h"
#include "forge/lib/generate.h"

int main(int argc, char** argv) {
  forge::GenerateOptions options;
  if (const std::optional<int> status = ReadForgeOptions(argc, argv, options)) return *status;

  const auto start = std::chrono::steady_clock::now();
  std::string error;
  if (!forge::Generate(options, error)) {
    std::fprintf(stderr, "forge: %s\n", error.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("forge: made %s in %.1f s\n", options.OutDir.c_str(), seconds);
  return 0;
}
