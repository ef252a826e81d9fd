// The ball: motion, collisions with every obstacle, sounds, trail and spark.
#include "pieces/ball.h"

#include <cmath>
#include <string>

#include "core/frame_globals.h"
#include "core/music.h"
#include "core/units.h"
#include "engine/engine.h"
#include "pieces/bat.h"
#include "pieces/block.h"
#include "pieces/collision.h"
#include "pieces/effects.h"
#include "pieces/enemy.h"
#include "pieces/play_world.h"

namespace {

// Init uses this spec; Reinit uses kTrailReinit instead, and both use kSpark.
constexpr ParticleSpec kTrailInit{100, {0, 0, 1000}, 10, {0, 0, 1}, {0, 0, 1}, 0.2f,
                                  {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.2f, 0.2f}};
constexpr ParticleSpec kTrailReinit{100, {0, -100, 80}, 10, {0, 0, 1}, {1, 0, 0}, 0.2f,
                                    {0, 0, 0}, {0, 0, 0}, {0.15f, 0.15f}, {0.15f, 0.15f}};
constexpr ParticleSpec kSpark{10, {0, 0, -100}, 10, {1, 1, 1}, {1, 1, 1}, 0.2f,
                              {0, 0, 0}, {0, 0, 0}, {0.05f, 0.05f}, {0.05f, 0.05f}};

// Sound files of the ball: block types 1 .. 9 share one, the wall has its own, then the bat.
void MakeBallSounds(int32_t sounds[kBallSounds]) {
  // Every index below kWallSoundIndex loads Block1.wav, so MeetBlocks' PlaySound(BlockType - 1)
  // sounds the same for block types 1 to 9.
  for (int k = 0; k < kWallSoundIndex; ++k) sounds[k] = iSoundCreate("sound\\Block1.wav", 0);
  const std::string wall = std::string("sound\\Block") + std::to_string(10) + ".wav";
  sounds[kWallSoundIndex] = iSoundCreate(wall.c_str(), 0);
  sounds[kBatSoundIndex] = iSoundCreate("sound\\Bita_Sound.wav", 0);
}

// The ball's picture and its glare, as every opening of the engine makes them.
void MakeSprites(TBubble& ball, int32_t ballTexture) {
  ball.BallSprite.CreateBlank(15);
  SetMeshScreenSize(ball.BallSprite.Mesh, 100, 100);
  iMeshTextureSet(ball.BallSprite.Mesh, ballTexture);
  ball.GlareSprite.CreateBlank(15);
  SetMeshScreenSize(ball.GlareSprite.Mesh, 100, 100);
  iMeshTextureSet(ball.GlareSprite.Mesh, *PlayWorld().BallGlareTex);
}

}  // namespace

void TBubble::PlaySound(int index) {
  if (index >= 0 && index < kBallSounds) PlayEffect(Sounds[index]);
}

void TBubble::Init() {
  MakeParticles(kTrailInit, TrailSystem, TrailEmitter);
  MakeParticles(kSpark, SparkSystem, SparkEmitter);
  SparkTime = 0;
  MakeBallSounds(Sounds);
  MakeSprites(*this, *PlayWorld().BallTex);
  Flying = false;
  Alive = false;
  Radius = 0.4L;
  BallKind = 0;
  RotAngle = 0;
  Spin = 2.0L;
  SpeedLevel = 0;
}

// Unlike Init, this keeps the ball's position, kind and motion. It rebuilds the particles, sounds
// and sprites, picks the armoured texture for an armoured ball, and places the new meshes at X, Y.
void TBubble::Reinit() {
  MakeParticles(kTrailReinit, TrailSystem, TrailEmitter);
  MakeParticles(kSpark, SparkSystem, SparkEmitter);
  MakeBallSounds(Sounds);
  const TPlayWorld& world = PlayWorld();
  MakeSprites(*this, BallKind == kArmouredBall ? *world.BallArmoredTex : *world.BallTex);
  Reposition();
}

void TBubble::Reposition() {
  PlaceOnField(BallSprite.Mesh, X, Y);
  PlaceOnField(GlareSprite.Mesh, X, Y);
}

