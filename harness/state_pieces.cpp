// The pieces' part of the harness's state dump: falling bonuses, the bat's missiles, the enemies, the drone,
// the safety floor, the background and the asteroids, as keys inside "game".
#include "harness/state_dump_pieces.h"

#include "harness/state_dump_objects.h"
#include "play/game.h"

void DumpGamePiecesState(JsonWriter& json) {
  // Only the falling bonuses are listed.
  DumpPieceList(json, "bonuses", Game.Bonuses, [](const TBonus& bonus) { return bonus.Active; },
                [&json](const TBonus& bonus) {
                  json.Field("kind", bonus.Kind);
                  DumpPlace(json, bonus);
                  json.Field("frame", unsigned{bonus.Frame});
                });

  DumpPieceList(json, "missiles", Game.Bat.Missiles, [&json](const TBitaMissile& missile) {
    json.Field("active", missile.Active);
    DumpPlace(json, missile);
  });

  DumpPieceList(json, "enemies", Game.Enemies, [&json](const TEnemy& enemy) {
    json.Field("kind", enemy.Kind);
    json.Field("active", enemy.Active);
    DumpPlace(json, enemy);
    json.Field("hit_points", enemy.HitPoints);
    json.Field("angle", enemy.Angle);
    json.Field("frame", enemy.Frame);
  });

  json.Key("enemy_bursts_active");
  json.BeginArray();
  for (const EnemyBurst& burst : Game.EnemyBursts) json.Bool(burst.Active);
  json.EndArray();

  json.Key("drone");
  json.BeginObject();
  json.Field("active", Game.DroneActive);
  json.Field("x", Game.DroneX);
  json.Field("y", Game.DroneY);
  json.Field("time", Game.DroneTime);
  json.EndObject();

  json.Key("floor");
  json.BeginObject();
  json.Field("active", Game.FloorActive);
  json.EndObject();

  json.Field("asteroid_timer", Game.AsteroidTimer);
  json.Field("arc_time", Game.ArcTime);
  json.Field("arc_time_start", Game.ArcTimeStart);
  DumpPieceList(json, "asteroids", Game.Asteroids, [&json](const TAsteroid& asteroid) {
    json.Field("active", asteroid.Active);
    DumpPlace(json, asteroid);
    json.Field("frame", asteroid.Frame);
    json.Field("radius", asteroid.Radius);
  });
}
