// The pieces' part of the harness's state dump: falling bonuses, the bat's missiles, the enemies, the drone,
// the safety floor, the background and the asteroids, as keys inside "game".
#include "harness/state_dump_pieces.h"

#include "play/game.h"

void DumpGamePiecesState(JsonWriter& json) {
  json.Key("bonuses");  // only the falling ones
  json.BeginArray();
  for (const TBonus& bonus : Game.Bonuses) {
    if (!bonus.Active) continue;
    json.BeginObject();
    json.Field("kind", bonus.Kind);
    json.Field("x", bonus.X);
    json.Field("y", bonus.Y);
    json.Field("frame", unsigned{bonus.Frame});
    json.EndObject();
  }
  json.EndArray();

  json.Key("missiles");
  json.BeginArray();
  for (const TBitaMissile& missile : Game.Bat.Missiles) {
    json.BeginObject();
    json.Field("active", missile.Active);
    json.Field("x", missile.X);
    json.Field("y", missile.Y);
    json.EndObject();
  }
  json.EndArray();

  json.Key("enemies");
  json.BeginArray();
  for (const TEnemy& enemy : Game.Enemies) {
    json.BeginObject();
    json.Field("kind", enemy.Kind);
    json.Field("active", enemy.Active);
    json.Field("x", enemy.X);
    json.Field("y", enemy.Y);
    json.Field("hit_points", enemy.HitPoints);
    json.Field("angle", enemy.Angle);
    json.Field("frame", enemy.Frame);
    json.EndObject();
  }
  json.EndArray();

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
  json.Key("asteroids");
  json.BeginArray();
  for (const TAsteroid& asteroid : Game.Asteroids) {
    json.BeginObject();
    json.Field("active", asteroid.Active);
    json.Field("x", asteroid.X);
    json.Field("y", asteroid.Y);
    json.Field("frame", asteroid.Frame);
    json.Field("radius", asteroid.Radius);
    json.EndObject();
  }
  json.EndArray();
}
