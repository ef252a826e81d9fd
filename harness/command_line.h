// The harness's command line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct HarnessOptions {
  std::string root = ".";
  bool seeded = false;
  uint32_t seed = 0;
  int frames = 300;
  int step = 1;
  bool liveSending = false;
  std::string language = "ru";                    // --lang CODE
  int windowWidth = 0, windowHeight = 0;          // --window WxH; 0: the game's own choice
  std::string script, state, replay, watch, player, levels;  // files and folders made absolute
  bool play = false;                              // --play: with --levels, a new game at once
  std::map<int, std::vector<std::string>> shots;  // frame -> picture files
  std::map<int, std::vector<std::string>> states; // frame -> state dumps taken after that frame
};

// Reads the command line into `options`. nullopt: go on. Otherwise the harness ends with the status returned, the
// help or the refusal printed.
std::optional<int> ReadHarnessOptions(int argc, char** argv, HarnessOptions& options);
