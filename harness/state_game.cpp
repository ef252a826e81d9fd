// The game's part of the harness's state dump: the key "game" with the counters, the phase of the level,
// the bat, the balls, the blocks alive by type and the grid; the pieces add their own keys inside it.
#include <map>

#include "harness/state_dump.h"
#include "harness/state_dump_objects.h"
#include "harness/state_dump_pieces.h"
#include "play/game.h"

__attribute__((weak)) void DumpGamePiecesState(JsonWriter&) {}

namespace {

void DumpBat(JsonWriter& json) {
  const TBita& bat = Game.Bat;
  json.BeginObject();
  DumpPlace(json, bat);
  json.Field("size", unsigned{bat.Size});
  json.Field("mode", bat.Mode);
  json.Field("exploding", bat.Exploding);
  json.Field("move_dir", unsigned{bat.MoveDir});
  json.Field("mouse_dir", unsigned{bat.MouseDir});
  json.EndObject();
}

void DumpBalls(JsonWriter& json) {
  DumpPieceList(json, "balls", Game.Balls, [&json](const TBubble& ball) {
    json.Field("alive", ball.Alive);
    json.Field("flying", ball.Flying);
    DumpPlace(json, ball);
    json.Field("angle", ball.Angle);
    json.Field("speed", ball.Speed);
    json.Field("kind", ball.BallKind);
    json.Field("stuck", ball.Stuck);
  });
}

void DumpBlocks(JsonWriter& json) {
  std::map<int, int> alive;
  for (const TBlock& block : Game.Blocks)
    if (block.Alive) ++alive[block.BlockType];
  json.BeginObject();
  for (const auto& [type, count] : alive) json.Field(std::to_string(type), count);
  json.EndObject();
}

void DumpGrid(JsonWriter& json) {
  json.BeginArray();
  for (const auto& row : Game.Grid) {
    json.BeginArray();
    for (int32_t cell : row) json.Int(cell);
    json.EndArray();
  }
  json.EndArray();
}

}  // namespace

void DumpGameState(JsonWriter& json) {
  json.Key("game");
  json.BeginObject();
  json.Field("resources_created", Game.ResourcesCreated);
  json.Field("score", Game.GetScore());
  json.Field("level", Game.GetLevel());
  json.Field("lives", Game.GetLives());
  json.Field("ammo", Game.GetAmmo());
  json.Field("level_time", Game.LevelTime);
  json.Field("level_intro", Game.LevelIntro);
  json.Field("level_complete", Game.LevelComplete);
  json.Field("bat_entering", Game.BatEntering);
  json.Field("game_over_pending", Game.GameOverPending);
  json.Field("game_over_timer", Game.GameOverTimer);
  json.Field("background_kind", unsigned{Game.BackgroundKind});
  json.Field("counted_blocks_alive", Game.CountedBlocksAlive());
  json.Field("block_count", static_cast<int64_t>(Game.Blocks.size()));
  json.Field("path_count", static_cast<int64_t>(Game.Paths.size()));
  int fragments = 0, explosions = 0;
  for (const Fragment& fragment : Game.Fragments) fragments += fragment.Active;
  for (const Explosion& explosion : Game.Explosions) explosions += explosion.Active;
  json.Field("active_fragments", fragments);
  json.Field("active_explosions", explosions);
  json.Key("bat");
  DumpBat(json);
  DumpBalls(json);
  json.Key("blocks_alive");
  DumpBlocks(json);
  json.Key("grid");
  DumpGrid(json);
  DumpGamePiecesState(json);
  json.EndObject();
}
