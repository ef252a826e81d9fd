// The game in progress: counters, the start of a game and of a level, its blocks, and the reset of the bat
// and the balls after a lost life.
#include "play/game.h"

#include <cmath>

#include "core/game_random.h"
#include "core/level_sets.h"
#include "core/music.h"
#include "core/scene_globals.h"
#include "engine/engine.h"
#include "pieces/play_world.h"
#include "platform/platform.h"
#include "play/background.h"

// The one game in progress; its constructor hands the play world pointers into this object, so
// those pointers stay valid only as long as this object does.
TGame Game;

// Fills the shared play world before any piece runs: pointers to the game's containers and flags,
// spans over the texture tables flattened row by row, and callbacks that route score, ammo,
// bonuses, lost bats and held balls back into this game.
TGame::TGame() {
  TPlayWorld& world = PlayWorld();
  world.Bat = &Bat;
  world.Blocks = &Blocks;
  world.Bonuses = &Bonuses;
  world.Enemies = &Enemies;
  world.Fragments = Fragments;
  world.Explosions = Explosions;
  world.EnemyBursts = EnemyBursts;
  world.FloorActive = &FloorActive;
  world.FloorSprite = &FloorSprite;
  world.DroneActive = &DroneActive;
  world.DroneX = &DroneX;
  world.DroneY = &DroneY;

  world.BallTex = &BallTex;
  world.BallGlareTex = &BallGlareTex;
  world.BallArmoredTex = &BallArmoredTex;
  // The two-dimensional table is viewed as one run of kBatSizes times kBatModes entries, rows laid
  // end to end.
  world.BatTex = std::span<const int32_t>(&BatTex[0][0], kBatSizes * kBatModes);
  world.GunTex = GunTex;
  world.BatShardTex = BatShardTex;
  world.MissileTex = MissileTex;
  world.EnemyTex = std::span<const int32_t>(&EnemyTex[0][0], kEnemyKinds * kEnemyFrames);
  world.BonusTex = std::span<const int32_t>(&BonusTex[0][0], kBonusKinds * kBonusFrames);
  world.BlockTex = BlockTex;
  world.BlockShardTex = BlockShardTex;
  world.ExploTex = ExploTex;
  world.AsteroidTex = AsteroidTex;

  world.AddScore = [this](int32_t points) { SetScore(GetScore() + points); };
  world.GetAmmo = [this] { return GetAmmo(); };
  world.SetAmmo = [this](int32_t ammo) { SetAmmo(ammo); };
  world.Grid = &Grid;
  world.MovingBlockCount = [this] { return Paths.size(); };
  // A lost bat with lives to spare resets bat and balls and takes a life; on the last life the
  // count stays and game over starts instead. A lost-life bonus, by contrast, leaves bat and balls
  // where they are.
  world.BatLost = [this] {
    if (GetLives() > 1) {
      ResetBatAndBalls();
      SetLives(GetLives() - 1);
    } else {
      StartGameOver();
    }
  };
  world.ApplyBonus = [this](int32_t kind) { ApplyBonus(kind); };
  world.DropFromDestroyedBlock = DropFromDestroyedBlock;
  world.CarryHeldBalls = [this](long double dx) { ::CarryHeldBalls(Balls, dx); };
  world.ServeHeldBalls = [this] { ::ServeHeldBalls(Balls); };
  world.AnyBallInPlay = [this] { return ::AnyBallInPlay(Balls); };
}

// "УРОВЕНЬ " and "УРОВЕНЬ ПРОЙДЕН!" in the fonts' code page.
const char kLevelCaption[9] = "\x93\x90\x8E\x82\x85\x8D\x9C ";
const char kCompleteCaption[17] = "\x93\x90\x8E\x82\x85\x8D\x9C \x8F\x90\x8E\x89\x84\x85\x8D!";

