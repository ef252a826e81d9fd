// The records panel beside the main menu: the ten best scores, a button that clears the table and one that
// opens the score server's table in the browser. A row whose game's replay is kept can be watched: the pointer
// on it and a click, or Up and Down to choose it and Space.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "menus/panel_slide.h"
#include "sprites/mesh_sprite.h"

class TRecordsMenu {
public:
  uint8_t Selected = 0;              // focused button: 1 clear, 2 online table
  TMeshSprite Frame, Title;
  bool Shown = false;                // true from Open to Close
  int32_t Slide = 0;                 // 0 (out, off screen) .. 100 (in place)
  TMeshButton ClearButton, OnlineButton;
  TSlideGroup Slides;                // every picture of the panel, each with its home read back after Build
  std::array<std::string, 10> ReplayFiles;  // the kept replay of each row, "" for none; read at every Open
  int Row = 0;                       // the chosen row with a replay, 1 .. 10; 0 none

  void Init();
  void Build();
  void Open();
  void Close();
  void MoveSelection(bool right);
  void AskClear();
  void OpenOnlineTable();
  void Leave();
  void Update();
  void HandleKeys();                 // ssRecords
  void PointerMoved(int x, int y);   // screen pixels
  void PointerClicked(int x, int y);
  void MoveRow(bool down);           // Up and Down: the next row with a replay
  void WatchRow(int row);            // plays the row's replay, the panel afterwards
  bool AnyReplay() const;
};

extern TRecordsMenu RecordsMenu;

// How a row's replay is played (the shell's watch): false, said to the player, when it cannot be.
using WatchRoute = bool (*)(const std::string& file, const std::string& name, int32_t score);
void SetWatchRoute(WatchRoute route);
// The row (1 .. 10) under a point of the screen, 0 for none.
int RecordRowAt(int x, int y);

// The accepting answer to the clear question: the default table, written to data/records.dat at once, and
// the panel again.
void ClearRecords();
// The refusing answer (and Esc): the panel again, the table unchanged.
void BackToRecords();

// One line of the panel is two prints in two columns: the name from the line's left end, the score ending
// kRecordScoreRight text units right of it, whatever the widths of the letters. A name that would come closer
// to its score than kRecordColumnGap is printed narrower.
constexpr float kRecordScoreRight = 7.44f;  // where the default table's scores end
constexpr float kRecordColumnGap = 0.4f;
constexpr float kRecordLineScale = 0.4f;
// The text-space place of line i (1 .. 10) at the slide: x = (100 - slide) / 5 + 3.5, y = 4.5 - 1.048 i.
struct TextPlace { long double X, Y; };
TextPlace RecordLinePlace(int line, int32_t slide);
