// The main menu: six large buttons on the left of the menu backdrop and two smaller ones above them.
#pragma once

#include <cstdint>
#include <string>

#include "sprites/mesh_sprite.h"

constexpr int kMainMenuItems = 8;    // 1 new game, 2 options, 3 records, 4 help, 5 more games, 6 exit,
                                     // 7 tell a friend, 8 subscribe

class TMainMenu {
public:
  uint8_t Selected = 0;              // the highlighted item, 1 .. 8
  TMeshButton Buttons[kMainMenuItems]; // Buttons[i - 1] is item i

  void Init();
  void Build();
  void HideButtons();
  void ShowButtons();
  void MoveSelection(bool upOrRight);
  void Update();
  void HandleKeys();                 // ssMainMenu
  void PointerMoved(int x, int y);   // screen pixels
  void PointerClicked(int x, int y);
  void DoItem(uint8_t item);
};

extern TMainMenu MainMenu;

void StartGame();
// Item 1: with sets of the player's (and no set fixed for the run) the set panel, else a game at once.
void NewGame();
void ToggleOptions();
void ToggleRecords();
void ToggleHelp();
void OpenExitDialog();
void OpenLink(const std::string& target); // minimises the game and hands the link file to the desktop

// The rules, as plain functions.
uint8_t NextMainMenuSelection(uint8_t selected, bool upOrRight);
struct MainMenuKeyOutcome {
  uint8_t selected;
  bool moveSound;                    // MenuMoveSound plays
  bool reshow;                       // HideButtons + ShowButtons
};
// One arrow key (200 Up, 208 Down, 205 Right, 203 Left) on the selection; other keys change nothing.
MainMenuKeyOutcome MainMenuArrow(uint8_t selected, int key);

struct MainMenuItemLayout {
  uint16_t face, glow;               // entries of "data\MainMenu.dat"
  int32_t faceTextureId, glowTextureId;
  float width, height, x, y;         // top-left corner, screen pixels
  float marginX, marginY;            // hit margins
};
extern const MainMenuItemLayout kMainMenuLayout[kMainMenuItems];
