// The game's command line.
#pragma once

#include <functional>
#include <optional>
#include <string>

struct GameCommandLine {
  bool version = false;
  std::string root;                               // --root DIR; empty: found beside the executable or installed
  std::string language;                           // --lang CODE; empty: the preference, else the locale
  int windowWidth = 0, windowHeight = 0;          // --window WxH, for this run
  int windowed = -1;                              // --windowed 1, --fullscreen 0, for this run
  std::string watch;                              // --watch FILE: play this replay, then end
  std::string levels;                             // --levels DIR: play this level set, no set panel
  bool play = false;                              // --play (with --levels): its first level starts at once
  int speed = 1;                                  // --speed N: the watch's speed at start, 1, 2, 4 or 8
};

// Reads the command line into `line`. nullopt: go on. Otherwise the game ends with the status returned, the help
// (ending with `folders`, the folders the game would play from with this root) or the refusal printed.
std::optional<int> ReadCommandLine(int argc, char** argv, GameCommandLine& line,
                                   const std::function<std::string(const std::string& root)>& folders);
