// The name entry after a game whose score enters the table. Its pictures and typing are still to be built:
// for now a game always returns to the main menu.
#pragma once

#include <cstdint>

class TRecordInputMenu {
public:
  uint8_t Selected = 0;

  void Init();
  void Build();
  void Update();
  void HandleKeys();
  void PointerMoved(int x, int y);
  void PointerClicked(int x, int y);
};

extern TRecordInputMenu RecordInputMenu;

// At the end of a game: the name entry when the score beats an entry of the table, else back to the menu.
// Returns true when the score would enter the table.
bool CheckForRecord();
// The rank 1 .. 10 a score takes in the table (below every equal score), 0 when it beats no entry.
int RecordRank(int32_t score);
