// A missile fired upwards by the bat in gun mode. The bat owns ten (TBita::Missiles), launches them from its
// fire step and updates the active ones once per frame.
#pragma once

#include "sprites/mesh_sprite.h"

constexpr int kMissileCount = 10;

class TBitaMissile {
public:
  long double X = 0, Y = 0;          // centre, field units
  long double HalfHeight = 0.96L;    // field units
  long double HalfWidth = 0.36L;     // field units
  TMeshSprite Sprite;                // blank sprite, priority 16, 18 x 49 pixels, MissileTex[0]
  bool Active = false;               // in flight

  void Init();
  void Reinit();                     // after an engine restart; placed by the next Update
  void Reposition();                 // sprite at (X, Y)
  void Update(long double step);                     // one frame of flight: hits on blocks and enemies, then the climb
  void Launch(long double x, long double y); // starts the flight at (x, y); the bat counts the ammo
};
