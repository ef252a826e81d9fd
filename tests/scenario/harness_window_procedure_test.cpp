// The game window's procedure, message by message.
#include <gtest/gtest.h>

#include "shell/main_loop.h"
#include "shell/window_procedure.h"
#include "shell/window_size.h"

namespace {
using platform::Message;
using platform::MessageKind;

constexpr WindowFacts kRunningWindowed{true, false, false, true, false, true, false};
constexpr WindowFacts kRunningFullScreen{true, false, false, true, false, true, true};

WindowFacts With(WindowFacts facts, void (*change)(WindowFacts&)) {
  change(facts);
  return facts;
}

struct Case {
  const char* what;
  Message message;
  WindowFacts facts;
  WindowAction expected;
};

TEST(WindowProcedure, FollowsTheMessageTable) {
  const Case cases[] = {
      {"nothing passes while messages are off", {MessageKind::Close, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.messagesEnabled = false; }), WindowAction::Drop},
      {"close stops the engine", {MessageKind::Close, nullptr, 0}, kRunningWindowed, WindowAction::StopRendering},
      {"activation ends the wait after the boss key", {MessageKind::Activate, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.hiddenByBossKey = true; }), WindowAction::EndHiddenWait},
      {"activation without the boss key does nothing", {MessageKind::Activate, nullptr, 0}, kRunningWindowed,
       WindowAction::Default},
      {"repaint wipes when the engine is ready", {MessageKind::Paint, nullptr, 0}, kRunningWindowed,
       WindowAction::WipeThenDefault},
      {"repaint before the engine is ready", {MessageKind::Paint, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.engineReady = false; }), WindowAction::Default},
      {"losing activation in full screen hides the game", {MessageKind::ActivateApp, nullptr, 0},
       kRunningFullScreen, WindowAction::RestartEngine},
      {"losing activation in a window changes nothing", {MessageKind::ActivateApp, nullptr, 0}, kRunningWindowed,
       WindowAction::Default},
      {"losing activation in a window during play pauses", {MessageKind::ActivateApp, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.playing = f.pauseOnFocusLoss = true; }), WindowAction::PausePlay},
      {"getting it back leaves the pause", {MessageKind::ActivateApp, nullptr, 1},
       With(kRunningWindowed, [](WindowFacts& f) { f.playing = f.pauseOnFocusLoss = true; }), WindowAction::Default},
      {"losing activation during play without the pause preference", {MessageKind::ActivateApp, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.playing = true; }), WindowAction::Default},
      {"losing activation in full screen during play still hides the game", {MessageKind::ActivateApp, nullptr, 0},
       With(kRunningFullScreen, [](WindowFacts& f) { f.playing = f.pauseOnFocusLoss = true; }),
       WindowAction::RestartEngine},
      {"gaining activation in full screen changes nothing", {MessageKind::ActivateApp, nullptr, 1},
       kRunningFullScreen, WindowAction::Default},
      {"losing activation while the engine initialises", {MessageKind::ActivateApp, nullptr, 0},
       With(kRunningFullScreen, [](WindowFacts& f) { f.engineInitializing = true; }), WindowAction::Default},
      {"losing activation after rendering stopped", {MessageKind::ActivateApp, nullptr, 0},
       With(kRunningFullScreen, [](WindowFacts& f) { f.engineRendering = false; }), WindowAction::Default},
      {"Alt+Tab in full screen does nothing", {MessageKind::HotKey, nullptr, 100}, kRunningFullScreen,
       WindowAction::Default},
      {"Alt+F4 leaves the boss-key binding", {MessageKind::HotKey, nullptr, 101},
       With(kRunningFullScreen, [](WindowFacts& f) { f.bindingBossKey = true; }), WindowAction::LeaveBossKeyBinding},
      {"hot key 200 brings the game back", {MessageKind::HotKey, nullptr, 200}, kRunningWindowed,
       WindowAction::BringBack},
      {"hot key 201 quits for good", {MessageKind::HotKey, nullptr, 201}, kRunningWindowed,
       WindowAction::QuitForGood},
      {"hot key 201 while binding the boss key only leaves the binding", {MessageKind::HotKey, nullptr, 201},
       With(kRunningWindowed, [](WindowFacts& f) { f.bindingBossKey = true; }), WindowAction::LeaveBossKeyBinding},
      {"a termination request ends a running game", {MessageKind::Terminate, nullptr, 0}, kRunningFullScreen,
       WindowAction::Terminate},
      {"a termination request ends the game while binding the boss key", {MessageKind::Terminate, nullptr, 0},
       With(kRunningFullScreen, [](WindowFacts& f) { f.bindingBossKey = true; }), WindowAction::Terminate},
      {"a termination request passes while messages are off", {MessageKind::Terminate, nullptr, 0},
       With(kRunningWindowed, [](WindowFacts& f) { f.messagesEnabled = false; }), WindowAction::Terminate},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideWindowAction(c.message, c.facts), c.expected) << c.what;
}

