// The game window's procedure: what each message does, as a rule over plain facts, and the procedure
// that gathers those facts and carries the rule out.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct WindowFacts {                 // everything the rule looks at
  bool messagesEnabled;              // Requests.MessagesEnabled
  bool hiddenByBossKey;              // Requests.HiddenByBossKey
  bool bindingBossKey;               // ScreenState = ssBindBossKey
  bool engineReady;                  // i3ImpactIsReady
  bool engineInitializing;           // i3ImpactIsInitializing
  bool engineRendering;              // i3ImpactIsRendering
  bool fullScreen;                   // iDisplayMode > 0
  bool playing = false;              // ScreenState = ssPlaying
  bool pauseOnFocusLoss = false;     // the player's preference
};

enum class WindowAction : uint8_t {
  Drop,                              // nothing at all, not even default processing
  Default,                           // default processing only
  EndHiddenWait,                     // QuitForGood := 0, quit message, MessagesEnabled := 0 (activation while hidden)
  WipeThenDefault,                   // iScreenWipe (0, 0, 0), then default processing (repaint)
  StopRendering,                     // i3ImpactIsRenderingSet (0), quit message (close request)
  RestartEngine,                     // RestartEngine := -1 (lost activation in full screen)
  LeaveBossKeyBinding,               // ScreenState := ssOptions, then default processing (any hot key)
  BringBack,                         // QuitForGood := 0, quit message (hot key 200)
  QuitForGood,                       // QuitForGood := 1, quit message (hot key 201)
  Terminate,                         // QuitForGood := 1, i3ImpactIsRenderingSet (0), quit message (SIGTERM, SIGINT)
  PausePlay,                         // play pauses as by the Pause key (a window losing the focus during play)
};

WindowAction DecideWindowAction(const platform::Message& message, const WindowFacts& facts);
void GameWindowProcedure(const platform::Message& message);
