// The simulated desktop: window geometry, messages, the quit message, hot keys, signals, cursor and clock.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace {
// Each message the window procedure is handed lands here in order; SetUp clears it, so a test sees
// only what it dispatched itself.
std::vector<platform::Message> received;
void Record(const platform::Message& message) { received.push_back(message); }

class Desktop : public ::testing::Test {
protected:
  // The offscreen video driver must be chosen before SDL makes any window, so the suite runs
  // without a real display; the simulated desktop is what fixes its size at 1280 x 1024.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::UseSimulatedDesktop(true);
  }
  void SetUp() override {
    received.clear();
    // Centred on the simulated 1280 x 1024 desktop, as the game computes it.
    const int w = platform::DesktopWidth() / 2, h = platform::DesktopHeight() / 2;
    // With w = 640 and h = 512 the spec runs from x 237 to 1043, 806 wide, and from y 209 down
    // past 815 by the caption. That is 3 pixels more on each side than the 800 x 600 client area
    // the first test expects at x 240.
    spec = platform::WindowSpec{w - 403, h - 303, w + 403, h + 303 + platform::CaptionHeight(), "Game", "Quorvane", false};
    window = platform::CreateGameWindow(spec, Record);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    platform::DestroyGameWindow(window);
    platform::Message drain;
    // Whatever a test left queued is taken here so it cannot reach the next test. The wait hook
    // that one test installs is also cleared.
    while (platform::PeekMessage(drain)) {}
    platform::SetSimulatedWaitHook(nullptr);
  }
  platform::WindowSpec spec;
  platform::Window* window = nullptr;
};

// Expected numbers: 640 - 400 = 240 for the left edge, and 512 - 300 = 212 for the client's top,
// which sits a caption's height below the window's top.
TEST_F(Desktop, TheClientAreaIs800By600CentredWithTheCaptionAboveIt) {
  EXPECT_EQ(platform::DesktopWidth(), 1280);
  EXPECT_EQ(platform::DesktopHeight(), 1024);
  platform::Rect rect;
  ASSERT_TRUE(platform::GetWindowRect(window, rect));
  EXPECT_EQ(rect.right - rect.left, 800);
  EXPECT_EQ(rect.bottom - (rect.top + platform::CaptionHeight()), 600);
  EXPECT_EQ(rect.left, 640 - 400);
  EXPECT_EQ(rect.top + platform::CaptionHeight(), 512 - 300);
  EXPECT_EQ(platform::WindowOfNative(platform::NativeWindow(window)), window);
  EXPECT_EQ(platform::FindWindowByClass("Game"), window);
  EXPECT_EQ(platform::WindowOfNative(nullptr), nullptr);
}

TEST_F(Desktop, MessagesReachTheProcedureInOrderAndTheQuitMessageComesLast) {
  // The order here is Paint, then the quit request, then Close. The quit is still expected last,
  // after the Close that was queued behind it. A Paint with no window is still dispatched.
  platform::SimulateMessage({platform::MessageKind::Paint, nullptr, 0});
  platform::PostQuitMessage(0);
  platform::SimulateMessage({platform::MessageKind::Close, window, 0});
  platform::Message message;
  ASSERT_EQ(platform::GetMessage(message), 1);
  platform::DispatchMessage(message);
  ASSERT_EQ(platform::GetMessage(message), 1);
  platform::DispatchMessage(message);
  // GetMessage returns 0 for the quit message, and that message is not dispatched, so the
  // procedure saw only two messages.
  EXPECT_EQ(platform::GetMessage(message), 0);
  EXPECT_EQ(message.kind, platform::MessageKind::Quit);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].kind, platform::MessageKind::Paint);
  EXPECT_EQ(received[1].kind, platform::MessageKind::Close);
  EXPECT_EQ(received[1].window, window);
  EXPECT_FALSE(platform::PeekMessage(message));
}

