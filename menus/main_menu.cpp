// The main menu: its eight buttons, keys, pointer and the item actions.
#include "menus/main_menu.h"

#include <vector>

#include "core/frame_globals.h"
#include "core/level_sets.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "core/window_flags.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/menu_routes.h"
#include "menus/opt_menu.h"
#include "menus/records_menu.h"
#include "menus/set_menu.h"
#include "platform/platform.h"

TMainMenu MainMenu;

namespace {
constexpr const char* kMainMenuPack = "data\\MainMenu.dat";
constexpr int kButtonPriority = 1;

}  // namespace

// Items 1 to 6 are 53 pixels high to the pointer at a 40-pixel pitch: neighbours overlap by 13 pixels,
// and the higher-numbered item wins there.
const MainMenuItemLayout kMainMenuLayout[kMainMenuItems] = {
  {0, 1, 1000010, 1000016, 366, 133, -20, 220, -20, 40},
  {2, 3, 1000013, 1000019, 366, 133, -20, 260, -20, 40},
  {4, 5, 1000012, 1000018, 366, 133, -20, 300, -20, 40},
  {6, 7, 1000011, 1000017, 366, 133, -20, 340, -20, 40},
  {8, 9, 1000014, 1000020, 366, 133, -20, 380, -20, 40},
  {10, 11, 1000015, 1000021, 366, 133, -20, 420, -20, 40},
  {12, 13, 1001400, 1001402, 256, 128, -38, 160, 70, 30},
  {14, 15, 1001401, 1001403, 256, 128, 88, 160, 70, 30},
};

// ---- Rules ---------------------------------------------------------------------------------------------------------

uint8_t NextMainMenuSelection(uint8_t selected, bool upOrRight) {
  if (selected == 7) return upOrRight ? 8 : 7;
  if (selected == 8) return upOrRight ? 8 : 7;
  if (!upOrRight && selected <= 5) return selected + 1;
  if (upOrRight && selected > 1) return selected - 1;
  if (upOrRight && selected == 1) return 7;
  return selected;                   // Down on item 6
}

MainMenuKeyOutcome MainMenuArrow(uint8_t selected, int key) {
  switch (key) {
    case Key::Up:
      if (selected <= 6) return {NextMainMenuSelection(selected, true), true, true};
      break;
    case Key::Down:
      if (selected > 6) return {1, false, false};  // from the two small items straight to item 1, silently
      return {NextMainMenuSelection(selected, false), true, true};
    case Key::Right:
      if (selected > 6) return {NextMainMenuSelection(selected, true), true, true};
      break;
    case Key::Left:
      if (selected > 6) return {NextMainMenuSelection(selected, false), true, true};
      break;
  }
  return {selected, false, false};
}

// ---- TMainMenu -------------------------------------------------------------------------------------------------------

void TMainMenu::Init() {
  MenuRoutes = {[] { MainMenu.ShowButtons(); }, StartGame, OpenLink};
  Selected = 1;
  Build();
}

void TMainMenu::Build() {
  for (int i = 0; i < kMainMenuItems; ++i) {
    const MainMenuItemLayout& item = kMainMenuLayout[i];
    Buttons[i].Create(kMainMenuPack, item.glow, item.face, item.glowTextureId, item.faceTextureId, item.width,
                      item.height, item.x, item.y, kButtonPriority, false);
    Buttons[i].SetHitMargins(item.marginX, item.marginY);
  }
}

void TMainMenu::HideButtons() {
  for (TMeshButton& button : Buttons) button.Hide();
}

void TMainMenu::ShowButtons() {
  for (TMeshButton& button : Buttons) button.Show();
  if (!iSoundPlaying(Scene.MenuMusic)) PlayMusic(kMenuTrack);
}

void TMainMenu::MoveSelection(bool upOrRight) {
  Selected = NextMainMenuSelection(Selected, upOrRight);
  PlayEffect(Scene.MenuMoveSound);         // also when nothing changed
}

void TMainMenu::Update() {
  for (TMeshButton& button : Buttons) button.UpdateFade();
  for (int i = 0; i < kMainMenuItems; ++i) {
    if (i + 1 == Selected)
      Buttons[i].HoverOn();
    else
      Buttons[i].HoverOff();
  }
}

void TMainMenu::HandleKeys() {
  // Each key is tested in this order, every frame; a later test sees the selection an earlier one made.
  for (int key : {Key::Up, Key::Down, Key::Right, Key::Left}) {
    if (!iKeyClick(key)) continue;
    const MainMenuKeyOutcome outcome = MainMenuArrow(Selected, key);
    Selected = outcome.selected;
    if (outcome.moveSound) PlayEffect(Scene.MenuMoveSound);
    if (outcome.reshow) {
      HideButtons();
      ShowButtons();
    }
  }
  if (iKeyClick(Key::Enter)) DoItem(Selected);
  if (iKeyClick(Key::Esc)) OpenExitDialog();
}

