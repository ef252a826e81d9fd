// The background behind the field and its asteroids: three kinds, chosen at random for each level.
#pragma once

#include <cstdint>

// Background 1: two layers of two pictures scroll down; background 2: a still picture with the arc that shows
// the time left; background 3: a still picture with two to four asteroids in orbit.
constexpr uint8_t kBackgroundScrolling = 1;
constexpr uint8_t kBackgroundArc = 2;
constexpr uint8_t kBackgroundOrbits = 3;

// One frame of the background and the asteroids (the second step of the update of play).
void UpdateBackground(long double step);

// Where ArcSprite stands, in screen pixels, with `arcTime` of `arcTimeStart` seconds left.
struct ScreenPoint { long double X, Y; };
ScreenPoint ArcPosition(long double arcTime, long double arcTimeStart);

// Background 3 at the start of a level: puts Random(3) + 2 asteroids in orbit, numbers 1 .. n.
void StartOrbitingAsteroids();

// The pictures and places of the background layers for Game.BackgroundKind, as a level starts with them
// (also after an engine restart, which rebuilds the sprites).
void SetBackgroundPictures();
