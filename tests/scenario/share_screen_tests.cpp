// The closing screen from the main menu: quit, yes, the fade-out, then the screen read from wdata/config.ini
// with its countdown, its link buttons and its exit button; and the end of the program when it has nothing
// to show.
#include <gtest/gtest.h>

#include "harness_run.h"
#include "menu_harness.h"
#include "script.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using menu_harness::kMenuReady;

// Esc opens the quit question on the first frame that reads input, Enter answers yes three frames later; the
// fade-out takes 70 frames and the closing screen is made in the frame after it.
constexpr int kQuitYes = kMenuReady + 3;
constexpr int kScreenMade = kQuitYes + 71;
constexpr int kFirstShown = kScreenMade + 1;         // the first frame the screen runs: its countdown steps once
const std::vector<std::string> kQuit = scenario::Script().WaitMenuReady().Press(Key::Esc).Press(Key::Enter).Lines();

std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event; }

// A private working folder whose wdata/ holds the generated files linked in, with `config` written over the
// generated description (nullptr: keep it; "" with `remove`: no description at all).
class ShareRoot : public testrun::PrivateRoot {
public:
  explicit ShareRoot(const char* config = nullptr, bool remove = false) : testrun::PrivateRoot("share_run") {
    const fs::path wdata = Path() / "wdata";
    fs::remove(wdata);
    fs::create_directory(wdata);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QUORVANE_GAME_DIR) / "wdata"))
      if (entry.path().filename() != "config.ini" || (!config && !remove))
        fs::create_symlink(entry.path(), wdata / entry.path().filename());
    if (config) std::ofstream(wdata / "config.ini", std::ios::binary) << config;
  }
};

testrun::ScriptedRun RunQuit(const ShareRoot& root, std::vector<std::string> script, int frames,
                         const std::string& extra = "") {
  script.insert(script.begin(), kQuit.begin(), kQuit.end());
  return testrun::RunScripted(root.Path(), script, 7, 1, frames, extra);
}

json ReadState(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// The generated screen's buttons: about, news and exit; pointer places on their normal pictures.
constexpr int kAboutX = 280, kAboutY = 398, kExitX = 400, kExitY = 474;
}  // namespace

TEST(ShareScreen, CountdownShowsFiveToOneThenTheExitButtonLights) {
  const ShareRoot root;
  // k frames into the screen the countdown is 5 - 0.013 k seconds: each number shows for 77 frames (76 for
  // the first). At k = 385 the countdown runs out after the pictures of that frame were chosen: the exit button
  // is active, without a number, and shows its normal picture from the next frame on.
  struct Probe { int k; const char* printed; const char* exitShows; bool active; };
  const Probe probes[] = {
      {1, "5", "wait", false},   {76, "5", "wait", false},  {77, "4", "wait", false},  {153, "4", "wait", false},
      {154, "3", "wait", false}, {230, "3", "wait", false}, {231, "2", "wait", false}, {307, "2", "wait", false},
      {308, "1", "wait", false}, {384, "1", "wait", false}, {385, "", "wait", true},   {386, "", "normal", true},
      {420, "", "normal", true},
  };
  std::string extra;
  for (const Probe& p : probes)
    extra += " --state-at " + std::to_string(kScreenMade + p.k) + ":'" +
             (root.Path() / ("at" + std::to_string(p.k) + ".json")).string() + "'";
  const testrun::ScriptedRun run = RunQuit(root, {}, kScreenMade + 420, extra);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const Probe& p : probes) {
    const json state = ReadState(root.Path() / ("at" + std::to_string(p.k) + ".json"));
    ASSERT_TRUE(state.is_object()) << p.k;
    EXPECT_EQ(state["screen_state_name"], "ssShareScreen") << p.k;
    const json& share = state["share_screen"];
    EXPECT_TRUE(share["valid"].get<bool>());
    EXPECT_TRUE(share["background_shown"].get<bool>());
    const std::vector<std::string> printed = share["countdown_printed"];
    EXPECT_EQ(printed, *p.printed ? std::vector<std::string>{p.printed} : std::vector<std::string>{}) << p.k;
    EXPECT_EQ(share["buttons"].back()["showing"], p.exitShows) << p.k;
    EXPECT_EQ(share["exit_active"].get<bool>(), p.active) << p.k;
    for (size_t i = 0; i + 1 < share["buttons"].size(); ++i) EXPECT_EQ(share["buttons"][i]["showing"], "normal");
  }
}

