// What a caught bonus does: the game's ApplyBonus with the sixteen effects, and the small rules behind them.
#include "core/game_random.h"
#include "core/music.h"
#include "engine/engine.h"
#include "pieces/ball.h"
#include "pieces/bat.h"
#include "pieces/bonus.h"
#include "pieces/effects.h"
#include "play/game.h"

namespace {
constexpr int32_t kGunMissiles = 12;      // a gun bonus loads twelve missiles
constexpr int32_t kMostLives = 99;
constexpr long double kBonusSeconds = 15; // the clock bonuses add or take fifteen seconds
constexpr long double kDroneSeconds = 30;

void SetPicture(TMeshSprite& sprite, int texture) {
  iMeshTextureReset(sprite.Mesh);
  iMeshTextureSet(sprite.Mesh, texture);
}

// Two extra balls: each takes the place of the first ball in play and flies off between up and nearly down.
void AddTwoBalls() {
  for (int n = 0; n < 2; ++n) {
    TBubble* source = nullptr;
    TBubble* spare = nullptr;
    for (TBubble& ball : Game.Balls) {
      if (ball.Alive && !source) source = &ball;
      if (!ball.Alive && !spare) spare = &ball;
    }
    if (!source || !spare) return; // every ball in play, or none: nothing to add
    spare->X = source->X;
    spare->Y = source->Y;
    spare->Alive = true;
    spare->Flying = true;
    spare->Angle = Random(30) / 10.0L; // 0 .. 2.9 radians; speed, kind and Stuck stay as the slot had them
    spare->Reposition();
    spare->BallSprite.Show();
    spare->GlareSprite.Show();
  }
}

void ChangeAllBallSpeeds(int32_t change) {
  for (TBubble& ball : Game.Balls) {
    ball.SpeedLevel = NextSpeedLevel(ball.SpeedLevel, change);
    ball.Speed = BallSpeedForLevel(ball.SpeedLevel);
  }
}
}

uint8_t GrownBatSize(uint8_t size) {
  switch (size) {
  case kBatNormal: return kBatLarge;
  case kBatSmall: return kBatNormal;
  case kBatLarge: return kBatLargest;
  default: return size;
  }
}

uint8_t ShrunkBatSize(uint8_t size) {
  switch (size) {
  case kBatNormal: return kBatSmall;
  case kBatLarge: return kBatNormal;
  case kBatLargest: return kBatLarge;
  default: return size;
  }
}

int32_t NextSpeedLevel(int32_t level, int32_t change) {
  if (change > 0 && level < 4) return level + 1;
  if (change < 0 && level > -4) return level - 1;
  return level;
}

long double BallSpeedForLevel(int32_t level) { return 0.2L + 0.025L * level; }

void TGame::ApplyBonus(int32_t kind) {
  if (kind >= 1 && kind <= kBonusKinds) PlayEffect(Bat.BonusSounds[kind - 1]);
  SetScore(ScoreAfterBonus(kind, GetScore())); // kinds 13 and 14 bring their extra points here too

  switch (kind) {
  case bkTwoBalls: AddTwoBalls(); break;
  case bkBiggerBat: Bat.Resize(GrownBatSize(Bat.Size)); break;
  case bkSmallerBat: Bat.Resize(ShrunkBatSize(Bat.Size)); break;
  case bkFaster: ChangeAllBallSpeeds(+1); break;
  case bkSlower: ChangeAllBallSpeeds(-1); break;
  case bkExtraLife:
    if (GetLives() < kMostLives) SetLives(GetLives() + 1);
    break;
  case bkLoseLife:
    if (GetLives() > 1)
      SetLives(GetLives() - 1);      // play goes on: the bat and balls stay as they are
    else
      StartGameOver();
    break;
  case bkGun:
    SetAmmo(GetAmmo() + kGunMissiles);
    Bat.ChangeMode(kBatModeGun);
    break;
  case bkArmour:
    for (TBubble& ball : Balls) {
      ball.BallKind = kArmouredBall;
      SetPicture(ball.BallSprite, BallArmoredTex);
    }
    break;
  case bkSticky: Bat.ChangeMode(kBatModeSticky); break; // missiles left stay counted until a gun bonus
  case bkMoreTime: LevelTime += kBonusSeconds; break;
  case bkLessTime: LevelTime -= kBonusSeconds; break;
  case bkDrone:
    DroneActive = true;
    DroneSprite.Show();
    DroneTime = kDroneSeconds;
    for (TBubble& ball : Balls)      // the last ball in play (highest number) sets where the drone starts
      if (ball.Alive) DroneX = ball.X;
    break;
  case bkFloor:
    FloorActive = true;
    FloorSprite.Show();
    break;
  default: break;                    // 100 and 500 points are points only; anything else does nothing more
  }
}
