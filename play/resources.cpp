// Every texture, sprite, particle system and sound of play: made once per run, and again after every
// reopening of the engine while a game is on.
#include <fstream>

#include "core/music.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "play/background.h"
#include "play/game.h"
#include "sprites/pack_pictures.h"

namespace {

// The drone's exhaust, made into JetSystem and JetEmitter by both CreateResources and
// RecreateResources.
constexpr ParticleSpec kJet{100, {0, -100, 80}, 10, {1, 1, 1}, {0.6f, 0.6f, 0.6f}, 0.2f,
                            {0, -1, 0}, {0, -1, 0}, {0.1f, 0.05f}, {0.1f, 0.2f}};
// Each explosion gets one red cloud and kExplosionSparks yellow sparks. The two specs differ only
// in colour and the last two pairs.
constexpr ParticleSpec kExplosionCloud{10, {0, 0, 100}, 10, {1, 0, 0}, {1, 0, 0}, 0.7f,
                                       {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.5f, 0.5f}};
constexpr ParticleSpec kExplosionSpark{10, {0, 0, 100}, 10, {1, 1, 0}, {1, 1, 0}, 0.7f,
                                       {0, 0, 0}, {0, 0, 0}, {0.1f, 0.1f}, {0.1f, 0.1f}};
// Enemy bursts have the colour of their enemy's kind: orange, light blue, green.
constexpr iColor3 kBurstColours[kEnemyKinds] = {{1, 156 / 255.0f, 0}, {0, 156 / 255.0f, 1}, {0, 1, 84 / 255.0f}};

// Each MakeDrone call puts the drone back at x 0 and this height.
constexpr long double kDroneStartY = -10;

// The pictures of play must fill the game's texture tables exactly.
static_assert(kEnemyKinds == assets::kEnemyKindCount);
// These fail the build when a pack table and the game's texture arrays differ in size.
static_assert(kBonusKinds * kBonusFrames == assets::kBonusPictures.Count);
static_assert(kAsteroidFrames == assets::kAsteroidPictures.Count);
static_assert(kBatModes == assets::kBatBodies[0].Count);
static_assert(kBackPictures == assets::kPlayBackgrounds.Count + assets::kSkyBody.Count);

ParticleSpec BurstSpec(int index) {
  const iColor3 colour = kBurstColours[index / kEnemiesPerKind];
  return ParticleSpec{10, {0, 0, 100}, 10, colour, colour, 2.0f, {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.5f, 0.5f}};
}

void LoadBlockTextures(TGame& game) {
  LoadRunTextures(assets::kBlocks, game.BlockTex);
  LoadRunTextures(assets::kBlockDebris, game.BlockShardTex);
}

void LoadExploAndAsteroidTextures(TGame& game) {
  LoadRunTextures(assets::kBlasts, game.ExploTex);
  LoadRunTextures(assets::kAsteroidPictures, game.AsteroidTex);
}

void LoadPieceTextures(TGame& game) {
  // Each size row of BatTex is filled with that size's pictures, one per mode.
  for (int size = 0; size < kBatSizes; ++size) LoadRunTextures(assets::kBatBodies[size], game.BatTex[size]);  // by mode
  for (int size = 0; size < kBatSizes; ++size) game.GunTex[size] = LoadRunTexture(assets::kBatGuns[size], 0);
  for (int k = 0; k < kBatPieces; ++k) game.BatShardTex[k] = LoadRunTexture(assets::kBatShards[k], 0);
  LoadRunTextures(assets::kMissiles, game.MissileTex);
  for (int kind = 0; kind < kEnemyKinds; ++kind) LoadRunTextures(assets::kEnemyPictures[kind], game.EnemyTex[kind]);
  // The bonus pictures run kind after kind. Kind index 1, frame 0 is picture kBonusFrames, which
  // is why the assert above demands an exact fit.
  for (int kind = 0; kind < kBonusKinds; ++kind)
    for (int frame = 0; frame < kBonusFrames; ++frame)
      game.BonusTex[kind][frame] = LoadRunTexture(assets::kBonusPictures, kBonusFrames * kind + frame);
}

void LoadBallTextures(TGame& game) {
  game.BallTex = iTextureCreate("data\\Bubble.png");
  game.BallGlareTex = iTextureCreate("data\\BubbleGlare.png");
  game.BallArmoredTex = iTextureCreate("data\\BubbleArmored.png");
}

void LoadBackTextures(TGame& game) {
  // The background pictures, then the body that crosses the sky.
  LoadRunTextures(assets::kPlayBackgrounds, game.BackTex);
  // The sky body goes in the slot right after the backgrounds.
  game.BackTex[assets::kPlayBackgrounds.Count] = LoadRunTexture(assets::kSkyBody, 0);
}

}  // namespace

