// The name entry: its pictures, the three captions and two fields, typing, keys and pointer, and the free
// operations that open it, accept the entry into the records table or cancel it.
#include "menus/record_input_menu.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/frame_globals.h"
#include "core/level_sets.h"
#include "core/music.h"
#include "core/preferences.h"
#include "core/printed_line.h"
#include "core/replay_store.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "core/screen_state.h"
#include "engine/engine.h"
#include "menus/exit_menu.h"
#include "menus/key_name.h"
#include "menus/main_menu.h"
#include "menus/menu_pictures.h"
#include "menus/submission_screens.h"
#include "play/game.h"
#include "texts/texts.h"

TRecordInputMenu RecordInputMenu;

namespace {
const MenuPicture kFrame{54, 0, 1001911, 0, 500, 400, 150, 120, 19};
const MenuPicture kOkButton{48, 49, 1001913, 1001912, 200, 100, 200, 400, 20, 30, 20};
const MenuPicture kCancelButton{50, 51, 1001915, 1001914, 200, 100, 400, 400, 20, 30, 20};
const MenuPicture kAddTextLight{46, 0, 1001907, 0, 450, 80, 166, 351, 20};
const MenuPicture kNameLight{46, 0, 1001907, 0, 450, 80, 165, 264, 20};

constexpr float kTextScale = 0.6f;
constexpr float kTextSize = 0.1f;
constexpr iColor4 kBlue{0, 0.5f, 1, 1};
constexpr iColor4 kWhite{1, 1, 1, 1};
constexpr const char* kCursor = "I";
constexpr iColor4 kPadCursor{1, 0.85f, 0.2f, 1};

// The pointer's regions of the two fields, in its flat space; a click takes a little less than a hover.
struct FlatBox { double Left, Right, Bottom, Top; };
bool Inside(const FlatBox& box, double x, double y) {
  return box.Left < x && x < box.Right && box.Bottom < y && y < box.Top;
}
constexpr FlatBox kNameHover{-4, 2.5, -0.3, 0.3}, kNameClick{-2, 2.5, -0.3, 0.3};
constexpr FlatBox kAddTextHover{-4, 2.5, -3.9, -2.3}, kAddTextClick{-3.5, 2.5, -3.9, -2.3};

void SetColour(const iColor4& c) { iPrintColorSet(c.r, c.g, c.b, c.a); }

// A caption of the tables of texts, centred where the game's own wording is.
void PrintCaption(const char* key, const std::string& after, long double baseX, long double y) {
  const float x = PrintedLineX(key, static_cast<float>(baseX), kTextScale, Scene.TextFont);
  iPrint((texts::Printed(key) + after).c_str(), iVector2{x, static_cast<float>(y)}, iVector2{kTextScale, kTextScale},
         kTextSize, Scene.TextFont);
}

void Print(const std::string& text, long double x, long double y) {
  iPrint(text.c_str(), iVector2{static_cast<float>(x), static_cast<float>(y)}, iVector2{kTextScale, kTextScale},
         kTextSize, Scene.TextFont);
}

bool ShiftDown() { return iKeyDown(Key::LeftShift) || iKeyDown(Key::RightShift); }

// The lowest key code clicked this frame, 0 for none.
int FirstClickedKey() {
  for (int code = 1; code <= 255; ++code)
    if (iKeyClick(code)) return code;
  return 0;
}

void FromGameToMainMenu() {
  Game.HidePlayfield();
  ShowMenuBackdrop();
  Game.ResetGame();
  SetScreenState(ssMainMenu);
  MainMenu.ShowButtons();
  Frames.MenuBackdropShown = 1;
  PlayMusic("1");
}
}  // namespace

// ---- Rules -----------------------------------------------------------------------------------------------------

int RecordRank(int32_t score) {
  // From the bottom up; the last entry that is strictly lower wins, so a new score goes below equal ones.
  int rank = 0;
  for (int n = 10; n >= 1; --n)
    if (Records.Entries[n - 1].Score < score) rank = n;
  return rank;
}

void InsertRecord(RecordsTable& table, int rank, const std::string& name, int32_t score) {
  if (rank < 1 || rank > 10) return;
  for (int n = 10; n > rank; --n) table.Entries[n - 1] = table.Entries[n - 2];
  RecordEntry& entry = table.Entries[rank - 1];
  entry = RecordEntry{};
  entry.Name.Assign(name);
  entry.Score = score;
}

