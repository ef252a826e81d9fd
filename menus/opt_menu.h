// The options panel: page 1 the display mode and the two volumes, page 2 the game's three keys and the boss
// key, with a row of two tabs above them. It slides in beside the main menu like the other side panels.
#pragma once

#include <cstdint>
#include <string>

#include "menus/panel_slide.h"
#include "core/saved_files.h"
#include "sprites/mesh_sprite.h"

constexpr uint8_t kOptTabRow = 50;   // Selected while the tab row has the focus
constexpr int kOptKeyRows = 4;       // page 2: left, right, fire, boss key

class TOptMenu {
public:
  uint8_t Selected = 0;              // the focused row of the page (1 .. 3, 1 .. 5), or kOptTabRow
  uint8_t Page = 1;                  // 1 display and sound, 2 keys
  uint8_t TabFocus = 1;              // the tab the tab row points at
  TMeshSprite Frame, Page1Back, Page2Back, Title;
  TMeshSprite Row1Light, Row2Light, Row3Light;        // page 1: display mode, music, effects
  TMeshSprite MusicKnob, MusicKnobLit, EffectsKnob, EffectsKnobLit;
  TMeshSprite Tab1Active, Tab2Active;                 // the picture of the open page's tab
  TMeshSprite KeyRowLight[kOptKeyRows];               // page 2
  TMeshButton WindowButton, FullScreenButton, Tab1Button, Tab2Button;
  TMeshButton DefaultsButton;                         // row 5 of page 2: the default keys
  uint32_t MusicStepTime = 0;        // tick of the last volume step by a held key
  uint32_t EffectsStepTime = 0;
  bool Shown = false;                // true from Open to Close
  int32_t Slide = 0;                 // 0 out (500 pixels right) .. 100 in
  bool MusicDragging = false;        // the left button drags a volume knob
  bool EffectsDragging = false;
  long double MusicKnobHomeX = 0, MusicKnobHomeY = 0;     // knob centres at volume 0, screen pixels
  long double EffectsKnobHomeX = 0, EffectsKnobHomeY = 0;
  std::string PrintedRows[kOptKeyRows]; // the key texts of page 2 printed by the last Update ("" when none)
  struct PrintedPlace {
    float X, Scale, Width;           // left end (text space), print scale, width as printed (text units)
  } PrintedPlaces[kOptKeyRows] = {};

  void Init();
  void Build();
  void Open();
  void Close();
  void ApplyPage();
  void MoveSelection(bool up);
  void SaveAndApply();               // saves Settings; brings the menu music back; a new display mode restarts
  void Update();
  void HandleKeys();                 // ssOptions and the four binding states
  void PointerMoved(int x, int y);   // screen pixels
  void PointerClicked(int x, int y);

private:
  TSlideGroup pictures_;             // every picture but the knobs, which follow the volumes
  void PlaceKnobs();
  void ShowRowLights();
  void PrintKeyRows();
  void OptionsKeys();
  void BindGameKey();
  void BindBossKey();
  void ToggleDisplayMode();
  void RestoreDefaultKeys();
  void SetMusicVolume(int32_t volume);
};

extern TOptMenu OptMenu;

// ---- The rules, as plain functions ------------------------------------------------------------------------------

// The focus after Up or Down: the tab row sits above row 1; Down stays on the page's last row (3 or 5).
uint8_t NextOptSelection(uint8_t selected, uint8_t page, bool up);
// One step of a held arrow key: 4 towards 0 or 100, never past them.
int32_t SteppedVolume(int32_t volume, bool up);
// The volume a knob shows at pointer X: 0 up to 480, 100 from 760, evenly between (280 pixels for 0 .. 100).
int32_t VolumeAtPointer(int x);
// The knob's centre X for a volume: home X + volume * 2.8.
long double KnobX(long double homeX, int32_t slide, int32_t volume);
// Codes that may become the boss key: digits and their neighbours, Backspace, Tab, the letter keys, F1 .. F10,
// Num Lock, F11, F12. Enter, Space, the arrows and the modifiers themselves are refused.
bool AcceptedBossKey(int code);
// "CTRL+", "ALT+", "SHIFT+" in this order for the modifiers given, then `last`.
std::string WithModifiers(bool ctrl, bool alt, bool shift, const std::string& last);
// The text x (text space) of a key row: 10.7 - 0.25 * length, plus the slide's offset.
float KeyRowTextX(size_t length, int32_t slide);
// Where a key row's text is printed and how large. `width` is the text's width at the usual scale 0.5 (text
// units). The text keeps the usual place (KeyRowTextX) and scale while it lies inside its field; otherwise it is
// centred in the field, and a text wider than the field is made smaller until it fits.
struct KeyRowPlace {
  float X;                           // left end, text space, with the slide's offset
  float Scale;                       // 0.5, or less for a long text
};
KeyRowPlace KeyRowTextPlace(size_t length, float width, int32_t slide);
// The keys of a fresh start (Left, Right, Space; boss key F12 alone); volumes and display mode stay.
void RestoreDefaultKeys(GameSettings& settings);
// The page-2 row under the pointer (1 .. 4), or 0; the same bands serve hover and click.
uint8_t KeyRowAt(int x, int y);