void TGame::MakeSounds() {
  LevelCompleteSound = iSoundCreate("sound\\level_complete.wav", 0);
  GameOverSound = iSoundCreate("sound\\game_over.wav", 0);
  OutOfTimeSound = iSoundCreate("sound\\out_time.wav", 0);
}

void TGame::MakeFragmentSprites() {
  for (Fragment& fragment : Fragments) {
    fragment.Sprite.CreateBlank(14);
    SetMeshScreenSize(fragment.Sprite.Mesh, assets::kBlockDebris.Width, assets::kBlockDebris.Height);
  }
}

void TGame::MakeExplosionSystems(Explosion& explosion) {
  MakeParticles(kExplosionCloud, explosion.CloudSystem, explosion.CloudEmitter);
  for (int k = 0; k < kExplosionSparks; ++k)
    MakeParticles(kExplosionSpark, explosion.SparkSystems[k], explosion.SparkEmitters[k]);
}

void TGame::MakeEnemyBurst(int index) {
  MakeParticles(BurstSpec(index), EnemyBursts[index].System, EnemyBursts[index].Emitter);
}

void TGame::MakeBackgroundSprites() {
  TMeshSprite* layers[4] = {&BackSlowA, &BackSlowB, &BackFastA, &BackFastB};
  for (int k = 0; k < 4; ++k) {
    CreateRunSprite(*layers[k], assets::kPlayBackgrounds, 0, 0, 0, 10, false);
    // k % 2 gives each A sprite BackTex[0] and each B sprite BackTex[1]. SetBackgroundPictures
    // then sets the pictures for BackgroundKind.
    iMeshTextureSet(layers[k]->Mesh, BackTex[k % 2]);
  }
  CreateRunSprite(ArcSprite, assets::kSkyBody, 0, 0, 0, 10, false);
  iMeshTextureSet(ArcSprite.Mesh, BackTex[6]);
}

void TGame::MakeDrone() {
  CreateRunSprite(FloorSprite, assets::kSafetyFloor, 0, 0, 560, 10, false);
  DroneSprite.Create("data\\DB.png", 129, 33, 0, 0, 10, false);
  DroneX = 0;
  DroneY = kDroneStartY;
  // The drone's picture is drawn 0.4 field units above DroneY.
  SetMeshScreenPos(DroneSprite.Mesh, FieldPixelX(DroneX), FieldPixelY(DroneY + 0.4L));
}

void TGame::MakeHud() {
  HudSprite.CreateBlank(17);
  SetMeshScreenSize(HudSprite.Mesh, assets::kHudFrame.Width, assets::kHudFrame.Height);
  // The HUD frame is centred on the 800 x 600 screen.
  SetMeshScreenPos(HudSprite.Mesh, 400, 300);
  HudTex = LoadRunTexture(assets::kHudFrame, 0);
}

