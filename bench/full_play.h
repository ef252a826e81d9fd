// Play at its busiest, for the benchmarks: every block of the level standing, 20 balls flying, every
// fragment and explosion in flight. Called before a frame of play; what is already flying is left alone so
// that the pieces move as in a real game.
#pragma once

#include <cstdint>

#include "pieces/effects.h"
#include "play/game.h"

inline void FillPlayPools(uint32_t round) {
  for (TBlock& block : Game.Blocks) {
    if (block.Alive) continue;
    block.Alive = true;
    block.BlockType = static_cast<uint8_t>(1 + (block.Index % 3));
    Game.SetGrid(block.Row, block.Column, block.BlockType);
    block.Sprite.Show();
  }
  for (int m = 0; m < kBallCount; ++m) {
    TBubble& ball = Game.Balls[m];
    if (ball.Alive && ball.Flying) continue;
    ball.Alive = true;
    ball.Flying = true;
    ball.X = -14 + (m * 1.45L);
    ball.Y = -6 + ((m * 7 + round) % 17);
    ball.Angle = (m * 0.61L) + round * 0.01L;
    ball.Speed = 0.2L;
    ball.BallSprite.Show();
    ball.GlareSprite.Show();
  }
  int index = 0;
  for (Fragment& fragment : Game.Fragments) {
    ++index;
    if (fragment.Active) continue;
    if (Game.Blocks.empty()) break;
    const TBlock& from = Game.Blocks[(index * 7 + round) % Game.Blocks.size()];
    LaunchFragment(fragment, from.X, from.Y, 4);
  }
  for (Explosion& explosion : Game.Explosions) {
    ++index;
    if (explosion.Active) continue;
    explosion.X = -14 + (index * 3 + round) % 28;
    explosion.Y = -2 + (index * 5 + round) % 12;
    explosion.Age = 0;
    explosion.SparkAngles[0] = (index % 6) * 1.0L;
    for (int k = 1; k < kExplosionSparks; ++k) explosion.SparkAngles[k] = explosion.SparkAngles[k - 1] + 2.1L;
    explosion.Active = true;
  }
}
