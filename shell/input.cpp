// The player's keyboard and pointer, read once per frame: the boss key, the play keys, the pointer picture
// and the routing of keys, pointer moves and clicks to the screen of the current state.
#include "shell/input.h"

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "engine/picture_place.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/set_menu.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/dialog_answers.h"
#include "core/window_flags.h"
#include "shell/window_size.h"

namespace {
constexpr const char* kGameClass = "Game";

bool SystemPointerHidden = false;    // ShowCursor keeps a count: change it only when the pointer crosses the edge

void OpenGameMenu() {
  SetScreenState(ssGameMenu);
  iSpriteShow(Scene.CursorSprite);
  ExitMenu.Show();
}

void PlayKeys(uint8_t state) {
  // Both tests are made: Esc and Pause in one frame of play end paused with the dialog showing.
  if (state == ssPlaying) {
    if (iKeyClick(Key::Esc)) AskToLeaveGame();
    if (iKeyClick(Key::Pause) || iKeyClick(Key::P)) PausePlay();
  } else {
    if (iKeyClick(Key::Pause) || iKeyClick(Key::P)) ResumePlayFromPause();
    if (iKeyClick(Key::Esc)) AskToLeaveGame();
  }
}

void StateKeys() {
  switch (ScreenState) {
    case ssPlaying:
    case ssPaused: PlayKeys(ScreenState); break;
    case ssMainMenu: MainMenu.HandleKeys(); break;
    case ssOptions:
    case ssBindBossKey:
    case ssBindLeftKey:
    case ssBindRightKey:
    case ssBindFireKey: OptMenu.HandleKeys(); break;
    case ssRecords: RecordsMenu.HandleKeys(); break;
    case ssChooseSet: SetMenu.HandleKeys(); break;
    case ssNameEntry:
    case ssTypeName:
    case ssTypeAddText: RecordInputMenu.HandleKeys(); break;
    // The two submission questions are the shared dialog; its answers lead to the submission.
    case ssSubmitOffer:
    case ssSubmitFailed:
    case ssQuitConfirm:
    case ssClearRecordsConfirm:
    case ssGameMenu: AnswerQuestion(ExitMenu.HandleKeys()); break;
    case ssHelp: HelpMenu.HandleKeys(); break;
    default: break;                  // only the boss key
  }
}

// Where the pointer is this frame; false when it is outside the game's window.
bool LocatePointer() {
  if (IsWindowed(Settings)) {
    int cursorX = 0, cursorY = 0;
    platform::GetCursorPos(cursorX, cursorY);
    platform::Rect rect{0, 0, 0, 0};
    platform::GetWindowRect(platform::FindWindowByClass(kGameClass), rect);
    rect.top += platform::CaptionHeight();
    const PointerInWindow pointer = PointerFromDesktop(cursorX, cursorY, rect.left, rect.top, rect.right, rect.bottom);
    // The system pointer shows outside the picture: outside the window, and in the black around a scaled picture
    // (where the game's pointer would be cut off).
    // In the black around a scaled picture the pointer is as outside the window: over nothing.
    const bool hide =
        pointer.inside && PointerInPicture(cursorX, cursorY, rect.left, rect.top, rect.right, rect.bottom);
    if (hide != SystemPointerHidden) {
      platform::ShowCursor(!hide);
      SystemPointerHidden = hide;
    }
    if (!hide) return false;
    Pointer.PointerX = pointer.x;
    Pointer.PointerY = pointer.y;
  } else {
    Pointer.PointerX = iMouseX() * 32.0 - 16.0;
    Pointer.PointerY = 12.0 - iMouseY() * 24.0;
  }
  // The picture's tip sits a little up and left of the sprite's centre.
  iSpriteLocationSet(Scene.CursorSprite, iVector2{static_cast<float>(Pointer.PointerX - 0.1), static_cast<float>(Pointer.PointerY - 0.4)});
  Pointer.PointerPixelX = PointerPixelXFrom(Pointer.PointerX);
  Pointer.PointerPixelY = PointerPixelYFrom(Pointer.PointerY);
  return true;
}

enum class PointerEvent { Moved, Clicked };

void RoutePointer(PointerEvent event) {
  const int x = Pointer.PointerPixelX, y = Pointer.PointerPixelY;
  const bool clicked = event == PointerEvent::Clicked;
  if (Frames.MenuBackdropShown && ScreenState != ssQuitConfirm && ScreenState != ssClearRecordsConfirm &&
      ScreenState != ssChooseSet)
    clicked ? MainMenu.PointerClicked(x, y) : MainMenu.PointerMoved(x, y);
  switch (ScreenState) {
    case ssOptions:
    case ssBindBossKey:
    case ssBindLeftKey:
    case ssBindRightKey:
    case ssBindFireKey: clicked ? OptMenu.PointerClicked(x, y) : OptMenu.PointerMoved(x, y); break;
    case ssHelp: clicked ? HelpMenu.PointerClicked(x, y) : HelpMenu.PointerMoved(x, y); break;
    case ssQuitConfirm:
    case ssClearRecordsConfirm:
    case ssGameMenu:
    case ssSubmitOffer:
    case ssSubmitFailed:
      clicked ? AnswerQuestion(ExitMenu.PointerClicked(x, y)) : ExitMenu.PointerMoved(x, y);
      break;
    case ssRecords: clicked ? RecordsMenu.PointerClicked(x, y) : RecordsMenu.PointerMoved(x, y); break;
    case ssChooseSet: clicked ? SetMenu.PointerClicked(x, y) : SetMenu.PointerMoved(x, y); break;
    case ssNameEntry:
    case ssTypeName:
    case ssTypeAddText:
      clicked ? RecordInputMenu.PointerClicked(x, y, Pointer.PointerX, Pointer.PointerY)
              : RecordInputMenu.PointerMoved(x, y, Pointer.PointerX, Pointer.PointerY);
      break;
    default: break;
  }
}
}  // namespace

