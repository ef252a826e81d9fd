// The bat: control by keys and mouse, serving, firing, the exhaust and the explosion that costs a life.
#include "pieces/bat.h"

#include <algorithm>
#include <cmath>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/preferences.h"
#include "core/pointer.h"
#include "core/saved_files.h"
#include "core/units.h"
#include "engine/engine.h"
#include "pieces/play_world.h"
#include "platform/platform.h"

namespace {

// Particle settings for the explosion's red bursts. StartExplosion puts each Burst's red and
// yellow emitters at the same point, and ExplosionStep emits from both while the first shard is
// younger than kShardBurstAge.
constexpr ParticleSpec kBurstRed{10, {0, 0, 100}, 10, {1, 0, 0}, {1, 0, 0}, 1.0f,
                                 {0, 0, 0}, {0, 0, 0}, {0.3f, 0.3f}, {0.7f, 0.7f}};
constexpr ParticleSpec kBurstYellow{10, {0, 0, 100}, 10, {1, 1, 0}, {1, 1, 0}, 1.0f,
                                    {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.3f, 0.3f}};
// The exhaust that Update emits each frame 1.2 field units below the bat's centre.
constexpr ParticleSpec kTrail{100, {0, -100, 80}, 10, {1, 1, 0}, {1, 0, 0}, 0.2f,
                              {0, -1, 0}, {0, -1, 0}, {0.1f, 0.05f}, {0.1f, 0.2f}};

// The bat stays dipped by Bump until more than 30 ms of TickCount have passed, then Update lifts
// it back.
constexpr uint32_t kBumpMs = 30;
constexpr uint32_t kRecoilMs = 60;
// ExplosionStep counts a step each time more than 100 ms have passed since StampTime, so the
// missiles vanish at step 6, about 600 ms in.
constexpr uint32_t kExplosionStepMs = 100;
constexpr int32_t kMissilesGoneAtStep = 6;
constexpr long double kShardBurstAge = 0.3L;  // the bursts burn while the shards are younger
// As soon as any shard's Age passes this, the explosion ends and BatLost is called.
constexpr long double kExplosionEndAge = 1.0L;

// A size outside 1 .. kBatSizes falls back to the first row, so Reposition and SideShot never read
// outside the table; for example, Size 0 reads kBatSizeTable[0].
const assets::BatSizeRow& SizeRow(int32_t size) {
  return assets::kBatSizeTable[size >= 1 && size <= kBatSizes ? size - 1 : 0];
}

// BatTex holds kBatModes pictures per size, size by size: size 2 in mode 3 is BatTex[(2 - 1) * 3 +
// 3 - 1], that is BatTex[5]. Any size or mode out of range, such as Mode -1, gives texture 0.
int32_t BodyTexture(int32_t size, int32_t mode) {
  if (size < 1 || size > kBatSizes || mode < 1 || mode > kBatModes) return 0;
  return PlayWorld().BatTex[(size - 1) * kBatModes + mode - 1];
}

int32_t GunTexture(int32_t size) { return size >= 1 && size <= kBatSizes ? PlayWorld().GunTex[size - 1] : 0; }

// The gun with its picture for the bat's size, and the body, still without its picture.
void MakeSprites(TBita& bat) {
  bat.GunSprite.CreateBlank(15);
  iMeshTextureSet(bat.GunSprite.Mesh, GunTexture(bat.Size));
  // The body's picture is set afterwards by Init and Reinit.
  bat.BodySprite.CreateBlank(15);
}

}  // namespace

// Update puts the cursor back in the middle every frame, so any distance from the middle is
// movement since the last frame. With width 1920 the middle is 960, and a cursor at 950 asks for
// left.
uint8_t WindowedMouseDir(int cursorX, int desktopWidth) {
  const int middle = desktopWidth / 2;
  if (cursorX == middle) return kMoveNone;
  return cursorX < middle ? kMoveLeft : kMoveRight;
}

// Maps 0 .. 1 onto -16 .. 16. Only exactly 0.5 asks for no movement.
uint8_t FullScreenMouseDir(float mouseX) {
  const float mx = mouseX * 32 - 16;
  if (mx < 0) return kMoveLeft;
  return mx > 0 ? kMoveRight : kMoveNone;
}

// A negative dead zone counts as 0. The clamp keeps -32768 from giving a share just below -1. For
// example, 16384 gives about 0.5, and a value equal to the dead zone gives 0.
long double StickTilt(int axisValue, int deadZone) {
  if (std::abs(axisValue) <= std::max(deadZone, 0)) return 0;
  return std::clamp(static_cast<long double>(axisValue) / 32767.0L, -1.0L, 1.0L);
}

