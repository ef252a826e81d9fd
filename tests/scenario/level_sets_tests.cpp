// The player's level sets through the harness: "new game" lists them, a set of three levels is played to the
// congratulations with its record in its own table (records.dat and the score server left alone), a set that
// cannot be finished shows its error and does not start, and --levels plays one set without the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "harness_run.h"

namespace {
namespace fs = std::filesystem;

constexpr int kMenuReady = 300;

// One block of type 1 in row 10, column 10: straight above the served ball, so every serve clears the level.
std::string OneBlockLevel() {
  std::string out = "# one block over the bat\n";
  for (int r = 1; r <= 20; ++r) out += r == 10 ? ".........1..........\n" : "....................\n";
  return out;
}

// The block of row 2 behind a row of steel: the ball can never reach it.
std::string WalledInLevel() {
  std::string out = "# walled in\n";
  for (int r = 1; r <= 20; ++r)
    out += r == 2 ? ".........1..........\n" : r == 4 ? "XXXXXXXXXXXXXXXXXXXX\n" : "....................\n";
  return out;
}

class SetRoot : public testrun::PrivateRoot {
public:
  SetRoot() : testrun::PrivateRoot("level_sets") {}
  fs::path Set(const std::string& name, const std::vector<std::string>& levels, const std::string& ini = "") const {
    const fs::path folder = Path() / "levels" / name;
    fs::create_directories(folder);
    for (size_t i = 0; i < levels.size(); ++i)
      std::ofstream(folder / ("0" + std::to_string(i + 1) + ".txt")) << levels[i];
    if (!ini.empty()) std::ofstream(folder / "set.ini") << ini;
    return folder;
  }
};

std::string Press(int frame, int key) { return std::to_string(frame) + " key press " + std::to_string(key); }

testrun::ScriptedRun RunSets(const SetRoot& root, const std::vector<std::string>& script, int frames,
                         const std::string& extra = "") {
  return testrun::RunScripted(root.Path(), script, 5, 1, frames, extra);
}

TEST(LevelSets, AThreeLevelSetIsPlayedToTheEndAndKeepsItsOwnRecords) {
  SetRoot root;
  root.Set("trio", {OneBlockLevel(), OneBlockLevel(), OneBlockLevel()}, "title=Trio\nauthor=Ann\n");
  root.Set("broken", {OneBlockLevel(), WalledInLevel()});
  // A records.dat of the built-in set with a low table, so that any score would enter it.
  std::string builtIn(160, '\0');
  for (int i = 0; i < 10; ++i) builtIn[i * 16] = 1, builtIn[i * 16 + 1] = 'A', builtIn[i * 16 + 12] = 1;
  std::ofstream(root.Path() / "data" / "records.dat", std::ios::binary) << builtIn;

  // The panel: the built-in set first, then the player's sets by folder name, the failing one with its error.
  std::vector<std::string> script{Press(kMenuReady, Key::Enter)};
  const auto panel = RunSets(root, script, kMenuReady + 5);
  ASSERT_EQ(panel.exitCode, 0) << panel.output;
  EXPECT_EQ(panel.state["screen_state_name"], "ssChooseSet");
  const auto& sets = panel.state["set_menu"]["sets"];
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0]["folder"], "");
  EXPECT_EQ(sets[0]["levels"], 30);
  EXPECT_EQ(sets[1]["folder"], "broken");
  EXPECT_EQ(sets[1]["error"], "02.txt:3: the type-1 block at column 10, row 2 cannot be reached by the ball (walled in)");
  EXPECT_EQ(sets[2]["title"], "Trio");
  EXPECT_EQ(sets[2]["author"], "Ann");
  EXPECT_EQ(sets[2]["levels"], 3);
  EXPECT_EQ(sets[2]["error"], "");

  // Down twice to the trio, Enter; every serve clears a level; the name entry takes three Enters.
  for (int frame : {kMenuReady + 10, kMenuReady + 12}) script.push_back(Press(frame, Key::Down));
  script.push_back(Press(kMenuReady + 14, Key::Enter));
  for (int frame = 600; frame <= 5000; frame += 60) script.push_back(Press(frame, Key::Space));
  for (int frame : {5000, 5010, 5020}) script.push_back(Press(frame, Key::Enter));
  const fs::path congrats = root.Path() / "congrats.json";
  const auto end = RunSets(root, script, 5100, "--state-at 4500:" + congrats.string());
  ASSERT_EQ(end.exitCode, 0) << end.output;

  std::ifstream in(congrats);
  const nlohmann::json atTheEnd = nlohmann::json::parse(in);
  EXPECT_EQ(atTheEnd["level_set"], (nlohmann::json{{"folder", "trio"}, {"title", "Trio"}, {"levels", 3}}));
  EXPECT_EQ(atTheEnd["game"]["level"], 3);
  EXPECT_TRUE(atTheEnd["game"]["game_over_pending"].get<bool>());
  EXPECT_TRUE(atTheEnd["end_pictures"]["congrats_visible"].get<bool>()) << "no congratulations picture";

  // No offer to send: the records panel of the set's own table, with the new entry in it.
  EXPECT_EQ(end.state["screen_state_name"], "ssRecords");
  EXPECT_EQ(end.state["records_set"], "trio");
  const int score = atTheEnd["game"]["score"];
  bool entered = false;
  for (const auto& entry : end.state["records"]) entered = entered || entry["score"] == score;
  EXPECT_TRUE(entered) << end.state["records"];
  EXPECT_TRUE(fs::exists(root.Path() / "data" / "records-trio.dat"));
  EXPECT_EQ(fs::file_size(root.Path() / "data" / "records-trio.dat"), 160u);
  EXPECT_EQ(testrun::ReadText(root.Path() / "data" / "records.dat"), builtIn);
  EXPECT_FALSE(fs::exists(root.Path() / "data" / "replays" / "last.qrp"));

  // The next start plays the set chosen last: its records are the ones shown, and the panel offers it first.
  const auto again = RunSets(root, {Press(kMenuReady, Key::Enter)}, kMenuReady + 5);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.state["records_set"], "trio");
  EXPECT_EQ(again.state["level_set"]["folder"], "trio");
  EXPECT_EQ(again.state["set_menu"]["chosen"], 2);
  EXPECT_EQ(again.state["records"], end.state["records"]);
}

