// Bonus capsules: the fall, the eight-picture animation, the catch by the bat and the drop from a block.
#include "pieces/bonus.h"

#include "core/frame_globals.h"
#include "engine/engine.h"
#include "pieces/bat.h"
#include "pieces/collision.h"
#include "pieces/effects.h"
#include "pieces/play_world.h"
#include "platform/platform.h"

namespace {
constexpr float kBonusWidth = 63, kBonusHeight = 49; // pixels
constexpr uint32_t kBonusFrameMs = 30;               // one picture every 30 ms or more
constexpr long double kFallPerTick = 0.1L;           // field units per 13 ms
constexpr long double kLostBelowY = -14;             // under the screen: the bonus is gone

int BonusPicture(int32_t kind, int32_t frame) {
  if (kind < 1 || kind > kBonusKinds || frame < 1 || frame > kBonusFrames) return 0;
  return PlayWorld().BonusTex[(kind - 1) * kBonusFrames + frame - 1];
}

// The capsule's picture at its present frame, as every opening of the engine makes it.
void MakeSprite(TBonus& bonus) {
  bonus.Sprite.CreateBlank(15);
  iMeshTextureSet(bonus.Sprite.Mesh, BonusPicture(bonus.Kind, bonus.Frame));
  SetMeshScreenSize(bonus.Sprite.Mesh, kBonusWidth, kBonusHeight);
}
}

int32_t ScoreAfterBonus(int32_t kind, int32_t score) {
  const bool bad = kind == bkSmallerBat || kind == bkLoseLife || kind == bkLessTime;
  score = bad ? (score <= 150 ? 0 : score - 150) : score + 50;
  if (kind == bkPoints100) score += 100;
  if (kind == bkPoints500) score += 500;
  return score;
}

void TBonus::Init(int32_t kind) {
  Frame = 1;
  Kind = kind;
  MakeSprite(*this);
  HalfWidth = 0.88L;
  HalfHeight = 0.92L;
}

void TBonus::Reinit() {
  MakeSprite(*this);
  Reposition(); // the rebuild of the screen shows it again when it is falling
}

void TBonus::Reposition() {
  PlaceOnField(Sprite.Mesh, X, Y);
}

void TBonus::Drop(long double x, long double y) {
  X = x;
  Y = y;
  Reposition();
  Active = true;
  Sprite.Show();
}

void TBonus::Update(long double step) {
  if (!Active) return;
  const uint32_t now = platform::TickCount();
  if (now - FrameTime > kBonusFrameMs) {
    FrameTime = now;
    Frame = Frame % kBonusFrames + 1;
    iMeshTextureReset(Sprite.Mesh);
    iMeshTextureSet(Sprite.Mesh, BonusPicture(Kind, Frame));
  }
  const TBita& bat = *PlayWorld().Bat;
  if (bat.Exploding) return; // hangs in the air, still turning, until the bat is back
  const Rect4 box{double(Y + HalfHeight), double(X - HalfWidth), double(Y - HalfHeight), double(X + HalfWidth)};
  const Rect4 batBox{double(bat.Y + bat.HalfHeight), double(bat.X - bat.HalfWidth), double(bat.Y - bat.HalfHeight),
                     double(bat.X + bat.HalfWidth)};
  if (RectsOverlap(box, batBox)) {
    PlayWorld().ApplyBonus(Kind);
    Active = false;
    Sprite.Hide();
    return;
  }
  Y -= kFallPerTick * step;
  Reposition();
  if (Y < kLostBelowY) {
    Active = false;
    Sprite.Hide();
  }
}

bool DropBonus(int32_t kind, long double x, long double y) {
  for (TBonus& b : *PlayWorld().Bonuses)
    if (!b.Active && b.Kind == kind) {
      b.Drop(x, y);
      return true;
    }
  return false; // all three of this kind are falling: the drop is skipped
}