TEST(WindowParams, TheFirstSizeIsTheLargestWholeMultipleThatFitsUnlessThePlayerChoseOne) {
  struct Case {
    const char* what;
    UsableArea area;
    int preferredWidth, preferredHeight, preferredX, preferredY;
    bool maximised;
    int askedWidth, askedHeight;
    WindowChoice expected;
  } cases[] = {
      {"3840 x 2160: three times", {0, 0, 3840, 2160}, 0, 0, -1, -1, false, 0, 0, {720, 180, 2400, 1800, false}},
      {"2560 x 1440 less a panel: twice", {0, 32, 2560, 1408}, 0, 0, -1, -1, false, 0, 0, {480, 136, 1600, 1200, false}},
      {"1920 x 1080: once", {0, 0, 1920, 1080}, 0, 0, -1, -1, false, 0, 0, {560, 240, 800, 600, false}},
      {"a desktop smaller than the picture: once", {0, 0, 640, 480}, 0, 0, -1, -1, false, 0, 0, {-80, -60, 800, 600, false}},
      {"the player's size at its place", {0, 0, 3840, 2160}, 1000, 900, 50, 60, false, 0, 0, {50, 60, 1000, 900, false}},
      {"the player's size, its place off the desktop: centred", {0, 0, 1920, 1080}, 1000, 900, 1500, 60, false, 0, 0,
       {460, 90, 1000, 900, false}},
      {"the player's size no longer fits: the multiple", {0, 0, 1920, 1080}, 2400, 1800, 0, 0, false, 0, 0,
       {560, 240, 800, 600, false}},
      {"maximised comes back with its size", {0, 0, 3840, 2160}, 1000, 900, 50, 60, true, 0, 0, {50, 60, 1000, 900, true}},
      {"the command line's size wins, centred, not maximised", {0, 0, 3840, 2160}, 1000, 900, 50, 60, true, 1600, 1200,
       {1120, 480, 1600, 1200, false}},
  };
  for (const Case& c : cases) {
    const WindowChoice got = ChooseWindow(c.area, c.preferredWidth, c.preferredHeight, c.preferredX, c.preferredY,
                                          c.maximised, c.askedWidth, c.askedHeight);
    EXPECT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_EQ(got.y, c.expected.y) << c.what;
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
    EXPECT_EQ(got.maximised, c.expected.maximised) << c.what;
  }
}

TEST(WindowParams, TheWindowIsCentredAnd806By606PlusACaption) {
  platform::UseSimulatedDesktop(true);    // a 1280 x 1024 desktop
  FillWindowParams();
  EXPECT_EQ(WindowParams.Left, 640 - 403);
  EXPECT_EQ(WindowParams.Right - WindowParams.Left, 806);
  EXPECT_EQ(WindowParams.Bottom - WindowParams.Top, 606 + platform::CaptionHeight());
  EXPECT_EQ(WindowParams.Caption, "Quorvane");
  EXPECT_EQ(WindowParams.ClassName, "Game");
  EXPECT_EQ(WindowParams.FullScreen, -1);
  EXPECT_EQ(WindowParams.FrequencyMode, 0);
  EXPECT_EQ(WindowParams.BossKey, 64);
}
}  // namespace
