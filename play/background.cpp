// The background step of play: scrolling layers, the time arc, asteroid launches and every asteroid's frame.
#include "play/background.h"

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/units.h"
#include "engine/engine.h"
#include "play/asteroid.h"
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

void LaunchAsteroid(TAsteroid& a) {
  const int xSign = 1 - 2 * Random(2);
  a.X = xSign * Random(18);                          // a whole number from -17 to 17
  a.Y = (1 - 2 * Random(2)) * 16;                    // just above or just below the screen
  a.Direction = a.Y > 0 ? Random(30) / 10.0L + 1.5L : Random(30) / 10.0L - 1.5L;
  a.Speed = Random(3) / 10.0L + 0.1L;
  a.Active = true;
  const float s = (Random(5) + 1) / 3.0f;
  SetMeshScreenSize(a.Sprite.Mesh, 54 * s, 53 * s);
  Game.AsteroidTimer = Random(1500) / 1000.0L + 1.5L;
  a.Sprite.Show();
}

void SetLayerTexture(TMeshSprite& s, int texture) {
  iMeshTextureReset(s.Mesh);
  iMeshTextureSet(s.Mesh, texture);
}
}

ScreenPoint ArcPosition(long double arcTime, long double arcTimeStart) {
  if (arcTimeStart == 0) return {0, 100}; // no level clock yet: nothing sensible to show
  const long double x = arcTime * 800 / arcTimeStart;
  return {x, 100 - (400 - x) * (400 - x) / 3000};
}

void UpdateBackground(long double step) {
  if (Game.BackgroundKind == kBackgroundScrolling) {
    ScrollLayer(Game.BackSlowA, Game.BackSlowB, float(step));
    ScrollLayer(Game.BackFastA, Game.BackFastB, float(2 * step));
  }
  if (Game.BackgroundKind == kBackgroundArc) {
    const ScreenPoint p = ArcPosition(Game.ArcTime, Game.ArcTimeStart);
    SetMeshScreenPos(Game.ArcSprite.Mesh, float(p.X), float(p.Y));
  }
  if (Game.BackgroundKind == kBackgroundScrolling) {
    Game.AsteroidTimer -= kTick * step;
    if (Game.AsteroidTimer < 0)
      for (TAsteroid& a : Game.Asteroids)
        if (!a.Active) LaunchAsteroid(a); // all start together; the timer keeps the last one's value
  }
  for (TAsteroid& a : Game.Asteroids)
    if (a.Active) a.Update(step);
}

void StartOrbitingAsteroids() {
  const int n = Random(3) + 2;
  for (int number = 1; number <= n; ++number) Game.Asteroids[number - 1].StartOrbit(number);
}

void SetBackgroundPictures() {
  switch (Game.BackgroundKind) {
  case kBackgroundScrolling:
    SetLayerTexture(Game.BackSlowA, Game.BackTex[0]);
    SetLayerTexture(Game.BackSlowB, Game.BackTex[1]);
    break;
  case kBackgroundArc: SetLayerTexture(Game.BackSlowA, Game.BackTex[4]); break;
  case kBackgroundOrbits: SetLayerTexture(Game.BackSlowA, Game.BackTex[5]); break;
  default: break;
  }
  SetLayerTexture(Game.BackFastA, Game.BackTex[2]);
  SetLayerTexture(Game.BackFastB, Game.BackTex[3]);
  SetMeshScreenPos(Game.BackSlowA.Mesh, 400, 300);
  SetMeshScreenPos(Game.BackFastA.Mesh, 400, 300);
  SetMeshScreenPos(Game.BackSlowB.Mesh, 400, -300);   // one screen above
  SetMeshScreenPos(Game.BackFastB.Mesh, 400, -300);
  SetMeshScreenPos(Game.ArcSprite.Mesh, 800, 200);
}
