// Every engine object the scene set-up makes for the menus and the screens around play, remade after each
// reopening of the engine (handles of an earlier opening are never used again).
#pragma once

#include <cstdint>

#include "assets/pack_table.h"
#include "sprites/mesh_sprite.h"

constexpr int kDigitCount = assets::kDigits.Count;
constexpr int kCursorFrames = assets::kCursorPictures.Count;

struct TScene {
  uint8_t SceneCreated = 0;         // 1 after the first set-up finished; never back to 0

  int32_t Camera = 0;               // engine camera of the fonts
  TMeshSprite LoadingPicture;       // "data\loading.jpg", 800 x 600, priority 40
  TMeshSprite MenuBackground;       // "data\Background.dat" entry 3, priority 0
  TMeshSprite Ornament1, Ornament2, Ornament3; // "data\Background.dat" entries 0 .. 2, pulsing
  TMeshSprite GameOverPicture;      // "data\GameOver.png", priority 18
  TMeshSprite CongratsPicture;      // "data\Congratulations.png", priority 18
  int32_t DigitTextures[kDigitCount] = {};   // "data\Numbers.dat" entries 0 .. 9
  int32_t MenuMusic = 0, GameMusic = 0;      // the two looped tracks
  int32_t MenuMoveSound = 0, ClickSound = 0; // the menus' two sounds
  int32_t TextFont = 0;             // dialogs and play texts
  int32_t HudFont = 0;              // the play overlay
  int32_t PromoFont = 0;            // the exit screen
  int32_t CursorSprite = 0;         // engine sprite of the pointer picture, priority 1 (over everything)
  int32_t CursorTextures[kCursorFrames] = {}; // "data\Cursor.dat" entries 0 .. 10; picture k is CursorTextures[k - 1]

  void Clear() { *this = TScene{}; }
};
extern TScene Scene;

// An engine sprite from a mesh file with its own picture, at the given sprite scale.
int CreateCursorSprite(const char* meshFile, const char* pictureFile, float scaleX, float scaleY);

void ShowMenuBackdrop();             // MenuBackground and the three ornaments
