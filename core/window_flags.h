// The requests a screen leaves for the main loop: hide the game, close and reopen the engine, or quit while
// hidden. The main loop reads them between frames.
#pragma once

#include <cstdint>

struct MainLoopRequests {
  uint8_t MessagesEnabled = 1;       // 0: the window procedure drops every message
  uint8_t HiddenByBossKey = 0;       // the restart minimises the window and waits for activation
  int32_t RestartEngine = 0;         // nonzero: close the engine after this frame and open it again
  uint8_t QuitForGood = 0;           // set while hidden: 1 = leave instead of reopening
  uint8_t DisplayModeChanged = 0;    // the options switched window / full screen: the reopening shows the menu
  void Clear() { *this = MainLoopRequests{}; }
};

extern MainLoopRequests Requests;
