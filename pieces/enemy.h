// A wandering enemy: freed by a destroyed block, deflects balls, stops missiles, takes Kind + 1 hits.
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

constexpr int kEnemyKinds = 3;
constexpr int kEnemiesPerKind = 3;
constexpr int kEnemyCount = kEnemyKinds * kEnemiesPerKind; // the game's enemies: kind 1 (three), kind 2, kind 3
constexpr int kEnemyFrames = 5;

class TEnemy {
public:
  int32_t Frame = 0;                 // animation frame 1 .. 5 (0 before the first step)
  bool FrameUp = false;              // the animation counts upwards
  uint32_t FrameTime = 0;            // TickCount of the last animation step
  int32_t TurnCountdown = 0;         // frames until the next random turn
  long double X = 0, Y = 0;          // centre, field units
  long double HalfHeight = 1.04L;    // field units: 1.04 for kinds 1 and 2, 0.96 for kind 3
  long double HalfWidth = 0.96L;     // field units
  int32_t Kind = 1;                  // 1 .. 3
  TMeshSprite Sprite;                // blank sprite, priority 14, size by kind
  bool Active = false;               // in play
  long double Speed = 0.1L;          // field units per 13 ms
  long double Angle = 0;             // direction of motion, radians: 0 up, pi/2 right, clockwise
  int32_t HitPoints = 0;             // hits it still takes
  int32_t HitSound = 0;              // engine sound "sound/EnemyHit.wav"
  int32_t DeathSound = 0;            // engine sound "sound/Enemy1.wav"
  int32_t Slot = 0;                  // index 0 .. 8 among the game's enemies; its burst has the same index

  void Init(int32_t kind);
  void Reinit();                     // after an engine restart
  void Reposition();                 // sprite at (X, Y)
  void Update(long double step);                     // one frame: random turns, edges, move, animation
  void Hit();                        // one hit by a ball or a missile
  void Free(long double x, long double y); // let out by a destroyed block at (x, y)
};

// Points for destroying an enemy of `kind`: 50, 75, 100.
int32_t EnemyPoints(int32_t kind);

// The direction of an enemy at (x, y) heading `angle` after the edges of its area turned it: beyond x = 12 it
// heads left, beyond -12 right, above y = 10 down, below -6 up (later tests win), each with a jitter of
// -0.4 .. 0.4 drawn from Random.
long double EnemyEdgeAngle(long double x, long double y, long double angle);

// The next animation frame after `frame`: up to 5 and back down to 1, turning `up` at the ends.
int32_t NextEnemyFrame(int32_t frame, bool& up);

// A destroyed block at (x, y) frees an enemy of `kind` (1 .. 3): the first of its three that is not active.
// False when all three are active.
bool FreeEnemy(int32_t kind, long double x, long double y);
