// The engine objects of the menus and the screens around play, shared by every screen that shows them.
#include "core/scene_globals.h"

#include "engine/engine.h"

uint8_t SceneCreated = 0;
int32_t Camera = 0;
TMeshSprite LoadingPicture, MenuBackground, Ornament1, Ornament2, Ornament3, GameOverPicture, CongratsPicture;
int32_t DigitTextures[kDigitCount] = {};
int32_t MenuMusic = 0, GameMusic = 0, MenuMoveSound = 0, ClickSound = 0;
int32_t TextFont = 0, HudFont = 0, PromoFont = 0;
int32_t CursorSprite = 0;
int32_t CursorTextures[kCursorFrames] = {};

int CreateCursorSprite(const char* meshFile, const char* pictureFile, float scaleX, float scaleY) {
  const int sprite = iSpriteCreate(meshFile, 0);
  iSpriteTextureSwap(sprite, iTextureCreate(pictureFile));
  iSpriteScaleSet(sprite, iVector2{scaleX, scaleY});
  return sprite;
}

void ShowMenuBackdrop() {
  MenuBackground.Show();
  Ornament1.Show();
  Ornament2.Show();
  Ornament3.Show();
}