// Once per run: the textures and engine objects of play, fresh pieces and pools, and the counters
// of a new game.
void TGame::CreateResources() {
  MakeParticles(kJet, JetSystem, JetEmitter);
  PauseSprite.Create("data\\Pause.png", 800, 600, 0, 0, 18, false);
  LoadBlockTextures(*this);
  MakeFragmentSprites();
  for (Explosion& explosion : Explosions) {
    MakeExplosionSystems(explosion);
    explosion.Active = false;
  }
  LoadExploAndAsteroidTextures(*this);
  LoadPieceTextures(*this);
  LoadBallTextures(*this);
  MakeSounds();

  // One frame is rendered so the loading picture shows while the rest is made.
  Scene.LoadingPicture.Show();
  iRender();

  // The counters go through the setters because they are stored masked.
  SetLevel(0);
  SetScore(0);
  SetLives(3);
  SetAmmo(0);

  LoadBackTextures(*this);
  MakeBackgroundSprites();
  for (TAsteroid& asteroid : Asteroids) asteroid.Init(AsteroidTex);
  MakeDrone();

  Bat.Init();
  for (TBubble& ball : Balls) ball.Init();

  // Slot kBonusesPerKind * (j - 1) + k holds copy k of kind j. Kind 2's first copy sits at
  // kBonusesPerKind.
  Bonuses.clear();
  Bonuses.resize(kBonusCount);
  for (int j = 1; j <= kBonusKinds; ++j)
    for (int k = 0; k < kBonusesPerKind; ++k) Bonuses[kBonusesPerKind * (j - 1) + k].Init(j);
  Enemies.clear();
  Enemies.resize(kEnemyCount);
  for (int j = 1; j <= kEnemyKinds; ++j)
    for (int k = 0; k < kEnemiesPerKind; ++k) {
      TEnemy& enemy = Enemies[kEnemiesPerKind * (j - 1) + k];
      enemy.Init(j);
      // The slot number is also the index of the enemy's burst, since EnemyBursts[k] belongs to
      // Enemies[k].
      enemy.Slot = kEnemiesPerKind * (j - 1) + k;
    }
  for (int k = 0; k < kEnemyBurstCount; ++k) {
    MakeEnemyBurst(k);
    EnemyBursts[k].Active = false;
  }

  MakeHud();
  SplashSprite.Create("data\\splash.png", 800, 600, 0, 0, 19, false);
  SplashSprite.SetAlpha(0.3f);

  // GameOverTimer starts at the full wait, as it stands whenever no game-over wait runs.
  LevelComplete = false;
  ResourcesCreated = true;
  GameOverTimer = kGameOverWait;
}

// The engine objects are rebuilt, but the counters, blocks, bonuses and enemies are kept. Existing
// pieces get Reinit rather than Init, so the game continues where it stood.
void TGame::RecreateResources() {
  MakeParticles(kJet, JetSystem, JetEmitter);
  PauseSprite.Create("data\\Pause.png", 800, 600, 0, 0, 18, false);

  LoadBackTextures(*this);
  MakeBackgroundSprites();
  // Called right after MakeBackgroundSprites, because the new sprites carry only the default
  // pictures.
  SetBackgroundPictures();  // the level's pictures and places for its BackgroundKind

  LoadBlockTextures(*this);
  MakeFragmentSprites();
  // The Active flags and ages of explosions are left as they were. Only their particle systems are
  // remade.
  for (Explosion& explosion : Explosions) MakeExplosionSystems(explosion);

  LoadExploAndAsteroidTextures(*this);
  for (TAsteroid& asteroid : Asteroids) asteroid.Reinit();

  MakeDrone();

  LoadPieceTextures(*this);
  LoadBallTextures(*this);
  MakeSounds();
  SplashSprite.Create("data\\splash.png", 800, 600, 0, 0, 19, false);
  SplashSprite.SetAlpha(0.3f);

  if (!SavingSuspended()) {
    // An empty marker that the blocks are about to be rebuilt; a folder that cannot take it changes nothing.
    std::ofstream marker(platform::ResolvePath("BEFORE_BLOCKS_REINIT.txt"), std::ios::trunc);
  }

  // The pieces' Reinit calls come after all textures are reloaded above.
  for (TBlock& block : Blocks) block.Reinit();
  for (TBubble& ball : Balls) ball.Reinit();
  for (TBonus& bonus : Bonuses) bonus.Reinit();
  for (TEnemy& enemy : Enemies) enemy.Reinit();
  // The bursts are remade in place and keep their Active state.
  for (int k = 0; k < kEnemyBurstCount; ++k) MakeEnemyBurst(k);

  Bat.Reinit();

  MakeHud();
  // Binds the texture that MakeHud just loaded to the newly created HUD mesh.
  iMeshTextureSet(HudSprite.Mesh, HudTex);
  // The music comes back with the rest of the scene, by the screen the game is on (RestoreMusic).
}
