// The asset generator's command line:
//   forge --out DIR --levels DIR [--contact-sheet FILE] [--texts FILE] [--icons DIR]
// Makes every file of the game's working folder DIR (data/, sound/, wdata/, lang/), the same bytes on every run;
// --texts FILE lists every text of every language, one a line, each starting with its language code and a space.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "forge/lib/generate.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "forge: %s\nusage: forge --out DIR --levels DIR [--contact-sheet FILE] [--texts FILE] [--icons DIR]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  forge::GenerateOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
    if (arg == "--out") options.OutDir = argv[++i];
    else if (arg == "--levels") options.LevelsDir = argv[++i];
    else if (arg == "--contact-sheet") options.ContactSheet = argv[++i];
    else if (arg == "--texts") options.TextList = argv[++i];
    else if (arg == "--icons") options.IconsDir = argv[++i];
    else return Usage(("unknown option " + arg).c_str());
  }
  if (options.OutDir.empty()) return Usage("--out is missing");
  if (options.LevelsDir.empty()) return Usage("--levels is missing");
  if (options.ContactSheet.empty())
    options.ContactSheet = (std::filesystem::path(options.OutDir) / ".." / "contact_sheet.png").lexically_normal();
  if (options.TextList.empty())
    options.TextList = (std::filesystem::path(options.OutDir) / ".." / "texts.txt").lexically_normal();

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
