// The requests a screen leaves for the main loop: hide the game, close and reopen the engine, or quit while
// hidden. The main loop reads them between frames.
#pragma once

#include <cstdint>

extern uint8_t MessagesEnabled;      // 0: the window procedure drops every message
extern uint8_t HiddenByBossKey;      // the restart minimises the window and waits for activation
extern int32_t RestartEngine;        // nonzero: close the engine after this frame and open it again
extern uint8_t QuitForGood;          // set while hidden: 1 = leave instead of reopening
