// The game in progress: counters, pieces, pools, level layout, timers and every engine object of play.
// (Skeleton: the play code fills in the fields and the pieces.)
#pragma once

#include <cstdint>

#include "sprites/mesh_sprite.h"

class TGame {
public:
  // Counters, kept masked; read and written only through these.
  int32_t GetScore() const;
  int32_t GetLevel() const;
  int32_t GetLives() const;
  int32_t GetAmmo() const;
  void SetScore(int32_t value);      // a negative value is ignored
  void SetLevel(int32_t value);
  void SetLives(int32_t value);
  void SetAmmo(int32_t value);

  void ResetGame();
  void ClearBlocks();
  void StartLevel();
  void BuildBlocks();
  void ResetBatAndBalls();
  void CreateResources();
  void RecreateResources();
  void UpdatePlay();

  int32_t Score = 0, Level = 0, Lives = 0, Ammo = 0; // masked values

  TMeshSprite PauseSprite;
  bool ResourcesCreated = false;
  bool GameOverPending = false;
  bool DroneActive = false;
  long double DroneX = 0, DroneY = 0, DroneTime = 0;
  long double LevelTime = 0;
};

extern TGame Game;
