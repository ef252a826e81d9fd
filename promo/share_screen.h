// The closing screen: a full-screen picture with link buttons and the exit button, all described by
// "wdata\config.ini", shown after the player quits. Engine sprites in the flat sprite space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "promo/share_config.h"

class TButton {
public:
  bool Hover = false;                // the pointer is over the normal picture (this frame)
  bool Active = true;                // shows its normal and hover pictures; false for the exit button while counting
  bool Visible = false;              // true once made
  int32_t HoverSprite = 0, NormalSprite = 0, WaitSprite = 0;   // engine sprites, 0 = no picture
  PictureRect HoverRect, NormalRect, WaitRect;                 // pixels
  std::string Action;                // the file to open, or "exit"
  std::string HoverFile, NormalFile, WaitFile;

  void Create(const PictureRect& hover, const std::string& hoverFile, const PictureRect& normal,
              const std::string& normalFile, const PictureRect& wait, const std::string& waitFile,
              const std::string& action);
  void MakeSprites(int32_t camera);  // the three sprites, centred on their rectangles (again after a reopening)
  bool IsExit() const { return Action == kExitAction; }

  static constexpr const char* kExitAction = "exit";
};

class TShareScreen {
public:
  static constexpr int32_t kMostButtons = 64;   // a description with more buttons is not valid
  bool Valid = true;                 // the description read so far is usable
  int32_t ButtonCount = 0;           // from the file, the exit button included
  std::vector<TButton> Buttons;      // in file order; the exit button last
  std::string BackgroundFile;
  long double Countdown = 0;         // seconds left before the exit button shows its normal pictures
  bool CustomTextSize = false;       // the file gave the countdown's text size
  int32_t TextSize = 0;              // of the countdown number
  int32_t TextX = 0, TextY = 0;      // pixels: left end and middle of the countdown number
  uint32_t TextColour = 0;           // 0x00BBGGRR
  int32_t BackSprite = 0;            // engine sprite of the background
  int32_t Camera = 0;                // the engine camera the sprites are made for

  void Create();                               // empty and valid
  void Load(int32_t camera);                   // reads "wdata\config.ini"; Valid says whether it could
  void Rebuild(int32_t camera);                // the sprites again, after the engine reopened
  void UpdateHover(bool pointerPlaced, int32_t px, int32_t py); // ends the program when not Valid
  void UpdateAndDraw(long double frameStep, int32_t font);     // clicks, pictures, countdown

  const TButton* ExitButton() const;           // the last button when it is the exit button, else nullptr
  void ReadConfig(const std::string& text);    // the reading of Load, from the file's text (no sprites)

private:
  void AddButton(const TButton& button);
  void MakeSprites();
  void Activate(const TButton& button);
};

extern TShareScreen ShareScreen;
