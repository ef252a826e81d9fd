// One frame of the game: time, the opening light and button fades, input, menus, play, overlay, render.
#include "shell/frame_dispatch.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "menus/submission_screens.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/frame_globals.h"
#include "shell/input.h"
#include "shell/music.h"
#include "shell/overlay.h"
#include "shell/scene_globals.h"
#include "shell/screen_state.h"
#include "shell/share_hook.h"

long double FrameStep = 0;
long double CounterFrequencyInverse = 0;
int64_t LastCounter = 0;
int32_t LightLevel = 0;
uint8_t LightRising = 1;
iVector3 LightDirection = {1, -1, 1};
iColor4 LightColour = {2, 2, 2, 0.3f};
long double ButtonFade[kButtonFadeCount] = {};
uint8_t FadeIn = 0;
uint8_t QuitAfterFade = 0;
uint8_t MenuBackdropShown = 0;
long double OrnamentPhase = 0;
int32_t CursorFrame = 1;
uint32_t CursorFrameTime = 0;
long double ClockPulsePhase = 0;
int32_t ClockSecond = 0;

namespace {
constexpr long double kFrameUnit = 0.013L;        // seconds in one unit of FrameStep
constexpr uint32_t kCursorFrameMs = 50;
constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;
constexpr long double kOrnamentSpeed = 0.02L;     // per unit of FrameStep
}  // namespace

// ---- Rules ----------------------------------------------------------------------------------------------------------

long double FrameStepFromCounters(int64_t counter, int64_t lastCounter, long double frequencyInverse) {
  long double elapsed = static_cast<long double>(counter - lastCounter) * frequencyInverse;
  // A frame after a long stall (or a clock that jumped) moves nothing.
  if (std::fabs(elapsed) > 1.0L || std::fabs(elapsed) < 1e-6L) elapsed = 0;
  return elapsed / kFrameUnit;
}

int32_t NextLightLevel(int32_t level, uint8_t rising) {
  const int32_t step = rising ? 1 : -1;
  level += step;
  if (level > 100) level += step;                  // the second half runs twice as fast
  return level;
}

bool FadeButtonsIn(long double fade[kButtonFadeCount], long double step) {
  if (fade[kButtonFadeCount - 1] >= kButtonFadeFull) return true;
  for (int i = 0; i < kButtonFadeCount; ++i) {
    if (fade[i] < kButtonFadeFull) {
      fade[i] += step;
      break;
    }
  }
  fade[1] = fade[0];                               // items 7 and 8 appear together
  return false;
}

void FadeButtonsOut(long double fade[kButtonFadeCount], long double step) {
  for (int i = kButtonFadeCount - 1; i >= 0; --i) {
    if (fade[i] > 0) {
      fade[i] -= 2 * step;                         // twice as fast as they appeared
      break;
    }
  }
  fade[0] = fade[1];
}

int32_t NextCursorFrame(int32_t frame) { return frame >= kCursorFrames ? 1 : frame + 1; }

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
  if (ScreenState == ssPlaying) Game.UpdatePlay();
  if (ScreenState == ssGameSetup) {
    Game.StartLevel();
    ScreenState = ssPlaying;         // a level that play asked for above is set up in the same frame
  }
  if (MenuBackdropShown) PulseOrnaments();
  OptMenu.Update();
  HelpMenu.Update();
  MainMenu.Update();
  RecordsMenu.Update();
  if (DialogState(ScreenState)) ExitMenu.Update();
  if ((ScreenState == ssPlaying || ScreenState == ssPaused || ScreenState == ssGameMenu) && !Game.GameOverPending)
    DrawPlayOverlay();
}
}  // namespace

void FrameDispatch() {
  const int64_t counter = platform::PerformanceCounter();
  const uint32_t now = platform::TickCount();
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
}
