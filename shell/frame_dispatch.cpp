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
#include "shell/pad_input.h"
#include "shell/replay_recorder.h"
#include "shell/replay_watch.h"
#include "shell/share_hook.h"

namespace {
constexpr uint32_t kCursorFrameMs = 50;
constexpr long double kOrnamentSpeed = 0.02L;     // per unit of FrameStep
}  // namespace

// ---- Steps of the frame -------------------------------------------------------------------------------------------------

namespace {
// The unsigned subtraction stays right when the tick count wraps. The texture index is CursorFrame
// - 1, so frames count from 1.
void AnimateCursor(uint32_t now) {
  if (now - Frames.CursorFrameTime <= kCursorFrameMs) return;
  Frames.CursorFrameTime = now;
  iSpriteTextureReset(Scene.CursorSprite);
  Frames.CursorFrame = NextCursorFrame(Frames.CursorFrame);
  iSpriteTextureSet(Scene.CursorSprite, Scene.CursorTextures[Frames.CursorFrame - 1]);
}

// kFadeSlotItem holds 1-based main-menu items. Each slot's alpha is its fade over kButtonFadeFull,
// and the glow is cleared so only the face fades.
void ApplyButtonFade() {
  for (int slot = 0; slot < kButtonFadeCount; ++slot) {
    TMeshButton& button = MainMenu.Buttons[kFadeSlotItem[slot] - 1];
    button.Face.SetAlpha(static_cast<float>(Frames.ButtonFade[slot] / kButtonFadeFull));
    button.Glow.SetAlpha(0);
  }
}

// The loading picture is rendered before CreateResources so it stays on screen while resources are
// made. The state is left at ssGameSetup, and RunScreens starts the level on the next frame.
void BeginNewGame() {
  for (long double& fade : Frames.ButtonFade) fade = kButtonFadeFull;
  ApplyButtonFade();
  iSpriteHide(Scene.CursorSprite);
  MainMenu.HideButtons();
  iPrintsHide();
  SetScreenState(ssGameSetup);
  Scene.MenuBackground.Hide();
  StopMusic();
  Scene.LoadingPicture.Show();
  iRender();
  if (!Game.ResourcesCreated) Game.CreateResources();
  HelpMenu.Close();
  OptMenu.Close();
  RecordsMenu.Close();
  Frames.MenuBackdropShown = 0;
  // The game music starts with the level.
  BeginReplay();
}

// Checked in order: fading in until FadeButtonsIn reports done (then main menu), fading out while
// slot 0 is above zero, and then either the share screen for a quit or a new game.
void MenuFade() {
  if (Frames.FadeIn) {
    if (FadeButtonsIn(Frames.ButtonFade, Frames.FrameStep)) {
      SetScreenState(ssMainMenu);
      return;
    }
    ApplyButtonFade();
  } else if (Frames.ButtonFade[0] > 0) {
    FadeButtonsOut(Frames.ButtonFade, Frames.FrameStep);
    ApplyButtonFade();
  } else if (Frames.QuitAfterFade) {
    SetScreenState(ssShareScreen);
    StartShareScreen();
  } else {
    BeginNewGame();
  }
}

// The phase restarts at 0 past 2π. The three ornaments are a third of a turn apart, so they
// brighten one after another.
void PulseOrnaments() {
  Frames.OrnamentPhase += kOrnamentSpeed * Frames.FrameStep;
  if (Frames.OrnamentPhase > kTwoPi) Frames.OrnamentPhase = 0;
  Scene.Ornament1.SetAlpha(static_cast<float>(std::sin(Frames.OrnamentPhase)));
  Scene.Ornament2.SetAlpha(static_cast<float>(std::sin(Frames.OrnamentPhase + 2 * kTwoPi / 3)));
  Scene.Ornament3.SetAlpha(static_cast<float>(std::sin(Frames.OrnamentPhase + kTwoPi / 3)));
}

// These are exactly the states AnswerQuestion answers through the shared yes/no dialog.
bool DialogState(uint8_t state) {
  return state == ssQuitConfirm || state == ssClearRecordsConfirm || state == ssGameMenu ||
         state == ssSubmitOffer || state == ssSubmitFailed;
}

// The submission outcome is applied before input, so this frame's keys and clicks see the state it
// leads to. Input runs before the menus and play update.
void RunScreens(uint32_t now) {
  if (ScreenState == ssSubmitting) ApplySubmissionOutcome();  // the sending's outcome, taken on this thread
  HandlePad();
  HandleKeyboard();
  HandlePointerMove();
  HandleClick();
  AnimateCursor(now);
  if (DialogState(ScreenState) || ScreenState == ssSubmitting) ExitMenu.DrawQuestion();
  if (ScreenState == ssNameEntry || ScreenState == ssTypeAddText || ScreenState == ssTypeName)
    RecordInputMenu.Update();
  if (ScreenState == ssPlaying) Game.UpdatePlay(Frames.FrameStep);
  if (ScreenState == ssGameSetup) {
    Game.StartLevel();
    SetScreenState(ssPlaying);         // a level that play asked for above is set up in the same frame
  }
  if (Frames.MenuBackdropShown) PulseOrnaments();
  if (Frames.MenuBackdropShown) KeepGameTicketReady();   // in the menus: the next game's ticket, in the background
  OptMenu.Update();
  HelpMenu.Update();
  MainMenu.Update();
  RecordsMenu.Update();
  SetMenu.Update();
  if (DialogState(ScreenState)) ExitMenu.Update();
  // Once a game over is pending, neither the play overlay nor the watch caption is drawn.
  if ((ScreenState == ssPlaying || ScreenState == ssPaused || ScreenState == ssGameMenu) && !Game.GameOverPending) {
    DrawPlayOverlay();
    DrawWatchCaption();
  }
}
}  // namespace

void FrameDispatch() {
  const int64_t counter = platform::PerformanceCounter();
  const uint32_t now = platform::TickCount();
  // The replay gets the raw counter difference before LastCounter is overwritten for the next
  // frame.
  NoteReplayFrame(counter - Frames.LastCounter, now);
  Frames.FrameStep = FrameStepFromCounters(counter, Frames.LastCounter, Frames.CounterFrequencyInverse);
  Frames.LastCounter = counter;

  // Only one of these branches runs each frame, and the share screen takes precedence even over
  // the light fade.
  if (ScreenState == ssShareScreen) {
    AnimateCursor(now);
    HandlePadOnShareScreen();
    UpdateShareScreen();
  } else if (Frames.LightLevel > 0 && Frames.LightLevel < 200) {
    // The opening light fade: nothing else runs, no input is read.
    Frames.LightLevel = NextLightLevel(Frames.LightLevel, Frames.LightRising);
    // Example: LightLevel 150 gives an intensity of 1.5 on each colour channel.
    const float level = static_cast<float>(Frames.LightLevel) / 100.0f;
    Frames.LightColour = {level, level, level, 0.3f};
    iLightDirectionalSet(Frames.LightDirection, Frames.LightColour);
  } else if (ScreenState == ssMenuFade) {
    OptMenu.Update();
    HelpMenu.Update();
    RecordsMenu.Update();
    MenuFade();
  } else {
    RunScreens(now);
  }
  // Every branch ends in a render and closes the replay frame.
  iRender();
  EndReplayFrame();
}