void TMainMenu::PointerMoved(int x, int y) {
  const uint8_t before = Selected;
  for (int i = 0; i < kMainMenuItems; ++i)
    if (Buttons[i].Contains(x, y)) Selected = static_cast<uint8_t>(i + 1);
  if (Selected != before) PlayEffect(Scene.MenuMoveSound);
  HideButtons();
  ShowButtons();
}

void TMainMenu::PointerClicked(int x, int y) {
  // Only the selected item acts: a pointer that has not moved since the keys changed the selection may rest
  // on another item, and that one must not start.
  for (int i = 0; i < kMainMenuItems; ++i) {
    if (Buttons[i].Contains(x, y) && i + 1 == Selected) {
      DoItem(Selected);
      return;
    }
  }
}

void TMainMenu::DoItem(uint8_t item) {
  switch (item) {
    case 1: NewGame(); break;
    case 2: ToggleOptions(); break;
    case 3: ToggleRecords(); break;
    case 4: ToggleHelp(); break;
    case 5: OpenLink("moregames.url"); break;
    case 6: OpenExitDialog(); break;
    case 7: OpenLink("tellafriend.url"); break;
    case 8: OpenLink("subscribe.url"); break;
  }
}

// ---- Item actions -------------------------------------------------------------------------------------------------------

void NewGame() {
  if (!LevelSetFixed()) {
    std::vector<LevelSetEntry> sets = ListLevelSets();
    if (sets.size() > 1) {
      PlayEffect(Scene.ClickSound);
      OptMenu.Close();               // also stores the settings
      RecordsMenu.Close();
      HelpMenu.Close();
      SetMenu.Open(std::move(sets));
      return;
    }
    PlayBuiltInLevels();
  }
  StartGame();
}

void StartGame() {
  SetScreenState(ssMenuFade);
  Frames.FadeIn = 0;
  Frames.QuitAfterFade = 0;
  PlayEffect(Scene.ClickSound);
  OptMenu.Close();                   // also stores the settings
  RecordsMenu.Close();
  HelpMenu.Close();
}

void ToggleOptions() {
  MainMenu.HideButtons();
  MainMenu.ShowButtons();
  if (OptMenu.Shown) {
    OptMenu.Close();
    SetScreenState(ssMainMenu);
  } else {
    OptMenu.Open();
    SetScreenState(ssOptions);
  }
  if (HelpMenu.Shown) HelpMenu.Close();
  if (RecordsMenu.Shown) RecordsMenu.Close();
  PlayEffect(Scene.ClickSound);
}

void ToggleRecords() {
  MainMenu.HideButtons();
  MainMenu.ShowButtons();
  if (RecordsMenu.Shown) {
    RecordsMenu.Close();
    SetScreenState(ssMainMenu);
  } else {
    RecordsMenu.Open();
    SetScreenState(ssRecords);
  }
  if (OptMenu.Shown) OptMenu.Close();
  if (HelpMenu.Shown) HelpMenu.Close();
  PlayEffect(Scene.ClickSound);
}

void ToggleHelp() {
  MainMenu.HideButtons();
  MainMenu.ShowButtons();
  if (HelpMenu.Shown) {
    HelpMenu.Close();
    SetScreenState(ssMainMenu);
  } else {
    HelpMenu.Open();
    SetScreenState(ssHelp);
  }
  if (OptMenu.Shown) OptMenu.Close();
  if (RecordsMenu.Shown) RecordsMenu.Close();
  PlayEffect(Scene.ClickSound);
}

void OpenExitDialog() {
  MainMenu.HideButtons();
  MainMenu.ShowButtons();
  ExitMenu.Show();                   // keeps its last choice
  SetScreenState(ssQuitConfirm);
  PlayEffect(Scene.ClickSound);
}

void OpenLink(const std::string& target) {
  // A link file that is missing or leads nowhere opens nothing: then there is nothing to step aside for.
  if (!platform::OpenerArguments(target).empty()) {
    platform::Window* window = platform::WindowOfNative(iWindow());
    if (IsWindowed(Settings)) {
      platform::SendMinimise(window);
    } else {
      // Full screen: the engine lets the display go and the game waits minimised until it is activated.
      Requests.HiddenByBossKey = 1;
      platform::SendMinimise(window);
      Requests.RestartEngine = -1;
    }
  }
  platform::ShellOpen(target);       // a fixed file name of the working folder, opened without a shell
  if (OptMenu.Shown) OptMenu.Close();
  if (HelpMenu.Shown) HelpMenu.Close();
  if (RecordsMenu.Shown) RecordsMenu.Close();
  SetScreenState(ssMainMenu);
}