TEST(ShareScreen, LinkButtonsLightUnderThePointerAndOpenTheirPage) {
  const ShareRoot root;
  // The pointer on the about button, a click; then on the exit button, which lights only after the countdown.
  const int click = kFirstShown + 10;
  const fs::path hovering = root.Path() / "hovering.json";
  const testrun::ScriptedRun run =
      RunQuit(root, {At(kFirstShown, "mouse move " + std::to_string(kAboutX) + " " + std::to_string(kAboutY)),
                 At(click, "mouse click 0"), At(click + 5, "mouse move 400 300")},
          click + 10, "--state-at " + std::to_string(click) + ":'" + hovering.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json at = ReadState(hovering)["share_screen"];
  EXPECT_TRUE(at["buttons"][0]["hover"].get<bool>());
  EXPECT_EQ(at["buttons"][0]["showing"], "hover");
  EXPECT_FALSE(at["buttons"][1]["hover"].get<bool>());
  const json& share = run.state["share_screen"];
  EXPECT_EQ(share["shell_opens"], json::array({"wdata/about.html"})) << run.output;
  EXPECT_FALSE(share["buttons"][0]["hover"].get<bool>());          // the pointer went away
  EXPECT_EQ(run.state["screen_state_name"], "ssShareScreen");
}

TEST(ShareScreen, TheExitButtonEndsTheProgramEvenDuringTheCountdown) {
  const ShareRoot root;
  const int click = kFirstShown + 40;
  const fs::path clicked = root.Path() / "clicked.json";
  const testrun::ScriptedRun run =
      RunQuit(root, {At(kFirstShown, "mouse move " + std::to_string(kExitX) + " " + std::to_string(kExitY)),
                 At(click, "mouse click 0")},
          click + 200, "--state-at " + std::to_string(click) + ":'" + clicked.string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["frame"], click);
  const json share = ReadState(clicked)["share_screen"];
  EXPECT_EQ(share["buttons"].back()["showing"], "wait");
  EXPECT_TRUE(share["buttons"].back()["hover"].get<bool>());
  EXPECT_GT(share["countdown"].get<double>(), 4);
  EXPECT_EQ(share["shell_opens"], json::array());
}

TEST(ShareScreen, ThePointerOnTheRightAndBottomEdgesIsOverTheButton) {
  const ShareRoot root;
  // The about button's normal picture is 220 x 56 at (170, 370): its right edge is x = 390, bottom y = 426.
  // The pointer's pixel comes from the desktop through field units and may land a pixel short, so each probe
  // is judged by the pixel the game worked out; the edges themselves must be among them.
  const std::vector<std::pair<int, int>> moves = {{390, 426}, {390, 427}, {391, 400}, {392, 400}, {300, 427},
                                                  {300, 428}, {170, 370}, {170, 371}, {169, 400}, {300, 369}};
  std::vector<std::string> script;
  std::string extra;
  for (size_t i = 0; i < moves.size(); ++i) {
    const int frame = kFirstShown + 2 * static_cast<int>(i);
    script.push_back(At(frame, "mouse move " + std::to_string(moves[i].first) + " " + std::to_string(moves[i].second)));
    extra += " --state-at " + std::to_string(frame) + ":'" + (root.Path() / (std::to_string(i) + ".json")).string() + "'";
  }
  const testrun::ScriptedRun run = RunQuit(root, script, kFirstShown + 2 * static_cast<int>(moves.size()), extra);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  bool rightEdge = false, bottomEdge = false, outside = false;
  for (size_t i = 0; i < moves.size(); ++i) {
    const json state = ReadState(root.Path() / (std::to_string(i) + ".json"));
    const int x = state["pointer_pixel_x"], y = state["pointer_pixel_y"];
    const bool over = 170 <= x && x <= 390 && 370 <= y && y <= 426;
    EXPECT_EQ(state["share_screen"]["buttons"][0]["hover"].get<bool>(), over) << x << "," << y;
    EXPECT_EQ(state["share_screen"]["buttons"][0]["showing"], over ? "hover" : "normal") << x << "," << y;
    rightEdge |= x == 390 && over;
    bottomEdge |= y == 426 && over;
    outside |= x == 391 || y == 427;
  }
  EXPECT_TRUE(rightEdge && bottomEdge && outside);
}

// Without a usable description the program ends in the first frame of the screen, as after a normal quit.
class ShareScreenInvalid : public ::testing::TestWithParam<const char*> {};

TEST_P(ShareScreenInvalid, EndsTheProgramAtTheFirstFrame) {
  const std::string name = GetParam();
  const char* config = name == "no file"      ? nullptr
                       : name == "two spaces" ? "2\nwdata/closing.jpg\n160 360  240 76\n"
                                              : "1\nwdata/closing.jpg\n";
  const ShareRoot root(config, config == nullptr);
  const testrun::ScriptedRun run = RunQuit(root, {}, kScreenMade + 100);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.state["screen_state_name"], "ssShareScreen");
  EXPECT_EQ(run.state["frame"], kFirstShown);
  EXPECT_FALSE(run.state["share_screen"]["valid"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Descriptions, ShareScreenInvalid, ::testing::Values("no file", "two spaces", "cut short"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) if (c == ' ') c = '_';
                           return name;
                         });
