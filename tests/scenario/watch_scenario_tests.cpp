// Watching replays through the real game loop: a recorded game (keys, the mouse, a pause, lives lost) watched
// from the command line and from its row of the records panel plays to its end with the score it ended with,
// with the recorded settings rather than the player's, and leaves every file of the player's as it was.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/replay_file.h"
#include "core/saved_files.h"
#include "watch_harness.h"

using namespace records_harness;
using namespace watch_harness;
namespace fs = std::filesystem;

namespace {
// Every file of a folder with its bytes (a link as its target), but what the harness run itself writes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (name == "script.txt" || name == "state.json" || name == "stderr.txt" || name.ends_with(".json")) continue;
    if (entry.is_symlink()) files[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file()) files[name] = testrun::ReadText(entry.path());
    else files[name] = "folder";
  }
  return files;
}

// A player's folder: a records table with the recorded game's score at row 6 and its replay kept beside it, and
// settings of the player's own (another fire key, quieter sounds) that the recorded game was not played with.
class PlayerFolder : public testrun::PrivateRoot {
public:
  explicit PlayerFolder(int score) : testrun::PrivateRoot("watch_run") {
    std::vector<Entry> table;
    for (int32_t s : {score + 500, score + 400, score + 300, score + 200, score + 100, score, score - 30, score - 40,
                      score - 50, score - 60})
      table.push_back({kIvan, s});
    const Bytes records = TableBytes(table);
    std::ofstream(Path() / "data" / "records.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size()));
    GameSettings settings = DefaultSettings();
    settings.SoundVolume = 37;
    settings.KeyFire = Key::Q;
    std::ofstream(Path() / "data" / "settings.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(&settings), sizeof settings);
    fs::create_directories(Path() / "data" / "replays");
  }
  void Keep(const fs::path& file, const std::string& bytes) const {
    std::ofstream(Path() / file, std::ios::binary) << bytes;
  }
};

// Row r of the records panel on the screen (the panel in place).
int RowY(int row) { return static_cast<int>((12.0 - (4.5 - 1.048 * row)) * 25.0); }
}  // namespace

TEST(WatchScenario, AReplayWatchedFromTheCommandLineOrTheRecordsPanelPlaysToItsEndAndWritesNothing) {
  const RecordedGame game = RecordAGame();
  ASSERT_FALSE(game.bytes.empty());
  ASSERT_GT(game.score, 0) << "the scripted game breaks blocks";
  PlayerFolder player(game.score);
  player.Keep(fs::path("data") / "replays" / (std::to_string(game.score) + "-0123456789abcdef.qrp"), game.bytes);
  player.Keep("quorvane-" + std::to_string(game.score) + "-Rob.qrp", game.bytes);
  const auto before = Files(player.Path());

  // From the command line: to its last frame, with the score the game ended with; the program then ends.
  const std::string file = (player.Path() / ("quorvane-" + std::to_string(game.score) + "-Rob.qrp")).string();
  const auto watched = testrun::RunScripted(player.Path(), {}, 3, 1, 1, "--watch '" + file + "'", 120);
  ASSERT_EQ(watched.exitCode, 0) << watched.output;
  EXPECT_EQ(watched.state["watch"]["outcome"], "ended") << watched.output;
  EXPECT_EQ(watched.state["watch"]["final_score"], game.score);
  EXPECT_EQ(watched.state["watch"]["frames"], game.frames);
  EXPECT_EQ(Files(player.Path()), before) << "nothing of the player's is written";

  // From the records panel: the pointer on the row and a click; the game plays and the panel comes back, with
  // the player's settings again.
  const int click = kMenuReady + 55;
  const std::vector<std::string> panel{Press(kMenuReady, kDown), Press(kMenuReady + 3, kDown),
                                       Press(kMenuReady + 6, kEnter), At(click - 6, "mouse move 600 " +
                                                                                     std::to_string(RowY(6))),
                                       At(click, "mouse click 0")};
  const fs::path during = player.Path() / "during.json";
  const auto fromPanel = testrun::RunScripted(player.Path(), panel, 3, 1, click + 400 + game.frames, 
                                              "--state-at " + std::to_string(click + 300) + ":'" + during.string() + "'",
                                              120);
  ASSERT_EQ(fromPanel.exitCode, 0) << fromPanel.output;
  const nlohmann::json mid = nlohmann::json::parse(testrun::ReadText(during));
  EXPECT_EQ(mid["screen_state_name"], "ssPlaying");
  EXPECT_EQ(mid["watch"]["under_way"], true);
  EXPECT_EQ(mid["settings"]["key_fire"], Key::Space) << "the game is watched with the settings it was played with";
  EXPECT_EQ(fromPanel.state["screen_state_name"], "ssRecords");
  EXPECT_EQ(fromPanel.state["watch"]["outcome"], "ended") << fromPanel.output;
  EXPECT_EQ(fromPanel.state["watch"]["final_score"], game.score);
  EXPECT_EQ(fromPanel.state["settings"]["key_fire"], Key::Q);
  EXPECT_EQ(fromPanel.state["settings"]["sound_volume"], 37);
  EXPECT_EQ(fromPanel.state["records"][5]["score"], game.score);
  EXPECT_EQ(Files(player.Path()), before) << "nothing of the player's is written";

  // Rows without a replay act as before: a click on one plays nothing.
  const std::vector<std::string> otherRow{Press(kMenuReady, kDown), Press(kMenuReady + 3, kDown),
                                          Press(kMenuReady + 6, kEnter),
                                          At(click - 6, "mouse move 600 " + std::to_string(RowY(3))),
                                          At(click, "mouse click 0")};
  const auto nothing = testrun::RunScripted(player.Path(), otherRow, 3, 1, click + 60);
  ASSERT_EQ(nothing.exitCode, 0) << nothing.output;
  EXPECT_EQ(nothing.state["screen_state_name"], "ssRecords");
  EXPECT_EQ(nothing.state["watch"]["outcome"], "none");
}

TEST(WatchScenario, AReplayOfAnotherVersionOrOneThatGoesOutOfStepIsSaidAndEndsTheWatch) {
  const RecordedGame game = RecordAGame();
  ASSERT_FALSE(game.bytes.empty());
  PlayerFolder player(game.score);
  struct Case { std::string name, bytes; int status; const char* says; };
  std::string older = game.bytes, newer = game.bytes, cut = game.bytes;
  older[4] = 1;
  newer[4] = 9;
  // The fire key never pressed: the replay still claims its score but plays to another end.
  Replay decoded;
  std::string error;
  ASSERT_TRUE(DecodeReplay(reinterpret_cast<const uint8_t*>(game.bytes.data()), game.bytes.size(), decoded, error));
  for (ReplayEvent& event : decoded.events)
    if (event.kind == ReplayEventKind::KeyDown && event.a == kFire) event.a = Key::F1;
  const std::vector<uint8_t> altered = EncodeReplay(decoded);
  const std::vector<Case> cases{
      {"older.qrp", older, 2, "an older version of the game (replay version 1"},
      {"newer.qrp", newer, 2, "a newer version of the game (replay version 9"},
      {"cut.qrp", cut.substr(0, 20), 2, "cut short"},
      {"altered.qrp", std::string(altered.begin(), altered.end()), 3, "does not play back"},
  };
  for (const Case& c : cases) {
    player.Keep(c.name, c.bytes);
    const auto run = testrun::RunScripted(player.Path(), {}, 3, 1, 1,
                                          "--watch '" + (player.Path() / c.name).string() + "'", 120);
    EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
  }
}
