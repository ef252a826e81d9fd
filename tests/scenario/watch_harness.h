// A recorded game to watch: played through the harness with the keys, the mouse and a pause until its lives
// are lost; its replay file, score and length.
#pragma once

#include <string>
#include <vector>

#include "records_harness.h"

namespace watch_harness {
using namespace records_harness;
constexpr int kStep = 2;
constexpr int kPlayFrom = kMenuReady + 230;          // the level's caption is over

// A game with the keys, the mouse and a pause, played until its lives are lost (the game ends by itself).
inline std::vector<std::string> LostGame() {
  std::vector<std::string> s{Press(kStart, kEnter)};
  for (int f = kPlayFrom; f < kPlayFrom + 3000; f += 37) s.push_back(Press(f, kFire));
  for (int f = kPlayFrom + 10; f < kPlayFrom + 3000; f += 180) {
    s.push_back(Down(f, kLeft));
    s.push_back(Up(f + 50, kLeft));
    s.push_back(At(f + 60, "mouse move 300 400"));
    s.push_back(At(f + 61, "mouse move 700 420"));
    s.push_back(At(f + 75, "mouse click 0"));
    s.push_back(Down(f + 90, kRight));
    s.push_back(Up(f + 140, kRight));
  }
  s.push_back(Press(kPlayFrom + 300, Key::P));
  s.push_back(Press(kPlayFrom + 340, Key::P));
  return s;
}

struct RecordedGame {
  std::string bytes;                 // the replay file
  int score = 0;
  int frames = 0;
};

inline RecordedGame RecordAGame() {
  RecordsRoot recorded(LowTable());
  const auto run = recorded.Run(LostGame(), kPlayFrom + 3000, kStep, 11, "", 120);
  RecordedGame game;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  if (run.exitCode != 0 || run.state["replay"]["games_recorded"] != 1) return game;
  game.bytes = testrun::ReadText(recorded.Path() / "data" / "replays" / "last.qrp");
  game.score = run.state["replay"]["last_score"];
  game.frames = run.state["replay"]["last_frames"];
  return game;
}

}  // namespace watch_harness
