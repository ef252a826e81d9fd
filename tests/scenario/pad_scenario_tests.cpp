// The game with a gamepad alone: the harness's simulated pad (SDL's virtual joystick) goes through the game's pad
// layer as a real one would; no script here holds a key or pointer event.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "play_harness.h"
#include "records_harness.h"

namespace {
namespace fs = std::filesystem;
using menu_harness::kMenuReady;
using records_harness::At;
using nlohmann::json;

std::string Pad(int frame, const std::string& what) { return At(frame, "pad " + what); }

json ReadState(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// The script's lines with the states taken after `frames`, each read back.
struct Probed {
  testrun::ScriptedRun run;
  std::vector<json> at;
};
Probed RunProbed(const testrun::PrivateRoot& root, const std::vector<std::string>& script, int frames, int step,
                 const std::vector<int>& probes, int seed = 7) {
  std::string extra;
  for (int frame : probes)
    extra += " --state-at " + std::to_string(frame) + ":'" + (root.Path() / ("at-" + std::to_string(frame) + ".json")).string() + "'";
  Probed probed{testrun::RunScripted(root.Path(), script, seed, step, frames, extra, 180), {}};
  for (int frame : probes) probed.at.push_back(ReadState(root.Path() / ("at-" + std::to_string(frame) + ".json")));
  return probed;
}
}  // namespace

TEST(PadScenario, TheOptionsAreOpenedTheMusicTurnedDownAndLeftWithThePad) {
  const testrun::PrivateRoot root("pad_run");
  const int m = kMenuReady;
  const std::vector<std::string> script = {
      Pad(1, "attach"),
      Pad(m, "press dpdown"),            // main menu: the options item
      Pad(m + 3, "press a"),             // open it
      Pad(m + 40, "axis lefty 30000"),   // the stick down: the music row
      Pad(m + 41, "axis lefty 0"),
      Pad(m + 45, "down dpleft"),        // held for 40 frames of 13 ms: the volume steps down five times
      Pad(m + 85, "up dpleft"),
      Pad(m + 90, "press b"),            // leave
  };
  const Probed probed = RunProbed(root, script, m + 130, 1, {m + 44, m + 89});
  ASSERT_EQ(probed.run.exitCode, 0) << probed.run.output;
  const json& onRow = probed.at[0];
  EXPECT_EQ(onRow["screen_state_name"], "ssOptions");
  EXPECT_EQ(onRow["opt_menu"]["selected"], 2) << "the stick moved the focus once";
  const int before = onRow["settings"]["music_volume"];
  const int after = probed.at[1]["settings"]["music_volume"];
  EXPECT_LT(after, before);
  EXPECT_GE(after, before - 24);
  const json& end = probed.run.state;
  EXPECT_EQ(end["screen_state_name"], "ssMainMenu");
  EXPECT_FALSE(end["opt_menu"]["shown"].get<bool>());
  EXPECT_EQ(end["settings"]["music_volume"], after) << "stored";
  EXPECT_TRUE(end["pad"]["attached"].get<bool>());
  EXPECT_EQ(end["pad"]["name"], "Simulated pad");
}

namespace {
constexpr int kStep = 2;
constexpr int kPlayFrom = kMenuReady + 230;          // the level's caption is over
}  // namespace

TEST(PadScenario, TheStickDrivesTheBatToBothWallsAtTheSpeedOfItsTiltAndStartPauses) {
  play_harness::PlayRoot root(false);
  const int p = kPlayFrom;
  const std::vector<std::string> script = {
      Pad(1, "attach"),
      Pad(kMenuReady, "press a"),                      // a new game
      Pad(p, "axis leftx 16384"),                      // half a tilt right for 10 frames
      Pad(p + 10, "axis leftx 32767"),                 // then full, for 10 frames
      Pad(p + 20, "axis leftx 0"),
      Pad(p + 21, "axis leftx -32768"),                // full left, to the wall
      Pad(p + 90, "axis leftx 32767"),                 // full right, to the other
      Pad(p + 160, "axis leftx 0"),
      Pad(p + 161, "press dpleft"),                    // the d-pad is a key: a step at the keys' speed
      Pad(p + 165, "press a"),                         // serve
      Pad(p + 170, "press start"),                     // pause
      Pad(p + 180, "press start"),                     // and on again
      Pad(p + 190, "press start"),
  };
  // A state is taken after its frame; a line of the script acts before its frame.
  const std::vector<int> probes = {p - 1, p + 9, p + 19, p + 89, p + 159, p + 160, p + 161, p + 164, p + 166,
                                   p + 175, p + 185};
  const Probed probed = RunProbed(root, script, p + 200, kStep, probes, 5);
  ASSERT_EQ(probed.run.exitCode, 0) << probed.run.output;
  auto batX = [&](int i) { return probed.at[i]["game"]["bat"]["x"].get<double>(); };
  ASSERT_EQ(probed.at[0]["screen_state_name"], "ssPlaying");
  const double half = batX(1) - batX(0), full = batX(2) - batX(1);
  EXPECT_NEAR(full, 10 * 0.3 * kStep, 1e-6) << "full tilt: the keys' speed";
  EXPECT_NEAR(half / full, 0.5, 0.01) << "half a tilt: about half the speed";
  EXPECT_NEAR(batX(3), -13, 1e-6) << "the left wall";
  EXPECT_NEAR(batX(4), 13, 1e-6) << "the right wall";
  EXPECT_NEAR(batX(6) - batX(5), -0.3 * kStep, 1e-6) << "the d-pad moves the bat as a key does";
  EXPECT_FALSE(probed.at[7]["game"]["balls"][0]["flying"].get<bool>());
  EXPECT_TRUE(probed.at[8]["game"]["balls"][0]["flying"].get<bool>()) << "A served";
  EXPECT_EQ(probed.at[9]["screen_state_name"], "ssPaused");
  EXPECT_EQ(probed.at[10]["screen_state_name"], "ssPlaying");
  EXPECT_EQ(probed.run.state["screen_state_name"], "ssPaused");
}

TEST(PadScenario, TheGunBatFiresWithTheRightShoulder) {
  // Full rows of blocks just above the still bat: the bonuses they drop fall on it, the gun among them.
  play_harness::PlayRoot root(true);
  auto level = play_harness::EmptyLevel();
  for (int row = 10; row <= 17; ++row)
    for (int column = 1; column <= 20; ++column) level[row - 1][column - 1] = 1;
  root.WriteLevels({level, level});
  std::vector<std::string> script = {Pad(1, "attach"), Pad(kMenuReady, "press a")};
  for (int f = 640; f < 2400; f += 37) script.push_back(Pad(f, "press rightshoulder"));
  bool sawGun = false, sawFired = false;
  for (int frames = 1200; frames <= 2400 && !sawFired; frames += 400) {
    const auto run = testrun::RunScripted(root.Path(), script, 7, 1, frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json& game = run.state["game"];
    const int ammo = game["ammo"];
    sawGun = sawGun || ammo > 0;
    sawFired = sawFired || (ammo > 0 && ammo % 12 != 0);
    for (const json& missile : game["missiles"]) sawFired = sawFired || missile["active"] == true;
  }
  EXPECT_TRUE(sawGun);
  EXPECT_TRUE(sawFired);
}

TEST(PadScenario, APadUnpluggedInPlayPausesTheGameAndStartGoesOnWithItPluggedBack) {
  play_harness::PlayRoot root(false);
  const int p = kPlayFrom;
  const std::vector<std::string> script = {
      Pad(1, "attach"), Pad(kMenuReady, "press a"), Pad(p, "down dpright"), Pad(p + 5, "detach"),
      Pad(p + 20, "attach"), Pad(p + 30, "press start"),
  };
  const Probed probed = RunProbed(root, script, p + 40, kStep, {p + 4, p + 6, p + 25}, 5);
  ASSERT_EQ(probed.run.exitCode, 0) << probed.run.output;
  EXPECT_EQ(probed.at[0]["screen_state_name"], "ssPlaying");
  EXPECT_EQ(probed.at[0]["pad"]["buttons"], json::array({"dpright"}));
  EXPECT_EQ(probed.at[1]["screen_state_name"], "ssPaused") << "unplugged";
  EXPECT_FALSE(probed.at[1]["pad"]["attached"].get<bool>());
  EXPECT_EQ(probed.at[1]["pad"]["buttons"], json::array()) << "nothing stays held";
  EXPECT_EQ(probed.at[2]["screen_state_name"], "ssPaused") << "plugged back: still paused";
  EXPECT_TRUE(probed.at[2]["pad"]["attached"].get<bool>());
  EXPECT_EQ(probed.run.state["screen_state_name"], "ssPlaying");
}

TEST(PadScenario, BadPadLinesAreRefusedNamingTheLine) {
  const testrun::PrivateRoot root("pad_run");
  for (const char* line : {"5 pad down start2", "5 pad axis leftz 0", "5 pad axis leftx 40000", "5 pad wiggle"}) {
    const auto run = testrun::RunScripted(root.Path(), {"# a comment", line}, 7, 1, 10);
    EXPECT_EQ(run.exitCode, 2) << line;
    EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
  }
}

namespace {
// A level of one column of blocks at the right: a ball served straight up from the left wall meets none, comes
// back down where it left, and is lost when the bat has gone to the other wall.
std::vector<std::vector<int32_t>> MissLevel() {
  auto level = play_harness::EmptyLevel();
  for (int row = 1; row <= 3; ++row) level[row - 1][19] = 1;
  return level;
}

// From the menu into a game with A; each life: the stick to the left wall, A serves, the stick to the right wall.
constexpr int kLifeFrames = 300;
std::vector<std::string> LoseEveryLife(int lives) {
  std::vector<std::string> s = {Pad(1, "attach"), Pad(kMenuReady, "press a")};
  for (int life = 0; life < lives; ++life) {
    const int t = kPlayFrom + life * kLifeFrames;
    s.push_back(Pad(t, "axis leftx -32768"));
    s.push_back(Pad(t + 60, "axis leftx 0"));
    s.push_back(Pad(t + 62, "press a"));
    s.push_back(Pad(t + 66, "axis leftx 32767"));
    s.push_back(Pad(t + 130, "axis leftx 0"));
  }
  return s;
}

class PadRecordsRoot : public records_harness::RecordsRoot {
public:
  PadRecordsRoot() : RecordsRoot(records_harness::LowTable()) {
    fs::remove(Path() / "data" / "Levels.dat");
    std::ofstream out(Path() / "data" / "Levels.dat", std::ios::binary);
    auto put = [&out](int32_t v) {
      const uint32_t u = static_cast<uint32_t>(v);
      const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
      out.write(b, 4);
    };
    put(2);
    for (int level = 0; level < 2; ++level)
      for (const auto& row : MissLevel())
        for (int32_t cell : row) put(cell ^ LevelMask);
  }
};
}  // namespace

TEST(PadScenario, AGameLostWithThePadIsNamedAcceptedAndTheGameLeftThroughTheClosingScreen) {
  const PadRecordsRoot root;
  // Where the game ends: a first run finds it; a life lost rumbles, unless the player turned rumbling off.
  const auto first = root.Run(LoseEveryLife(3), kPlayFrom + 3 * kLifeFrames + 200, kStep, 7, "", 180);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(first.state["screen_state_name"], "ssTypeName");
  const int over = first.state["replay"]["last_ended_at_frame"];
  EXPECT_EQ(first.state["pad"]["rumbles"], 3);
  {
    std::ofstream(root.Path() / "data" / "preferences.ini") << "pad_rumble=no\n";
    const auto quiet = root.Run(LoseEveryLife(3), over + 2, kStep, 7, "", 180);
    fs::remove(root.Path() / "data" / "preferences.ini");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.state["screen_state_name"], "ssTypeName");
    EXPECT_EQ(quiet.state["pad"]["rumbles"], 0);
  }

  // The name with the d-pad: up (А), right, up up (Б), right, down (Я); A on both fields and on OK; the send
  // offer answered no; B leaves the records and opens the quit question; yes; on the closing screen the exit
  // button is chosen and pressed.
  std::vector<std::string> script = LoseEveryLife(3);
  int f = over + 10;
  auto press = [&](const char* button) {
    script.push_back(Pad(f, std::string("press ") + button));
    f += 4;
  };
  for (const char* button : {"dpup", "dpright", "dpup", "dpup", "dpright", "dpdown"}) press(button);
  const int named = f - 1;
  for (const char* button : {"a", "a", "a"}) press(button);
  const int offered = f - 1;
  for (const char* button : {"dpright", "a", "b", "b", "dpleft", "a"}) press(button);
  f += 90;                                            // the fade-out into the closing screen
  const int closing = f - 1;
  press("dpleft");
  press("a");
  const int frames = f + 100;
  const Probed probed = RunProbed(root, script, frames, kStep, {named, offered, closing}, 7);
  ASSERT_EQ(probed.run.exitCode, 0) << probed.run.output;
  const json& typed = probed.at[0];
  EXPECT_EQ(typed["screen_state_name"], "ssTypeName");
  EXPECT_EQ(records_harness::JsonBytes(typed["record_input"]["name_field"]), (records_harness::Bytes{0x80, 0x81, 0x9F}));
  EXPECT_EQ(probed.at[1]["screen_state_name"], "ssSubmitOffer");
  EXPECT_EQ(probed.at[2]["screen_state_name"], "ssShareScreen");
  const json& end = probed.run.state;
  EXPECT_LT(end["frame"].get<int>(), frames) << "the exit button ended the program";
  EXPECT_EQ(end["screen_state_name"], "ssShareScreen");
  EXPECT_EQ(records_harness::JsonBytes(end["records"][7]["name_bytes"]), (records_harness::Bytes{0x80, 0x81, 0x9F}));
  EXPECT_EQ(root.RecordsFile()[16 * 7 + 1], 0x80) << "the table was stored";
}

TEST(PadScenario, AGamePlayedWithThePadPlaysBackToTheSameStateWhateverTheDeadZoneWhereItPlaysBack) {
  // A stick at 5000 moves the bat with the recording's dead zone of 3000, not with the default 8000: the
  // replay holds the dead zone it was played with. A pause with Start on the way.
  const PadRecordsRoot recorded;
  std::vector<std::string> script = LoseEveryLife(3);
  script.push_back(Pad(kPlayFrom + 20, "axis leftx 5000"));
  script.push_back(Pad(kPlayFrom + 40, "axis leftx -32768"));
  script.push_back(Pad(kPlayFrom + kLifeFrames + 140, "press start"));
  script.push_back(Pad(kPlayFrom + kLifeFrames + 150, "press start"));
  std::ofstream(recorded.Path() / "data" / "preferences.ini") << "pad_dead_zone=3000\n";
  const auto first = recorded.Run(script, kPlayFrom + 3 * kLifeFrames + 200, kStep, 7, "", 180);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const int over = first.state["replay"]["last_ended_at_frame"];
  const fs::path atEnd = recorded.Path() / "at-end.json";
  const auto run = recorded.Run(script, over + 2, kStep, 7, "--state-at " + std::to_string(over) + ":'" + atEnd.string() + "'", 180);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  json ended = ReadState(atEnd);
  ASSERT_EQ(ended["screen_state_name"], "ssTypeName");

  const PadRecordsRoot player;
  fs::copy_file(recorded.Path() / "data" / "replays" / "last.qrp", player.Path() / "game.qrp");
  const auto back = player.Run({}, 1, 1, 3, "--replay '" + (player.Path() / "game.qrp").string() + "'", 180);
  ASSERT_EQ(back.exitCode, 0) << back.output;
  json played = back.state;
  for (json* state : {&ended, &played}) {
    state->erase("frame");
    (*state)["replay"].erase("last_ended_at_frame");
    (*state)["pad"].erase("name");                  // the recording keeps what the pad did, not what it is called
  }
  EXPECT_TRUE(played == ended) << "what the playback changed: " << json::diff(ended, played).dump();
  EXPECT_EQ(testrun::ReadText(player.Path() / "data" / "replays" / "last.qrp"),
            testrun::ReadText(recorded.Path() / "data" / "replays" / "last.qrp"));
}