TEST_F(Desktop, AWaitNobodyCanEndFailsInsteadOfHanging) {
  platform::Message message;
  // With the queue empty and no hook set, nothing could ever arrive, so GetMessage returns a
  // negative value rather than blocking.
  EXPECT_LT(platform::GetMessage(message), 0);
  // The hook runs while GetMessage waits, and the message it queues ends that wait.
  platform::SetSimulatedWaitHook([] { platform::SimulateMessage({platform::MessageKind::HotKey, nullptr, 200}); });
  ASSERT_EQ(platform::GetMessage(message), 1);
  EXPECT_EQ(message.kind, platform::MessageKind::HotKey);
  EXPECT_EQ(message.value, 200);
}

TEST_F(Desktop, SignalsFromAnotherProcessArriveAsHotKeys200And201) {
  // SIGUSR1 and SIGUSR2 become hot keys 200 and 201. Both are addressed to the game window,
  // although a signal names no window.
  platform::InstallHotKeySignals();
  raise(SIGUSR1);                    // delivered to this thread before raise returns
  raise(SIGUSR2);
  platform::Message message;
  ASSERT_TRUE(platform::PeekMessage(message));
  EXPECT_EQ(message.kind, platform::MessageKind::HotKey);
  EXPECT_EQ(message.value, 200);
  EXPECT_EQ(message.window, window);
  ASSERT_TRUE(platform::PeekMessage(message));
  EXPECT_EQ(message.value, 201);
}

TEST_F(Desktop, ATerminationSignalBecomesOneTerminateMessageAndStaysRequested) {
  platform::InstallHotKeySignals();
  EXPECT_FALSE(platform::TerminationRequested());
  // SIGTERM, SIGINT and the SDL quit event together yield exactly one Terminate message. The flag
  // stays set after that message has been taken.
  raise(SIGTERM);
  raise(SIGINT);
  SDL_Event quit{};
  quit.type = SDL_QUIT;                  // the desktop asking the program to end
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  platform::Message message;
  ASSERT_TRUE(platform::PeekMessage(message));
  EXPECT_EQ(message.kind, platform::MessageKind::Terminate);
  EXPECT_EQ(message.window, window);
  EXPECT_FALSE(platform::PeekMessage(message));
  EXPECT_TRUE(platform::TerminationRequested());
}

// The SDL quit event alone, with no signal handlers installed in this test, is enough for a
// Terminate.
TEST_F(Desktop, TheDesktopsRequestToEndIsATermination) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  platform::Message message;
  ASSERT_TRUE(platform::PeekMessage(message));
  EXPECT_EQ(message.kind, platform::MessageKind::Terminate);
  EXPECT_TRUE(platform::TerminationRequested());
}

TEST(Keys, ScancodesBecomeKeyboardScanCodes) {
  // Expected values follow the PC keyboard's scan codes, and extended keys carry 128 on top of
  // their base code, so keypad Enter is 28 + 128 = 156 and Up is 72 + 128 = 200. A key with no
  // code, F13 here, gives 0.
  const std::pair<SDL_Scancode, int> cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},  {SDL_SCANCODE_1, 2},       {SDL_SCANCODE_0, 11},    {SDL_SCANCODE_BACKSPACE, 14},
      {SDL_SCANCODE_Q, 16},      {SDL_SCANCODE_P, 25},      {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_L, 38},      {SDL_SCANCODE_GRAVE, 41},  {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_Z, 44},
      {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_F1, 59},
      {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_F11, 87},    {SDL_SCANCODE_F12, 88},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_PAUSE, 197},
      {SDL_SCANCODE_HOME, 199},  {SDL_SCANCODE_UP, 200},    {SDL_SCANCODE_LEFT, 203},  {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_APPLICATION, 221}, {SDL_SCANCODE_F13, 0},
  };
  for (auto [scancode, code] : cases) EXPECT_EQ(platform::KeyCodeOfScancode(scancode), code) << scancode;
}