// Going left, the room to the limit is x + 13; going right, it is 13 - x. At x = -12.9 with step
// 0.3, the bat moves left by only 0.1.
long double BatStepWithinLimits(long double x, long double step, uint8_t dir) {
  return dir == kMoveLeft ? -std::min(step, x + kBatLimit) : std::min(step, kBatLimit - x);
}

// Called by both Init and Reinit, so each opening of the engine gets new sprites, particle systems
// and sounds, while the bat's state fields stay as they are.
void TBita::MakeEngineObjects() {
  for (int i = 1; i <= kBatShards; ++i) {
    Shard& shard = Shards[i - 1];
    shard.Sprite.CreateBlank(16);
    // The shard pictures take turns, each shown at the size it is drawn at.
    const int picture = (i - 1) % kBatPieces;
    const assets::PackRun& run = assets::kBatShards[picture];
    SetMeshScreenSize(shard.Sprite.Mesh, run.Width, run.Height);
    iMeshTextureSet(shard.Sprite.Mesh, PlayWorld().BatShardTex[picture]);
  }
  for (Burst& burst : Bursts) {
    MakeParticles(kBurstRed, burst.RedSystem, burst.RedEmitter);
    MakeParticles(kBurstYellow, burst.YellowSystem, burst.YellowEmitter);
  }
  ExplosionSound = iSoundCreate("sound\\bita_explo.wav", 0);
  // BonusSounds[k - 1] belongs to bonus kind k. The extra life has its own sound, and every other
  // kind shares one.
  for (int k = 1; k <= kBonusKinds; ++k)
    BonusSounds[k - 1] = iSoundCreate(k == bkExtraLife ? "sound\\Bonus6.wav" : "sound\\Bonus1.wav", 0);
  ShotSound = iSoundCreate("sound\\Bita_Shot.wav", 0);
  MakeParticles(kTrail, TrailSystem, TrailEmitter);
}

// Size must be set before MakeSprites, which picks the gun picture from it. SetSize then sizes
// both meshes and sets the half sizes for the normal bat.
void TBita::Init() {
  MakeEngineObjects();
  for (TBitaMissile& missile : Missiles) missile.Init();
  Size = kBatNormal;
  Mode = kBatModeNormal;
  MakeSprites(*this);
  iMeshTextureSet(BodySprite.Mesh, BodyTexture(kBatNormal, kBatModeNormal));
  SetSize(kBatNormal, kBatModeNormal);
  Bumped = false;
  Recoil = false;
  Exploding = false;
  Mode = -1;
}

// Size, Mode, X and Y are kept. The gun picture follows the current Size through MakeSprites, and
// Reposition puts both sprites back where the bat is.
void TBita::Reinit() {
  MakeEngineObjects();
  for (TBitaMissile& missile : Missiles) missile.Reinit();
  MakeSprites(*this);
  // The body comes back with the normal picture at a fixed size until the next size or mode change.
  SetMeshScreenSize(BodySprite.Mesh, 164, 48);
  iMeshTextureSet(BodySprite.Mesh, BodyTexture(kBatNormal, kBatModeNormal));
  Reposition();
}

// The body is drawn 0.4 above Y. The gun sits at the size row's GunAbove, and 0.2 lower while
// Recoil lasts.
void TBita::Reposition() {
  PlaceOnField(BodySprite.Mesh, X, Y + 0.4L);
  PlaceOnField(GunSprite.Mesh, X, Y + SizeRow(Size).GunAbove - (Recoil ? 0.2L : 0.0L));
}

// An invalid size changes nothing. With a mode outside 1 .. 3, the body mesh keeps its size, but
// the half sizes and the gun still follow the row.
void TBita::SetSize(int32_t size, int32_t mode) {
  if (size < 1 || size > kBatSizes) return;
  const assets::BatSizeRow& row = assets::kBatSizeTable[size - 1];
  if (mode >= 1 && mode <= kBatModes) SetMeshScreenSize(BodySprite.Mesh, row.BodyWidth, row.BodyHeight);
  HalfWidth = row.HalfWidth;
  HalfHeight = row.HalfHeight;
  SetMeshScreenSize(GunSprite.Mesh, row.GunWidth, row.GunHeight);
}

void TBita::ShowPictures() {
  iMeshTextureSet(BodySprite.Mesh, BodyTexture(Size, Mode));
  iMeshTextureSet(GunSprite.Mesh, GunTexture(Size));
}

// Asking for the current size does nothing. Otherwise the pictures are changed first and the boxes
// afterwards, the same order ChangeMode uses.
void TBita::Resize(uint8_t size) {
  if (size == Size) return;
  Size = size;
  ShowPictures();
  SetSize(Size, Mode);
}

void TBita::ChangeMode(int32_t mode) {
  Mode = mode;
  ShowPictures();
  if (Mode == kBatModeGun)
    GunSprite.Show();
  else
    GunSprite.Hide();
  SetSize(Size, Mode);
}

