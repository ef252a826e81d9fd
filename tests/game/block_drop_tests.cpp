// What a destroyed block of type 1 to 3 lets go, draw by draw: every value of every draw is tried, so the
// chances follow from the rule itself (a bonus for one value of six, an enemy for one of ten of the rest,
// bonus kind 1 for two values of seventeen).
#include <gtest/gtest.h>

#include <vector>

#include "pieces/bonus.h"
#include "pieces/enemy.h"
#include "play_fixture.h"
#include "core/game_random.h"

namespace {

struct Draw { int n, value; };       // Random(n) answers value

// A seed from which the generator's next draws are `draws`.
bool SeedFor(const std::vector<Draw>& draws, uint32_t& seed) {
  for (seed = 1; seed < 50'000'000; ++seed) {
    GameRandom.RandSeed = seed;
    bool all = true;
    for (const Draw& draw : draws) all = all && Random(draw.n) == draw.value;
    if (all) return true;
  }
  return false;
}

struct Dropped { int bonuses = 0, bonusKind = 0, enemies = 0, enemyKind = 0; };

class BlockDrop : public playtest::PlayTest {
protected:
  Dropped DropAfter(const std::vector<Draw>& draws) {
    for (TBonus& bonus : Game.Bonuses) bonus.Active = false;
    for (TEnemy& enemy : Game.Enemies) enemy.Active = false;
    uint32_t seed = 0;
    EXPECT_TRUE(SeedFor(draws, seed));
    GameRandom.RandSeed = seed;
    DropFromDestroyedBlock(0, 5);
    Dropped dropped;
    for (const TBonus& bonus : Game.Bonuses)
      if (bonus.Active) ++dropped.bonuses, dropped.bonusKind = bonus.Kind;
    for (const TEnemy& enemy : Game.Enemies)
      if (enemy.Active) ++dropped.enemies, dropped.enemyKind = enemy.Kind;
    return dropped;
  }
};

TEST_F(BlockDrop, OneValueOfSixDropsABonusAndKindOneHasTwoValuesOfSeventeen) {
  for (int kind = 0; kind < 17; ++kind) {
    const Dropped dropped = DropAfter({{6, 3}, {17, kind}});
    EXPECT_EQ(dropped.bonuses, 1) << "Random(17) = " << kind;
    EXPECT_EQ(dropped.bonusKind, kind == 16 ? 1 : kind + 1) << "Random(17) = " << kind;
    EXPECT_EQ(dropped.enemies, 0) << "a bonus frees no enemy as well";
  }
}

TEST_F(BlockDrop, OtherwiseOneValueOfTenFreesAnEnemyOfARandomKindAndTheRestNothing) {
  for (int first = 0; first < 6; ++first) {
    if (first == 3) continue;
    for (int second = 0; second < 10; ++second) {
      SCOPED_TRACE(testing::Message() << "Random(6) = " << first << ", Random(10) = " << second);
      if (second != 1) {
        const Dropped dropped = DropAfter({{6, first}, {10, second}});
        EXPECT_EQ(dropped.bonuses + dropped.enemies, 0);
        continue;
      }
      for (int kind = 0; kind < 3; ++kind) {
        const Dropped dropped = DropAfter({{6, first}, {10, 1}, {3, kind}});
        EXPECT_EQ(dropped.bonuses, 0);
        EXPECT_EQ(dropped.enemies, 1);
        EXPECT_EQ(dropped.enemyKind, kind + 1);
      }
    }
  }
}

}  // namespace
