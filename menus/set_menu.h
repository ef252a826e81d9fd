// The level-set panel: when the player has level sets of their own, "new game" first lists every set (the
// built-in one first) with its title, author and number of levels, or the first error of a set that cannot be
// played. Up and Down (or the pointer) choose, Enter, Space or a click starts the game, Esc leaves.
#pragma once

#include <vector>

#include "core/level_sets.h"
#include "sprites/mesh_sprite.h"

constexpr int kSetRowsShown = 5;         // sets on the panel at once; the list scrolls under the choice

class TSetMenu {
public:
  bool Shown = false;
  TMeshSprite Frame;
  std::vector<LevelSetEntry> Sets;       // read at every Open
  int Chosen = 0;                        // index into Sets
  int Top = 0;                           // the first set shown

  void Build();                          // after every engine opening
  void Open(std::vector<LevelSetEntry> sets);
  void Close();
  void Update();                         // prints the list every frame while shown
  void HandleKeys();                     // ssChooseSet
  void PointerMoved(int x, int y);       // screen pixels
  void PointerClicked(int x, int y);
  void Move(int by);
  void Start(int index);                 // the set is compiled anew; a playable one starts the game
  int RowAt(int x, int y) const;         // the set index under a point, -1 for none
};

extern TSetMenu SetMenu;

