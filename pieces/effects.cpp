// Field placement, debris, particle systems, effect sounds and the pad's rumble.
#include "pieces/effects.h"

#include <cmath>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/preferences.h"
#include "core/saved_files.h"

// Maps field units to screen pixels; for example the field centre (0, 0) lands at pixel (400,
// 300).
void PlaceOnField(int mesh, long double x, long double y) { SetMeshScreenPos(mesh, FieldPixelX(x), FieldPixelY(y)); }

void LaunchFragment(Fragment& fragment, long double x, long double y, long double reach) {
  fragment.Alpha = 1.0L;
  fragment.Spin = Random(360);
  iMeshEulerOrientationSet(fragment.Sprite.Mesh, 0, 0, static_cast<float>(fragment.Spin), "xyz");
  fragment.OriginX = x;
  fragment.OriginY = y;
  fragment.Age = 0;
  fragment.Active = true;
  // Random(60) gives 0 .. 59, so the direction is 0 .. 5.9 radians in steps of 0.1, nearly a full
  // turn.
  fragment.Angle = Random(60) / 10.0L;
  fragment.Sprite.Show();
  // At age 0 the distance is 0, so the fragment first shows at its origin, 0.4 above.
  PlaceFragment(fragment, reach);
}

void PlaceFragment(Fragment& fragment, long double reach) {
  // The distance grows linearly with age; for example age 0.5 with reach 4 puts it 2 field units
  // out.
  const long double d = fragment.Age * reach;
  PlaceOnField(fragment.Sprite.Mesh, std::cos(fragment.Angle) * d + fragment.OriginX,
               std::sin(fragment.Angle) * d + fragment.OriginY + 0.4L);
}

void StepFragment(Fragment& fragment, long double reach, long double fadeRate, long double ageRate,
                  long double step) {
  // Placed before aging, so each frame draws the position of the age reached in the frame before.
  PlaceFragment(fragment, reach);
  fragment.Spin += 2;
  if (fragment.Spin > 360) fragment.Spin -= 360;
  iMeshEulerOrientationSet(fragment.Sprite.Mesh, 0, 0, static_cast<float>(fragment.Spin), "xyz");
  // Once alpha reaches 0, the mesh alpha is no longer set on later frames.
  if (fragment.Alpha > 0) {
    fragment.Alpha -= fadeRate * step;
    if (fragment.Alpha < 0) fragment.Alpha = 0;
    iMeshAlphaSet(fragment.Sprite.Mesh, static_cast<float>(fragment.Alpha));
  }
  fragment.Age += ageRate * step;
}

void MakeParticles(const ParticleSpec& spec, int32_t& system, int32_t& emitter) {
  system = iParticleCreate(kParticleTexture, spec.count);
  iParticleGravitySet(system, spec.gravity);
  iParticleAirResistanceSet(system, spec.airResistance);
  iParticleColorSet(system, spec.colourFrom, spec.colourTo);
  iParticleLifeTimeSet(system, spec.lifeTime);
  // The emitter is made from the system, so the system must exist before it.
  emitter = iParticleEmitterCreate(system);
  iParticleEmitterLocationSet(emitter, iVector3{0, -3, 0});
  iParticleEmitterDirectionSet(emitter, spec.directionFrom, spec.directionTo);
  iParticleEmitterSpeedSet(emitter, 4.0f, 4.1f);
  iParticleEmitterScaleSet(emitter, spec.scaleFrom, spec.scaleTo);
  iParticleRenderModeSet(system, 0);
  iParticleShow(system);
}

void RumblePad(float strength, int ms) {
  if (Preferences.PadRumble) iPadRumble(strength, ms);
}