bool PlacePointer() { return LocatePointer(); }

// ---- Rules ------------------------------------------------------------------------------------------------------------

int32_t PointerPixelXFrom(double pointerX) { return static_cast<int32_t>((pointerX + 16.0) / 32.0 * 800.0); }
int32_t PointerPixelYFrom(double pointerY) { return static_cast<int32_t>((12.0 - pointerY) / 24.0 * 600.0); }

uint8_t BossModifierMask(bool shift, bool alt, bool ctrl) {
  return static_cast<uint8_t>((shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0));
}

PointerInWindow PointerFromDesktop(int cursorX, int cursorY, int left, int top, int right, int bottom) {
  const bool inside = cursorX >= left && cursorX <= right && cursorY >= top && cursorY <= bottom;
  if (!inside) return {false, 0, 0};
  const int width = right > left ? right - left : left - right;
  const int height = bottom > top ? bottom - top : top - bottom;
  if (width == 0 || height == 0) return {false, 0, 0};
  const EnginePicturePlace place = iHostPicturePlace(width, height);
  const int pictureLeft = left + place.x, pictureTop = top + place.y;
  const int pictureBottom = pictureTop + place.h;
  // Through the picture's own pixels, so that a place of a scaled window gives exactly what it gives unscaled.
  const double x = (cursorX - pictureLeft) * 800.0 / place.w, fromBottom = (pictureBottom - cursorY) * 600.0 / place.h;
  return {true, x / 800.0 * 32.0 - 16.0, fromBottom / 600.0 * 24.0 - 12.0};
}

bool PointerInPicture(int cursorX, int cursorY, int left, int top, int right, int bottom) {
  const int width = right > left ? right - left : left - right;
  const int height = bottom > top ? bottom - top : top - bottom;
  if (width == 0 || height == 0) return false;
  const EnginePicturePlace place = iHostPicturePlace(width, height);
  const int pictureLeft = left + place.x, pictureTop = top + place.y;
  return cursorX >= pictureLeft && cursorX <= pictureLeft + place.w && cursorY >= pictureTop &&
         cursorY <= pictureTop + place.h;
}

// ---- Play keys ----------------------------------------------------------------------------------------------------------

void PausePlay() {
  SetScreenState(ssPaused);
  iSoundVolumeSet(Scene.GameMusic, 0);
  Game.PauseSprite.Show();
}

void AskToLeaveGame() {
  if (ScreenState == ssPlaying) {
    OpenGameMenu();
    iSoundVolumeSet(Scene.GameMusic, 0);
  } else if (ScreenState == ssPaused) {
    OpenGameMenu();
    Game.PauseSprite.Hide();
  }
}

void ResumePlayFromPause() {
  SetScreenState(ssPlaying);
  iSoundVolumeSet(Scene.GameMusic, VolumeFromSetting(Settings.MusicVolume));
  Game.PauseSprite.Hide();
}

// ---- Handlers -------------------------------------------------------------------------------------------------------------

void HandleKeyboard() {
  Pointer.KeyboardTick = platform::TickCount();

  const uint8_t required = BossModifierMask(Settings.BossShift, Settings.BossAlt, Settings.BossCtrl);
  Pointer.ModifierMask = BossModifierMask(iKeyDown(Key::LeftShift) || iKeyDown(Key::RightShift),
                                  iKeyDown(Key::LeftAlt) || iKeyDown(Key::RightAlt),
                                  iKeyDown(Key::LeftCtrl) || iKeyDown(Key::RightCtrl));
  // The boss key is tested every frame, whatever the modifiers, so a press with the wrong ones is used up;
  // except while a new boss key is being bound: there the same key with other modifiers is the player's new
  // choice (F12 -> Ctrl+Shift+F12) and is left for the options to take.
  const bool bindingOther = ScreenState == ssBindBossKey && Pointer.ModifierMask != required;
  if (!bindingOther && iKeyClick(Settings.BossKey) && Pointer.ModifierMask == required) {
    if (ScreenState == ssBindBossKey) {
      SetScreenState(ssOptions);       // the current combination: back to the options without binding
    } else {
      if (ScreenState == ssPlaying) PausePlay();
      const bool fullScreen = !IsWindowed(Settings);
      if (fullScreen) Requests.HiddenByBossKey = 1;
      platform::SendMinimise(platform::WindowOfNative(iWindow()));
      // In full screen the engine closes after this frame and the game waits minimised (the main loop).
      if (fullScreen) Requests.RestartEngine = -1;
      return;
    }
  }
  StateKeys();
}

void HandlePointerMove() {
  Pointer.PointerHasPosition = LocatePointer();
  if (Pointer.PointerHasPosition && (Pointer.PointerX != Pointer.LastPointerX || Pointer.PointerY != Pointer.LastPointerY)) RoutePointer(PointerEvent::Moved);
  Pointer.LastPointerX = Pointer.PointerX;
  Pointer.LastPointerY = Pointer.PointerY;
}

void HandleClick() {
  Pointer.PointerHasPosition = LocatePointer();
  if (iMouseButtonClick(0))
    Pointer.MouseClickState = 1;
  else if (iMouseButtonClick(1))
    Pointer.MouseClickState = 2;
  else
    Pointer.MouseClickState = 0;
  if (Pointer.MouseClickState == 1 && Pointer.PointerHasPosition) RoutePointer(PointerEvent::Clicked);
}
