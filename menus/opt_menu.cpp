// The options panel: its pictures, the slide, the two pages, what each frame shows and how settings are stored.
// Keys and the pointer are in opt_menu_input.cpp, the rules in opt_menu_rules.cpp.
#include "menus/opt_menu.h"

#include "engine/engine.h"
#include "menus/key_fields.h"
#include "menus/key_name.h"
#include "menus/menu_pictures.h"
#include "platform/platform.h"
#include "core/window_flags.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"

TOptMenu OptMenu;


namespace {
constexpr const char* kOptPack = "data\\OptMenu.dat";

// One row of the picture table: a plain picture or a button, as the table of the panel gives it. The rows are
// made in this order: pictures of equal priority draw in creation order, so a tab's "open" picture lies over
// its face and the buttons over the row lights.
struct OptPicture {
  TMeshSprite* sprite;               // or
  TMeshButton* button;
  MenuPicture picture;               // face and glow entries, texture ids, size, corner, priority, hit margins
};

// The key texts of page 2: rows 1 .. 4 from the top, in the engine's text space.
constexpr float kKeyRowY[kOptKeyRows] = {-1.35f, -2.75f, -4.15f, -5.55f};
constexpr iVector2 kKeyTextScale = {0.5f, 0.5f};
constexpr float kKeyTextSize = 0.1f;
constexpr iColor4 kFocusedText = {1, 1, 1, 1};
constexpr iColor4 kOtherText = {0, 0.5f, 1, 1};

bool OptionsState(uint8_t state) {
  return state == ssOptions || state == ssBindBossKey || state == ssBindLeftKey || state == ssBindRightKey ||
         state == ssBindFireKey;
}

void ShowIf(TMeshSprite& sprite, bool shown) { shown ? sprite.Show() : sprite.Hide(); }
void ShowIf(TMeshButton& button, bool shown) { shown ? button.Show() : button.Hide(); }

// The modifiers held now, as the boss-key prompt shows them.
std::string HeldModifiers(const std::string& last) {
  return WithModifiers(iKeyDown(Key::LeftCtrl) || iKeyDown(Key::RightCtrl),
                       iKeyDown(Key::LeftAlt) || iKeyDown(Key::RightAlt),
                       iKeyDown(Key::LeftShift) || iKeyDown(Key::RightShift), last);
}
}  // namespace

// ---- Making and placing ---------------------------------------------------------------------------------------------

void TOptMenu::Init() {
  Build();
  Selected = 1;
  Requests.DisplayModeChanged = 0;
}

