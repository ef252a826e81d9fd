// The bat: runs along the bottom under keys and mouse, carries and serves the balls, fires missiles in gun
// mode and blows up when no ball is left in play, which costs a life or ends the game.
#pragma once

#include <cstdint>

#include "assets/bat_sizes.h"
#include "assets/pack_table.h"
#include "pieces/bonus_kind.h"
#include "pieces/collision.h"
#include "pieces/effects.h"
#include "pieces/missile.h"
#include "sprites/mesh_sprite.h"

constexpr int kBatBursts = 5;
constexpr int kBatShards = 15;
constexpr int kBatSizes = assets::kBatSizeCount;
constexpr int kBatModes = 3;
constexpr int kBatPieces = assets::kBatShardPictures; // the shard pictures
constexpr long double kBatLimit = 13; // the bat's centre stays within -13 .. 13
constexpr long double kBatStep = 0.3L; // field units per 13 ms

enum : int32_t { kBatModeNormal = 1, kBatModeSticky = 2, kBatModeGun = 3 };
// The four bat sizes, numbered as the rows of the size table (assets::kBatSizeTable) and of the bat's pictures.
enum : uint8_t { kBatNormal = 1, kBatSmall = 2, kBatLarge = 3, kBatLargest = 4 };

struct Burst {
  int32_t RedSystem = 0, RedEmitter = 0;
  int32_t YellowSystem = 0, YellowEmitter = 0;
};
using Shard = Fragment;

class TBita {
public:
  TMeshSprite BodySprite;            // blank, priority 15
  TMeshSprite GunSprite;             // blank, priority 15; shown only in gun mode
  Burst Bursts[kBatBursts];
  Shard Shards[kBatShards];          // Shards[i - 1] is shard i
  uint8_t Size = 0;                  // kBatNormal .. kBatLargest
  long double X = 0, Y = 0;          // centre, field units
  long double HalfHeight = 0, HalfWidth = 0;
  uint32_t StampTime = 0;            // TickCount of the last bump or explosion step
  bool Bumped = false;               // dipped 0.1 after a ball hit
  bool Recoil = false;               // gun drawn 0.2 lower after a shot
  uint32_t ShotTime = 0;             // TickCount of the last shot
  int32_t ExplosionSteps = 0;        // 100 ms steps since the explosion began
  bool Exploding = false;
  int32_t Mode = 0;                  // -1 after Init until the first reset, then 1 normal, 2 sticky, 3 gun
  uint8_t MouseDir = 0;              // what the mouse asks for: kMoveNone, kMoveLeft, kMoveRight
  TBitaMissile Missiles[kMissileCount];
  bool GunSide = false;              // side of the next side shot: true right
  int32_t TrailSystem = 0, TrailEmitter = 0;
  int32_t ExplosionSound = 0;
  int32_t BonusSounds[kBonusKinds] = {}; // [kind - 1]: a bonus of that kind caught
  int32_t ShotSound = 0;
  uint8_t MoveDir = 0;               // where the bat moved this frame: kMoveNone, kMoveLeft, kMoveRight

  void Init();
  void Reinit();                     // after an engine restart; the bat's state stays
  void Update(long double step);                     // one frame: control, firing, exhaust, or the explosion
  void Reposition();
  void SetSize(int32_t size, int32_t mode);
  void Bump();                       // a ball bounced off the bat
  void Resize(uint8_t size);         // a size bonus: new pictures and boxes when the size changes
  void ChangeMode(int32_t mode);     // the gun or sticky bonus: pictures, gun shown in gun mode, boxes
  void ShowPictures();               // body picture for Size and Mode, gun picture for Size

private:
  void MakeEngineObjects();
  void StartExplosion();
  void ExplosionStep(uint32_t now, long double step);
  void Fire();
  void SideShot(bool centre);
  void MoveBy(long double dx, uint8_t dir);
};

// A bat's mouse direction in a window: the cursor's x against the desktop's middle.
uint8_t WindowedMouseDir(int cursorX, int desktopWidth);
// In full screen: the engine pointer's x (0 .. 1) against the picture's middle.
uint8_t FullScreenMouseDir(float mouseX);
// The signed distance the bat at `x` moves in a frame toward `dir` (1 left, 2 right): `step`, cut short at the
// limit, so that a long frame (a loaded machine) never carries the bat out of the field.
long double BatStepWithinLimits(long double x, long double step, uint8_t dir);
// The pad's stick as a share of the bat's full speed: -1 (full left) .. 1 (full right) in proportion to the tilt,
// 0 within the dead zone.
long double StickTilt(int axisValue, int deadZone);
