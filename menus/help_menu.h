// The help panel beside the main menu: six pages of pictures turned with two arrow buttons.
#pragma once

#include <cstdint>

#include "menus/panel_slide.h"
#include "sprites/mesh_sprite.h"

constexpr int kHelpPages = 6;

class THelpMenu {
public:
  uint8_t Selected = 0;              // focused button: 1 previous page, 2 next page
  uint8_t Page = 0;                  // 1 .. 6, the page shown
  TMeshSprite Frame;
  TMeshSprite Pages[kHelpPages];     // Pages[k - 1] is page k
  TMeshButton PrevButton, NextButton;
  TMeshSprite Title;
  TSlideGroup Slides;                // every picture of the panel, each with its home read back after Build
  int32_t Slide = 0;                 // 0 (out, off screen) .. 100 (in place)
  bool Shown = false;                // true from Open to Close
  uint8_t VisiblePage = 0;           // the page whose picture is shown, 0 for none (the pages hide at once)

  void Init();
  void Build();
  void Open();
  void Close();
  void TurnPage(bool back);
  void Step(bool left);
  void Leave();
  void Update();
  void HandleKeys();                 // ssHelp
  void PointerMoved(int x, int y);   // screen pixels
  void PointerClicked(int x, int y);
};

extern THelpMenu HelpMenu;

// The page after (or before, `back`) `page`, wrapping round 1 .. 6.
uint8_t NextHelpPage(uint8_t page, bool back);
