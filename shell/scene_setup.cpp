// Building every engine object of a screen: the first set-up after the engine first opens, and the rebuild
// after every reopening (display-mode change, or the game hiding in full screen).
#include "shell/scene_setup.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/saved_files.h"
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
#include "online/conn_thread.h"
#include "platform/platform.h"
#include "play/game.h"
#include "shell/share_hook.h"
#include "sprites/pack_pictures.h"

namespace {
constexpr const char* kTextFontFile = "data\\_fontg\\Trebuchet MS.wid";
constexpr const char* kPromoFontFile = "data\\_fontl\\Arial.wid";
constexpr float kCursorScale = 5.12f;

// Where the three ornaments stand, corners in screen pixels; their pictures are the pack table's kOrnaments.
struct OrnamentLayout { TMeshSprite* sprite; float x, y; };
const OrnamentLayout kOrnaments[3] = {
  {&Scene.Ornament1, -10, 493},
  {&Scene.Ornament2, 15, 498},
  {&Scene.Ornament3, 64, 548},
};

void CreateCamera() {
  Scene.Camera = iCameraCreate(0, 0, 1.0f, 1.0f);
}

void ShowLoadingPicture() {
  Scene.LoadingPicture.Create("data\\loading.jpg", 800, 600, 0, 0, 40, false);
  Scene.LoadingPicture.Show();
  iRender();
}

void CreateMenuBackground() {
  CreateRunSprite(Scene.MenuBackground, assets::kMenuBackdrop, 0, 0, 0, 0, false);
}

void CreateMusic() {
  Scene.MenuMusic = iSoundCreate("sound\\musmenu.wav", 0);
  Scene.GameMusic = iSoundCreate("sound\\musgame.wav", 0);
}

void CreateOrnaments() {
  // The three start a third of a cycle apart; the pulse of the frame takes over from here.
  Frames.OrnamentPhase = 0;
  for (int i = 0; i < 3; ++i) {
    const OrnamentLayout& o = kOrnaments[i];
    CreateRunSprite(*o.sprite, assets::kOrnaments[i], 0, o.x, o.y, 2, false);
    o.sprite->SetAlpha(static_cast<float>(std::cos(i * kPi / 3)));
  }
}

void CreateEndPictures() {
  Scene.GameOverPicture.Create("data\\GameOver.png", 800, 600, 0, 0, 18, false);
  Scene.CongratsPicture.Create("data\\Congratulations.png", 800, 600, 0, 0, 18, false);
}

void LoadDigits() {
  LoadRunTextures(assets::kDigits, Scene.DigitTextures);
}

void CreateFonts() {
  Scene.TextFont = iFontCreate(kTextFontFile, Scene.Camera);
  Scene.HudFont = iFontCreate(kTextFontFile, Scene.Camera);
  Scene.PromoFont = iFontCreate(kPromoFontFile, Scene.Camera);
}

void CreateCursor() {
  Scene.CursorSprite = CreateCursorSprite("data\\sprite.x", "data\\cursor.png", 1.0f, 1.0f);
  iMouseReset(iVector2{0.5f, 0.5f});
  iSpriteScaleSet(Scene.CursorSprite, iVector2{kCursorScale, kCursorScale});
  LoadRunTextures(assets::kCursorPictures, Scene.CursorTextures);
  Frames.CursorFrame = 1;
  iSpriteTextureReset(Scene.CursorSprite);
  iSpriteTextureSet(Scene.CursorSprite, Scene.CursorTextures[0]);
}

void CreateMenuSounds() {
  Scene.MenuMoveSound = iSoundCreate("sound\\mainmenuchg.WAV", 0);
  Scene.ClickSound = iSoundCreate("sound/btn_clk.wav", 0);
}

void SetFullLight() {
  Frames.LightDirection = {1, -1, 1};
  Frames.LightColour = {2, 2, 2, 0.3f};
  iLightDirectionalSet(Frames.LightDirection, Frames.LightColour);
}

void FirstSetup() {
  InitOnline();                      // the score server settings and the worker's HTTP client
  Randomize();
  Frames.MenuBackdropShown = 1;
  // MainMenu, HelpMenu, ExitMenu, RecordsMenu, OptMenu, RecordInputMenu and Game are the program's globals:
  // they exist, empty, from the start and live until the process ends.
  SetScreenState(ssMainMenu);
  iEscEnable(0);
  CreateCamera();
  Frames.LightLevel = 200;
  Frames.LightRising = 1;
  SetFullLight();
  ShowLoadingPicture();              // from here on the player sees the loading picture
  CreateMenuBackground();
  CreateMusic();
  CreateOrnaments();
  CreateEndPictures();
  LoadDigits();
  MainMenu.Init();
  HelpMenu.Init();
  RecordsMenu.Init();
  SetMenu.Build();
  OptMenu.Init();
  RecordInputMenu.Init();
  ExitMenu.Init();
  CreateFonts();
  CreateCursor();
  MainMenu.ShowButtons();
  ShowMenuBackdrop();
  iSpriteLocationSet(Scene.CursorSprite, iVector2{kCursorScale, kCursorScale});
  iSpriteShow(Scene.CursorSprite);
  iSpritePrioritySet(Scene.CursorSprite, 1);
  CreateMenuSounds();
  Scene.LoadingPicture.Hide();
  // The light starts almost dark; the frame brings it up over the next 149 frames.
  Frames.LightLevel = 1;
  Frames.LightRising = 1;
  Frames.LightColour = {0.01f, 0.01f, 0.01f, 0.3f};
  iLightDirectionalSet(Frames.LightDirection, Frames.LightColour);
  iRender();
  PlayMusic(kMenuTrack);
  iSpriteShow(Scene.CursorSprite);
  Scene.SceneCreated = 1;
  for (long double& fade : Frames.ButtonFade) fade = 0;
  for (TMeshButton& button : MainMenu.Buttons) {
    button.Face.SetAlpha(0);
    button.Glow.SetAlpha(0);
  }
  SetScreenState(ssMenuFade);
  Frames.FadeIn = 1;
  Frames.QuitAfterFade = 0;
}

void Rebuild() {
  // The engine threw every object of its last opening away; program objects, settings, records, ScreenState
  // and MenuBackdropShown stay. LightLevel stays at 200: no light fade after a reopening.
  iEscEnable(0);
  CreateCamera();
  SetFullLight();
  Randomize();
  ShowLoadingPicture();
  CreateMenuBackground();
  CreateMusic();
  LoadDigits();
  MainMenu.Build();
  RecordsMenu.Build();
  SetMenu.Build();
  RecordInputMenu.Build();
  OptMenu.Build();
  HelpMenu.Build();
  ExitMenu.Build();
  CreateEndPictures();
  CreateOrnaments();
  CreateFonts();
  CreateCursor();
  iSpriteShow(Scene.CursorSprite);
  iSpritePrioritySet(Scene.CursorSprite, 1);
  MainMenu.ShowButtons();
  CreateMenuSounds();
  if (Frames.MenuBackdropShown) ShowMenuBackdrop();
  if (Game.ResourcesCreated) Game.RecreateResources();
  if (!Frames.MenuBackdropShown) {
    // A game is on: the field comes back, the menu and the pointer stay hidden.
    Scene.MenuBackground.Hide();
    MainMenu.HideButtons();
    iSpriteHide(Scene.CursorSprite);
    Game.ShowPlayfield();
  }
  if (ScreenState == ssPaused) Game.PauseSprite.Show();
  if (ScreenState == ssShareScreen) RebuildShareScreen();   // the closing screen over everything again
  // Once, after everything is back: the music the screen had before the engine closed.
  RestoreMusic(ScreenState);
  Scene.LoadingPicture.Hide();
  iRender();
}
}  // namespace

void SceneSetup() {
  Frames.CounterFrequencyInverse = 1.0L / static_cast<long double>(platform::PerformanceFrequency());
  Frames.LastCounter = platform::PerformanceCounter();
  if (Scene.SceneCreated == 0)
    FirstSetup();
  else
    Rebuild();
}
