// The background behind the field: three kinds, chosen at random for each level, and where the arc of
// background 2 stands. The background's frame is the game's (TGame::UpdateBackground, play/background_step.cpp).
#pragma once

#include <cstdint>

// Background 1: two layers of two pictures scroll down; background 2: a still picture with the arc that shows
// the time left; background 3: a still picture with two to four asteroids in orbit.
constexpr uint8_t kBackgroundScrolling = 1;
constexpr uint8_t kBackgroundArc = 2;
constexpr uint8_t kBackgroundOrbits = 3;

// Where ArcSprite stands, in screen pixels, with `arcTime` of `arcTimeStart` seconds left.
struct ScreenPoint { long double X, Y; };
ScreenPoint ArcPosition(long double arcTime, long double arcTimeStart);