namespace {
// Score, Level, Lives and Ammo hold their values XORed with this mask; only the getters and
// setters below undo it, so reading those fields directly gives the masked number.
constexpr int32_t CounterMask = 0x5A3C96E1;
constexpr int32_t kStartLives = 3;
constexpr long double kBatStartY = -10;
constexpr long double kBatEntryX = 19;  // just outside the right edge; the bat slides in from here

// Ball 1 alive and resting on top of the bat, waiting to be served.
void PutFirstBallOnBat(TBubble& first, const TBita& bat) {
  first.Alive = true;
  first.Flying = false;
  first.X = bat.X;
  first.Y = bat.Y + bat.HalfHeight + first.Radius;
  first.Reposition();
  first.Stuck = false;
}
}  // namespace

// ---- Rules ---------------------------------------------------------------------------------------------------

long double LevelClockSeconds(int32_t level) {
  // Levels below 1 count as level 1. Level 1 gets 20 / 1 * 1.5 + 260 = 290 seconds, level 10 gets
  // 263; the clock shrinks towards 260 as levels rise.
  if (level < 1) level = 1;
  return 20.0L / level * 1.5L + 260;
}

// The seconds within the minute, taken from the absolute value, so a clock run past zero still
// shows a number from 0 to 59: -75.4 gives floor(75.4) = 75, and 75 % 60 = 15.
int32_t ShownClockSecond(long double seconds) {
  return static_cast<int32_t>(static_cast<long long>(std::floor(std::fabs(seconds))) % 60);
}

// While more than one second is left, each frame takes a quarter second and returns 1 with it; at
// one second or less the time is left as it is and 0 comes back.
TimeBonusStep TimeBonusFrame(long double levelTime) {
  if (levelTime > 1) return {levelTime - 0.25L, 1};
  return {levelTime, 0};
}

// A penalty that would take the score below zero does nothing: 12 becomes 2, 7 stays 7.
int32_t ScoreAfterPenalty(int32_t score) { return score - 10 >= 0 ? score - 10 : score; }

void DropFromDestroyedBlock(long double x, long double y) {
  // One chance in six of a bonus; kinds run 1 to 17 with 17 folded back to 1, so kind 1 comes
  // twice as often as any other. Failing that, one chance in ten of one of three enemies.
  if (Random(6) == 3) {
    int kind = Random(17) + 1;
    if (kind == 17) kind = 1;
    DropBonus(kind, x, y);
  } else if (Random(10) == 1) {
    FreeEnemy(Random(3) + 1, x, y);
  }
}

std::string GameFile(const char* gamePath) { return platform::ResolvePath(gamePath); }

// The levels of the set being played: the built-in files of data/, or a player's set compiled in memory.
int32_t PlayedLevelCount() {
  // A null pointer means no set compiled in memory, so the built-in file is read instead; the same
  // choice is made in each of the three functions here.
  const std::vector<uint8_t>* levels = PlayedLevelsDat();
  return levels ? LevelCountOf(*levels) : ReadLevelCount(GameFile("data\\Levels.dat"));
}

void PlayedLevelGrid(int32_t level, int32_t grid[kGridRows][kGridColumns]) {
  const std::vector<uint8_t>* levels = PlayedLevelsDat();
  levels ? LevelGridOf(*levels, level, grid) : ReadLevelGrid(GameFile("data\\Levels.dat"), level, grid);
}

std::vector<MovingBlockSpec> PlayedLevelPaths(int32_t level) {
  const std::vector<uint8_t>* dynamic = PlayedDynamicDat();
  return dynamic ? LevelPathsOf(*dynamic, level) : ReadLevelPaths(GameFile("data\\Dynamic.dat"), level);
}

// ---- Counters ------------------------------------------------------------------------------------------------

int32_t TGame::GetScore() const { return Score ^ CounterMask; }
int32_t TGame::GetLevel() const { return Level ^ CounterMask; }
int32_t TGame::GetLives() const { return Lives ^ CounterMask; }
int32_t TGame::GetAmmo() const { return Ammo ^ CounterMask; }
void TGame::SetScore(int32_t value) {
  // A negative value is ignored and the score keeps its last value.
  if (value >= 0) Score = value ^ CounterMask;
}
void TGame::SetLevel(int32_t value) { Level = value ^ CounterMask; }
void TGame::SetLives(int32_t value) { Lives = value ^ CounterMask; }
void TGame::SetAmmo(int32_t value) { Ammo = value ^ CounterMask; }

