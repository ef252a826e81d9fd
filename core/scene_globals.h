// Every engine object the scene set-up makes for the menus and the screens around play, remade after each
// reopening of the engine (handles of an earlier opening are never used again).
#pragma once

#include <cstdint>

#include "assets/pack_table.h"
#include "sprites/mesh_sprite.h"

extern uint8_t SceneCreated;         // 1 after the first set-up finished; never back to 0

extern int32_t Camera;               // engine camera of the fonts
extern TMeshSprite LoadingPicture;   // "data\loading.jpg", 800 x 600, priority 40
extern TMeshSprite MenuBackground;   // "data\Background.dat" entry 3, priority 0
extern TMeshSprite Ornament1, Ornament2, Ornament3; // "data\Background.dat" entries 0 .. 2, pulsing
extern TMeshSprite GameOverPicture;  // "data\GameOver.png", priority 18
extern TMeshSprite CongratsPicture;  // "data\Congratulations.png", priority 18
constexpr int kDigitCount = assets::kDigits.Count;
extern int32_t DigitTextures[kDigitCount];   // "data\Numbers.dat" entries 0 .. 9
extern int32_t MenuMusic, GameMusic;         // the two looped tracks
extern int32_t MenuMoveSound, ClickSound;    // the menus' two sounds
extern int32_t TextFont;             // dialogs and play texts
extern int32_t HudFont;              // the play overlay
extern int32_t PromoFont;            // the exit screen
extern int32_t CursorSprite;         // engine sprite of the pointer picture, priority 1 (over everything)
constexpr int kCursorFrames = assets::kCursorPictures.Count;
extern int32_t CursorTextures[kCursorFrames]; // "data\Cursor.dat" entries 0 .. 10; picture k is CursorTextures[k - 1]

// An engine sprite from a mesh file with its own picture, at the given sprite scale.
int CreateCursorSprite(const char* meshFile, const char* pictureFile, float scaleX, float scaleY);

void ShowMenuBackdrop();             // MenuBackground and the three ornaments