void TOptMenu::Build() {
  Shown = false;
  Slide = 0;
  const OptPicture table[] = {
    {&Frame, nullptr, {0, 0, 1000001, 0, 500, 400, 325, 170, 1}},
    {&Page1Back, nullptr, {1, 0, 1004070, 0, 500, 400, 330, 170, 1}},
    {&Page2Back, nullptr, {2, 0, 1004077, 0, 500, 400, key_fields::kPageX, key_fields::kPageY, 1}},
    {&KeyRowLight[0], nullptr, {29, 0, 1004078, 0, 500, 100, 380, 288, 1}},
    {&KeyRowLight[1], nullptr, {30, 0, 1004079, 0, 500, 100, 385, 324, 1}},
    {&KeyRowLight[2], nullptr, {31, 0, 1004080, 0, 500, 100, 369, 355, 1}},
    {&KeyRowLight[3], nullptr, {32, 0, 1004081, 0, 500, 100, 383, 392, 1}},
    {nullptr, &DefaultsButton, {14, 15, 1004083, 1004082, 300, 200, 417, 391, 2, 60, 60}},
    {&Title, nullptr, {9, 0, 1001417, 0, 400, 100, 380, 75, 2}},
    {&Row1Light, nullptr, {26, 0, 1001904, 0, 450, 80, 351, 260, 2}},
    {nullptr, &WindowButton, {20, 21, 1001410, 1001409, 200, 50, 579, 273, 2, 25, 15}},
    {nullptr, &FullScreenButton, {22, 23, 1001412, 1001411, 200, 50, 514, 273, 2, 30, 20}},
    {nullptr, &Tab1Button, {10, 11, 1004073, 1004074, 300, 200, 318, 131, 2, 60, 60}},
    {nullptr, &Tab2Button, {12, 13, 1004075, 1004076, 300, 200, 528, 131, 2, 60, 60}},
    {&Tab1Active, nullptr, {6, 0, 1004084, 0, 300, 200, 318, 131, 2}},
    {&Tab2Active, nullptr, {7, 0, 1004085, 0, 300, 200, 528, 131, 2}},
    {&Row2Light, nullptr, {27, 0, 1001905, 0, 450, 80, 292, 346, 2}},
    {&Row3Light, nullptr, {28, 0, 1001906, 0, 450, 80, 301, 392, 2}},
    {&MusicKnob, nullptr, {24, 0, 1004072, 0, 100, 100, 430, 333, 2}},
    {&MusicKnobLit, nullptr, {25, 0, 1004071, 0, 100, 100, 430, 333, 2}},
    {&EffectsKnob, nullptr, {24, 0, 1004072, 0, 100, 100, 430, 382, 2}},
    {&EffectsKnobLit, nullptr, {25, 0, 1004071, 0, 100, 100, 430, 382, 2}},
  };
  for (const OptPicture& row : table) {
    if (row.sprite)
      CreateMenuSprite(*row.sprite, row.picture, kOptPack);
    else
      CreateMenuButton(*row.button, row.picture, kOptPack);
  }

  for (TMeshSprite* shown : {&Frame, &Page1Back, &Title, &Row1Light, &Row2Light, &Row3Light, &MusicKnob,
                             &MusicKnobLit, &EffectsKnob, &EffectsKnobLit})
    shown->Show();
  for (TMeshButton* shown : {&WindowButton, &FullScreenButton, &Tab1Button, &Tab2Button}) shown->Show();

  // Homes are read back from the engine once everything is made; the knobs' homes are volume 0.
  pictures_.Clear();
  for (TMeshSprite* sprite : {&Frame, &Page1Back, &Page2Back, &KeyRowLight[0], &KeyRowLight[1], &KeyRowLight[2],
                              &KeyRowLight[3], &Title, &Row1Light, &Tab1Active, &Tab2Active, &Row2Light,
                              &Row3Light})
    pictures_.Add(*sprite);
  for (TMeshButton* button : {&DefaultsButton, &WindowButton, &FullScreenButton, &Tab1Button, &Tab2Button})
    pictures_.Add(*button);
  MusicKnobHomeX = MusicKnob.GetX();
  MusicKnobHomeY = MusicKnob.GetY();
  EffectsKnobHomeX = EffectsKnob.GetX();
  EffectsKnobHomeY = EffectsKnob.GetY();
  pictures_.Place(Slide);
  PlaceKnobs();

  MusicDragging = false;
  EffectsDragging = false;
  // After an engine restart the panel the player was in slides back in on the page it showed (a key being bound
  // is on page 2); otherwise it opens on page 1 next time.
  if (OptionsState(ScreenState)) {
    if (ScreenState != ssOptions) Page = 2;
    ApplyPage();
    Open();
  } else {
    Page = 1;
    TabFocus = 1;
  }
}

void TOptMenu::PlaceKnobs() {
  const float musicX = static_cast<float>(KnobX(MusicKnobHomeX, Slide, Settings.MusicVolume));
  const float effectsX = static_cast<float>(KnobX(EffectsKnobHomeX, Slide, Settings.SoundVolume));
  for (TMeshSprite* knob : {&MusicKnob, &MusicKnobLit})
    SetMeshScreenPos(knob->Mesh, musicX, static_cast<float>(MusicKnobHomeY));
  for (TMeshSprite* knob : {&EffectsKnob, &EffectsKnobLit})
    SetMeshScreenPos(knob->Mesh, effectsX, static_cast<float>(EffectsKnobHomeY));
}

void TOptMenu::ApplyPage() {
  const bool first = Page == 1;
  for (TMeshSprite* sprite : {&Page1Back, &Row1Light, &Row2Light, &Row3Light, &MusicKnob, &MusicKnobLit,
                              &EffectsKnob, &EffectsKnobLit})
    ShowIf(*sprite, first);
  ShowIf(WindowButton, first);
  ShowIf(FullScreenButton, first);
  ShowIf(Page2Back, !first);
  for (TMeshSprite& light : KeyRowLight) ShowIf(light, !first);
  ShowIf(DefaultsButton, !first);
}

// ---- Opening, closing, storing ----------------------------------------------------------------------------------------

void TOptMenu::Open() {
  Shown = true;
  Slide = 1;
}

void TOptMenu::Close() {
  SaveAndApply();
  Shown = false;
  if (Slide == kSlideIn) Slide = kSlideIn - 1;
}

void TOptMenu::MoveSelection(bool up) {
  Selected = NextOptSelection(Selected, Page, up);
  // Played also when nothing moved; a move sound still running is not started again.
  PlayEffectUnlessPlaying(Scene.MenuMoveSound);
}

