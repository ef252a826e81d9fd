// A termination request ends the game even where the game looks at no event (stuck in a load).
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "time_limit.h"

namespace {

TEST(Termination, ARequestBecomesTheQuitEventAndEndsAGameThatNeverLooksAtIt) {
  const std::string ended = limits::RunWithin(std::chrono::seconds(30), [] {
    platform::InstallHotKeySignals();             // as the main block does first
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    raise(SIGTERM);
    bool quit = false;                            // the ordinary path: SDL's quit event arrives
    for (int i = 0; i < 300 && !quit; ++i) {
      SDL_PumpEvents();
      quit = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!quit) return false;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));   // a load that never ends
  });
  EXPECT_EQ(ended, "ended by signal " + std::to_string(SIGTERM));
}

}  // namespace