int32_t TGame::GridAt(int32_t row, int32_t column) const { return Grid.At(row, column); }

void TGame::SetGrid(int32_t row, int32_t column, int32_t value) { Grid.Set(row, column, value); }

int TGame::CountedBlocksAlive() const {
  int count = 0;
  for (const TBlock& block : Blocks)
    if (block.Alive && block.BlockType <= 9) ++count;
  return count;
}

// ---- A game and its levels -------------------------------------------------------------------------------------

void TGame::ResetGame() {
  ClearBlocks();
  SetScore(0);
  SetLives(kStartLives);
  SetLevel(0);
  // A game given up during the game-over wait leaves the next one its whole wait.
  GameOverPending = false;
  GameOverTimer = kGameOverWait;
}

void TGame::ClearBlocks() {
  Blocks.clear();  // each block destroys its own sprite
  SetAmmo(0);
  StopMusic();
}

void TGame::BuildBlocks() {
  Paths.clear();
  const int32_t level = GetLevel();
  // Moving blocks are added first, each at its path's first waypoint; the waypoint is copied
  // before the path is moved into Paths, since the move may leave the spec's path empty.
  for (MovingBlockSpec& spec : PlayedLevelPaths(level)) {
    const Waypoint first = spec.Path.Waypoints[0];
    Paths.push_back(std::move(spec.Path));
    TBlock& block = Blocks.emplace_back();
    block.Index = static_cast<int32_t>(Blocks.size()) - 1;
    block.Init(static_cast<uint8_t>(spec.BlockType));
    block.X = CellCentreX(first.Column);
    block.Y = CellCentreY(first.Row);
    block.Reposition();
    block.Column = first.Column;
    block.Row = first.Row;
  }
  // The grid is addressed from 1 in both rows and columns.
  for (int32_t r = 1; r <= kGridRows; ++r)
    for (int32_t c = 1; c <= kGridColumns; ++c) {
      const CellBlocks cell = BlocksOfCell(GridAt(r, c));
      if (cell.MainType == 0) continue;
      // A cell with ReserveCount 2 yields its main block and two reserves, all on the same cell
      // centre.
      for (int k = 0; k <= cell.ReserveCount; ++k) {
        TBlock& block = Blocks.emplace_back();
        block.Index = static_cast<int32_t>(Blocks.size()) - 1;
        block.Init(static_cast<uint8_t>(k == 0 ? cell.MainType : cell.ReserveType));
        block.X = CellCentreX(c);
        block.Y = CellCentreY(r);
        block.Reposition();
        block.Column = c;
        block.Row = r;
        if (k > 0) block.Alive = false;  // a reserve waits for its block's first hit
      }
    }
}

// Puts the bat just past the right edge to slide in, normal mode and size, drone off and missiles
// stopped; ball 1 rests on the bat at serve speed and every other ball is dead with plain kind and
// picture.
void TGame::ResetBatAndBalls() {
  DroneActive = false;
  DroneSprite.Hide();

  Bat.BodySprite.Show();
  for (TBitaMissile& missile : Bat.Missiles) {
    missile.Active = false;
    missile.Sprite.Hide();
  }
  Bat.X = kBatEntryX;
  Bat.Y = kBatStartY;
  Bat.Reposition();
  Bat.Exploding = false;
  Bat.Bumped = false;
  Bat.Mode = kBatModeNormal;
  Bat.GunSprite.Hide();
  Bat.Size = 1;
  Bat.ShowPictures();
  Bat.SetSize(Bat.Size, Bat.Mode);

  BatEntering = true;

  TBubble& first = Balls[0];
  PutFirstBallOnBat(first, Bat);
  first.Speed = kServeSpeed;
  first.SpeedLevel = 0;
  first.BallKind = 0;
  iMeshTextureSet(first.BallSprite.Mesh, BallTex);
  for (int m = 1; m < kBallCount; ++m) {
    TBubble& ball = Balls[m];
    ball.BallKind = 0;
    ball.Alive = false;
    ball.Flying = false;
    ball.Speed = kServeSpeed;
    ball.SpeedLevel = 0;
    ball.Stuck = false;
    iMeshTextureSet(ball.BallSprite.Mesh, BallTex);
  }
}

