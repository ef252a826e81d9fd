// The records panel beside the main menu: the ten best scores, a button that clears the table and one that
// opens the score server's table in the browser.
#pragma once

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
  HomePlace FrameHome, TitleHome;    // centres read back after Build, screen pixels
  HomePlace ClearFaceHome, ClearGlowHome, OnlineFaceHome, OnlineGlowHome;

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
};

extern TRecordsMenu RecordsMenu;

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
