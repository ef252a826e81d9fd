// The name entry after a game whose score enters the records table: the player's name and a second short
// text (sent with the score), typed in Russian letters, then OK stores the table and offers to send the score.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  bool PadOnLetter = false;          // the pad's cursor is on the field's last letter (else on the place after it)
  int32_t InsertRank = 0;            // 1 .. 10, the place the new entry will take

  void Init();
  void Build();
  void ShowEntry();
  void HideEntry();
  void MoveSelection(bool up);
  void Update();                     // ssNameEntry, ssTypeName, ssTypeAddText
  void HandleKeys();                 // the same states
  // The pad on a field being typed: up and down step the letter under the cursor, right moves on to the next
  // place, left deletes back, accept is Enter and cancel is Esc.
  void HandlePad(bool up, bool down, bool left, bool right, bool accept, bool cancel);
  // The pointer in screen pixels (for the buttons) and in its flat space, x -16 .. 16, y 12 (top) .. -12
  // (for the two fields).
  void PointerMoved(int x, int y, double flatX, double flatY);
  void PointerClicked(int x, int y, double flatX, double flatY);

private:
  void AcceptField();                // Enter on a field: on to the next field, or from the second to OK
};

extern TRecordInputMenu RecordInputMenu;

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
// The capitals of the language's alphabet in the fonts' code, the small letters 32 above them (А .. Я and
// а .. я in Russian, A .. Z and a .. z in English): the first and last letter of the keyboard's letter keys.
struct LetterRange {
  unsigned char First, Last;
};
LetterRange CapitalsOf(std::string_view keyboardLetters);
// The pad's edit of a field: the letter under its cursor (the last one when `onLetter`, else the blank place
// after the letters) steps through the alphabet (`capitals`, or the small letters for a small letter) with
// the blank between its ends, and a letter stepped onto the blank is gone; Forward leaves a letter for the
// blank after it (none after the tenth); Back deletes the last letter. A field never holds anything but
// letters.
enum class PadEdit { Next, Previous, Forward, Back };
struct PadFieldEdit {
  std::string field;
  bool onLetter;
  bool operator==(const PadFieldEdit&) const = default;
};
PadFieldEdit PadEditField(const std::string& field, bool onLetter, PadEdit edit, LetterRange capitals);
// The first text-space x of the score line: -5.7 - 0.3 d, d the number of digits of score div 1000.
long double ScoreCaptionX(int32_t score);
