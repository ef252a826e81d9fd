// One block of the level: its picture, its box, and what a hit by a ball or a missile does to it
// (points, debris, explosion, the reserves of the three-hit blocks, the bonus or enemy it may free).
#pragma once

#include <cstdint>

#include "assets/pack_table.h"
#include "sprites/mesh_sprite.h"

constexpr int kBlockPictures = assets::kBlocks.Count; // block types with a picture; as many debris pictures
constexpr int kBlockReserves = 8;    // reserves made after a grid block of type 7, 8 or 9

// What a hit does to a block of a type, as a rule apart from the pieces.
struct BlockHitRule {
  uint8_t NewType;                   // the type after the hit (0 when destroyed or unchanged)
  int32_t Points;
  bool Destroyed;
  bool Explodes;                     // starts a particle explosion
  bool BringsReserves;
};
BlockHitRule BlockHitRuleOf(uint8_t blockType);

// Explosion colours by block type, bytes / 255 of (r, g, b): A for the cloud, B for the three sparks.
struct BlockExplosionColours {
  float A[3];
  float B[3];
};
BlockExplosionColours ExplosionColoursOf(uint8_t blockType);

// The cells (row, column offsets) the reserves of a three-hit block fill, in order.
struct ReserveOffset {
  int32_t Row, Column;
};
constexpr ReserveOffset kReserveOffsets[kBlockReserves] = {
  {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
};

class TBlock {
public:
  TMeshSprite Sprite;                // blank sprite, priority 13, texture mode 4
  long double X = 0, Y = 0;          // centre, field units
  long double HalfHeight = 0;        // 0.8 below type 20, 1.6 from 20 on (the box is taller than the picture)
  long double HalfWidth = 0;         // 0.6 below type 20, 0.8 from 20 on
  uint8_t BlockType = 0;
  bool Alive = false;                // drawn and hit by balls and missiles
  int32_t Column = 0, Row = 0;       // grid cell, 1 .. 20 each
  int32_t Index = 0;                 // its own place in the game's blocks

  TBlock() = default;
  ~TBlock();                         // destroys its sprite
  TBlock(TBlock&& other) noexcept;   // the sprite goes with the block
  TBlock& operator=(TBlock&& other) noexcept;
  TBlock(const TBlock&) = delete;
  TBlock& operator=(const TBlock&) = delete;

  void Init(uint8_t blockType);
  void Reinit();                     // after an engine restart
  void Reposition();                 // sprite at (X, Y)
  void Hit();                        // one hit by a ball or a missile
};

// Texture number n (from 1) of the picture sequence BlockTex, BlockShardTex, ExploTex, AsteroidTex; 0 beyond.
int32_t PictureSequenceTexture(int n);
