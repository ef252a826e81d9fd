// Sprites and buttons of the menus' picture tables.
#include "menus/menu_pictures.h"

// Makes a plain sprite from one table row; the row's Glow entry and GlowTextureId are not used.
void CreateMenuSprite(TMeshSprite& sprite, const MenuPicture& p, const char* pack) {
  sprite.CreateFromPack(pack, p.Face, p.FaceTextureId, p.Width, p.Height, p.X, p.Y, p.Priority, p.Centred);
}

void CreateMenuButton(TMeshButton& button, const MenuPicture& p, const char* pack) {
  // Create takes the glow entry and texture before the face ones, the reverse of the row's field
  // order.
  button.Create(pack, p.Glow, p.Face, p.GlowTextureId, p.FaceTextureId, p.Width, p.Height, p.X, p.Y,
                p.Priority, p.Centred);
  // A row that leaves the margins at their default 0 gets no inset.
  button.SetHitMargins(p.MarginX, p.MarginY);
}
