// The background step of play: scrolling layers, the time arc, asteroid launches and every asteroid's frame;
// the layers' pictures and the orbits as a level starts.
#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/units.h"
#include "engine/engine.h"
#include "play/asteroid.h"
#include "play/background.h"
#include "play/game.h"

namespace {
constexpr float kLayerWrapY = 900;      // a layer picture whose centre passes this goes back up
constexpr float kLayerBandHeight = 1200; // two pictures of 600 pixels make the band

// Moves a two-picture layer down by `pixels` and sends a picture that has left the screen back on top.
void ScrollLayer(TMeshSprite& a, TMeshSprite& b, float pixels) {
  SetMeshScreenPos(a.Mesh, a.GetX(), a.GetY() + pixels);
  SetMeshScreenPos(b.Mesh, b.GetX(), b.GetY() + pixels);
  for (TMeshSprite* s : {&a, &b})
    if (s->GetY() > kLayerWrapY) SetMeshScreenPos(s->Mesh, s->GetX(), s->GetY() - kLayerBandHeight);
}

// Sends an asteroid across the screen; the next launch comes `timer` seconds on.
void LaunchAsteroid(TAsteroid& a, long double& timer) {
  const int xSign = 1 - 2 * Random(2);
  a.X = xSign * Random(18);                          // a whole number from -17 to 17
  a.Y = (1 - 2 * Random(2)) * 16;                    // just above or just below the screen
  a.Direction = a.Y > 0 ? Random(30) / 10.0L + 1.5L : Random(30) / 10.0L - 1.5L;
  a.Speed = Random(3) / 10.0L + 0.1L;
  a.Active = true;
  const float s = (Random(5) + 1) / 3.0f;
  SetMeshScreenSize(a.Sprite.Mesh, 54 * s, 53 * s);
  timer = Random(1500) / 1000.0L + 1.5L;
  a.Sprite.Show();
}

void SetLayerTexture(TMeshSprite& s, int texture) {
  iMeshTextureReset(s.Mesh);
  iMeshTextureSet(s.Mesh, texture);
}
}

void TGame::UpdateBackground(long double step) {
  if (BackgroundKind == kBackgroundScrolling) {
    ScrollLayer(BackSlowA, BackSlowB, float(step));
    ScrollLayer(BackFastA, BackFastB, float(2 * step));
  }
  if (BackgroundKind == kBackgroundArc) {
    const ScreenPoint p = ArcPosition(ArcTime, ArcTimeStart);
    SetMeshScreenPos(ArcSprite.Mesh, float(p.X), float(p.Y));
  }
  if (BackgroundKind == kBackgroundScrolling) {
    AsteroidTimer -= kTick * step;
    if (AsteroidTimer < 0)
      for (TAsteroid& a : Asteroids)
        if (!a.Active) LaunchAsteroid(a, AsteroidTimer); // all start together; the timer keeps the last one's value
  }
  for (TAsteroid& a : Asteroids)
    if (a.Active) a.Update(step, BackgroundKind);
}

void TGame::StartOrbitingAsteroids() {
  const int n = Random(3) + 2;
  for (int number = 1; number <= n; ++number) Asteroids[number - 1].StartOrbit(number);
}

void TGame::SetBackgroundPictures() {
  switch (BackgroundKind) {
  case kBackgroundScrolling:
    SetLayerTexture(BackSlowA, BackTex[0]);
    SetLayerTexture(BackSlowB, BackTex[1]);
    break;
  case kBackgroundArc: SetLayerTexture(BackSlowA, BackTex[4]); break;
  case kBackgroundOrbits: SetLayerTexture(BackSlowA, BackTex[5]); break;
  default: break;
  }
  SetLayerTexture(BackFastA, BackTex[2]);
  SetLayerTexture(BackFastB, BackTex[3]);
  SetMeshScreenPos(BackSlowA.Mesh, 400, 300);
  SetMeshScreenPos(BackFastA.Mesh, 400, 300);
  SetMeshScreenPos(BackSlowB.Mesh, 400, -300);   // one screen above
  SetMeshScreenPos(BackFastB.Mesh, 400, -300);
  SetMeshScreenPos(ArcSprite.Mesh, 800, 200);
}
