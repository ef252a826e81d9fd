// Every texture, sprite, particle system and sound of play: made once per run, and again after every
// reopening of the engine while a game is on.
#include <fstream>

#include "core/music.h"
#include "core/scene_globals.h"
#include "engine/engine.h"
#include "platform/platform.h"
#include "play/background.h"
#include "play/game.h"

namespace {

constexpr ParticleSpec kJet{100, {0, -100, 80}, 10, {1, 1, 1}, {0.6f, 0.6f, 0.6f}, 0.2f,
                            {0, -1, 0}, {0, -1, 0}, {0.1f, 0.05f}, {0.1f, 0.2f}};
constexpr ParticleSpec kExplosionCloud{10, {0, 0, 100}, 10, {1, 0, 0}, {1, 0, 0}, 0.7f,
                                       {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.5f, 0.5f}};
constexpr ParticleSpec kExplosionSpark{10, {0, 0, 100}, 10, {1, 1, 0}, {1, 1, 0}, 0.7f,
                                       {0, 0, 0}, {0, 0, 0}, {0.1f, 0.1f}, {0.1f, 0.1f}};
// Enemy bursts have the colour of their enemy's kind: orange, light blue, green.
constexpr iColor3 kBurstColours[kEnemyKinds] = {{1, 156 / 255.0f, 0}, {0, 156 / 255.0f, 1}, {0, 1, 84 / 255.0f}};

constexpr int kFragmentWidth = 16, kFragmentHeight = 15;
constexpr int kBackgroundTextureId = 1004060;
constexpr int kArcTextureId = 1004066;
constexpr int kHudTextureId = 1002050;
constexpr int kFloorTextureId = 1004100;
constexpr long double kDroneStartY = -10;

ParticleSpec BurstSpec(int index) {
  const iColor3 colour = kBurstColours[index / kEnemiesPerKind];
  return ParticleSpec{10, {0, 0, 100}, 10, colour, colour, 2.0f, {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f}, {0.5f, 0.5f}};
}

void LoadBlockTextures(TGame& game) {
  for (int i = 1; i <= kBlockPictures; ++i) game.BlockTex[i - 1] = LoadPackTexture("data\\Blocks.dat", i - 1, 1002079 + i);
  for (int i = 1; i <= kBlockPictures; ++i)
    game.BlockShardTex[i - 1] = LoadPackTexture("data\\BlocksExplo.dat", i - 1, 1004100 + i);
}

void LoadExploAndAsteroidTextures(TGame& game) {
  for (int i = 1; i <= kExploPictures; ++i) game.ExploTex[i - 1] = LoadPackTexture("data\\Explo.dat", i - 1, 1002999 + i);
  for (int i = 1; i <= kAsteroidFrames; ++i)
    game.AsteroidTex[i - 1] = LoadPackTexture("data\\Asteroid.dat", i - 1, 1004085 + i);
}

void LoadPieceTextures(TGame& game) {
  for (int j = 1; j <= kBatSizes; ++j)
    for (int k = 1; k <= kBatModes; ++k)
      game.BatTex[j - 1][k - 1] = LoadPackTexture("data\\Bita.dat", 3 * j + k - 4, 1003046 + 3 * j + k);
  for (int j = 1; j <= kBatSizes; ++j) game.BatTex2[j - 1] = LoadPackTexture("data\\Bita.dat", j + 11, 1003061 + j);
  for (int j = 1; j <= kBatPieces; ++j) game.BatTex3[j - 1] = LoadPackTexture("data\\Bita.dat", j + 17, 1003067 + j);
  for (int j = 1; j <= kMissilePictures; ++j) game.BatTex4[j - 1] = LoadPackTexture("data\\Bita.dat", j + 15, 1003065 + j);
  for (int j = 0; j < kEnemyKinds; ++j)
    for (int k = 0; k < kEnemyFrames; ++k)
      game.EnemyTex[j][k] = LoadPackTexture("data\\Enemies.dat", 5 * j + k, 1004010 + 5 * j + k);
  for (int j = 0; j < kBonusKinds; ++j)
    for (int k = 0; k < kBonusFrames; ++k)
      game.BonusTex[j][k] = LoadPackTexture("data\\Bonuses.dat", 8 * j + k, 1003085 + 8 * j + k);
}

void LoadBallTextures(TGame& game) {
  game.BallTex = iTextureCreate("data\\Bubble.png");
  game.BallGlareTex = iTextureCreate("data\\BubbleGlare.png");
  game.BallArmoredTex = iTextureCreate("data\\BubbleArmored.png");
}

void LoadBackTextures(TGame& game) {
  for (int j = 1; j <= kBackPictures; ++j) game.BackTex[j - 1] = LoadPackTexture("data\\GameBack.dat", j - 1, 1004059 + j);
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
    SetMeshScreenSize(fragment.Sprite.Mesh, kFragmentWidth, kFragmentHeight);
  }
}

