// The bat's missiles: the climb, and the hits on the first block and the first enemy they touch.
#include "pieces/missile.h"

#include "core/frame_globals.h"
#include "engine/engine.h"
#include "pieces/block.h"
#include "pieces/collision.h"
#include "pieces/effects.h"
#include "pieces/enemy.h"
#include "pieces/play_world.h"

namespace {
constexpr float kMissileWidth = 18, kMissileHeight = 49; // pixels
constexpr long double kClimbPerTick = 0.3L;             // field units per 13 ms
constexpr long double kGoneAboveY = 11;                 // under the top of the frame: the missile is spent

int MissilePicture() { return PlayWorld().MissileTex[0]; }       // the first missile picture

// The missile's picture, as every opening of the engine makes it.
void MakeSprite(TMeshSprite& sprite) {
  sprite.CreateBlank(16);
  SetMeshScreenSize(sprite.Mesh, kMissileWidth, kMissileHeight);
  iMeshTextureSet(sprite.Mesh, MissilePicture());
}

Rect4 BoxAround(long double x, long double y, long double halfWidth, long double halfHeight) {
  return Rect4{double(y + halfHeight), double(x - halfWidth), double(y - halfHeight), double(x + halfWidth)};
}
}

void TBitaMissile::Init() {
  MakeSprite(Sprite);
  Active = false;
  HalfHeight = 0.96L;
  HalfWidth = 0.36L;
}

void TBitaMissile::Reinit() { MakeSprite(Sprite); }

void TBitaMissile::Reposition() {
  PlaceOnField(Sprite.Mesh, X, Y);
}

void TBitaMissile::Launch(long double x, long double y) {
  Active = true;
  Y = y;
  X = x;
  Reposition();
  Sprite.Show();
}

void TBitaMissile::Update(long double step) {
  if (!Active) return;
  const Rect4 box = BoxAround(X, Y, HalfWidth, HalfHeight);
  // The same box meets blocks and enemies: one missile can break a block and hit an enemy in one frame.
  for (TBlock& block : *PlayWorld().Blocks) {
    if (!block.Alive) continue;
    if (RectsOverlap(box, BoxAround(block.X, block.Y, block.HalfWidth, block.HalfHeight))) {
      block.Hit();
      Sprite.Hide();
      Active = false;
      break;
    }
  }
  for (TEnemy& enemy : *PlayWorld().Enemies) {
    if (!enemy.Active) continue;
    if (RectsOverlap(box, BoxAround(enemy.X, enemy.Y, enemy.HalfWidth, enemy.HalfHeight))) {
      enemy.Hit();
      Sprite.Hide();
      Active = false;
      break;
    }
  }
  Y += kClimbPerTick * step;
  Reposition();
  if (Y > kGoneAboveY) {
    Sprite.Hide();
    Active = false;
  }
}
