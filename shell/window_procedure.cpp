// The game window's procedure: the messages that matter while the engine runs and while the game hides.
#include "shell/window_procedure.h"

#include "core/preferences.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "shell/input.h"
#include "core/window_flags.h"

using platform::MessageKind;

WindowAction DecideWindowAction(const platform::Message& message, const WindowFacts& facts) {
  // A termination request ends the game in every state, also while messages are off.
  if (message.kind == MessageKind::Terminate) return WindowAction::Terminate;
  if (!facts.messagesEnabled) return WindowAction::Drop;
  switch (message.kind) {
    case MessageKind::Activate:
      return facts.hiddenByBossKey ? WindowAction::EndHiddenWait : WindowAction::Default;
    case MessageKind::Paint:
      return facts.engineReady ? WindowAction::WipeThenDefault : WindowAction::Default;
    case MessageKind::Close:
      return WindowAction::StopRendering;
    case MessageKind::ActivateApp:
      // Only losing activation while a full-screen picture is running hides the game.
      if (message.value == 0 && !facts.engineInitializing && facts.engineRendering && facts.fullScreen)
        return WindowAction::RestartEngine;
      // A window losing the focus pauses play; the pause stays when the focus comes back.
      if (message.value == 0 && facts.playing && facts.pauseOnFocusLoss) return WindowAction::PausePlay;
      return WindowAction::Default;
    case MessageKind::HotKey:
      // Alt+Tab and Alt+F4 (ids 100, 101) arrive here in full screen and only leave the boss-key binding.
      if (facts.bindingBossKey) return WindowAction::LeaveBossKeyBinding;
      if (message.value == 200) return WindowAction::BringBack;
      if (message.value == 201) return WindowAction::QuitForGood;
      return WindowAction::Default;
    default:
      return WindowAction::Default;
  }
}

void GameWindowProcedure(const platform::Message& message) {
  const WindowFacts facts{
      Requests.MessagesEnabled != 0,      Requests.HiddenByBossKey != 0,       ScreenState == ssBindBossKey,
      i3ImpactIsReady() != 0,    i3ImpactIsInitializing() != 0, i3ImpactIsRendering() != 0,
      iDisplayMode() > 0,        ScreenState == ssPlaying,   Preferences.PauseOnFocusLoss,
  };
  switch (DecideWindowAction(message, facts)) {
    case WindowAction::Drop:
    case WindowAction::Default:
      break;                         // default processing has nothing to do for these messages here
    case WindowAction::EndHiddenWait:
      Requests.QuitForGood = 0;
      platform::PostQuitMessage(0);
      Requests.MessagesEnabled = 0;
      break;
    case WindowAction::WipeThenDefault:
      iScreenWipe(0, 0, 0);
      break;
    case WindowAction::StopRendering:
      i3ImpactIsRenderingSet(0);
      platform::PostQuitMessage(0);
      break;
    case WindowAction::RestartEngine:
      Requests.RestartEngine = -1;
      break;
    case WindowAction::LeaveBossKeyBinding:
      SetScreenState(ssOptions);
      break;
    case WindowAction::BringBack:
      Requests.QuitForGood = 0;
      platform::PostQuitMessage(0);
      break;
    case WindowAction::QuitForGood:
      Requests.QuitForGood = 1;
      platform::PostQuitMessage(0);
      break;
    case WindowAction::PausePlay:
      PausePlay();
      break;
    case WindowAction::Terminate:
      Requests.QuitForGood = 1;
      i3ImpactIsRenderingSet(0);
      platform::PostQuitMessage(0);
      break;
  }
}