void TGame::StartLevel() {
  for (Fragment& fragment : Fragments) fragment.Active = false;
  for (Explosion& explosion : Explosions) explosion.Active = false;
  for (EnemyBurst& burst : EnemyBursts) burst.Active = false;
  FloorActive = false;
  for (TAsteroid& asteroid : Asteroids) asteroid.Active = false;

  // The first drifting asteroid comes 1.5 to just under 3 seconds in.
  AsteroidTimer = Random(1500) / 1000.0L + 1.5L;

  Bat.BodySprite.Show();
  PauseSprite.Hide();
  SetAmmo(0);
  BatEntering = false;

  // The loading picture is shown and one frame rendered before the level is read, so it is on
  // screen while the grid and paths load.
  Scene.LoadingPicture.Show();
  iRender();

  // The level counter rises before its grid is read; after ResetGame sets 0, the first level read
  // is 1.
  SetLevel(GetLevel() + 1);
  PlayedLevelGrid(GetLevel(), Grid.Cells);

  for (TEnemy& enemy : Enemies) enemy.Active = false;

  // One of the three background kinds, 1 to 3; orbits are set up before the pictures are chosen.
  BackgroundKind = static_cast<uint8_t>(Random(3) + 1);
  if (BackgroundKind == kBackgroundOrbits) StartOrbitingAsteroids();
  SetBackgroundPictures();
  iMeshTextureSet(HudSprite.Mesh, HudTex);

  for (TBonus& bonus : Bonuses) bonus.Active = false;
  Bat.Exploding = false;

  BuildBlocks();
  // ResetBatAndBalls also arms the slide-in and places the bat at its entry point; the lines after
  // it move the bat back to the middle.
  ResetBatAndBalls();

  // A level starts with the bat in the middle; the slide-in ends on the first frame after the caption.
  Bat.X = 0;
  Bat.Y = kBatStartY;
  Bat.Reposition();
  Bat.Bumped = false;
  Bat.Exploding = false;
  Bat.Mode = kBatModeNormal;
  Bat.Size = kBatNormal;
  Bat.SetSize(kBatNormal, kBatModeNormal);

  // ResetBatAndBalls marks the other balls dead but leaves their sprites; here they are hidden
  // too.
  for (int m = 1; m < kBallCount; ++m) {
    TBubble& ball = Balls[m];
    ball.Alive = false;
    ball.Flying = false;
    ball.BallSprite.Hide();
    ball.GlareSprite.Hide();
    ball.Stuck = false;
  }
  // Ball 1 is placed again because ResetBatAndBalls put it on the bat at the entry position.
  PutFirstBallOnBat(Balls[0], Bat);

  Scene.LoadingPicture.Hide();
  ShowPlayfield();

  LevelTime = LevelClockSeconds(GetLevel());
  ArcTime = LevelTime;
  // The tenth of a second keeps ArcPosition's divisor above zero and starts the arc just short of
  // the right edge: level 1 gives 290 * 800 / 290.1, about 799.7 pixels.
  ArcTimeStart = LevelTime + 0.1L;

  GameOverPending = false;
  LevelComplete = false;
  CompleteHold = -1;
  LevelIntro = true;
  IntroHold = 2.0L;
  IntroScale = 0;
  IntroPhase = 0;
  IntroAlpha = 0;
  IntroFadeIn = true;
  LastPenaltySecond = 0;
  // For 290 seconds the shown second starts at 290 % 60 = 50.
  ClockSecond = ShownClockSecond(LevelTime);

  PlayMusic(kGameTrack);
}
