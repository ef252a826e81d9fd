// Showing and hiding every picture of play in one go: after an engine reopening during a game, at the start
// of a level, and when play ends or is left. The pieces add their pictures here as they arrive.
#include "play/playfield.h"

#include "play/game.h"

void ShowPlayfield() {
  if (Game.FloorActive) Game.FloorSprite.Show();
  if (Game.DroneActive) Game.DroneSprite.Show();
  for (Fragment& fragment : Game.Fragments)
    if (fragment.Active) fragment.Sprite.Show();
  for (TAsteroid& asteroid : Game.Asteroids)
    if (asteroid.Active) asteroid.Sprite.Show();
  Game.BackSlowA.Show();
  Game.BackSlowB.Show();
  if (Game.BackgroundKind == 1) {
    Game.BackFastA.Show();
    Game.BackFastB.Show();
  }
  if (Game.BackgroundKind == 2) Game.ArcSprite.Show();
  for (TBonus& bonus : Game.Bonuses)
    if (bonus.Active) bonus.Sprite.Show();
  for (TEnemy& enemy : Game.Enemies)
    if (enemy.Active) enemy.Sprite.Show();
  for (TBlock& block : Game.Blocks)
    if (block.Alive) block.Sprite.Show();
  Game.Bat.BodySprite.Show();
  if (Game.Bat.Mode == kBatModeGun) Game.Bat.GunSprite.Show();
  for (TBitaMissile& missile : Game.Bat.Missiles)
    if (missile.Active) missile.Sprite.Show();
  for (TBubble& ball : Game.Balls) {
    if (!ball.Alive) continue;
    ball.BallSprite.Show();
    if (ball.BallKind != kArmouredBall) ball.GlareSprite.Show();
  }
  Game.HudSprite.Show();
}

void HidePlayfield() {
  for (Fragment& fragment : Game.Fragments) fragment.Sprite.Hide();
  for (Shard& shard : Game.Bat.Shards) shard.Sprite.Hide();
  Game.FloorSprite.Hide();
  Game.DroneSprite.Hide();
  for (TAsteroid& asteroid : Game.Asteroids) asteroid.Sprite.Hide();
  Game.BackSlowA.Hide();
  Game.BackSlowB.Hide();
  Game.BackFastA.Hide();
  Game.BackFastB.Hide();
  Game.ArcSprite.Hide();
  for (TBonus& bonus : Game.Bonuses) bonus.Sprite.Hide();
  for (TBlock& block : Game.Blocks) block.Sprite.Hide();
  for (TEnemy& enemy : Game.Enemies) enemy.Sprite.Hide();
  Game.Bat.BodySprite.Hide();
  Game.Bat.GunSprite.Hide();
  for (TBitaMissile& missile : Game.Bat.Missiles) missile.Sprite.Hide();
  for (TBubble& ball : Game.Balls) {
    ball.BallSprite.Hide();
    ball.GlareSprite.Hide();
  }
  Game.HudSprite.Hide();
}
