// The message pump on a real X server: most frames SDL's own pump is skipped because the display has sent nothing,
// and yet whatever the display sends reaches the very next look at the messages, also when another call to the
// server has already read it off the connection while it waited for an answer.
#include "platform/platform.h"   // first: X11's headers define names (None, Status) that it uses

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <vector>

namespace {
std::vector<platform::Message> received;
void Record(const platform::Message& message) { received.push_back(message); }

// Takes every message there is now; the paints among them.
int PaintsNow() {
  int paints = 0;
  platform::Message message;
  while (platform::PeekMessage(message))
    if (message.kind == platform::MessageKind::Paint) ++paints;
  return paints;
}

class DisplayPump : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    platform::UseSimulatedDesktop(false);
    platform::WindowSpec spec{0, 0, 806, 606 + platform::CaptionHeight(), "PumpTest", "Pump test", false};
    window = platform::CreateGameWindow(spec, Record);
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* sdlWindow = static_cast<SDL_Window*>(platform::NativeWindow(window));
    if (!sdlWindow || !SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11)
      GTEST_SKIP() << "not an X11 window";
    SDL_ShowWindow(sdlWindow);
    gameDisplay = info.info.x11.display;
    xWindow = info.info.x11.window;
    sender = XOpenDisplay(DisplayString(gameDisplay));
    ASSERT_NE(sender, nullptr);
    // Mapped and settled: what the window's showing brings is taken, then the display stays quiet.
    XSync(gameDisplay, False);
    for (int i = 0; i < 50; ++i) {
      PaintsNow();
      SDL_Delay(10);
    }
  }
  void TearDown() override {
    if (sender) XCloseDisplay(sender);
    if (window) platform::DestroyGameWindow(window);
    PaintsNow();
  }
  // An exposure of the window, sent by another client; back once it waits on the game's connection, unread.
  void SendExposure() {
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = xWindow;
    expose.xexpose.width = 10;
    expose.xexpose.height = 10;
    ASSERT_NE(XSendEvent(sender, xWindow, False, ExposureMask, &expose), 0);
    XSync(sender, False);
    pollfd connection{ConnectionNumber(gameDisplay), POLLIN, 0};
    ASSERT_EQ(poll(&connection, 1, 2000), 1);
  }
  platform::Window* window = nullptr;
  Display* gameDisplay = nullptr;
  Display* sender = nullptr;
  ::Window xWindow = 0;
};

TEST_F(DisplayPump, WhatTheDisplaySendsIsTakenAtTheNextLook) {
  for (int round = 0; round < 16; ++round) {   // three pumps a round: every place in the cycle of skipped and full ones
    SendExposure();
    EXPECT_EQ(PaintsNow(), 1) << "round " << round;
    EXPECT_EQ(PaintsNow(), 0);
  }
}

TEST_F(DisplayPump, AnEventReadWhileTheGameAskedTheServerIsTakenAtTheNextLook) {
  for (int round = 0; round < 16; ++round) {
    SendExposure();
    XSync(gameDisplay, False);   // a round trip on the game's connection reads the exposure with its answer
    EXPECT_EQ(PaintsNow(), 1) << "round " << round;
    EXPECT_EQ(PaintsNow(), 0);
  }
}

}  // namespace