void TBubble::RunTrail(int32_t kind, bool flying) {
  if (kind == kArmouredBall) {
    // A flying armoured ball leaves a longer orange-to-red trail; held on the bat, its trail is as
    // short as a normal ball's.
    iParticleLifeTimeSet(TrailSystem, flying ? 0.5f : 0.2f);
    iParticleColorSet(TrailSystem, iColor3{239 / 255.0f, 84 / 255.0f, 11 / 255.0f}, iColor3{1, 0, 0});
  } else {
    iParticleLifeTimeSet(TrailSystem, 0.2f);
    iParticleColorSet(TrailSystem, iColor3{0, 0, 1}, iColor3{0, 0, 1});
  }
  iParticleEmitterLocationSet(TrailEmitter, EmitterAt(X, Y));
  iParticleEmitterEmit(TrailEmitter, 20, 0.5f);
}

void TBubble::Direction(long double& sinA, long double& cosA) {
  // sin and cos are recomputed only when Angle has changed since the last call.
  if (Angle != trigAngle_) {
    trigAngle_ = Angle;
    sin_ = std::sin(Angle);
    cos_ = std::cos(Angle);
  }
  sinA = sin_;
  cosA = cos_;
}

// Tests the position one step ahead (nx, ny) as a box 0.001 wide against the obstacle centred at
// cx, cy with half sizes hw, hh. Angle 0 moves up: X grows with sin and Y with cos. With apply
// false it only reports a contact, though Spin is still reset. With apply true it also sets the
// spark, bounces the angle and moves the ball one step along the new angle, so callers must not
// move the ball again.
bool TBubble::Collide(long double step, bool apply, bool above, bool right, bool below, bool left,
                      long double cx, long double cy, long double hw, long double hh) {
  const long double move = Speed * step;
  long double sinA = 0, cosA = 1;
  Direction(sinA, cosA);
  const long double nx = X + sinA * move, ny = Y + cosA * move;
  const Rect4 ballBox{static_cast<double>(ny + 0.001L), static_cast<double>(nx - 0.001L),
                      static_cast<double>(ny - 0.001L), static_cast<double>(nx + 0.001L)};
  // Every contact zone lies within 1.41 r of the box: a ball box clear of that hull touches none.
  const long double reach = 1.41L * Radius;
  if (!RectsOverlap(ballBox, Rect4{static_cast<double>(cy + hh + reach), static_cast<double>(cx - hw - reach),
                                   static_cast<double>(cy - hh - reach), static_cast<double>(cx + hw + reach)}))
    return false;
  const int zone = FindContactZone(ballBox, cx, cy, hw, hh, Radius);
  if (zone == 0) return false;
  const Bounce answer = ZoneAnswer(zone, Angle, above, right, below, left);
  if (apply) {
    // The spark sits on the ball's rim in the direction of travel, one step ahead.
    SparkX = X + sinA * Radius + sinA * move;
    SparkY = Y + cosA * Radius + cosA * move;
    SparkTime = 0.3L;
  }
  Spin = 2.0L;
  if (apply) {
    Angle = Bounced(answer, Angle, DrawJitter());
    X += std::sin(Angle) * move;
    Y += std::cos(Angle) * move;
    Reposition();
  }
  return true;
}

bool TBubble::CollideWith(const FieldObstacle& o, long double step) {
  return Collide(step, true, false, false, false, false, o.X, o.Y, o.HalfWidth, o.HalfHeight);
}

// Each frame runs the effects, then tests the frame, bat, drone, enemies and blocks, stopping at
// the first that ends the frame. A ball that passed through something or met nothing moves one
// step itself; only then is it checked for leaving the field.
void TBubble::Update(long double step) {
  if (!Alive) return;
  if (!Flying) {  // held on the bat: only the trail runs
    RunTrail(BallKind, false);
    return;
  }
  RunEffects(step);
  Angle = NormalisedAngle(Angle);
  if (BounceOffFrame(step)) return;

  // cos Angle is negative in this range, so the ball is heading down; an Angle of π moves straight
  // down.
  const bool fallingDown = Angle > kPi / 2 && Angle < 3 * kPi / 2;
  bool missed = true;
  switch (MeetBat(step, fallingDown)) {
    case Meeting::FrameOver: return;
    case Meeting::Bounced: missed = false; break;
    default: {
      if (MeetDrone(step, fallingDown)) return;
      // An armoured ball gets Missed even on a hit, since it passes through and must still move
      // itself.
      missed = MeetEnemies(step) != Meeting::Bounced;
      // The blocks are tested whatever the enemies did: their verdict stands when there is any block.
      const Meeting blocks = MeetBlocks(step);
      if (blocks == Meeting::FrameOver) return;
      if (blocks != Meeting::Nothing) missed = blocks != Meeting::Bounced;
    }
  }
  // A ball that bounced has already moved.
  if (missed) {
    X += std::sin(Angle) * Speed * step;
    Y += std::cos(Angle) * Speed * step;
    Reposition();
  }
  LeaveIfOutside();
}