// Alt+Tab and Alt+F4 of the full-screen game: the registered combination is taken out of the key presses
// and becomes its hot key; the same key with other modifiers, or on another window, stays a key press.
TEST_F(Desktop, ARegisteredCombinationBecomesItsHotKeyInsteadOfAKeyPress) {
  // The SDL window is needed so the synthetic key events can carry its window ID.
  auto* sdl = static_cast<SDL_Window*>(platform::NativeWindow(window));
  ASSERT_NE(sdl, nullptr);
  // 15 is Tab's code, and 62 is F4's, counting up from F1 at 59 in the table above; F5 is then 63.
  ASSERT_TRUE(platform::RegisterHotKey(window, 100, platform::kModAlt, 15));    // Alt+Tab
  ASSERT_TRUE(platform::RegisterHotKey(window, 101, platform::kModAlt, 62));    // Alt+F4
  // Id 101 is already in use on this window, so a second registration fails even for another key.
  EXPECT_FALSE(platform::RegisterHotKey(window, 101, platform::kModAlt, 63));   // the id is taken
  struct Case {
    const char* what;
    SDL_Scancode key;
    Uint16 mod;
    uint32_t windowId;
    Uint8 repeat;
    // -1 marks a press that is swallowed but yields no hot key message.
    int hotKey;                          // 0: stays a key press
  } cases[] = {
      {"left Alt + Tab", SDL_SCANCODE_TAB, KMOD_LALT, SDL_GetWindowID(sdl), 0, 100},
      {"right Alt + F4", SDL_SCANCODE_F4, KMOD_RALT, SDL_GetWindowID(sdl), 0, 101},
      {"Alt + F4 held: its repeats are swallowed", SDL_SCANCODE_F4, KMOD_LALT, SDL_GetWindowID(sdl), 1, -1},
      {"Tab alone", SDL_SCANCODE_TAB, KMOD_NONE, SDL_GetWindowID(sdl), 0, 0},
      {"Ctrl + Alt + Tab", SDL_SCANCODE_TAB, KMOD_LALT | KMOD_LCTRL, SDL_GetWindowID(sdl), 0, 0},
      {"Alt + F5", SDL_SCANCODE_F5, KMOD_LALT, SDL_GetWindowID(sdl), 0, 0},
      {"Alt + Tab on another window", SDL_SCANCODE_TAB, KMOD_LALT, SDL_GetWindowID(sdl) + 1000, 0, 0},
  };
  for (const Case& c : cases) {
    // Leftover events from the previous case are flushed so the peek below sees only this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = c.windowId;
    key.key.repeat = c.repeat;
    key.key.keysym.scancode = c.key;
    key.key.keysym.mod = c.mod;
    // SDL_PushEvent returns 0 when an event filter drops the event, so a 0 here shows the
    // combination was taken out before the game's queue.
    const int queued = SDL_PushEvent(&key);
    EXPECT_EQ(queued, c.hotKey == 0 ? 1 : 0) << c.what << ": whether the game still sees a key press";
    platform::Message message;
    const bool got = platform::PeekMessage(message);
    // Only a first press of a registered combination produces a message; repeats and plain key
    // presses produce none here.
    EXPECT_EQ(got, c.hotKey > 0) << c.what;
    if (got && c.hotKey > 0) {
      EXPECT_EQ(message.kind, platform::MessageKind::HotKey) << c.what;
      EXPECT_EQ(message.value, c.hotKey) << c.what;
      EXPECT_EQ(message.window, window) << c.what;
    }
  }
  // Once id 100 is released, left Alt + Tab passes the filter and is queued as an ordinary key
  // press.
  platform::UnregisterHotKey(window, 100);
  SDL_Event tab{};
  tab.type = SDL_KEYDOWN;
  tab.key.windowID = SDL_GetWindowID(sdl);
  tab.key.keysym.scancode = SDL_SCANCODE_TAB;
  tab.key.keysym.mod = KMOD_LALT;
  EXPECT_EQ(SDL_PushEvent(&tab), 1) << "released: Alt+Tab is a key press again";
}

TEST_F(Desktop, HotKeysAreRecordedPerWindowAndGoWithIt) {
  EXPECT_TRUE(platform::RegisterHotKey(window, 100, 1, 15));
  EXPECT_TRUE(platform::HotKeyRegistered(window, 100));
  platform::UnregisterHotKey(window, 100);
  EXPECT_FALSE(platform::HotKeyRegistered(window, 100));
  platform::RegisterHotKey(window, 101, 1, 62);
  // Destroying the window drops its registrations. A new window is made because TearDown destroys
  // one.
  platform::DestroyGameWindow(window);
  EXPECT_FALSE(platform::HotKeyRegistered(window, 101));
  window = platform::CreateGameWindow(spec, Record);
}

