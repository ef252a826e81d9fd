// A bonus capsule: falls from a destroyed block, animates over eight pictures and does something when the
// bat catches it (the effect itself is TGame::ApplyBonus, play/bonus_effects.cpp).
#pragma once

#include <cstdint>

#include "pieces/bonus_kind.h"
#include "sprites/mesh_sprite.h"

constexpr int kBonusesPerKind = 3;
constexpr int kBonusCount = kBonusKinds * kBonusesPerKind; // the game's bonuses: kind 1 (three), kind 2 (three), ...
constexpr int kBonusFrames = 8;

class TBonus {
public:
  TMeshSprite Sprite;                // blank sprite, priority 15, 63 x 49 pixels
  long double X = 0, Y = 0;          // centre, field units
  long double HalfHeight = 0.92L;    // field units
  long double HalfWidth = 0.88L;     // field units
  bool Active = false;               // falling
  int32_t Kind = 1;                  // 1 .. 16, what it does
  uint32_t FrameTime = 0;            // TickCount of the last animation step
  uint8_t Frame = 1;                 // 1 .. 8

  void Init(int32_t kind);
  void Reinit();                     // after an engine restart
  void Reposition();                 // sprite at (X, Y)
  void Update(long double step);                     // one frame of a falling bonus
  void Drop(long double x, long double y); // starts falling from a destroyed block at (x, y)
};

// The score after catching a bonus of `kind` at `score`: +50, or -150 (never below 0) for the three bad
// kinds 3, 7 and 12; kinds 13 and 14 then add their 100 and 500.
int32_t ScoreAfterBonus(int32_t kind, int32_t score);

// Bat sizes under the grow bonus (2 -> 1 -> 3 -> 4, 4 stays) and the shrink bonus (4 -> 3 -> 1 -> 2, 2 stays).
uint8_t GrownBatSize(uint8_t size);
uint8_t ShrunkBatSize(uint8_t size);

// The balls' speed level after a faster (+1) or slower (-1) bonus: kept within -4 .. 4.
int32_t NextSpeedLevel(int32_t level, int32_t change);
// A ball's speed at a speed level: 0.2 + 0.025 per level, so 0.1 .. 0.3 field units per 13 ms.
long double BallSpeedForLevel(int32_t level);

// A destroyed block at (x, y) drops a bonus of `kind` (1 .. 16): the first of its three that is not falling.
// False when all three are falling (the drop is skipped).
bool DropBonus(int32_t kind, long double x, long double y);
