// Showing and hiding every picture of play in one go: after an engine reopening during a game, at the start
// of a level, and when play ends or is left. The pieces add their pictures here as they arrive.
#include "shell/scene_setup.h"

#include "play/game.h"

void ShowPlayfield() {
  // In this order, each only when in use: FloorSprite (FloorActive); DroneSprite (DroneActive); every active
  // fragment (200); every active asteroid (10); BackSlowA, BackSlowB; BackFastA, BackFastB when
  // BackgroundKind = 1; ArcSprite when BackgroundKind = 2; active bonuses; active enemies; alive blocks; the
  // bat's BodySprite, and its GunSprite in gun mode; active bat missiles; for each alive ball its sprite and,
  // unless armoured, its glare; last HudSprite.
}

void HidePlayfield() {
  // Without looking at any flag: the 200 fragment sprites; the bat's 15 shard sprites; FloorSprite;
  // DroneSprite; the 10 asteroid sprites; BackSlowA, BackSlowB, BackFastA, BackFastB, ArcSprite; every bonus,
  // block and enemy sprite; the bat's BodySprite and GunSprite; the 10 missile sprites; the ball and glare
  // sprites of all 20 balls; HudSprite.
}
