// A bonus capsule: falls from a destroyed block, animates over eight pictures and does something when the
// bat catches it (the effect itself is TBita::ApplyBonus, pieces/bat_bonus.cpp).
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

constexpr int kBonusKinds = 16;
constexpr int kBonusesPerKind = 3;
constexpr int kBonusCount = kBonusKinds * kBonusesPerKind; // Game.Bonuses: kind 1 (three), kind 2 (three), ...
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
  void Update();                     // one frame of a falling bonus
  void Drop(long double x, long double y); // starts falling from a destroyed block at (x, y)
};

// Points a caught bonus of `kind` gives: the score after catching it at `score`.
int32_t ScoreAfterBonus(int32_t kind, int32_t score);

// A destroyed block at (x, y) drops a bonus of `kind` (1 .. 16): the first of its three that is not falling.
// False when all three are falling (the drop is skipped).
bool DropBonus(int32_t kind, long double x, long double y);
