// The options panel's keys and pointer: moving the focus, the display mode, the volumes, binding the keys.
#include "engine/engine.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "core/pointer.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"

namespace {
constexpr uint32_t kVolumeRepeatMs = 100;      // a held arrow steps a volume at most this often
constexpr int kLastKeyCode = 255;

// Page 1's rows under the pointer (all comparisons strict).
constexpr int kRowsLeft = 400, kRowsRight = 760;
constexpr int kSlidersLeft = 475, kSlidersRight = 770;
struct Band { int top, bottom; };
constexpr Band kDisplayRowHover = {260, 315};
constexpr Band kDisplayRowClick = {290, 345};
constexpr Band kMusicRow = {360, 390};
constexpr Band kEffectsRow = {395, 435};

bool Inside(int value, int low, int high) { return low < value && value < high; }
bool Inside(int y, Band band) { return Inside(y, band.top, band.bottom); }

// The lowest key code clicked since it was last tested, or 0. Only that key's click is used up.
int LowestClickedKey() {
  for (int code = 1; code <= kLastKeyCode; ++code)
    if (iKeyClick(code)) return code;
  return 0;
}

bool Held(int left, int right) { return iKeyDown(left) || iKeyDown(right); }
}  // namespace

void TOptMenu::HandleKeys() {
  switch (ScreenState) {
    case ssOptions: OptionsKeys(); break;
    case ssBindLeftKey:
    case ssBindRightKey:
    case ssBindFireKey: BindGameKey(); break;
    case ssBindBossKey: BindBossKey(); break;
    default: break;
  }
}

void TOptMenu::OptionsKeys() {
  if (iKeyClick(Key::Esc)) {
    iPrintsHide();
    Close();
    SetScreenState(ssMainMenu);
    MainMenu.ShowButtons();
  }
  if (iKeyClick(Key::Up)) MoveSelection(true);
  if (iKeyClick(Key::Down)) MoveSelection(false);

  // A held arrow on a volume row steps it, at most every 100 ms by the tick read at the start of the frame.
  if (Page == 1 && (Selected == 2 || Selected == 3)) {
    const bool music = Selected == 2;
    uint32_t& stepTime = music ? MusicStepTime : EffectsStepTime;
    int32_t& volume = music ? Settings.MusicVolume : Settings.SoundVolume;
    for (const bool up : {false, true}) {
      if (!iKeyDown(up ? Key::Right : Key::Left) || Pointer.KeyboardTick - stepTime <= kVolumeRepeatMs) continue;
      stepTime = Pointer.KeyboardTick;
      const int32_t stepped = SteppedVolume(volume, up);
      if (stepped == volume) continue;   // at the end already: nothing to store
      if (music)
        SetMusicVolume(stepped);
      else
        volume = stepped;
      SaveSettings();
    }
  }

  for (const int key : {int{Key::Left}, int{Key::Right}}) {
    if (!iKeyClick(key)) continue;
    if (Selected == kOptTabRow) {
      const uint8_t page = key == Key::Left ? (Page > 1 ? Page - 1 : Page) : (Page < 2 ? Page + 1 : Page);
      if (page == Page) continue;
      Page = page;
      TabFocus = Page;
      ApplyPage();
      PlayEffect(Scene.ClickSound);
    } else if (Page == 1 && Selected == 1) {
      ToggleDisplayMode();
      PlayEffect(Scene.ClickSound);
      return;                        // one toggle a frame: a second would undo the first and strand the restart
    }
  }

  if (!iKeyClick(Key::Enter)) return;
  PlayEffect(Scene.ClickSound);
  if (Selected == kOptTabRow) {
    Page = TabFocus;
    ApplyPage();
    SetScreenState(ssOptions);
  } else if (Page == 1) {
    if (Selected == 1) ToggleDisplayMode();
  } else {
    switch (Selected) {
      case 1: SetScreenState(ssBindLeftKey); break;
      case 2: SetScreenState(ssBindRightKey); break;
      case 3: SetScreenState(ssBindFireKey); break;
      case 4: SetScreenState(ssBindBossKey); break;
      case 5: RestoreDefaultKeys(); break;
    }
  }
}

void TOptMenu::BindGameKey() {
  if (iKeyClick(Key::Esc)) {
    SetScreenState(ssOptions);         // abandoned: the key stays as it was
    return;
  }
  const int code = LowestClickedKey();
  if (code == 0) return;
  // Any key but Esc, Enter included; one key may serve several actions.
  uint16_t& key = ScreenState == ssBindLeftKey ? Settings.KeyLeft
                  : ScreenState == ssBindRightKey ? Settings.KeyRight
                                                  : Settings.KeyFire;
  key = static_cast<uint16_t>(code);
  SetScreenState(ssOptions);
  SaveSettings();
  PlayEffect(Scene.ClickSound);
}