TEST(LevelSets, ASetWithAnUnfinishableLevelCannotBeStarted) {
  SetRoot root;
  root.Set("broken", {WalledInLevel()});
  const std::vector<std::string> script{Press(kMenuReady, Key::Enter), Press(kMenuReady + 5, Key::Down),
                                        Press(kMenuReady + 8, Key::Enter)};
  const auto run = RunSets(root, script, kMenuReady + 100);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssChooseSet");
  EXPECT_EQ(run.state["set_menu"]["chosen"], 1);
  EXPECT_EQ(run.state["level_set"]["folder"], "");   // nothing was chosen
  EXPECT_EQ(run.state["menu_backdrop_shown"], 1);

  // Esc leaves the panel for the menu.
  const auto left = RunSets(root, {script[0], script[1], script[2], Press(kMenuReady + 20, Key::Esc)}, kMenuReady + 25);
  EXPECT_EQ(left.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(left.state["set_menu"]["shown"].get<bool>());
}

TEST(LevelSets, ThePointerChoosesAndStartsASetOrLeavesThePanelBesideIt) {
  SetRoot root;
  root.Set("solo", {OneBlockLevel()}, "title=Solo\n");
  // The second row of the panel is the set: the pointer on it chooses it, a click starts it.
  const std::vector<std::string> script{Press(kMenuReady, Key::Enter), std::to_string(kMenuReady + 5) + " mouse move 520 256",
                                        std::to_string(kMenuReady + 8) + " mouse click 0"};
  const auto chosen = RunSets(root, {script[0], script[1]}, kMenuReady + 7);
  EXPECT_EQ(chosen.state["set_menu"]["chosen"], 1);
  const auto started = RunSets(root, script, kMenuReady + 100);
  ASSERT_EQ(started.exitCode, 0) << started.output;
  EXPECT_EQ(started.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(started.state["level_set"]["folder"], "solo");

  // A click beside the panel, over the menu's side, closes it and starts nothing.
  const auto left = RunSets(root, {script[0], std::to_string(kMenuReady + 5) + " mouse move 100 560",
                                   std::to_string(kMenuReady + 8) + " mouse click 0"},
                            kMenuReady + 12);
  EXPECT_EQ(left.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(left.state["set_menu"]["shown"].get<bool>());
}

TEST(LevelSets, ThePadAloneChoosesAndStartsASetOrLeavesThePanel) {
  SetRoot root;
  root.Set("solo", {OneBlockLevel()}, "title=Solo\n");
  auto pad = [](int frame, const std::string& what) { return std::to_string(frame) + " pad " + what; };
  const std::vector<std::string> open{pad(kMenuReady - 20, "attach"), pad(kMenuReady, "press a"),
                                      pad(kMenuReady + 5, "press dpdown")};
  std::vector<std::string> start = open;
  start.push_back(pad(kMenuReady + 8, "press a"));
  const auto started = RunSets(root, start, kMenuReady + 100);
  ASSERT_EQ(started.exitCode, 0) << started.output;
  EXPECT_EQ(started.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(started.state["level_set"]["folder"], "solo");

  std::vector<std::string> leave = open;
  leave.push_back(pad(kMenuReady + 8, "press b"));
  const auto left = RunSets(root, leave, kMenuReady + 12);
  EXPECT_EQ(left.state["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(left.state["set_menu"]["shown"].get<bool>());
}

TEST(LevelSets, TheLevelsOptionPlaysOneSetWithoutThePanelOrRefusesAFailingOne) {
  SetRoot root;
  const fs::path good = root.Set("solo", {OneBlockLevel()}, "title=Solo\n");
  const fs::path bad = root.Set("broken", {OneBlockLevel(), WalledInLevel()});
  const auto run = RunSets(root, {Press(kMenuReady, Key::Enter)}, kMenuReady + 80, "--levels " + good.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssPlaying");
  EXPECT_EQ(run.state["level_set"], (nlohmann::json{{"folder", "solo"}, {"title", "Solo"}, {"levels", 1}}));
  EXPECT_EQ(run.state["game"]["counted_blocks_alive"], 1);

  const auto refused = RunSets(root, {}, 5, "--levels " + bad.string());
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("02.txt:3: the type-1 block at column 10, row 2 cannot be reached"), std::string::npos)
      << refused.output;

  // The game says it before it looks for a display.
  const testrun::Outcome game =
      testrun::Run({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                    (fs::path(QUORVANE_GAME_DIR) / "quorvane").string(), "--root", root.Path().string(), "--levels",
                    bad.string()},
                   root.Path() / "game-run");
  EXPECT_EQ(game.status, 2) << game.err;
  EXPECT_NE(game.err.find("02.txt:3: the type-1 block"), std::string::npos) << game.err;
}

}  // namespace