// While the bat is dipped, further bumps are ignored, so Y drops by 0.1 only once. StampTime also
// serves as the explosion's step clock, which StartExplosion resets.
void TBita::Bump() {
  if (Bumped) return;
  Bumped = true;
  Y -= 0.1L;
  Reposition();
  StampTime = platform::TickCount();
}

// Hides the bat, plays the sound and rumbles the pad. Each burst is placed at a random offset from
// the bat, in tenths of a field unit, on either side; the sideways offset can reach twice the
// vertical one. All shards are then launched from the bat's centre.
void TBita::StartExplosion() {
  Exploding = true;
  GunSprite.Hide();
  BodySprite.Hide();
  PlayEffect(ExplosionSound);
  RumblePad(kLifeLostRumble, kLifeLostRumbleMs);
  StampTime = 0;  // the first explosion step comes at once
  ExplosionSteps = 0;
  for (Burst& burst : Bursts) {
    const int s1 = 1 - 2 * Random(2);
    const int r1 = Random(20);
    const int s2 = 1 - 2 * Random(2);
    const int r2 = Random(10);
    const iVector3 at = EmitterAt(s1 * r1 / 10.0L + X, s2 * r2 / 10.0L + Y);
    iParticleEmitterLocationSet(burst.RedEmitter, at);
    iParticleEmitterLocationSet(burst.YellowEmitter, at);
  }
  for (Shard& shard : Shards) LaunchFragment(shard, X, Y, 3);
}

// TickCount differences are unsigned, so a wrapped clock still yields the right elapsed time.
// Steps are counted whether or not the shards are still flying.
void TBita::ExplosionStep(uint32_t now, long double step) {
  if (now - StampTime > kExplosionStepMs) {
    StampTime = now;
    ++ExplosionSteps;
    if (ExplosionSteps >= kMissilesGoneAtStep)
      for (TBitaMissile& missile : Missiles) {
        missile.Active = false;
        missile.Sprite.Hide();
      }
  }
  if (Shards[0].Age < kShardBurstAge)
    for (Burst& burst : Bursts) {
      iParticleEmitterEmit(burst.RedEmitter, 100, 0.3f);
      iParticleEmitterEmit(burst.YellowEmitter, 100, 0.3f);
    }
  for (int i = 1; i <= kBatShards; ++i) {
    Shard& shard = Shards[i - 1];
    // Odd-numbered shards pass 12 and even-numbered ones pass 6 as StepFragment's first value, so
    // the pieces do not all move alike.
    StepFragment(shard, i % 2 == 1 ? 12 : 6, 0.01L, kTick, step);
    if (shard.Age > kExplosionEndAge) {
      for (Shard& other : Shards) {
        other.Sprite.Hide();
        other.Active = false;
      }
      // Every shard is inactive after this, so the loop returns instead of stepping the rest.
      PlayWorld().BatLost();
      return;
    }
  }
}

// MoveDir records this frame's direction. The balls held on the bat move by the same dx, so they
// stay on it.
void TBita::MoveBy(long double dx, uint8_t dir) {
  MoveDir = dir;
  X += dx;
  Reposition();
  PlayWorld().CarryHeldBalls(dx);
}

// Every side shot flips GunSide before launching, while a centre shot leaves it as it is. Each
// launch takes the first idle missile 2.5 above the bat and spends one missile of ammo. When the
// ammo reaches 0 the bat goes back to the normal body picture and the gun is hidden, without
// resizing.
void TBita::SideShot(bool centre) {
  PlayEffectUnlessPlaying(ShotSound);
  Recoil = true;
  ShotTime = platform::TickCount();
  Reposition();
  if (!centre) GunSide = !GunSide;
  const long double offset = SizeRow(Size).MissileOffset;
  for (TBitaMissile& missile : Missiles) {
    if (missile.Active) continue;
    missile.Launch(centre ? X : (GunSide ? X + offset : X - offset), Y + 2.5L);
    const TPlayWorld& world = PlayWorld();
    world.SetAmmo(world.GetAmmo() - 1);
    if (world.GetAmmo() == 0) {
      Mode = kBatModeNormal;
      iMeshTextureSet(BodySprite.Mesh, BodyTexture(Size, 1));
      GunSprite.Hide();
    }
    return;  // with all ten in flight nothing is launched and no ammo is spent
  }
}

