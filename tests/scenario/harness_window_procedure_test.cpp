// The game window's procedure, message by message.
#include <gtest/gtest.h>

#include "shell/main_loop.h"
#include "shell/window_procedure.h"

namespace {
using platform::Message;
using platform::MessageKind;

// Seven facts given by position. The two sets differ only in the seventh, which the cases below
// tie to full screen, and each case changes single facts from one of these bases.
constexpr WindowFacts kRunningWindowed{true, false, false, true, false, true, false};
constexpr WindowFacts kRunningFullScreen{true, false, false, true, false, true, true};

// Takes the facts by value, applies one change to the copy and returns it, so the base constants
// stay as they are. The captureless lambdas in the table convert to this function pointer.
WindowFacts With(WindowFacts facts, void (*change)(WindowFacts&)) {
  change(facts);
  return facts;
}

// One row of the message table: a label for failures, the message, the facts it arrives under and
// the action DecideWindowAction must choose.
struct Case {
  const char* what;
  Message message;
  WindowFacts facts;
  WindowAction expected;
};

TEST(WindowProcedure, FollowsTheMessageTable) {
  // The message's third value is its parameter. For ActivateApp, 0 means losing activation and 1
  // gaining it; for HotKey it is the hot key's number. A Terminate message gives Terminate even
  // while messages are off or the boss key is being bound, while a Close with messages off is
  // dropped.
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
  // Each case is decided on its own, with no state carried from one row to the next.
  for (const Case& c : cases) EXPECT_EQ(DecideWindowAction(c.message, c.facts), c.expected) << c.what;
}

TEST(WindowParams, TheWindowIsCentredAnd806By606PlusACaption) {
  // The simulated desktop is 1280 by 1024, so its centre column is 640.
  platform::UseSimulatedDesktop(true);    // a 1280 x 1024 desktop
  FillWindowParams();
  // Centring the 806-pixel width: 640 - 806 / 2 = 237.
  EXPECT_EQ(WindowParams.Left, 640 - 403);
  EXPECT_EQ(WindowParams.Right - WindowParams.Left, 806);
  // The client area is 806 by 606, and the outer height adds the caption, whose height comes from
  // the platform.
  EXPECT_EQ(WindowParams.Bottom - WindowParams.Top, 606 + platform::CaptionHeight());
  EXPECT_EQ(WindowParams.Caption, "Quorvane");
  EXPECT_EQ(WindowParams.ClassName, "Game");
  EXPECT_EQ(WindowParams.FullScreen, -1);
  EXPECT_EQ(WindowParams.FrequencyMode, 0);
  EXPECT_EQ(WindowParams.BossKey, 64);
}
}  // namespace