TEST_F(Desktop, MessagesForADestroyedWindowAreDropped) {
  // The Close is queued for the window before it is destroyed, and PeekMessage must not hand it
  // out afterwards. The window is remade for TearDown.
  platform::SimulateMessage({platform::MessageKind::Close, window, 0});
  platform::DestroyGameWindow(window);
  platform::Message message;
  EXPECT_FALSE(platform::PeekMessage(message));
  window = platform::CreateGameWindow(spec, Record);
}

TEST_F(Desktop, TheCursorIsSimulatedAndItsDisplayCounterWorksAsWin32s) {
  platform::SimulateCursor(300, 400);
  int x = 0, y = 0;
  platform::GetCursorPos(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 400);
  platform::SetCursorPos(5, 6);
  platform::GetCursorPos(x, y);
  EXPECT_EQ(x, 5);
  const int start = platform::CursorDisplayCounter();
  // Each hide lowers the counter and each show raises it, so two hides and one show leave it at
  // start - 1. The last show puts it back at start for later tests.
  platform::ShowCursor(false);
  platform::ShowCursor(false);
  platform::ShowCursor(true);
  EXPECT_EQ(platform::CursorDisplayCounter(), start - 1);
  platform::ShowCursor(true);
}

TEST_F(Desktop, ShellOpensAndMessageBoxesAreOnlyWrittenDown) {
  // On the simulated desktop, ShellOpen and MessageBox only write a line to stderr, and a yes/no
  // box answers No.
  testing::internal::CaptureStderr();
  platform::ShellOpen("moregames.url");
  const platform::BoxAnswer answer = platform::MessageBox("Fatal error", "Try again?", true);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, platform::BoxAnswer::No);
  EXPECT_NE(written.find("shell-open: moregames.url"), std::string::npos) << written;
  EXPECT_NE(written.find("message-box: Fatal error: Try again?"), std::string::npos) << written;
}

TEST(FatalFileError, NamesTheFileAndTheReasonAndEndsTheProgram) {
  platform::UseSimulatedDesktop(true);
  // The threadsafe style runs the death test in a freshly started copy of the test binary, so the
  // simulated desktop is set in the test body itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(platform::FatalFileError("/game/data/settings.dat", "it is too short"), ::testing::ExitedWithCode(1),
              "data/settings.dat.*it is too short");
}

// A single microsecond count drives all three readings, and TickCount truncates it to whole
// milliseconds.
struct StepClock final : platform::Clock {
  int64_t micros = 0;
  uint32_t TickCount() override { return static_cast<uint32_t>(micros / 1000); }
  int64_t Counter() override { return micros; }
  int64_t CounterFrequency() override { return 1'000'000; }
};

TEST(Clock, AReplacedClockDrivesEveryReadingAndTheRealOneComesBack) {
  StepClock clock;
  // 4,000,013,000 microseconds gives 4,000,013 ticks, which still fits in 32 bits, and 4000.013
  // seconds at a frequency of one million.
  clock.micros = 4'000'013'000;
  platform::SetClock(&clock);
  EXPECT_EQ(platform::TickCount(), 4'000'013u);
  EXPECT_EQ(platform::PerformanceCounter(), 4'000'013'000);
  EXPECT_EQ(platform::PerformanceFrequency(), 1'000'000);
  EXPECT_DOUBLE_EQ(platform::Seconds(), 4000.013);
  // Passing null brings back the real clock. Its values are unknown, so only a positive frequency
  // and a counter that does not run backwards are checked.
  platform::SetClock(nullptr);
  EXPECT_GT(platform::PerformanceFrequency(), 0);
  const int64_t a = platform::PerformanceCounter();
  EXPECT_GE(platform::PerformanceCounter(), a);
}
}  // namespace
