// The game in progress: counters, pieces, pools, level layout, timers and every engine object of play.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/pack_table.h"
#include "pieces/ball.h"
#include "pieces/bat.h"
#include "pieces/block.h"
#include "pieces/bonus.h"
#include "pieces/effects.h"
#include "pieces/enemy.h"
#include "play/asteroid.h"
#include "play/level_files.h"
#include "sprites/mesh_sprite.h"

// Pool sizes. Every pool is a fixed array made once; when a pool is full the effect is skipped.
constexpr int kBallCount = 20;       // Balls[0] is ball 1, served at the start of every life
constexpr int kFragmentCount = 200;
constexpr int kExplosionCount = 20;
constexpr int kEnemyBurstCount = 9;  // EnemyBursts[k] belongs to Enemies[k]

// Picture counts, as the pack table gives them.
constexpr int kExploPictures = assets::kBlasts.Count;
constexpr int kBackPictures = assets::kPlayBackgrounds.Count + assets::kSkyBody.Count;
constexpr int kMissilePictures = assets::kMissiles.Count;

constexpr long double kGameOverWait = 3.0L;  // seconds the game-over (or congratulations) picture stays

// Level caption texts, in the fonts' code (CP866 capitals): "УРОВЕНЬ " and "УРОВЕНЬ ПРОЙДЕН".
extern const char kLevelCaption[9];
extern const char kCompleteCaption[17];

class TGame {
public:
  TGame();                           // hands the pieces their world (pieces/play_world.h)

  // Counters, kept masked; read and written only through these.
  int32_t GetScore() const;
  int32_t GetLevel() const;
  int32_t GetLives() const;
  int32_t GetAmmo() const;
  void SetScore(int32_t value);      // a negative value is ignored
  void SetLevel(int32_t value);
  void SetLives(int32_t value);
  void SetAmmo(int32_t value);

  void ResetGame();                  // a game ends or is abandoned: no blocks, score 0, lives 3, level 0, no wait
  void ClearBlocks();                // destroys every block; ammo 0; both music tracks stop
  void StartLevel();                 // sets up the next level
  void BuildBlocks();                // the level's moving blocks, then the grid's blocks
  void ResetBatAndBalls();           // the bat slides in again with ball 1 on it; the other balls leave play
  void CreateResources();            // every engine object of play, once per run
  void RecreateResources();          // the same after an engine restart, keeping the game
  void UpdatePlay(long double step);                 // one frame of play, then the clock's figure
  // The last life lost (the bat blown up, or a lose-a-life bonus with one life left): the bat and balls back
  // in place, the game-over picture and its sound; the field stands still under the picture until it goes.
  void StartGameOver();
  // A caught bonus of `kind` (BonusKind): its sound, its points and its effect (play/bonus_effects.cpp).
  void ApplyBonus(int32_t kind);

  // The background (play/background_step.cpp). One frame of it and its asteroids, the second step of the
  // update of play:
  void UpdateBackground(long double step);
  // Background 3 at the start of a level: puts Random(3) + 2 asteroids in orbit, numbers 1 .. n.
  void StartOrbitingAsteroids();
  // The pictures and places of the background layers for BackgroundKind, as a level starts with them (also
  // after an engine restart, which rebuilds the sprites).
  void SetBackgroundPictures();

  // Every picture of play shown or hidden in one go (play/playfield.cpp).
  void ShowPlayfield();              // shows every picture of play in use
  void HidePlayfield();              // hides every picture of play