void TGame::MakeExplosionSystems(Explosion& explosion) {
  MakeParticles(kExplosionCloud, explosion.SystemA, explosion.EmitterA);
  MakeParticles(kExplosionSpark, explosion.SystemB, explosion.EmitterB);
  MakeParticles(kExplosionSpark, explosion.SystemC, explosion.EmitterC);
  MakeParticles(kExplosionSpark, explosion.SystemD, explosion.EmitterD);
}

void TGame::MakeEnemyBurst(int index) {
  MakeParticles(BurstSpec(index), EnemyBursts[index].System, EnemyBursts[index].Emitter);
}

void TGame::MakeBackgroundSprites() {
  TMeshSprite* layers[4] = {&BackSlowA, &BackSlowB, &BackFastA, &BackFastB};
  for (int k = 0; k < 4; ++k) {
    layers[k]->CreateFromPack("data\\GameBack.dat", 0, kBackgroundTextureId, 800, 600, 0, 0, 10, false);
    iMeshTextureModeSet(layers[k]->Mesh, 3);
    iMeshTextureSet(layers[k]->Mesh, BackTex[k % 2]);
  }
  ArcSprite.CreateFromPack("data\\GameBack.dat", 6, kArcTextureId, 153, 153, 0, 0, 10, false);
  iMeshTextureModeSet(ArcSprite.Mesh, 3);
  iMeshTextureSet(ArcSprite.Mesh, BackTex[6]);
}

void TGame::MakeDrone() {
  FloorSprite.CreateFromPack("data\\Interface.dat", 1, kFloorTextureId, 802, 22, 0, 560, 10, false);
  DroneSprite.Create("data\\DB.png", 129, 33, 0, 0, 10, false);
  DroneX = 0;
  DroneY = kDroneStartY;
  SetMeshScreenPos(DroneSprite.Mesh, FieldPixelX(DroneX), FieldPixelY(DroneY + 0.4L));
}

void TGame::MakeHud() {
  HudSprite.CreateBlank(17);
  SetMeshScreenSize(HudSprite.Mesh, 802, 600);
  SetMeshScreenPos(HudSprite.Mesh, 400, 300);
  HudTex = LoadPackTexture("data\\Interface.dat", 0, kHudTextureId);
}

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

  LoadingPicture.Show();
  iRender();

  SetLevel(0);
  SetScore(0);
  SetLives(3);
  SetAmmo(0);

  LoadBackTextures(*this);
  MakeBackgroundSprites();
  for (TAsteroid& asteroid : Asteroids) asteroid.Init();
  MakeDrone();

  Bat.Init();
  for (TBubble& ball : Balls) ball.Init();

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
      enemy.Slot = kEnemiesPerKind * (j - 1) + k;
    }
  for (int k = 0; k < kEnemyBurstCount; ++k) {
    MakeEnemyBurst(k);
    EnemyBursts[k].Active = false;
  }

  MakeHud();
  SplashSprite.Create("data\\splash.png", 800, 600, 0, 0, 19, false);
  SplashSprite.SetAlpha(0.3f);

  LevelComplete = false;
  ResourcesCreated = true;
  GameOverTimer = kGameOverWait;
}

void TGame::RecreateResources() {
  MakeParticles(kJet, JetSystem, JetEmitter);
  PauseSprite.Create("data\\Pause.png", 800, 600, 0, 0, 18, false);

  LoadBackTextures(*this);
  MakeBackgroundSprites();
  SetBackgroundPictures();  // the level's pictures and places for its BackgroundKind

  LoadBlockTextures(*this);
  MakeFragmentSprites();
  for (Explosion& explosion : Explosions) MakeExplosionSystems(explosion);

  LoadExploAndAsteroidTextures(*this);
  for (TAsteroid& asteroid : Asteroids) asteroid.Reinit();

  MakeDrone();

  LoadPieceTextures(*this);
  LoadBallTextures(*this);
  MakeSounds();
  SplashSprite.Create("data\\splash.png", 800, 600, 0, 0, 19, false);
  SplashSprite.SetAlpha(0.3f);

  {
    // An empty marker that the blocks are about to be rebuilt; a folder that cannot take it changes nothing.
    std::ofstream marker(platform::ResolvePath("BEFORE_BLOCKS_REINIT.txt"), std::ios::trunc);
  }

  for (TBlock& block : Blocks) block.Reinit();
  for (TBubble& ball : Balls) ball.Reinit();
  for (TBonus& bonus : Bonuses) bonus.Reinit();
  for (TEnemy& enemy : Enemies) enemy.Reinit();
  for (int k = 0; k < kEnemyBurstCount; ++k) MakeEnemyBurst(k);

  Bat.Reinit();

  MakeHud();
  iMeshTextureSet(HudSprite.Mesh, HudTex);

  PlayMusic(kGameTrack);
}