void TOptMenu::SaveAndApply() {
  SaveSettings();
  if (ScreenState != ssGameSetup && !iSoundPlaying(Scene.MenuMusic)) PlayMusic("1");
  if (Requests.DisplayModeChanged) {
    // The main loop closes the engine after this frame and opens it again in the new mode.
    SetScreenState(ssMainMenu);
    platform::SendMinimise(platform::WindowOfNative(iWindow()));
    Requests.RestartEngine = -1;
  }
}

void TOptMenu::SetMusicVolume(int32_t volume) {
  Settings.MusicVolume = volume;
  iSoundVolumeSet(Scene.MenuMusic, VolumeFromSetting(volume));
}

void TOptMenu::ToggleDisplayMode() {
  Settings.Windowed = IsWindowed(Settings) ? 0 : 1;
  Requests.DisplayModeChanged = Requests.DisplayModeChanged ? 0 : 1;
  SaveAndApply();
}

void TOptMenu::RestoreDefaultKeys() {
  ::RestoreDefaultKeys(Settings);
  SaveSettings();
}

// ---- One frame ------------------------------------------------------------------------------------------------------

void TOptMenu::Update() {
  if (Slide > 0 && Slide < kSlideIn) {
    Slide = NextSlide(Slide, Shown);
    pictures_.Place(Slide);
  }
  PlaceKnobs();

  const bool tabRow = Selected == kOptTabRow;
  TMeshButton* tabs[] = {&Tab1Button, &Tab2Button};
  for (int tab = 1; tab <= 2; ++tab) tabRow && TabFocus == tab ? tabs[tab - 1]->HoverOn() : tabs[tab - 1]->HoverOff();
  ShowIf(Tab1Active, Page == 1);
  ShowIf(Tab2Active, Page == 2);
  for (TMeshButton* tab : tabs) tab->UpdateFade();

  for (std::string& row : PrintedRows) row.clear();
  for (PrintedPlace& place : PrintedPlaces) place = {};
  if (!OptionsState(ScreenState)) return;
  if (Page == 1) {
    (IsWindowed(Settings) ? WindowButton : FullScreenButton).HoverOn();
    WindowButton.UpdateFade();
    FullScreenButton.UpdateFade();
    ShowRowLights();
  } else {
    for (int row = 1; row <= kOptKeyRows; ++row) ShowIf(KeyRowLight[row - 1], Selected == row);
    Selected == 5 ? DefaultsButton.HoverOn() : DefaultsButton.HoverOff();
    DefaultsButton.UpdateFade();
    PrintKeyRows();
  }
}

void TOptMenu::ShowRowLights() {
  Row1Light.SetAlpha(Selected == 1 ? 1 : 0);
  for (TMeshSprite* lit : {&Row2Light, &MusicKnobLit}) lit->SetAlpha(Selected == 2 ? 1 : 0);
  for (TMeshSprite* lit : {&Row3Light, &EffectsKnobLit}) lit->SetAlpha(Selected == 3 ? 1 : 0);
}

void TOptMenu::PrintKeyRows() {
  // Printed text lives one frame: the rows are printed anew every frame, the key being bound as "?".
  iPrintsHide();
  PrintedRows[0] = ScreenState == ssBindLeftKey ? "?" : KeyName(Settings.KeyLeft);
  PrintedRows[1] = ScreenState == ssBindRightKey ? "?" : KeyName(Settings.KeyRight);
  PrintedRows[2] = ScreenState == ssBindFireKey ? "?" : KeyName(Settings.KeyFire);
  PrintedRows[3] = ScreenState == ssBindBossKey
                       ? HeldModifiers("?")
                       : WithModifiers(Settings.BossCtrl, Settings.BossAlt, Settings.BossShift, KeyName(Settings.BossKey));
  for (int row = kOptKeyRows; row >= 1; --row) {
    const std::string& text = PrintedRows[row - 1];
    const iColor4 colour = Selected == row ? kFocusedText : kOtherText;
    iPrintColorSet(colour.r, colour.g, colour.b, colour.a);
    // A long name (a boss key with all its modifiers) is centred and made smaller to stay inside its field.
    const float width = iPrintWidth(text.c_str(), kKeyTextScale.x, Scene.TextFont);
    const KeyRowPlace place = KeyRowTextPlace(text.size(), width, Slide);
    PrintedPlaces[row - 1] = {place.X, place.Scale, width * place.Scale / kKeyTextScale.x};
    iPrint(text.c_str(), iVector2{place.X, kKeyRowY[row - 1]}, iVector2{place.Scale, place.Scale}, kKeyTextSize,
           Scene.TextFont);
  }
}
