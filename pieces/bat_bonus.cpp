// What a caught bonus does: the bat's ApplyBonus with the sixteen effects, and the small rules behind them.
#include "core/game_random.h"
#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "engine/engine.h"
#include "pieces/ball.h"
#include "pieces/bat.h"
#include "pieces/bonus.h"
#include "play/effects.h"
#include "play/game.h"

namespace {
// Starts an effect at the effects volume unless it is already playing.
void PlayEffectOnce(int32_t sound) {
  iSoundVolumeSet(sound, VolumeFromSetting(Settings.SoundVolume));
  iSoundPlay(sound, 0);
}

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
  case 1: return 3;
  case 2: return 1;
  case 3: return 4;
  default: return size;
  }
}

uint8_t ShrunkBatSize(uint8_t size) {
  switch (size) {
  case 1: return 2;
  case 3: return 1;
  case 4: return 3;
  default: return size;
  }
}

int32_t NextSpeedLevel(int32_t level, int32_t change) {
  if (change > 0 && level < 4) return level + 1;
  if (change < 0 && level > -4) return level - 1;
  return level;
}

long double BallSpeedForLevel(int32_t level) { return 0.2L + 0.025L * level; }

void TBita::ApplyBonus(int32_t kind) {
  if (kind >= 1 && kind <= kBonusKinds) {
    PlayEffectSoundNow(Sounds[kind]);
  }
  Game.SetScore(ScoreAfterBonus(kind, Game.GetScore())); // kinds 13 and 14 bring their extra points here too

  switch (kind) {
  case 1: AddTwoBalls(); break;
  case 2:
  case 3: {
    const uint8_t size = kind == 2 ? GrownBatSize(Size) : ShrunkBatSize(Size);
    if (size == Size) break;
    Size = size;
    ShowPictures();
    SetSize(Size, Mode);
    break;
  }
  case 4: ChangeAllBallSpeeds(+1); break;
  case 5: ChangeAllBallSpeeds(-1); break;
  case 6:
    if (Game.GetLives() < kMostLives) Game.SetLives(Game.GetLives() + 1);
    break;
  case 7:
    if (Game.GetLives() > 1) {
      Game.SetLives(Game.GetLives() - 1); // play goes on: the bat and balls stay as they are
    } else {
      Game.ResetBatAndBalls();
      Game.GameOverPending = true;
      GameOverPicture.Show();
      PlayEffectOnce(Game.GameOverSound);
    }
    break;
  case 8:
    Mode = kBatModeGun;
    Game.SetAmmo(Game.GetAmmo() + kGunMissiles);
    ShowPictures();
    GunSprite.Show();
    SetSize(Size, Mode);
    break;
  case 9:
    for (TBubble& ball : Game.Balls) {
      ball.BallKind = kArmouredBall;
      SetPicture(ball.BallSprite, Game.BallArmoredTex);
    }
    break;
  case 10:
    Mode = kBatModeSticky; // missiles left stay counted until a gun bonus brings the gun back
    ShowPictures();
    GunSprite.Hide();
    SetSize(Size, Mode);
    break;
  case 11: Game.LevelTime += kBonusSeconds; break;
  case 12: Game.LevelTime -= kBonusSeconds; break;
  case 15:
    Game.DroneActive = true;
    Game.DroneSprite.Show();
    Game.DroneTime = kDroneSeconds;
    for (TBubble& ball : Game.Balls) // the last ball in play (highest number) sets where the drone starts
      if (ball.Alive) Game.DroneX = ball.X;
    break;
  case 16:
    Game.FloorActive = true;
    Game.FloorSprite.Show();
    break;
  default: break; // 13 and 14 are points only; anything else does nothing more
  }
}
