// Replays through the real game loop: a scripted game (keys, the mouse, a pause) is recorded by the game as
// it is played; the harness plays the recording back and reaches the same state, and a game that made a
// record leaves its replay beside the records.
#include <filesystem>
#include <string>
#include <vector>

#include "records_harness.h"

using namespace records_harness;
namespace fs = std::filesystem;

namespace {
constexpr int kStep = 2;
constexpr int kPlayFrom = kMenuReady + 230;          // the level's caption is over

// A game with the keys and the mouse and a pause, played until it is over (its lives lost, then the name
// entry, accepted with the default name, and the send offer answered no); `over` is the frame the game
// ended in, once known.
std::vector<std::string> PlayedGame(int over) {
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
  s.push_back(Press(kPlayFrom + 300, Key::P));         // paused for a while, then on again
  s.push_back(Press(kPlayFrom + 340, Key::P));
  std::vector<std::string> played;
  for (const std::string& line : s)                    // nothing of the game's input reaches the name entry
    if (over == 0 || std::stoi(line) < over) played.push_back(line);
  for (int f : {over + 10, over + 14, over + 18}) played.push_back(Press(f, kEnter));
  played.push_back(Press(over + 24, kEsc));
  return played;
}

// The state when the game ends, without what counts the harness's frames (which a playback counts from
// its own start).
nlohmann::json GameEndState(nlohmann::json state) {
  state.erase("frame");
  state["replay"].erase("last_ended_at_frame");
  return state;
}
}  // namespace

TEST(ReplayScenario, ARecordedGamePlaysBackToTheSameStateAndItsRecordKeepsItsReplay) {
  RecordsRoot recorded(LowTable());
  // Where the game ends depends on the play: a first run finds it, the second (the same run) stops there.
  const auto first = recorded.Run(PlayedGame(0), kPlayFrom + 3000, kStep, 11, "", 120);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const int over = first.state["replay"]["last_ended_at_frame"];
  ASSERT_GT(over, kPlayFrom) << "the scripted game ends";
  const fs::path atEnd = recorded.Path() / "at-end.json";
  const auto run = recorded.Run(PlayedGame(over), over + 30, kStep, 11,
                                "--state-at " + std::to_string(over) + ":'" + atEnd.string() + "'", 120);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(run.state["screen_state_name"], "ssRecords");
  const nlohmann::json ended = nlohmann::json::parse(testrun::ReadText(atEnd));
  ASSERT_EQ(ended["screen_state_name"], "ssTypeName");
  const int score = ended["replay"]["last_score"];
  EXPECT_GT(score, 0) << "the scripted game breaks blocks";

  // The last game's replay, and the same bytes beside the records under the record's score.
  const fs::path replays = recorded.Path() / "data" / "replays";
  const std::string last = testrun::ReadText(replays / "last.qrp");
  ASSERT_FALSE(last.empty());
  std::vector<fs::path> kept;
  for (const auto& file : fs::directory_iterator(replays))
    if (file.path().filename() != "last.qrp") kept.push_back(file.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].filename().string().starts_with(std::to_string(score) + "-"));
  EXPECT_EQ(testrun::ReadText(kept[0]), last);

  // Played back on a folder of its own, from the same table: the same state when the game ends.
  RecordsRoot player(LowTable());
  fs::copy_file(replays / "last.qrp", player.Path() / "game.qrp");
  const auto back = player.Run({}, 1, 1, 3, "--replay '" + (player.Path() / "game.qrp").string() + "'", 120);
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(GameEndState(back.state), GameEndState(ended));
  // Recorded again as it was played back: the same file.
  EXPECT_EQ(testrun::ReadText(player.Path() / "data" / "replays" / "last.qrp"), last);
}

TEST(ReplayScenario, AnAlteredOrForeignReplayIsRefusedOrDoesNotPlayBack) {
  RecordsRoot root(LowTable());
  const fs::path file = root.Path() / "bad.qrp";
  std::ofstream(file, std::ios::binary) << "QRPL\x07";
  const auto refused = root.Run({}, 1, 1, 3, "--replay '" + file.string() + "'", 60);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("cannot be played"), std::string::npos) << refused.output;
}
