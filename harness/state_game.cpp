// The game's part of the harness's state dump: the key "game" with the counters, the phase of the level,
// the bat, the balls, the blocks alive by type and the grid; the pieces add their own keys inside it.
#include <map>

#include "harness/state_dump.h"
#include "harness/state_dump_objects.h"
#include "harness/state_dump_pieces.h"
#include "play/game.h"

// This weak default is replaced when another definition is linked; DumpGameState calls it last, so
// the pieces' keys follow the game's own inside "game".
__attribute__((weak)) void DumpGamePiecesState(Json&) {}

namespace {

// The place comes from DumpPlace as "x" and "y", ahead of the bat's other fields.
Json DumpBat() {
  const TBita& bat = Game.Bat;
  Json json = Json::object();
  DumpPlace(json, bat);
  json["size"] = unsigned{bat.Size};
  json["mode"] = bat.Mode;
  json["exploding"] = bat.Exploding;
  json["move_dir"] = unsigned{bat.MoveDir};
  json["mouse_dir"] = unsigned{bat.MouseDir};
  return json;
}

void DumpBalls(Json& json) {
  // Every ball in the pool is listed, dead ones too; "alive" tells them apart.
  DumpPieceList(json, "balls", Game.Balls, [](Json& json, const TBubble& ball) {
    json["alive"] = ball.Alive;
    json["flying"] = ball.Flying;
    DumpPlace(json, ball);
    json["angle"] = ball.Angle;
    json["speed"] = ball.Speed;
    json["kind"] = ball.BallKind;
    json["stuck"] = ball.Stuck;
  });
}

// Only live blocks are counted, keyed by BlockType written as a string. std::map keeps the types
// ascending in numeric order, so alive blocks of types 3, 3 and 1 give {"1": 1, "3": 2}. A type
// with none alive has no key.
Json DumpBlocks() {
  std::map<int, int> alive;
  for (const TBlock& block : Game.Blocks)
    if (block.Alive) ++alive[block.BlockType];
  Json json = Json::object();
  for (const auto& [type, count] : alive) json[std::to_string(type)] = count;
  return json;
}

// One array per row of Game.Grid.Cells, in the grid's own order.
Json DumpGrid() {
  Json grid = Json::array();
  for (const auto& row : Game.Grid.Cells) {
    Json cells = Json::array();
    for (int32_t cell : row) cells.push_back(cell);
    grid.push_back(std::move(cells));
  }
  return grid;
}

}  // namespace

void DumpGameState(Json& dump) {
  // Any earlier "game" key is replaced by a fresh object.
  Json& json = dump["game"] = Json::object();
  json["resources_created"] = Game.ResourcesCreated;
  json["score"] = Game.GetScore();
  json["level"] = Game.GetLevel();
  json["lives"] = Game.GetLives();
  json["ammo"] = Game.GetAmmo();
  json["level_time"] = Game.LevelTime;
  json["level_intro"] = Game.LevelIntro;
  json["level_complete"] = Game.LevelComplete;
  json["bat_entering"] = Game.BatEntering;
  json["game_over_pending"] = Game.GameOverPending;
  json["game_over_timer"] = Game.GameOverTimer;
  json["background_kind"] = unsigned{Game.BackgroundKind};
  json["counted_blocks_alive"] = Game.CountedBlocksAlive();
  // These counts take every block and path, alive or not, unlike counted_blocks_alive.
  json["block_count"] = static_cast<int64_t>(Game.Blocks.size());
  json["path_count"] = static_cast<int64_t>(Game.Paths.size());
  int fragments = 0, explosions = 0;
  // Sums the Active field over each pool, which gives the active entries rather than the pool's
  // size.
  for (const Fragment& fragment : Game.Fragments) fragments += fragment.Active;
  for (const Explosion& explosion : Game.Explosions) explosions += explosion.Active;
  json["active_fragments"] = fragments;
  json["active_explosions"] = explosions;
  json["bat"] = DumpBat();
  DumpBalls(json);
  json["blocks_alive"] = DumpBlocks();
  json["grid"] = DumpGrid();
  DumpGamePiecesState(json);
}
