// Showing and hiding every picture of play in one go: after an engine reopening during a game, at the start
// of a level, and when play ends or is left. The pieces add their pictures here as they arrive.
#include "play/game.h"

void TGame::ShowPlayfield() {
  if (FloorActive) FloorSprite.Show();
  if (DroneActive) DroneSprite.Show();
  for (Fragment& fragment : Fragments)
    if (fragment.Active) fragment.Sprite.Show();
  for (TAsteroid& asteroid : Asteroids)
    if (asteroid.Active) asteroid.Sprite.Show();
  BackSlowA.Show();
  BackSlowB.Show();
  if (BackgroundKind == 1) {
    BackFastA.Show();
    BackFastB.Show();
  }
  if (BackgroundKind == 2) ArcSprite.Show();
  for (TBonus& bonus : Bonuses)
    if (bonus.Active) bonus.Sprite.Show();
  for (TEnemy& enemy : Enemies)
    if (enemy.Active) enemy.Sprite.Show();
  for (TBlock& block : Blocks)
    if (block.Alive) block.Sprite.Show();
  Bat.BodySprite.Show();
  if (Bat.Mode == kBatModeGun) Bat.GunSprite.Show();
  for (TBitaMissile& missile : Bat.Missiles)
    if (missile.Active) missile.Sprite.Show();
  for (TBubble& ball : Balls) {
    if (!ball.Alive) continue;
    ball.BallSprite.Show();
    if (ball.BallKind != kArmouredBall) ball.GlareSprite.Show();
  }
  HudSprite.Show();
}

void TGame::HidePlayfield() {
  for (Fragment& fragment : Fragments) fragment.Sprite.Hide();
  for (Shard& shard : Bat.Shards) shard.Sprite.Hide();
  FloorSprite.Hide();
  DroneSprite.Hide();
  for (TAsteroid& asteroid : Asteroids) asteroid.Sprite.Hide();
  BackSlowA.Hide();
  BackSlowB.Hide();
  BackFastA.Hide();
  BackFastB.Hide();
  ArcSprite.Hide();
  for (TBonus& bonus : Bonuses) bonus.Sprite.Hide();
  for (TBlock& block : Blocks) block.Sprite.Hide();
  for (TEnemy& enemy : Enemies) enemy.Sprite.Hide();
  Bat.BodySprite.Hide();
  Bat.GunSprite.Hide();
  for (TBitaMissile& missile : Bat.Missiles) missile.Sprite.Hide();
  for (TBubble& ball : Balls) {
    ball.BallSprite.Hide();
    ball.GlareSprite.Hide();
  }
  HudSprite.Hide();
}
