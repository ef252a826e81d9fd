// The full-screen game on a real X display with a window manager (openbox) and another program's window
// beside it: the desktop pointer is hidden, the mouse drives the bat to both walls however far it goes,
// Alt+Tab and Alt+F4 reach the game as its hot keys and change nothing, the boss key hides the game and
// SIGUSR1 brings it back. A window that the desktop minimises makes the engine inactive; a wait for input ends
// on a key without reading it.
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "platform/platform.h"
#include "x_pointer.h"

using namespace e2e;

namespace {
// Default settings, full screen.
const unsigned char kFullScreenSettings[36] = {0,  0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 0,   0, 0, 0,  0, 0,
                                               0,  0, 0, 0, 0,   88, 0, 0, 0, 0, 203, 0, 205, 0, 57, 0, 0, 0};

std::string Xdotool(const fs::path& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/bin/xdotool");
  return testrun::Run(args, folder).out;
}

// One xdotool run that moves the mouse by (dx, 0) `times` times, a few milliseconds apart, as a hand would.
void MoveMouse(const fs::path& folder, int dx, int times) {
  std::vector<std::string> args;
  for (int i = 0; i < times; ++i)
    for (const std::string& word : {std::string("mousemove_relative"), std::string("--"), std::to_string(dx),
                                    std::string("0"), std::string("sleep"), std::string("0.04")})
      args.push_back(word);
  Xdotool(folder, args);
}

bool Alive(pid_t child) { return waitpid(child, nullptr, WNOHANG) == 0; }

TEST(FullScreenEndToEnd, PointerHiddenBatToBothWallsAltTabAndAltF4ChangeNothingBossKeyAndSignalBringBack) {
  for (const char* tool : {"xdotool", "import", "xmessage"})
    if (!ToolExists(tool)) GTEST_SKIP() << tool << " missing";
  const PrivateDisplay display(true);
  if (!display.Ready()) GTEST_SKIP() << "no private X display with openbox (Xvfb, openbox, xprop)";
  const fs::path folder = testrun::FreshFolder("e2e-full-screen");
  const fs::path root = PrivateWorkingFolder(folder);
  std::ofstream(root / "data" / "settings.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(kFullScreenSettings), sizeof(kFullScreenSettings));
  // Another program's window, for Alt+Tab to switch to if the desktop saw it.
  pid_t other = SpawnQuietly({"/usr/bin/xmessage", "-geometry", "+10+10", "another program"});
  struct Stopper {
    pid_t& child;
    ~Stopper() { StopProcess(child); }
  } const stopOther{other};
  // Up before the game, so that it cannot take the focus from the game later.
  ASSERT_TRUE(WaitUntil(
      20s, [&] { return !Xdotool(folder, {"search", "--onlyvisible", "--class", "Xmessage"}).empty(); },
      [] { std::this_thread::sleep_for(100ms); }));
  setenv("QUORVANE_TRACE_MESSAGES", "1", 1);
  const pid_t game = StartGame(root, folder);
  unsetenv("QUORVANE_TRACE_MESSAGES");
  ASSERT_GT(game, 0);
  const GameEnder ender(game);     // on every way out, before the display goes
  auto pause = [] { std::this_thread::sleep_for(200ms); };
  auto finish = [&] {
    kill(game, SIGTERM);
    EXPECT_EQ(WaitForExit(game, 20s), 0) << testrun::ReadText(folder / "game.err");
    StopProcess(other);
  };

  ASSERT_TRUE(WaitUntil(30s, [&] { return !VisibleGameWindow(game, folder).empty(); }, pause))
      << testrun::ReadText(folder / "game.err");
  const std::string window = VisibleGameWindow(game, folder);
  int screenWidth = 0, screenHeight = 0;
  std::sscanf(Xdotool(folder, {"getdisplaygeometry"}).c_str(), "%d %d", &screenWidth, &screenHeight);
  const double scale = std::min(screenWidth / 800.0, screenHeight / 600.0);
  const int left = static_cast<int>((screenWidth - 800 * scale) / 2), top = static_cast<int>((screenHeight - 600 * scale) / 2);

  // The opening fades read no keys: Enter on the first item, once every few seconds, until a game shows its
  // bat (the level caption and the bat's slide-in take a few seconds more).
  std::this_thread::sleep_for(6s);
  EXPECT_FALSE(DesktopPointerShows()) << "the desktop pointer shows over the full-screen game";
  std::optional<double> start;
  WaitUntil(
      90s, [&] { return (start = BatCentre(folder, left, top, scale, "start")).has_value(); },
      [&] {
        Xdotool(folder, {"key", "Return"});
        std::this_thread::sleep_for(4s);
      });
  ASSERT_TRUE(start.has_value()) << "no bat found: " << folder / "start.png";
  // The bat stays put while the level's caption comes in: nudge the mouse left until the bat follows.
  std::optional<double> moving;
  ASSERT_TRUE(WaitUntil(
      90s, [&] { return (moving = BatCentre(folder, left, top, scale, "moving")) && *moving < *start - 20; },
      [&] { MoveMouse(folder, -10, 5); }))
      << "the bat never followed the mouse: " << folder / "moving.png";

  // Far more motion than the screen is wide: the bat must not stall where the desktop pointer would stop.
  MoveMouse(folder, -40, 70);
  std::optional<double> leftWall;
  WaitUntil(
      30s, [&] { return (leftWall = BatCentre(folder, left, top, scale, "left-wall")) && *leftWall < 100; }, pause);
  ASSERT_TRUE(leftWall.has_value()) << folder / "left-wall.png";
  EXPECT_LT(*leftWall, 100) << "the bat did not reach the left wall: " << folder / "left-wall.png";
  MoveMouse(folder, 40, 140);
  std::optional<double> rightWall;
  WaitUntil(
      30s, [&] { return (rightWall = BatCentre(folder, left, top, scale, "right-wall")) && *rightWall > 700; }, pause);
  ASSERT_TRUE(rightWall.has_value()) << folder / "right-wall.png";
  EXPECT_GT(*rightWall, 700) << "the bat did not reach the right wall: " << folder / "right-wall.png";

  // Alt+Tab and Alt+F4: the game's hot keys 100 and 101; the game stays in front, whole and running.
  Xdotool(folder, {"key", "alt+Tab"});
  std::this_thread::sleep_for(1s);
  Xdotool(folder, {"key", "alt+F4"});
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(Alive(game)) << "Alt+F4 ended the game";
  EXPECT_EQ(VisibleGameWindow(game, folder), window) << "the game's window went away";
  EXPECT_EQ(Xdotool(folder, {"getactivewindow"}), window + "\n") << "another window came to the front";
  const std::string trace = testrun::ReadText(folder / "game.err");
  EXPECT_NE(trace.find("kind 5 value 100"), std::string::npos) << "Alt+Tab did not arrive as hot key 100";
  EXPECT_NE(trace.find("kind 5 value 101"), std::string::npos) << "Alt+F4 did not arrive as hot key 101";
  EXPECT_EQ(trace.find("kind 3 "), std::string::npos) << "the window was asked to close";
  const auto afterKeys = BatCentre(folder, left, top, scale, "after-alt-keys");
  EXPECT_TRUE(afterKeys.has_value()) << "the game no longer shows play: " << folder / "after-alt-keys.png";

  // The boss key hides the game; hot key 200 from another process brings it back, pointer still hidden.
  ASSERT_TRUE(WaitUntil(
      30s, [&] { return VisibleGameWindow(game, folder).empty(); },
      [&] {
        Xdotool(folder, {"keydown", "F12"});
        std::this_thread::sleep_for(150ms);
        Xdotool(folder, {"keyup", "F12"});
        std::this_thread::sleep_for(1s);
      }))
      << "F12 did not hide the game";
  EXPECT_TRUE(Alive(game));
  kill(game, SIGUSR1);
  EXPECT_TRUE(WaitUntil(20s, [&] { return !VisibleGameWindow(game, folder).empty(); }, pause))
      << "SIGUSR1 did not bring the game back";
  // It comes back paused (the boss key paused it): P, once the pictures are loaded, lets play go on.
  EXPECT_TRUE(WaitUntil(
      90s, [&] { return BatCentre(folder, left, top, scale, "back").has_value(); },
      [&] {
        Xdotool(folder, {"key", "p"});
        std::this_thread::sleep_for(3s);
      }))
      << "the game came back without its play: " << folder / "back.png";
  EXPECT_FALSE(DesktopPointerShows()) << "the desktop pointer shows after the game came back";

  finish();
  if (!HasFailure() && !std::getenv("QUORVANE_KEEP_TEST_FILES")) fs::remove_all(folder);
}

// A window of the game's with the engine open in it, unpaced; nullptr when either fails.
platform::Window* OpenEngineInAWindow() {
  platform::Window* window =
      platform::CreateGameWindow(platform::WindowSpec{100, 100, 906, 729, "Game", "Quorvane", false}, nullptr);
  if (!window) return nullptr;
  iHostPacingSet(0);
  if (i3ImpactOpen(platform::NativeWindow(window), 0) != 1 || i3ImpactSettings(0) != 1) {
    platform::DestroyGameWindow(window);
    return nullptr;
  }
  return window;
}

// Reads every waiting message, then rests a moment.
void Pump() {
  platform::Message message;
  while (platform::PeekMessage(message)) {}
  std::this_thread::sleep_for(20ms);
}

// The desktop minimises a game in a window: the engine says it is inactive, so the main loop waits instead
// of playing and drawing unseen; restored, it is active again.
TEST(WindowEndToEnd, AWindowMinimisedByTheDesktopMakesTheEngineInactive) {
  const PrivateDisplay display(true);
  if (!display.Ready()) GTEST_SKIP() << "no private X display with openbox (Xvfb, openbox, xprop)";
  platform::Window* window = OpenEngineInAWindow();
  ASSERT_NE(window, nullptr);
  auto active = [] { return i3ImpactIsActive() != 0 && i3ImpactIsReady() != 0; };
  auto inactive = [] { return i3ImpactIsActive() == 0 && i3ImpactIsReady() == 0; };
  EXPECT_TRUE(WaitUntil(10s, active, Pump)) << "a shown window";
  platform::MinimiseWindow(window);
  EXPECT_TRUE(WaitUntil(10s, inactive, Pump)) << "a minimised window";
  platform::ShowWindowNormal(window);
  EXPECT_TRUE(WaitUntil(10s, active, Pump)) << "a restored window";
  platform::HideWindow(window);
  EXPECT_TRUE(WaitUntil(10s, inactive, Pump)) << "a hidden window";
  i3ImpactClose();
  platform::DestroyGameWindow(window);
}

// A still game waits for the player: the wait ends on a key sent to the window, and leaves the key unread for the
// next pump, so that the game can run one more frame that has not seen it.
TEST(WindowEndToEnd, AWaitForInputEndsOnAKeyAndLeavesItForTheNextPump) {
  if (!ToolExists("xdotool")) GTEST_SKIP() << "xdotool missing";
  const PrivateDisplay display;                      // no desktop needed: xdotool gives the window the focus
  if (!display.Ready()) GTEST_SKIP() << "no private X display (Xvfb)";
  const fs::path folder = testrun::FreshFolder("e2e-wait-for-input");
  platform::Window* window = OpenEngineInAWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil(10s, [] { return i3ImpactIsActive() != 0; }, Pump)) << "a shown window";
  const std::string id = Xdotool(folder, {"search", "--name", "^Quorvane$"});
  Xdotool(folder, {"windowfocus", "--sync", id.substr(0, id.find('\n'))});
  for (int i = 0; i < 10; ++i) Pump();               // whatever the desktop said about the window is read

  constexpr int kKeyA = 30;
  Xdotool(folder, {"keydown", "a"});                 // the server has it when xdotool ends
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(platform::WaitForInput(30'000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << "the wait did not end on the key";
  EXPECT_EQ(iKeyDown(kKeyA), 0) << "the wait read the key";
  EXPECT_TRUE(WaitUntil(10s, [] { return iKeyDown(kKeyA) != 0; }, Pump)) << "the next pump did not read the key";
  Xdotool(folder, {"keyup", "a"});

  i3ImpactClose();
  platform::DestroyGameWindow(window);
  if (!HasFailure()) fs::remove_all(folder);
}
}  // namespace