void TOptMenu::BindBossKey() {
  if (iKeyClick(Key::Up)) {
    SetScreenState(ssOptions);
    if (Selected > 1) --Selected;    // the row above; never below the first row
    return;
  }
  if (iKeyClick(Key::Enter) || iKeyClick(Key::Esc)) {
    SetScreenState(ssOptions);
    return;
  }
  const int code = LowestClickedKey();
  if (code == 0 || !AcceptedBossKey(code)) return;  // refused: the panel keeps waiting
  Settings.BossKey = static_cast<uint8_t>(code);
  Settings.BossShift = Held(Key::LeftShift, Key::RightShift);
  Settings.BossAlt = Held(Key::LeftAlt, Key::RightAlt);
  Settings.BossCtrl = Held(Key::LeftCtrl, Key::RightCtrl);
  SetScreenState(ssOptions);
  SaveAndApply();
  PlayEffect(Scene.ClickSound);
}

void TOptMenu::PointerMoved(int x, int y) {
  const uint8_t before = Selected;
  if (!iMouseButtonDown(0)) {
    // The button came up: a drag ends and its volume is stored.
    if (MusicDragging) {
      SaveSettings();
      MusicDragging = false;
    }
    if (EffectsDragging) {
      SaveSettings();
      EffectsDragging = false;
    }
  }
  // Over a tab the tab row takes the focus, which also abandons a key being bound.
  TMeshButton* tabs[] = {&Tab1Button, &Tab2Button};
  for (uint8_t tab = 1; tab <= 2; ++tab) {
    if (!tabs[tab - 1]->Contains(x, y)) continue;
    Selected = kOptTabRow;
    TabFocus = tab;
    ApplyPage();
    SetScreenState(ssOptions);
  }
  if (Page == 1) {
    for (TMeshButton* button : {&WindowButton, &FullScreenButton}) {
      if (button->Contains(x, y)) {
        Selected = 1;
        button->HoverOn();
      } else {
        button->HoverOff();
      }
    }
    if (Inside(x, kRowsLeft, kRowsRight)) {
      if (Inside(y, kDisplayRowHover)) Selected = 1;
      if (Inside(y, kMusicRow)) Selected = 2;
      if (Inside(y, kEffectsRow)) Selected = 3;
    }
    if (MusicDragging) SetMusicVolume(VolumeAtPointer(x));
    if (EffectsDragging) Settings.SoundVolume = VolumeAtPointer(x);
  } else {
    if (const uint8_t row = KeyRowAt(x, y)) Selected = row;
    if (DefaultsButton.Contains(x, y)) Selected = 5;
  }
  if (Selected != before) PlayEffect(Scene.MenuMoveSound);
}

void TOptMenu::PointerClicked(int x, int y) {
  TMeshButton* tabs[] = {&Tab1Button, &Tab2Button};
  for (uint8_t tab = 1; tab <= 2; ++tab) {
    if (!tabs[tab - 1]->Contains(x, y)) continue;
    Page = tab;
    Selected = kOptTabRow;
    TabFocus = Page;
    ApplyPage();
    PlayEffect(Scene.ClickSound);
  }
  if (Page == 1) {
    if (Inside(x, kRowsLeft, kRowsRight) && Inside(y, kDisplayRowClick)) {
      ToggleDisplayMode();
      PlayEffect(Scene.ClickSound);
      return;                        // nothing else this frame
    }
    if (Inside(x, kSlidersLeft, kSlidersRight) && Inside(y, kMusicRow)) {
      SetMusicVolume(VolumeAtPointer(x));
      SaveSettings();
      MusicDragging = true;
    }
    if (Inside(x, kSlidersLeft, kSlidersRight) && Inside(y, kEffectsRow)) {
      Settings.SoundVolume = VolumeAtPointer(x);
      SaveSettings();
      EffectsDragging = true;
    }
  } else {
    constexpr uint8_t kBindStates[kOptKeyRows] = {ssBindLeftKey, ssBindRightKey, ssBindFireKey, ssBindBossKey};
    if (const uint8_t row = KeyRowAt(x, y)) SetScreenState(kBindStates[row - 1]);
    if (DefaultsButton.Contains(x, y)) RestoreDefaultKeys();
  }
}