void TBubble::RunEffects(long double step) {
  RunTrail(BallKind, true);
  if (SparkTime > 0) {
    iParticleEmitterLocationSet(SparkEmitter, EmitterAt(SparkX, SparkY));
    iParticleEmitterEmit(SparkEmitter, 20, 0.5f);
    // A contact sets SparkTime to 0.3, so sparks keep coming for 0.3 / (kTick * step) calls.
    SparkTime -= kTick * step;
  }
  // The picture turns once per frame.
  RotAngle += Spin;
  // One subtraction is enough while Spin is at most 360; this code only ever sets it to 2 or 10.
  if (RotAngle > 360) RotAngle -= 360;
  iMeshEulerOrientationSet(BallSprite.Mesh, 0, 0, static_cast<float>(RotAngle), "xyz");
}

bool TBubble::BounceOffFrame(long double step) {
  // At most one frame obstacle is handled per call, tested in this order. A bounce ends the frame,
  // skipping the bat, the blocks and LeaveIfOutside.
  if (CollideWith(kCeiling, step)) {
    PlaySound(kWallSoundIndex);
    if (Y > 11) Y = 10.4L;
    return true;
  }
  const TPlayWorld& world = PlayWorld();
  // The safety floor works only once: its first bounce switches it off and hides its sprite.
  if (*world.FloorActive && CollideWith(kSafetyFloor, step)) {
    PlaySound(kWallSoundIndex);
    *world.FloorActive = false;
    world.FloorSprite->Hide();
    return true;
  }
  if (CollideWith(kLeftWall, step)) {
    PlaySound(kWallSoundIndex);
    if (X < -15) X = -14.5L;
    return true;
  }
  if (CollideWith(kRightWall, step)) {
    PlaySound(kWallSoundIndex);
    if (X > 15) X = 14.5L;
    return true;
  }
  return false;
}

TBubble::Meeting TBubble::MeetBat(long double step, bool fallingDown) {
  TBita& bat = *PlayWorld().Bat;
  // Only a falling ball whose centre is above the bat's centre can meet the bat, so a ball already
  // below it falls through.
  if (!fallingDown || Y <= bat.Y ||
      !Collide(step, true, false, false, false, false, bat.X, bat.Y, bat.HalfWidth, bat.HalfHeight))
    return Meeting::Nothing;
  if (bat.Mode == kBatModeSticky) {
    Flying = false;
    Stuck = true;
    const long double d = std::fabs(X - bat.X);
    const long double rest = bat.Y + bat.HalfHeight + Radius - 0.1L;
    // Within 0.8 of either end, the ball is lowered by its distance from that end: HalfWidth 3 and
    // d 2.5 give rest - 0.5. Collide has already moved X, and X stays as moved.
    Y = d <= bat.HalfWidth - 0.8L ? rest : rest - std::fabs(bat.HalfWidth - d);
    Reposition();
    return Meeting::FrameOver;
  }
  bat.Bump();
  // After Bump, a centre inside the bat's inner part (0.8 short of each end) means the ball got
  // into the bat. It is lifted by 1, and the frame ends without the usual move.
  if (CentreInside(X, Y, bat.X - bat.HalfWidth + 0.8L, bat.X + bat.HalfWidth - 0.8L, bat.Y - bat.HalfHeight,
                   bat.Y + bat.HalfHeight)) {
    Y += 1.0L;  // found inside the bat: pushed out
    return Meeting::FrameOver;
  }
  if (bat.MoveDir == kMoveLeft || bat.MoveDir == kMoveRight) {
    // Steering changes only the angle for later frames, because Collide already moved the ball
    // along the bounced angle. Spin 10 turns the picture five times faster than after a plain
    // contact.
    Angle = BatSteered(Angle, bat.MoveDir);
    Spin = 10;
  }
  Angle = BatBounceLimited(Angle);
  PlaySound(kBatSoundIndex);
  return Meeting::Bounced;
}