// The held balls are served first. A gun-mode bat with ammo fires one side shot; the largest bat
// also fires a centre shot and a second side shot. The second side shot comes from the opposite
// side, since the centre shot does not flip GunSide. Ammo is checked again before each shot: with
// ammo 2 the largest bat fires only the side shot and the centre shot.
void TBita::Fire() {
  const TPlayWorld& world = PlayWorld();
  world.ServeHeldBalls();
  auto armed = [this, &world] { return world.GetAmmo() > 0 && Mode == kBatModeGun; };
  if (armed()) SideShot(false);
  if (Size == kBatLargest && armed()) SideShot(true);
  if (Size == kBatLargest && armed()) SideShot(false);
}

void TBita::Update(long double step) {
  // The explosion starts on the first frame with no ball in play. Exploding keeps it from starting
  // again, and from then on only ExplosionStep runs.
  if (!Exploding && !PlayWorld().AnyBallInPlay()) StartExplosion();
  const uint32_t now = platform::TickCount();
  if (Exploding) {
    ExplosionStep(now, step);
    return;
  }
  if (Bumped && now - StampTime > kBumpMs) {
    Bumped = false;
    Y += 0.1L;
    Reposition();
  }
  if (Recoil && now - ShotTime > kRecoilMs) {
    Recoil = false;
    Reposition();
  }
  for (TBitaMissile& missile : Missiles)
    if (missile.Active) missile.Update(step);

  // The mouse moves the bat at the keys' speed, in the direction of its last movement.
  iMouseButtonClick(0);
  iMouseButtonClick(1);
  int cursorX = 0, cursorY = 0;
  platform::GetCursorPos(cursorX, cursorY);
  const bool windowed = IsWindowed(Settings);
  const int width = platform::DesktopWidth(), height = platform::DesktopHeight();
  float mx = 0;
  if (windowed) {
    // In a window, the mouse direction is taken only when none is set. It lasts until a frame
    // finds the cursor back in the middle, so the bat keeps going while the mouse keeps moving.
    if (MouseDir == kMoveNone) MouseDir = WindowedMouseDir(cursorX, width);
  } else {
    // mx is kept so that later in the frame a pointer resting in the middle can clear MouseDir.
    mx = iMouseX() * 32 - 16;
    MouseDir = FullScreenMouseDir(iMouseX());
  }
  // The pad's d-pad is the keys; its stick moves the bat at a share of their speed when nothing else does.
  const bool leftKey = iKeyDown(Settings.KeyLeft) != 0 || iPadButtonDown(PadButton::DpadLeft) != 0;
  const bool rightKey = iKeyDown(Settings.KeyRight) != 0 || iPadButtonDown(PadButton::DpadRight) != 0;
  // The frame's full move, scaled by step: for example, step 2 gives 0.6 field units.
  const long double move = kBatStep * step;
  // The limit tests skip moves of zero length. A left key together with a rightward mouse runs
  // both moves in the same frame, and MoveDir ends as right.
  if ((leftKey || MouseDir == kMoveLeft) && X > -kBatLimit) MoveBy(BatStepWithinLimits(X, move, kMoveLeft), kMoveLeft);
  if ((rightKey || MouseDir == kMoveRight) && X < kBatLimit) MoveBy(BatStepWithinLimits(X, move, kMoveRight), kMoveRight);
  const long double tilt = StickTilt(iPadAxis(PadAxis::LeftX), Preferences.PadDeadZone);
  const bool stick = !leftKey && !rightKey && MouseDir == kMoveNone && tilt != 0;
  if (stick) {
    const uint8_t dir = tilt < 0 ? kMoveLeft : kMoveRight;
    // Half a tilt moves the bat half the keys' distance, still cut short at the limit.
    if (dir == kMoveLeft ? X > -kBatLimit : X < kBatLimit) MoveBy(BatStepWithinLimits(X, move * std::fabs(tilt), dir), dir);
  }
  // MoveDir is cleared only when no key, mouse or stick asked for movement.
  if (!leftKey && !rightKey && MouseDir == kMoveNone && !stick) MoveDir = kMoveNone;
  // Putting the cursor, or the engine pointer, back in the middle every frame makes the next
  // reading show only fresh movement.
  if (windowed) {
    if (cursorX == width / 2) MouseDir = kMoveNone;
    platform::SetCursorPos(width / 2, height / 2);
  } else {
    if (mx == 0) MouseDir = kMoveNone;
    iMouseReset(iVector2{0.5f, 0.5f});
  }

  // Both pad buttons are tested, so that neither keeps a press for a later frame.
  const bool padFire = (iPadButtonClick(PadButton::A) | iPadButtonClick(PadButton::RightShoulder)) != 0;
  if (iKeyClick(Settings.KeyFire) || Pointer.MouseClickState == 1 || padFire) Fire();

  // The exhaust follows the bat every frame it is not exploding.
  iParticleEmitterLocationSet(TrailEmitter, EmitterAt(X, Y - 1.2L));
  iParticleEmitterEmit(TrailEmitter, 100, 1.0f);
}
