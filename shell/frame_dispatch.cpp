// One frame of the game: time, the opening light and button fades, input, menus, play, overlay, render.
#include "shell/frame_dispatch.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "core/units.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/set_menu.h"
#include "menus/submission_screens.h"
#include "online/game_ticket.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/input.h"
#include "shell/overlay.h"
#include "shell/replay_recorder.h"
#include "shell/replay_watch.h"
#include "shell/share_hook.h"

namespace {
constexpr uint32_t kCursorFrameMs = 50;
constexpr long double kOrnamentSpeed = 0.02L;     // per unit of FrameStep
}  // namespace

// ---- Steps of the frame -------------------------------------------------------------------------------------------------

namespace {
void AnimateCursor(uint32_t now) {
  if (now - CursorFrameTime <= kCursorFrameMs) return;
  CursorFrameTime = now;
  iSpriteTextureReset(CursorSprite);
  CursorFrame = NextCursorFrame(CursorFrame);
  iSpriteTextureSet(CursorSprite, CursorTextures[CursorFrame - 1]);
}

void ApplyButtonFade() {
  for (int slot = 0; slot < kButtonFadeCount; ++slot) {
    TMeshButton& button = MainMenu.Buttons[kFadeSlotItem[slot] - 1];
    button.Face.SetAlpha(static_cast<float>(ButtonFade[slot] / kButtonFadeFull));
    button.Glow.SetAlpha(0);
  }
}

void BeginNewGame() {
  for (long double& fade : ButtonFade) fade = kButtonFadeFull;
  ApplyButtonFade();
  iSpriteHide(CursorSprite);
  MainMenu.HideButtons();
  iPrintsHide();
  ScreenState = ssGameSetup;
  MenuBackground.Hide();
  StopMusic();
  LoadingPicture.Show();
  iRender();
  if (!Game.ResourcesCreated) Game.CreateResources();
  HelpMenu.Close();
  OptMenu.Close();
  RecordsMenu.Close();
  MenuBackdropShown = 0;
  // The game music starts with the level.
  BeginReplay();
}

void MenuFade() {
  if (FadeIn) {
    if (FadeButtonsIn(ButtonFade, FrameStep)) {
      ScreenState = ssMainMenu;
      return;
    }
    ApplyButtonFade();
  } else if (ButtonFade[0] > 0) {
    FadeButtonsOut(ButtonFade, FrameStep);
    ApplyButtonFade();
  } else if (QuitAfterFade) {
    ScreenState = ssShareScreen;
    StartShareScreen();
  } else {
    BeginNewGame();
  }
}

void PulseOrnaments() {
  OrnamentPhase += kOrnamentSpeed * FrameStep;
  if (OrnamentPhase > kTwoPi) OrnamentPhase = 0;
  Ornament1.SetAlpha(static_cast<float>(std::sin(OrnamentPhase)));
  Ornament2.SetAlpha(static_cast<float>(std::sin(OrnamentPhase + 2 * kTwoPi / 3)));
  Ornament3.SetAlpha(static_cast<float>(std::sin(OrnamentPhase + kTwoPi / 3)));
}

bool DialogState(uint8_t state) {
  return state == ssQuitConfirm || state == ssClearRecordsConfirm || state == ssGameMenu ||
         state == ssSubmitOffer || state == ssSubmitFailed;
}

void RunScreens(uint32_t now) {
  if (ScreenState == ssSubmitting) ApplySubmissionOutcome();  // the sending's outcome, taken on this thread
  HandleKeyboard();
  HandlePointerMove();
  HandleClick();
  AnimateCursor(now);
  if (DialogState(ScreenState) || ScreenState == ssSubmitting) ExitMenu.DrawQuestion();
  if (ScreenState == ssNameEntry || ScreenState == ssTypeAddText || ScreenState == ssTypeName)
    RecordInputMenu.Update();
  if (ScreenState == ssPlaying) Game.UpdatePlay(FrameStep);
  if (ScreenState == ssGameSetup) {
    Game.StartLevel();
    ScreenState = ssPlaying;         // a level that play asked for above is set up in the same frame
  }
  if (MenuBackdropShown) PulseOrnaments();
  if (MenuBackdropShown) KeepGameTicketReady();   // in the menus: the next game's ticket, in the background
  OptMenu.Update();
  HelpMenu.Update();
  MainMenu.Update();
  RecordsMenu.Update();
  SetMenu.Update();
  if (DialogState(ScreenState)) ExitMenu.Update();
  if ((ScreenState == ssPlaying || ScreenState == ssPaused || ScreenState == ssGameMenu) && !Game.GameOverPending) {
    DrawPlayOverlay();
    DrawWatchCaption();
  }
}
}  // namespace

void FrameDispatch() {
  const int64_t counter = platform::PerformanceCounter();
  const uint32_t now = platform::TickCount();
  NoteReplayFrame(counter - LastCounter, now);
  FrameStep = FrameStepFromCounters(counter, LastCounter, CounterFrequencyInverse);
  LastCounter = counter;

  if (ScreenState == ssShareScreen) {
    AnimateCursor(now);
    UpdateShareScreen();
  } else if (LightLevel > 0 && LightLevel < 200) {
    // The opening light fade: nothing else runs, no input is read.
    LightLevel = NextLightLevel(LightLevel, LightRising);
    const float level = static_cast<float>(LightLevel) / 100.0f;
    LightColour = {level, level, level, 0.3f};
    iLightDirectionalSet(LightDirection, LightColour);
  } else if (ScreenState == ssMenuFade) {
    OptMenu.Update();
    HelpMenu.Update();
    RecordsMenu.Update();
    MenuFade();
  } else {
    RunScreens(now);
  }
  iRender();
  EndReplayFrame();
}