  // Grid cell (row, column), both from 1; 0 outside the grid.
  int32_t GridAt(int32_t row, int32_t column) const;
  void SetGrid(int32_t row, int32_t column, int32_t value); // ignored outside the grid
  // The number of counted blocks (type 9 or below) still alive; the level is complete at 0.
  int CountedBlocksAlive() const;

private:
  int32_t Score = 0;                 // masked
  int32_t Level = 0;                 // masked
  int32_t Lives = 0;                 // masked
  int32_t Ammo = 0;                  // masked

public:
  TBita Bat;
  TBubble Balls[kBallCount];
  TMeshSprite BackSlowA, BackSlowB;  // the slow background layer, one screen apart
  TMeshSprite BackFastA, BackFastB;  // the fast layer
  TMeshSprite ArcSprite;             // crosses the sky in background kind 2
  Fragment Fragments[kFragmentCount];
  Explosion Explosions[kExplosionCount];
  std::vector<MovingPath> Paths;     // the block on path i is Blocks[i]
  int32_t BlockTex[kBlockPictures] = {};        // [t - 1]: block type t
  int32_t BlockShardTex[kBlockPictures] = {};   // [t - 1]: debris of type t
  int32_t ExploTex[kExploPictures] = {};
  int32_t AsteroidTex[kAsteroidFrames] = {};
  int32_t BonusTex[kBonusKinds][kBonusFrames] = {}; // [kind - 1][frame - 1]
  int32_t BackTex[kBackPictures] = {};
  TAsteroid Asteroids[kAsteroidCount];
  long double AsteroidTimer = 0;     // seconds until the next asteroid launch (background 1)
  std::vector<TBlock> Blocks;        // the moving blocks first, in the order of Paths
  int32_t EnemyTex[kEnemyKinds][kEnemyFrames] = {}; // [kind - 1][frame - 1]
  int32_t BatTex[kBatSizes][kBatModes] = {};        // [size - 1][mode - 1]
  int32_t GunTex[kBatSizes] = {};   // the gun overlay, [size - 1]
  int32_t BatShardTex[kBatPieces] = {};      // the bat's shards
  int32_t MissileTex[kMissilePictures] = {}; // the missiles
  TBlockGrid Grid;                   // what stands in each cell, kept in step with the blocks
  TMeshSprite FloorSprite;           // the safety floor, 802 x 22
  bool FloorActive = false;
  TMeshSprite DroneSprite;           // 129 x 33, follows the balls along the bottom
  long double DroneX = 0, DroneY = 0; // field units (y stays -10)
  bool DroneActive = false;
  int32_t BallGlareTex = 0, BallTex = 0, BallArmoredTex = 0;
  long double CompleteScale = 0, CompleteAlpha = 0;
  bool CompleteFadeIn = false;
  long double CompletePhase = 0;
  long double IntroPhase = 0;
  long double IntroScale = 0, IntroAlpha = 0;
  bool IntroFadeIn = false;
  TMeshSprite PauseSprite;
  TMeshSprite HudSprite;             // 802 x 600 frame over the field
  int32_t HudTex = 0;
  uint8_t BackgroundKind = 0;        // 1 .. 3, chosen per level
  bool ResourcesCreated = false;
  std::vector<TBonus> Bonuses;       // 48: kind 1 (three), kind 2 (three), ...
  std::vector<TEnemy> Enemies;       // 9: kind 1 (three), kind 2, kind 3
  EnemyBurst EnemyBursts[kEnemyBurstCount];
  bool LevelComplete = false;        // the level-complete sequence is running
  bool LevelIntro = false;           // the level caption shows
  bool GameOverPending = false;      // the game has ended and waits GameOverTimer
  long double GameOverTimer = 0;     // seconds; 3.0 whenever no wait runs
  long double LevelTime = 0;         // seconds left; below 0 the level runs in overtime
  int32_t ClockSecond = 0;           // the seconds figure the play clock shows, as the last frame of play left it
  int32_t LastPenaltySecond = 0;     // the overtime second last charged
  long double ArcTime = 0;           // a second level clock that moves ArcSprite
  long double CompleteHold = 0;      // above 0 while the level-complete caption shows, -1 after
  long double IntroHold = 0;         // above 0 while the level caption shows, -1 after
  long double ArcTimeStart = 0;      // LevelTime at the start of the level + 0.1
  TMeshSprite SplashSprite;          // alpha 0.3
  bool BatEntering = false;          // the bat and ball 1 slide in after a reset
  int32_t LevelCompleteSound = 0, GameOverSound = 0, OutOfTimeSound = 0;
  int32_t JetSystem = 0, JetEmitter = 0; // the drone's exhaust
  long double DroneTime = 0;         // seconds the drone has left

private:
  void MakeBackgroundSprites();
  void MakeExplosionSystems(Explosion& explosion);
  void MakeEnemyBurst(int index);
  void MakeDrone();
  void MakeHud();
  void MakeSounds();
  void MakeFragmentSprites();
  void UpdateFragments(long double step);
  void UpdateExplosions(long double step);
  void UpdateEnemyBursts(long double step);
  void UpdateIntro(long double step);
  bool UpdateComplete();             // true when the frame ends here
  void UpdateSlideIn(long double step);
  void UpdateNormalPlay(long double step);
  void UpdateField(long double step);
  void MoveBlocks(long double step);
  void UpdateDrone(long double step);
  void EndOfGameWait();
};

extern TGame Game;

// The drop of a destroyed block of type 1 to 3 at (x, y): a bonus with chance 1/6 (kind 1 twice as likely as
// each other kind), otherwise an enemy with chance 1/10 of a random kind. Draws Random(6), then Random(17)
// for a bonus or Random(10) and Random(3) for an enemy.
void DropFromDestroyedBlock(long double x, long double y);

// Where a finished game goes once its picture has been shown: the name entry for a score of the table, else
// the main menu. Those screens sit above the game, so the shell hands the route in before the first frame;
// without one the game simply stops there.
using GameOverRoute = void (*)();
void SetGameOverRoute(GameOverRoute route);

// ---- Rules of play as plain functions --------------------------------------------------------------------
// Seconds on the clock at the start of a level: 20 / level * 1.5 + 260.
long double LevelClockSeconds(int32_t level);
// The seconds figure the play clock shows for so many seconds left: 65.7 -> 5, -7.2 -> 7.
int32_t ShownClockSecond(long double seconds);
// The clock and the score after one frame of the time bonus (4 points a second, the last second lost).
struct TimeBonusStep {
  long double LevelTime;
  int32_t Points;                    // added this frame (0 or 1)
};
TimeBonusStep TimeBonusFrame(long double levelTime);
// The score after an overtime second is charged (never below 0: a penalty larger than the score is ignored).
int32_t ScoreAfterPenalty(int32_t score);
// The real file of a game path, e.g. "data\\Levels.dat".
std::string GameFile(const char* gamePath);
// The levels of the set being played (core/level_sets.h): how many, a level's grid and its moving blocks.
int32_t PlayedLevelCount();
void PlayedLevelGrid(int32_t level, int32_t grid[kGridRows][kGridColumns]);
std::vector<MovingBlockSpec> PlayedLevelPaths(int32_t level);
