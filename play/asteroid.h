// An asteroid behind the field: drifts across the screen (background 1) or circles on a tilted ellipse
// (background 3), turning through twelve pictures.
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

constexpr int kAsteroidCount = 10;
constexpr int kAsteroidFrames = 12;

class TAsteroid {
public:
  TMeshSprite Sprite;                // blank sprite, priority 10
  uint32_t LastFrameTick = 0;        // millisecond tick of the last animation step
  int32_t Frame = 1;                 // 1 .. 12, picture AsteroidTex[Frame]
  long double Speed = 0;             // background 1: field units per tick
  long double Direction = 0;         // background 1: direction of drift, radians
  bool Active = false;               // on its way; only active asteroids are updated
  long double OrbitAngle = 0;        // background 3: position on the ellipse, radians
  long double X = 0, Y = 0;          // field units
  long double Tilt = 0;              // background 3: turn of the ellipse, radians
  long double Radius = 0;            // background 3: smaller half-axis, field units (the larger is twice)
  const int32_t* Pictures = nullptr; // the twelve textures it turns through, as Init was given them

  void Init(const int32_t (&pictures)[kAsteroidFrames]);
  void Reinit();                     // after an engine restart; every other field stays
  // One frame of an active asteroid in the background of kind `backgroundKind`: it circles in background 3
  // and drifts in background 1.
  void Update(long double step, uint8_t backgroundKind);
  void Reposition();                 // sprite at (X, Y)
  void StartOrbit(int32_t number);   // background 3: puts asteroid `number` (1 .. 4) on its ellipse
};
