// The engine objects of the menus and the screens around play, shared by every screen that shows them.
#include "core/scene_globals.h"

#include "engine/engine.h"

TScene Scene;

int CreateCursorSprite(const char* meshFile, const char* pictureFile, float scaleX, float scaleY) {
  const int sprite = iSpriteCreate(meshFile, 0);
  iSpriteTextureSwap(sprite, iTextureCreate(pictureFile));
  iSpriteScaleSet(sprite, iVector2{scaleX, scaleY});
  return sprite;
}

void ShowMenuBackdrop() {
  Scene.MenuBackground.Show();
  Scene.Ornament1.Show();
  Scene.Ornament2.Show();
  Scene.Ornament3.Show();
}
