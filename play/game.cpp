// The game in progress (skeleton).
#include "play/game.h"

TGame Game;

namespace {
constexpr int32_t CounterMask = 0x5A3C96E1;
}

int32_t TGame::GetScore() const { return Score ^ CounterMask; }
int32_t TGame::GetLevel() const { return Level ^ CounterMask; }
int32_t TGame::GetLives() const { return Lives ^ CounterMask; }
int32_t TGame::GetAmmo() const { return Ammo ^ CounterMask; }
void TGame::SetScore(int32_t value) { if (value >= 0) Score = value ^ CounterMask; }
void TGame::SetLevel(int32_t value) { Level = value ^ CounterMask; }
void TGame::SetLives(int32_t value) { Lives = value ^ CounterMask; }
void TGame::SetAmmo(int32_t value) { Ammo = value ^ CounterMask; }
void TGame::ResetGame() {}
void TGame::ClearBlocks() {}
void TGame::StartLevel() {}
void TGame::BuildBlocks() {}
void TGame::ResetBatAndBalls() {}
void TGame::CreateResources() { ResourcesCreated = true; }
void TGame::RecreateResources() {}
void TGame::UpdatePlay() {}
