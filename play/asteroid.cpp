// Asteroids behind the field: drift across background 1, circle on tilted ellipses in background 3.
#include "play/asteroid.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/units.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "play/background.h"

namespace {
constexpr float kAsteroidWidth = 54, kAsteroidHeight = 53; // pixels, at size 1
constexpr uint32_t kAsteroidFrameMs = 70;                  // at most one picture per 70 ms
}

void TAsteroid::Init(const int32_t (&pictures)[kAsteroidFrames]) {
  Pictures = pictures;
  Sprite.CreateBlank(10);
  SetMeshScreenSize(Sprite.Mesh, kAsteroidWidth, kAsteroidHeight);
  Frame = 1;
  iMeshTextureSet(Sprite.Mesh, Pictures[Frame - 1]);
  Active = false;
}

void TAsteroid::Reinit() {
  Sprite.CreateBlank(10);
  SetMeshScreenSize(Sprite.Mesh, kAsteroidWidth, kAsteroidHeight);
  iMeshTextureSet(Sprite.Mesh, Pictures[Frame - 1]);
}

void TAsteroid::Reposition() {
  // Drawn 0.4 field units above the field point, like the debris.
  SetMeshScreenPos(Sprite.Mesh, float((X + 16) / 32 * 800), float(-(Y - 12 + 0.4L) / 24 * 600));
}

void TAsteroid::StartOrbit(int32_t number) {
  Active = true;
  const int sign = 1 - 2 * Random(2);
  Tilt = sign * ((Random(10) + 15) / 50.0L) + kPi / 4;
  SetMeshScreenSize(Sprite.Mesh, number / 3.0f * kAsteroidWidth, number / 3.0f * kAsteroidHeight);
  OrbitAngle = Random(60) / 10.0L;
  Radius = number + 3;
}

void TAsteroid::Update(long double step, uint8_t backgroundKind) {
  auto animate = [this] {
    const uint32_t now = platform::TickCount();
    if (now - LastFrameTick > kAsteroidFrameMs) {
      LastFrameTick = now;
      Frame = Frame % kAsteroidFrames + 1;
      iMeshTextureReset(Sprite.Mesh);
      iMeshTextureSet(Sprite.Mesh, Pictures[Frame - 1]);
    }
  };
  if (backgroundKind == kBackgroundOrbits) {
    OrbitAngle += 0.01L;               // per frame: the orbits are a slow backdrop, not timed motion
    if (OrbitAngle > kTwoPi) OrbitAngle -= kTwoPi;
    const long double c = std::cos(OrbitAngle), s = std::sin(OrbitAngle);
    // An ellipse with half-axes Radius and 2 Radius, turned by Tilt, centred on (-2, -2).
    X = c * Radius * std::cos(Tilt) - 2 - s * Radius * 2 * std::sin(Tilt);
    Y = c * Radius * std::sin(Tilt) - 2 + s * Radius * 2 * std::cos(Tilt);
    Reposition();
    animate();
  } else if (backgroundKind == kBackgroundScrolling) {
    X += std::cos(Direction) * Speed * step;
    Y += std::sin(Direction) * Speed * step;
    animate();
    Reposition();
    if (std::fabs(X) > 20 || std::fabs(Y) > 18) {
      Active = false;
      Sprite.Hide();
    }
  }
}