bool TBubble::MeetDrone(long double step, bool fallingDown) {
  const TPlayWorld& world = PlayWorld();
  const long double droneX = *world.DroneX, droneY = *world.DroneY;
  // Like the bat, the drone counts only while active and only for a falling ball above its centre.
  // Its contact box has half sizes 2.6 by 0.64; the push-out part has half sizes 2.0 by 0.56.
  if (!*world.DroneActive || !fallingDown || Y <= droneY ||
      !Collide(step, true, false, false, false, false, droneX, droneY, 2.6L, 0.64L))
    return false;
  PlaySound(kWallSoundIndex);
  if (CentreInside(X, Y, droneX - 2.0L, droneX + 2.0L, droneY - 0.56L, droneY + 0.56L))
    Y += 1.0L;
  return true;
}

TBubble::Meeting TBubble::MeetEnemies(long double step) {
  const bool armoured = BallKind == kArmouredBall;
  for (TEnemy& enemy : *PlayWorld().Enemies) {
    // Only the first active enemy touched is hit in a frame. An armoured ball tests with apply
    // false, so it keeps its angle and passes through.
    if (!enemy.Active) continue;
    if (!Collide(step, !armoured, false, false, false, false, enemy.X, enemy.Y, enemy.HalfWidth, enemy.HalfHeight))
      continue;
    enemy.Hit();
    return armoured ? Meeting::Missed : Meeting::Bounced;
  }
  return Meeting::Missed;
}

TBubble::Meeting TBubble::MeetBlocks(long double step) {
  const bool armoured = BallKind == kArmouredBall;
  Meeting met = Meeting::Nothing;
  const TPlayWorld& world = PlayWorld();
  for (TBlock& block : *world.Blocks) {
    if (!block.Alive) continue;
    // Outside the grid there is no neighbour.
    const bool above = world.Grid->At(block.Row - 1, block.Column) != 0;
    const bool below = world.Grid->At(block.Row + 1, block.Column) != 0;
    const bool left = world.Grid->At(block.Row, block.Column - 1) != 0;
    const bool right = world.Grid->At(block.Row, block.Column + 1) != 0;
    // Any live block turns the result from Nothing to Missed, even when none is touched.
    met = Meeting::Missed;
    if (!Collide(step, !armoured, above, right, below, left, block.X, block.Y, block.HalfWidth, block.HalfHeight))
      continue;
    if (block.BlockType >= 1 && block.BlockType <= 9) PlaySound(block.BlockType - 1);
    else if (block.BlockType > 9) PlaySound(kWallSoundIndex);
    // For a type-10 block the inside test uses the block's full box, not an inner part as with the
    // bat, and a ball found inside leaves the block unhurt.
    if (block.BlockType == 10) {
      if (CentreInside(X, Y, block.X - block.HalfWidth, block.X + block.HalfWidth, block.Y - block.HalfHeight,
                       block.Y + block.HalfHeight)) {
        Y -= 1.0L;  // found inside a wall block: pushed out below
        return Meeting::FrameOver;
      }
      if (armoured) block.Hit();  // a normal ball only bounces off a type-10 block
    } else {
      block.Hit();
    }
    // Only the first block touched counts in a frame.
    return armoured ? Meeting::Missed : Meeting::Bounced;
  }
  return met;
}

void TBubble::LeaveIfOutside() {
  // The ball is lost past the bottom or either side; the top needs no test, because the ceiling
  // bounces the ball first.
  if (Y < -15 || std::fabs(X) > 17) {
    Flying = false;
    Alive = false;
  }
}

void CarryHeldBalls(std::span<TBubble> balls, long double dx) {
  for (TBubble& ball : balls)
    if (ball.Alive && !ball.Flying) {
      ball.X += dx;
      ball.Reposition();
    }
}

void ServeHeldBalls(std::span<TBubble> balls) {
  for (TBubble& ball : balls)
    if (ball.Alive && !ball.Flying) {
      ball.Flying = true;
      // A ball held by the sticky bat leaves at the angle it arrived with, while a served ball
      // goes straight up. Stuck is not cleared here.
      if (!ball.Stuck) ball.Angle = 0;
      ball.Y += 0.3L;
      ball.Speed = kServeSpeed;
    }
}

// Held balls count too, since only Alive is checked, not Flying.
bool AnyBallInPlay(std::span<const TBubble> balls) {
  for (const TBubble& ball : balls)
    if (ball.Alive) return true;
  return false;
}
