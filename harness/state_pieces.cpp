// The pieces' part of the harness's state dump: falling bonuses, the bat's missiles, the enemies, the drone,
// the safety floor, the background and the asteroids, as keys inside "game".
#include "harness/state_dump_pieces.h"

#include "harness/state_dump_objects.h"
#include "play/game.h"

void DumpGamePiecesState(Json& json) {
  // Only the falling bonuses are listed.
  DumpPieceList(json, "bonuses", Game.Bonuses, [](const TBonus& bonus) { return bonus.Active; },
                [](Json& json, const TBonus& bonus) {
                  json["kind"] = bonus.Kind;
                  DumpPlace(json, bonus);
                  json["frame"] = unsigned{bonus.Frame};
                });

  DumpPieceList(json, "missiles", Game.Bat.Missiles, [](Json& json, const TBitaMissile& missile) {
    json["active"] = missile.Active;
    DumpPlace(json, missile);
  });

  DumpPieceList(json, "enemies", Game.Enemies, [](Json& json, const TEnemy& enemy) {
    json["kind"] = enemy.Kind;
    json["active"] = enemy.Active;
    DumpPlace(json, enemy);
    json["hit_points"] = enemy.HitPoints;
    json["angle"] = enemy.Angle;
    json["frame"] = enemy.Frame;
  });

  Json& bursts = json["enemy_bursts_active"] = Json::array();
  for (const EnemyBurst& burst : Game.EnemyBursts) bursts.push_back(burst.Active);

  json["drone"] = Json{{"active", Game.DroneActive}, {"x", Game.DroneX}, {"y", Game.DroneY}, {"time", Game.DroneTime}};
  json["floor"] = Json{{"active", Game.FloorActive}};

  json["asteroid_timer"] = Game.AsteroidTimer;
  json["arc_time"] = Game.ArcTime;
  json["arc_time_start"] = Game.ArcTimeStart;
  DumpPieceList(json, "asteroids", Game.Asteroids, [](Json& json, const TAsteroid& asteroid) {
    json["active"] = asteroid.Active;
    DumpPlace(json, asteroid);
    json["frame"] = asteroid.Frame;
    json["radius"] = asteroid.Radius;
  });
}
