// The gamepad's part of the player's input: the same actions as the keys of each screen, through the engine's
// stand-in keys, and the pad's own controls in play, on the name entry and on the closing screen.
#include "shell/pad_input.h"

#include <algorithm>

#include "core/frame_globals.h"
#include "core/preferences.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/record_input_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "promo/share_screen.h"
#include "shell/input.h"

namespace {
PadRepeat repeatUp, repeatDown, repeatLeft, repeatRight;

struct PadPress { bool up, down, left, right; };

// This frame's presses of the four directions, with their repeats; `held` gets the directions held.
PadPress DirectionPresses(uint32_t now, PadDirections& held) {
  held = PadDirectionsFrom(iPadButtonDown(PadButton::DpadUp), iPadButtonDown(PadButton::DpadDown),
                           iPadButtonDown(PadButton::DpadLeft), iPadButtonDown(PadButton::DpadRight),
                           iPadAxis(PadAxis::LeftX), iPadAxis(PadAxis::LeftY),
                           MenuStickThreshold(Preferences.PadDeadZone));
  return PadPress{repeatUp.Step(held.up, now), repeatDown.Step(held.down, now), repeatLeft.Step(held.left, now),
                  repeatRight.Step(held.right, now)};
}

bool PlayState(uint8_t state) { return state == ssPlaying || state == ssPaused; }
bool BindingGameKey(uint8_t state) {
  return state == ssBindLeftKey || state == ssBindRightKey || state == ssBindFireKey;
}

void PlayButtons() {
  const bool start = iPadButtonClick(PadButton::Start) != 0;
  const bool leave = (iPadButtonClick(PadButton::B) | iPadButtonClick(PadButton::Back)) != 0;
  if (ScreenState == ssPlaying) {
    if (leave) AskToLeaveGame();
    if (start) PausePlay();
  } else {
    if (start) ResumePlayFromPause();
    if (leave) AskToLeaveGame();
  }
}

// The menus and dialogs: the directions are the arrow keys, A is Enter and B is Esc (Start too is Enter on
// the main menu). While a game key is being bound, only B acts: the pad has no key to offer.
void MenuButtons(const PadPress& press, const PadDirections& held) {
  const uint8_t state = ScreenState;
  // The options change a volume while Left or Right is held.
  iKeyPadHold(Key::Left, state == ssOptions && held.left);
  iKeyPadHold(Key::Right, state == ssOptions && held.right);
  const bool enter = iPadButtonClick(PadButton::A) || (state == ssMainMenu && iPadButtonClick(PadButton::Start));
  const bool esc = iPadButtonClick(PadButton::B) != 0;
  if (BindingGameKey(state)) {
    if (esc) iKeyPadPress(Key::Esc);
    return;
  }
  if (press.up) iKeyPadPress(Key::Up);
  if (press.down) iKeyPadPress(Key::Down);
  if (press.left) iKeyPadPress(Key::Left);
  if (press.right) iKeyPadPress(Key::Right);
  if (enter) iKeyPadPress(Key::Enter);
  if (esc) iKeyPadPress(Key::Esc);
}
}  // namespace

// ---- Rules -------------------------------------------------------------------------------------------------------------

PadDirections PadDirectionsFrom(bool dpadUp, bool dpadDown, bool dpadLeft, bool dpadRight, int stickX, int stickY,
                                int threshold) {
  // Up on the stick is a negative y, as SDL reports it.
  return PadDirections{dpadUp || stickY < -threshold, dpadDown || stickY > threshold, dpadLeft || stickX < -threshold,
                       dpadRight || stickX > threshold};
}

int MenuStickThreshold(int deadZone) { return std::max(deadZone, 16384); }

bool PadRepeat::Step(bool down, uint32_t now) {
  if (!down) {
    held = false;
    return false;
  }
  if (!held) {
    held = true;
    next = now + kPadRepeatDelayMs;
    return true;
  }
  if (static_cast<int32_t>(now - next) < 0) return false;
  next = now + kPadRepeatMs;
  return true;
}

// ---- Each frame ----------------------------------------------------------------------------------------------------------

void HandlePad() {
  const uint32_t now = platform::TickCount();
  // The pad that played went away: a game in play stops until the player is back.
  if (iPadLost() && ScreenState == ssPlaying) PausePlay();
  PadDirections held;
  const PadPress press = DirectionPresses(now, held);
  if (!PlayState(ScreenState)) {
    iKeyPadHold(Key::Left, false);
    iKeyPadHold(Key::Right, false);
  }
  switch (ScreenState) {
    case ssPlaying:
    case ssPaused: PlayButtons(); break;
    case ssTypeName:
    case ssTypeAddText: {
      const bool accept = iPadButtonClick(PadButton::A) != 0, cancel = iPadButtonClick(PadButton::B) != 0;
      RecordInputMenu.HandlePad(press.up, press.down, press.left, press.right, accept, cancel);
      break;
    }
    case ssMainMenu:
    case ssChooseSet:
    case ssOptions:
    case ssBindBossKey:
    case ssBindLeftKey:
    case ssBindRightKey:
    case ssBindFireKey:
    case ssRecords:
    case ssNameEntry:
    case ssHelp:
    case ssQuitConfirm:
    case ssClearRecordsConfirm:
    case ssGameMenu:
    case ssSubmitOffer:
    case ssSubmitFailed: MenuButtons(press, held); break;
    default: break;
  }
}

void HandlePadOnShareScreen() {
  PadDirections held;
  const PadPress press = DirectionPresses(platform::TickCount(), held);
  if (press.up || press.left) ShareScreen.PadMoveFocus(-1);
  if (press.down || press.right) ShareScreen.PadMoveFocus(1);
  if (iPadButtonClick(PadButton::A)) ShareScreen.PadActivate();
  if (iPadButtonClick(PadButton::B)) iExit();          // as Esc ends the closing screen
}
