// Wandering enemies: random turns, the turn back at the edges of their area, animation, hits and death.
#include "pieces/enemy.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/units.h"
#include "engine/engine.h"
#include "pieces/effects.h"
#include "pieces/play_world.h"
#include "platform/platform.h"

namespace {
constexpr uint32_t kEnemyFrameMs = 50; // one animation step every 50 ms or more

struct EnemyLook { float Width, Height; long double HalfHeight; int32_t Points; };
constexpr EnemyLook kEnemyLooks[kEnemyKinds] = {
  {94, 65, 1.04L, 50},   // kind 1: two hits
  {70, 70, 1.04L, 75},   // kind 2: three hits
  {79, 81, 0.96L, 100},  // kind 3: four hits
};

const EnemyLook& LookOf(int32_t kind) { return kEnemyLooks[(kind >= 1 && kind <= kEnemyKinds ? kind : 1) - 1]; }

int EnemyPicture(int32_t kind, int32_t frame) {
  if (kind < 1 || kind > kEnemyKinds || frame < 1 || frame > kEnemyFrames) return 0;
  return PlayWorld().EnemyTex[(kind - 1) * kEnemyFrames + frame - 1];
}

// A small random swerve for the turn at an edge: -0.4 .. 0.4 in steps of 0.1, the sign drawn first.
long double EdgeJitter() {
  const int sign = 1 - 2 * Random(2);
  return sign * Random(5) / 10.0L;
}

void MakeEngineObjects(TEnemy& e) {
  e.HitSound = iSoundCreate("sound\\EnemyHit.wav", 0);
  e.DeathSound = iSoundCreate("sound\\Enemy1.wav", 0);
  e.Sprite.CreateBlank(14);
  SetMeshScreenSize(e.Sprite.Mesh, LookOf(e.Kind).Width, LookOf(e.Kind).Height);
  iMeshTextureSet(e.Sprite.Mesh, EnemyPicture(e.Kind, 1));
}
}

int32_t EnemyPoints(int32_t kind) { return LookOf(kind).Points; }

long double EnemyEdgeAngle(long double x, long double y, long double angle) {
  if (x > 12) angle = 3 * kPi / 2 + EdgeJitter(); // head left
  if (x < -12) angle = kPi / 2 + EdgeJitter();    // head right
  if (y > 10) angle = kPi + EdgeJitter();         // head down
  if (y < -6) angle = 0 + EdgeJitter();           // head up
  return angle;
}

void TEnemy::Init(int32_t kind) {
  Kind = kind;
  MakeEngineObjects(*this);
  Active = false;
  HalfHeight = LookOf(Kind).HalfHeight;
  HalfWidth = 0.96L;
  FrameUp = false;
  TurnCountdown = Random(150) + 50;
  Speed = 0.1L;
}

void TEnemy::Reinit() {
  MakeEngineObjects(*this);
  Reposition();
}

void TEnemy::Reposition() {
  PlaceOnField(Sprite.Mesh, X, Y);
}

void TEnemy::Free(long double x, long double y) {
  X = x;
  Y = y;
  Reposition();
  Active = true;
  Sprite.Show();
  HitPoints = Kind + 1; // Angle, Frame and the turn countdown carry on from its last life
}

void TEnemy::Update(long double step) {
  const uint32_t now = platform::TickCount();
  if (TurnCountdown > 0) {
    --TurnCountdown; // counted in frames, not time
    if (TurnCountdown == 0) {
      Angle = Random(600) / 100.0L;
      TurnCountdown = Random(150) + 50;
    }
  }
  Angle = EnemyEdgeAngle(X, Y, Angle); // beyond an edge it is turned back every frame
  X += std::sin(Angle) * Speed * step;
  Y += std::cos(Angle) * Speed * step;
  Reposition();
  if (now - FrameTime > kEnemyFrameMs) {
    FrameTime = now;
    Frame = NextEnemyFrame(Frame, FrameUp);
    iMeshTextureReset(Sprite.Mesh);
    iMeshTextureSet(Sprite.Mesh, EnemyPicture(Kind, Frame));
  }
}

int32_t NextEnemyFrame(int32_t frame, bool& up) {
  if (up) {
    if (++frame > kEnemyFrames) {
      frame = kEnemyFrames - 1;
      up = false;
    }
  } else if (--frame < 1) {
    frame = 2;
    up = true;
  }
  return frame;
}

void TEnemy::Hit() {
  if (HitPoints > 1) {
    PlayEffectUnlessPlaying(HitSound);
    --HitPoints;
    return;
  }
  PlayEffectUnlessPlaying(DeathSound);
  const TPlayWorld& world = PlayWorld();
  world.AddScore(EnemyPoints(Kind));
  Sprite.Hide();
  Active = false;
  EnemyBurst& burst = world.EnemyBursts[Slot];
  burst.Active = true;
  burst.X = X;
  burst.Y = Y;
  burst.Age = 0;
}

bool FreeEnemy(int32_t kind, long double x, long double y) {
  for (TEnemy& e : *PlayWorld().Enemies)
    if (!e.Active && e.Kind == kind) {
      e.Free(x, y);
      return true;
    }
  return false; // all three of this kind are about: none comes
}