bool IsLetterKey(int code) {
  return (code >= 16 && code <= 27) || (code >= 30 && code <= 40) || (code >= 44 && code <= 52);
}

std::string TypeKey(const std::string& field, int code, bool shift) {
  std::string typed = field;
  // The capital the language's keyboard has on the key: a Cyrillic capital (the small letter 32 above it, as
  // the fonts draw it) or a Latin one (plain ASCII). A key with a sign on it types nothing.
  const std::string name = IsLetterKey(code) ? KeyName(code) : "";
  const auto capital = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  const bool letter = (capital >= 0x80 && capital <= 0x9F) || (capital >= 'A' && capital <= 'Z');
  if (letter && typed.size() < kFieldBytes) {
    typed.push_back(static_cast<char>(shift ? capital : capital + 32));
  } else if (code == Key::Backspace && !typed.empty()) {
    typed.pop_back();
  }
  return typed;
}


LetterRange CapitalsOf(std::string_view keyboardLetters) {
  LetterRange range{0xFF, 0};
  for (const char c : keyboardLetters) {
    const auto letter = static_cast<unsigned char>(c);
    const bool capital = (letter >= 0x80 && letter <= 0x9F) || (letter >= 'A' && letter <= 'Z');
    if (!capital) continue;
    range.First = std::min(range.First, letter);
    range.Last = std::max(range.Last, letter);
  }
  return range.First <= range.Last ? range : LetterRange{'A', 'Z'};
}

PadFieldEdit PadEditField(const std::string& field, bool onLetter, PadEdit edit, LetterRange capitals) {
  PadFieldEdit out{field, onLetter && !field.empty()};
  const unsigned char firstSmall = capitals.First + 32, lastSmall = capitals.Last + 32;
  switch (edit) {
    case PadEdit::Next:
    case PadEdit::Previous: {
      const bool next = edit == PadEdit::Next;
      if (!out.onLetter) {
        // A blank after the letters becomes the first (or last) letter; a full field has no blank: its last
        // letter is the one that changes.
        if (out.field.size() < kFieldBytes) {
          out.field.push_back(static_cast<char>(next ? capitals.First : capitals.Last));
          out.onLetter = true;
          return out;
        }
        out.onLetter = true;
      }
      const auto letter = static_cast<unsigned char>(out.field.back());
      const bool small = letter >= firstSmall && letter <= lastSmall;
      const unsigned char first = small ? firstSmall : capitals.First, last = small ? lastSmall : capitals.Last;
      if (letter < first || letter > last || (next ? letter == last : letter == first)) {
        out.field.pop_back();        // past either end lies the blank: the letter goes
        out.onLetter = false;
      } else {
        out.field.back() = static_cast<char>(next ? letter + 1 : letter - 1);
      }
      return out;
    }
    case PadEdit::Forward:
      if (out.onLetter && out.field.size() < kFieldBytes) out.onLetter = false;
      return out;
    case PadEdit::Back:
      if (!out.field.empty()) out.field.pop_back();
      out.onLetter = out.onLetter && !out.field.empty();
      return out;
  }
  return out;
}

uint8_t NextEntrySelection(uint8_t selected, bool up) {
  if (up) return selected > 1 ? selected - 1 : selected;
  return selected < 4 ? selected + 1 : selected;
}

uint8_t EntryStateFor(uint8_t selected) {
  if (selected == 1) return ssTypeName;
  if (selected == 2) return ssTypeAddText;
  return ssNameEntry;
}

long double ScoreCaptionX(int32_t score) {
  const auto digits = static_cast<long double>(std::to_string(score / 1000).size());
  return -5.7L - 0.3L * digits;
}

// ---- TRecordInputMenu --------------------------------------------------------------------------------------------

void TRecordInputMenu::Init() {
  Build();
  Selected = 1;
  LastBlink = 0;
  BlinkInterval = 0.5L;
  CursorOn = true;
}

void TRecordInputMenu::Build() {
  CreateMenuSprite(Frame, kFrame);
  CreateMenuButton(OkButton, kOkButton);
  CreateMenuButton(CancelButton, kCancelButton);
  CreateMenuSprite(AddTextLight, kAddTextLight);
  CreateMenuSprite(NameLight, kNameLight);
  // After an engine restart in the middle of an entry, the screen comes back with it (the lights follow
  // in the next Update).
  if (ScreenState == ssNameEntry || ScreenState == ssTypeName || ScreenState == ssTypeAddText) {
    Frame.Show();
    OkButton.Show();
    CancelButton.Show();
  }
}

