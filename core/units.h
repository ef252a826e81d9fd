// The game's units of time and angle, and the type of its reals.
#pragma once

#include <numbers>

// Positions, speeds, angles and clocks of play are long double (80-bit extended reals on x86), box tests use
// double and the engine gets float. The game was tuned on extended reals: ball paths, bounces and the level
// clocks are sums taken frame after frame, and a narrower type would let a recorded run (same seed, same
// input) drift from what it was. Keep long double for anything that moves or counts time in play.

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kTwoPi = 2 * kPi;

// The tick: FrameStep counts the previous frame in units of 13 ms, and every motion is given per tick.
constexpr long double kTick = 0.013L;        // seconds in one unit of FrameStep
