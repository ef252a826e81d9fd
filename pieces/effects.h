// Pieces shared by the effects of play: field-to-screen placement, flying debris, block explosions and enemy
// bursts, particle systems made from a table row, sounds played at the effects volume and the pad's rumble.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "sprites/mesh_sprite.h"

// Field units (x -16 .. 16 left to right, y -12 .. 12 bottom to top) to screen pixels of the 800 x 600 picture.
inline float FieldPixelX(long double x) { return static_cast<float>((x + 16) / 32 * 800); }
inline float FieldPixelY(long double y) { return static_cast<float>((12 - y) / 24 * 600); }
void PlaceOnField(int mesh, long double x, long double y);

// One piece of debris: of a destroyed block, or of the bat when it blows up.
struct Fragment {
  TMeshSprite Sprite;                // blank sprite; its picture is set by whoever throws it
  long double OriginX = 0, OriginY = 0; // field units: where it started
  long double Angle = 0;             // radians, direction of flight (x grows with the cosine)
  long double Alpha = 0;
  long double Age = 0;               // seconds since it started
  bool Active = false;
  long double Spin = 0;              // degrees
};

// One block explosion: a cloud at the centre and three sparks flying outwards.
constexpr int kExplosionSparks = 3;
struct Explosion {
  int32_t CloudSystem = 0, CloudEmitter = 0;
  int32_t SparkSystems[kExplosionSparks] = {}, SparkEmitters[kExplosionSparks] = {};
  long double SparkAngles[kExplosionSparks] = {};   // radians; each spark 1.2 .. 2.1 on from the one before
  long double X = 0, Y = 0;          // centre, field units
  bool Active = false;
  long double Age = 0;               // seconds
};

// The particle burst of a destroyed enemy.
struct EnemyBurst {
  int32_t System = 0, Emitter = 0;
  long double X = 0, Y = 0;          // field units
  bool Active = false;
  long double Age = 0;               // seconds
};

// Throws a fragment from (x, y): full alpha, a random turn and direction, shown and placed at age 0.
void LaunchFragment(Fragment& fragment, long double x, long double y, long double reach);
// Places a fragment `reach` field units per second along its direction, drawn 0.4 above its point.
void PlaceFragment(Fragment& fragment, long double reach);
// One frame of a flying fragment: placed at `reach`, turned 2 degrees (wrapping at 360), faded by
// `fadeRate` and aged by `ageRate` per tick, both scaled by the frame `step`; alpha stops at 0.
void StepFragment(Fragment& fragment, long double reach, long double fadeRate, long double ageRate,
                  long double step);

// One row of a particle table: the values a system and its emitter are made with.
struct ParticleSpec {
  int count;
  iVector3 gravity;
  float airResistance;
  iColor3 colourFrom, colourTo;
  float lifeTime;
  iVector3 directionFrom, directionTo;
  iVector2 scaleFrom, scaleTo;
};
constexpr const char* kParticleTexture = "data\\particle_clot.dds";

// Makes the system and its emitter in the game's fixed call order, render mode 0, shown.
void MakeParticles(const ParticleSpec& spec, int32_t& system, int32_t& emitter);

// A short rumble of the pad that plays, unless the player turned rumbling off: a life lost, a level cleared.
constexpr float kLifeLostRumble = 0.8f;
constexpr int kLifeLostRumbleMs = 300;
constexpr float kLevelClearedRumble = 0.5f;
constexpr int kLevelClearedRumbleMs = 200;
void RumblePad(float strength, int ms);