void TRecordInputMenu::ShowEntry() {
  Frame.Show();
  OkButton.Show();
  CancelButton.Show();
  Game.SplashSprite.Hide();
  SetScreenState(ssTypeName);
  CursorOn = false;
  PadOnLetter = false;
}

void TRecordInputMenu::HideEntry() {
  Frame.Hide();
  OkButton.Hide();
  CancelButton.Hide();
  NameLight.Hide();
  AddTextLight.Hide();
  Scene.CongratsPicture.Hide();
}

void TRecordInputMenu::MoveSelection(bool up) {
  Selected = NextEntrySelection(Selected, up);
  SetScreenState(EntryStateFor(Selected));   // moving onto a field starts typing in it
  PadOnLetter = false;
}

void TRecordInputMenu::Update() {
  Selected == 1 ? NameLight.Show() : NameLight.Hide();
  Selected == 2 ? AddTextLight.Show() : AddTextLight.Hide();
  Selected == 3 ? OkButton.HoverOn() : OkButton.HoverOff();
  Selected == 4 ? CancelButton.HoverOn() : CancelButton.HoverOff();
  OkButton.UpdateFade();
  CancelButton.UpdateFade();

  iPrintsHide();
  SetColour(kBlue);
  const int32_t score = Game.GetScore();
  PrintCaption("print.entry.score", std::to_string(score), ScoreCaptionX(score), 4.0L);
  PrintCaption("print.entry.name", "", -5.6L, 1.5L);

  const auto blink = [this] {
    const long double now = iSystemTimer();
    if (now - LastBlink > BlinkInterval) {
      LastBlink = now;
      CursorOn = !CursorOn;
    }
  };
  // A field being typed is white with the blinking cursor; otherwise white while selected, else blue.
  const auto field = [&](const std::string& text, bool typing, uint8_t number, long double y) {
    if (typing) blink();
    SetColour(typing || Selected == number ? kWhite : kBlue);
    const long double x = -0.3L * static_cast<long double>(text.size());
    if (typing && PadOnLetter && !text.empty()) {
      // The pad's cursor is the letter it changes: drawn again over itself in the cursor's colour.
      Print(text, x, y);
      if (CursorOn) {
        SetColour(kPadCursor);
        const std::string before = text.substr(0, text.size() - 1);
        Print(text.substr(text.size() - 1), x + iPrintWidth(before.c_str(), kTextScale, Scene.TextFont), y);
      }
      return;
    }
    Print(typing && CursorOn ? text + kCursor : text, x, y);
  };
  field(NameField, ScreenState == ssTypeName, 1, -0.15L);
  SetColour(kBlue);
  PrintCaption("print.entry.comment", "", -4.0L, -2.0L);
  field(AddTextField, ScreenState == ssTypeAddText, 2, -3.65L);
  SetColour(kWhite);
}

void TRecordInputMenu::HandleKeys() {
  const bool up = iKeyClick(Key::Up), down = iKeyClick(Key::Down);
  if (up || down) {
    if (up) MoveSelection(true);
    if (down) MoveSelection(false);
    PlayEffect(Scene.MenuMoveSound);
  }
  if (ScreenState == ssNameEntry) {
    const bool left = iKeyClick(Key::Left), right = iKeyClick(Key::Right);
    if ((left && Selected == 4) || (right && Selected == 3)) {
      MoveSelection(left);               // Left and Right move between the two buttons
      PlayEffect(Scene.MenuMoveSound);
    }
    if (iKeyClick(Key::Enter)) {
      switch (Selected) {
        case 1: SetScreenState(ssTypeName); break;
        case 2: SetScreenState(ssTypeAddText); break;
        case 3: AcceptEntry(); break;
        case 4: CancelEntry(); break;
      }
    }
    if (ScreenState == ssNameEntry && iKeyClick(Key::Esc)) CancelEntry();
    return;
  }
  if (ScreenState != ssTypeName && ScreenState != ssTypeAddText) return;
  if (iKeyClick(Key::Esc)) {
    CancelEntry();
    return;
  }
  const int code = FirstClickedKey();
  if (code == 0) return;
  std::string& field = ScreenState == ssTypeName ? NameField : AddTextField;
  if (code == Key::Enter) {
    AcceptField();
    return;
  }
  field = TypeKey(field, code, ShiftDown());
  PadOnLetter = false;               // the keyboard types after the last letter
}

