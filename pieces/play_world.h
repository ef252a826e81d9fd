// What the pieces of play reach of the game around them: the pools of the other pieces they meet, the
// pictures the game loads for them, and the few things they ask of the game (points, the ammo, a lost
// life, a caught bonus, what a destroyed block lets out). The game fills it in once, when it is made; the
// pieces never see the game whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "pieces/block_grid.h"
#include "pieces/effects.h"

class TBita;
class TBlock;
class TBonus;
class TEnemy;

struct TPlayWorld {
  // The pieces, owned by the game.
  TBita* Bat = nullptr;
  std::vector<TBlock>* Blocks = nullptr;       // the moving blocks first, then the grid's blocks and reserves
  std::vector<TBonus>* Bonuses = nullptr;
  std::vector<TEnemy>* Enemies = nullptr;
  std::span<Fragment> Fragments;               // the debris of the blocks
  std::span<Explosion> Explosions;             // the explosions of the blocks
  std::span<EnemyBurst> EnemyBursts;           // EnemyBursts[k] belongs to (*Enemies)[k]

  TBlockGrid* Grid = nullptr;                  // what stands in each cell of the level

  // The safety floor (good for one bounce) and the drone that follows the balls along the bottom.
  bool* FloorActive = nullptr;
  TMeshSprite* FloorSprite = nullptr;
  const bool* DroneActive = nullptr;
  const long double* DroneX = nullptr;
  const long double* DroneY = nullptr;

  // The pictures, as the game loads them (again after every reopening of the engine). A table of rows is
  // laid out row after row: BatTex holds the bat's modes size by size, EnemyTex and BonusTex the frames kind by
  // kind.
  const int32_t* BallTex = nullptr;
  const int32_t* BallGlareTex = nullptr;
  const int32_t* BallArmoredTex = nullptr;
  std::span<const int32_t> BatTex, GunTex, BatShardTex, MissileTex;
  std::span<const int32_t> EnemyTex, BonusTex;
  std::span<const int32_t> BlockTex, BlockShardTex, ExploTex, AsteroidTex;

  // What the pieces ask of the game.
  std::function<void(int32_t points)> AddScore;
  std::function<int32_t()> GetAmmo;
  std::function<void(int32_t ammo)> SetAmmo;
  std::function<std::size_t()> MovingBlockCount;                         // the first blocks of *Blocks
  std::function<void()> BatLost;               // the bat has blown up: a life less, or the game is over
  std::function<void(int32_t kind)> ApplyBonus;                         // the bat caught a bonus of `kind`
  std::function<void(long double x, long double y)> DropFromDestroyedBlock;
  // The balls held on the bat: moved along with it by dx, served, and whether any ball is still in play.
  std::function<void(long double dx)> CarryHeldBalls;
  std::function<void()> ServeHeldBalls;
  std::function<bool()> AnyBallInPlay;
};

// The world of the pieces: one for the run, filled in by the game in progress.
TPlayWorld& PlayWorld();
