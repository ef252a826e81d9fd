// The ball: its motion, the one collision routine every obstacle goes through (walls, safety floor, bat,
// drone, enemies, blocks), its sounds and its trail and spark.
#pragma once

#include <cstdint>
#include <span>

#include "sprites/mesh_sprite.h"

constexpr int kBallSounds = 11;
constexpr int kWallSoundIndex = 9;   // Sounds[9]: the wall (and type 10 and above) sound
constexpr int kBatSoundIndex = 10;   // Sounds[10]: the bat sound; Sounds[t - 1] is block type t's sound
constexpr int kArmouredBall = 9;     // BallKind of an armoured ball
constexpr long double kServeSpeed = 0.2L;

// Fixed obstacles of the field: centre and half size.
struct FieldObstacle {
  long double X, Y, HalfWidth, HalfHeight;
};
constexpr FieldObstacle kCeiling{0, 11, 16, 1};
constexpr FieldObstacle kSafetyFloor{0, -11.8L, 16, 1};
constexpr FieldObstacle kLeftWall{-15.8L, 2.1L, 0.4L, 9.9L};
constexpr FieldObstacle kRightWall{15.8L, 2.1L, 0.4L, 9.9L};

class TBubble {
public:
  TMeshSprite BallSprite;            // blank, priority 15, 100 x 100; BallTex, or BallArmoredTex when armoured
  TMeshSprite GlareSprite;           // blank, priority 15, 100 x 100; BallGlareTex, never turned
  long double X = 0, Y = 0;          // centre, field units
  long double Radius = 0;            // 0.4
  long double Angle = 0;             // direction, radians clockwise from straight up
  long double Spin = 0;              // degrees the picture turns per frame
  long double RotAngle = 0;          // current turn of the picture, degrees
  long double Speed = 0;             // field units per 13 ms
  int32_t SpeedLevel = 0;            // -4 .. 4: Speed = 0.2 + 0.025 SpeedLevel
  bool Flying = false;               // moving freely; false while held on the bat
  bool Alive = false;                // in play
  int32_t BallKind = 0;              // 0 normal, 9 armoured
  int32_t Sounds[kBallSounds] = {};  // [t - 1] block type t (1 .. 9), [9] wall, [10] bat
  int32_t TrailSystem = 0, TrailEmitter = 0;
  int32_t SparkSystem = 0, SparkEmitter = 0;
  long double SparkTime = 0;         // seconds the spark still burns
  long double SparkX = 0, SparkY = 0; // the last contact point
  bool Stuck = false;                // caught by the sticky bat: keeps its Angle when served

  void Init();
  void Reinit();                     // after an engine restart
  void Update(long double step);                     // one frame
  void Reposition();                 // both sprites at (X, Y)
  // Tests the ball against the box with centre (cx, cy) and half sizes (hw, hh); the flags say which grid
  // neighbours of a block exist. With apply the ball bounces and takes its move for the frame `step`; without,
  // only Spin changes.
  bool Collide(long double step, bool apply, bool above, bool right, bool below, bool left, long double cx,
               long double cy, long double hw, long double hh);

private:
  // sin and cos of the last direction asked for: a frame tests the same direction against every block.
  long double trigAngle_ = 0, sin_ = 0, cos_ = 1;
  void Direction(long double& sinA, long double& cosA);
  void PlaySound(int index);
  void RunTrail(int32_t kind, bool flying);
  bool CollideWith(const FieldObstacle& obstacle, long double step);

  // The steps of a frame in flight, in their order. A meeting either ends the ball's frame (it was caught or
  // pushed out), bounced it (it has moved), let it go on (missed, or an armoured ball breaking through), or
  // found nothing to test.
  enum class Meeting { Nothing, Missed, Bounced, FrameOver };
  void RunEffects(long double step);   // trail, spark, the picture's turn
  bool BounceOffFrame(long double step); // ceiling, safety floor, side walls; true when one was met
  Meeting MeetBat(long double step, bool fallingDown);
  bool MeetDrone(long double step, bool fallingDown); // true when the drone was met
  Meeting MeetEnemies(long double step);
  Meeting MeetBlocks(long double step);
  void LeaveIfOutside();               // out of the field: the ball is lost
};

// The balls held on the bat move along with it by dx.
void CarryHeldBalls(std::span<TBubble> balls, long double dx);
// The fire key serves every ball held on the bat: straight up, or at its own angle when the sticky bat caught it.
void ServeHeldBalls(std::span<TBubble> balls);
// Whether any ball is still in play (when none is, the bat blows up).
bool AnyBallInPlay(std::span<const TBubble> balls);