void TRecordInputMenu::AcceptField() {
  if (ScreenState == ssTypeName) {
    SetScreenState(ssTypeAddText);
    Selected = 2;
  } else {
    SetScreenState(ssNameEntry);
    Selected = 3;
  }
  CursorOn = false;
  PadOnLetter = false;
}

void TRecordInputMenu::HandlePad(bool up, bool down, bool left, bool right, bool accept, bool cancel) {
  if (ScreenState != ssTypeName && ScreenState != ssTypeAddText) return;
  if (cancel) {
    CancelEntry();
    return;
  }
  std::string& field = ScreenState == ssTypeName ? NameField : AddTextField;
  for (const auto& [pressed, edit] : {std::pair{up, PadEdit::Next}, std::pair{down, PadEdit::Previous},
                                      std::pair{left, PadEdit::Back}, std::pair{right, PadEdit::Forward}}) {
    if (!pressed) continue;
    const PadFieldEdit edited = PadEditField(field, PadOnLetter, edit, CapitalsOf(texts::Printed("keyboard.letters")));
    field = edited.field;
    PadOnLetter = edited.onLetter;
    CursorOn = true;                 // the change shows at once
    LastBlink = iSystemTimer();
  }
  if (accept) AcceptField();
}

void TRecordInputMenu::PointerMoved(int x, int y, double flatX, double flatY) {
  const uint8_t before = Selected;
  if (Inside(kNameHover, flatX, flatY)) {
    Selected = 1;
    SetScreenState(ssTypeName);
  }
  if (Inside(kAddTextHover, flatX, flatY)) {
    Selected = 2;
    SetScreenState(ssTypeAddText);
  }
  if (OkButton.Contains(x, y)) Selected = 3;
  if (CancelButton.Contains(x, y)) Selected = 4;
  if (Selected != before) PlayEffect(Scene.MenuMoveSound);
}

void TRecordInputMenu::PointerClicked(int x, int y, double flatX, double flatY) {
  if (Inside(kNameClick, flatX, flatY))
    SetScreenState(ssTypeName);
  else if (Inside(kAddTextClick, flatX, flatY))
    SetScreenState(ssTypeAddText);
  else if (OkButton.Contains(x, y))
    AcceptEntry();
  else if (CancelButton.Contains(x, y))
    CancelEntry();
}

// ---- Free operations -----------------------------------------------------------------------------------------------

namespace {
void (*recordCheckDetour)() = nullptr;
}  // namespace

void SetRecordCheckDetour(void (*detour)()) { recordCheckDetour = detour; }

void CheckForRecord() {
  if (recordCheckDetour) {
    recordCheckDetour();
    return;
  }
  const int rank = RecordRank(Game.GetScore());
  if (rank == 0) {
    FromGameToMainMenu();
    return;
  }
  RecordInputMenu.InsertRank = rank;
  SetScreenState(ssNameEntry);
  RecordInputMenu.AddTextField = Settings.AddText.Text();
  RecordInputMenu.ShowEntry();       // opens in ssTypeName, Selected as the previous entry left it
}

void AcceptEntry() {
  InsertRecord(Records, RecordInputMenu.InsertRank, RecordInputMenu.NameField, Game.GetScore());
  const bool builtInSet = PlayedLevelSet().BuiltIn();
  if (builtInSet) KeepRecordReplay(Game.GetScore());   // beside the records, and ready to go with the sending
  // The second text is kept for the next entry and for the sending; the next saving of the settings (a new game
  // saves them) writes it.
  Settings.AddText.Assign(RecordInputMenu.AddTextField);
  SetScreenState(ssSubmitOffer);
  RecordInputMenu.HideEntry();
  SaveRecordsAndTheirReplays();
  // The score server checks scores against the built-in levels only: a record of a player's set stays here,
  // and the records panel opens as after a no; so it does when the player said no to online scores for good.
  if (!builtInSet || Preferences.OnlineScores == "no") {
    DeclineSubmission();
    return;
  }
  ExitMenu.Show();
}

void CancelEntry() {
  Game.HidePlayfield();
  RecordInputMenu.HideEntry();
  Game.ResetGame();
  SetScreenState(ssMainMenu);
  MainMenu.ShowButtons();
  ShowMenuBackdrop();
  Frames.MenuBackdropShown = 1;
  PlayMusic("1");
}
