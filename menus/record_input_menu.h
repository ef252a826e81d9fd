// The name entry after a game whose score enters the records table: the player's name and a second short
// text (sent with the score), typed in Russian letters, then OK stores the table and offers to send the score.
#pragma once

#include <cstdint>
#include <string>

#include "sprites/mesh_sprite.h"

class TRecordInputMenu {
public:
  uint8_t Selected = 0;              // 1 name field, 2 second field, 3 OK, 4 cancel
  TMeshSprite Frame;
  TMeshSprite AddTextLight, NameLight; // the two fields' highlights
  TMeshButton OkButton, CancelButton;
  long double LastBlink = 0;         // iSystemTimer of the last cursor change, seconds
  long double BlinkInterval = 0;     // 0.5 s
  bool CursorOn = false;             // the text cursor is drawn
  std::string AddTextField;          // at most 10 bytes, reloaded from Settings at every entry
  std::string NameField;             // at most 10 bytes, kept from one entry to the next

  void Init();
  void Build();
  void ShowEntry();
  void HideEntry();
  void MoveSelection(bool up);
  void Update();                     // ssNameEntry, ssTypeName, ssTypeAddText
  void HandleKeys();                 // the same states
  // The pointer in screen pixels (for the buttons) and in its flat space, x -16 .. 16, y 12 (top) .. -12
  // (for the two fields).
  void PointerMoved(int x, int y, double flatX, double flatY);
  void PointerClicked(int x, int y, double flatX, double flatY);
};

extern TRecordInputMenu RecordInputMenu;
extern int32_t InsertRank;           // 1 .. 10, the place the new entry will take

// At the end of a game (over, or left through the dialog): the name entry when the score beats an entry of
// the table, else back to the main menu.
void CheckForRecord();
// While set, a finished game goes to `detour` instead of the check (a watched replay offers no record).
void SetRecordCheckDetour(void (*detour)());
void AcceptEntry();                  // the new entry into the table, data/records.dat written, the send offer
void CancelEntry();                  // back to the menu, the table unchanged

// ---- The rules, as plain functions --------------------------------------------------------------------------

// The rank 1 .. 10 a score takes in the table (below every equal score), 0 when it beats no entry.
int RecordRank(int32_t score);
// The table with `name` and `score` put in at `rank` (1 .. 10); the entries below move down, the last is lost.
struct RecordsTable;
void InsertRecord(RecordsTable& table, int rank, const std::string& name, int32_t score);

constexpr std::size_t kFieldBytes = 10;
// One clicked key on a field being typed: a letter key adds its byte (KeyName with Shift, else that byte + 32)
// while the field holds fewer than 10; Backspace removes the last byte; every other key changes nothing.
std::string TypeKey(const std::string& field, int code, bool shift);
bool IsLetterKey(int code);          // 16 .. 27, 30 .. 40, 44 .. 52
// Selected after Up (true) or Down on the entry screen: 1 <-> 2 <-> 3 <-> 4, held at both ends.
uint8_t NextEntrySelection(uint8_t selected, bool up);
// The state that belongs to a selection: the two fields take typing, the two buttons do not.
uint8_t EntryStateFor(uint8_t selected);
// The first text-space x of the score line: -5.7 - 0.3 d, d the number of digits of score div 1000.
long double ScoreCaptionX(int32_t score);
