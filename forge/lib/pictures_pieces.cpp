// The pieces of play as the game's packs hold them: blocks and their debris, blasts, the asteroid, the bat with
// its guns, missiles and shards, the enemies, the bonus capsules, the balls and the drone (each drawn in its own
// file).
#include "forge/lib/pictures_pieces.h"

namespace forge::pics {

void AddPiecePictures(PictureSet& set) {
  PackDrawing blocks(assets::kBlocksPack), debris(assets::kBlocksExploPack), blasts(assets::kExploPack),
      rocks(assets::kAsteroidPack), bat(assets::kBitaPack), enemies(assets::kEnemiesPack), bonuses(assets::kBonusesPack);
  blocks.Draw(assets::kBlocks, [](int i) { return DrawBlock(i + 1); });
  debris.Draw(assets::kBlockDebris, [](int i) { return DrawBlockShard(i + 1); });
  blasts.Draw(assets::kBlasts, [](int k) { return DrawBlast(k); });
  rocks.Draw(assets::kAsteroidPictures, [](int k) { return DrawAsteroid(k); });
  for (int size = 1; size <= assets::kBatSizeCount; ++size)
    bat.Draw(assets::kBatBodies[size - 1], [&](int mode) { return DrawBat(size, mode + 1); });
  for (int size = 1; size <= assets::kBatSizeCount; ++size)
    bat.Draw(assets::kBatGuns[size - 1], [&](int) { return DrawGunOverlay(size); });
  bat.Draw(assets::kMissiles, [](int variant) { return DrawMissile(variant); });
  for (int k = 0; k < assets::kBatShardPictures; ++k) {
    const assets::PackRun& shard = assets::kBatShards[k];
    bat.Draw(shard, [&](int) { return DrawBatShard(shard.Width, shard.Height, 101 + k); });
  }
  for (int kind = 1; kind <= assets::kEnemyKindCount; ++kind)
    enemies.Draw(assets::kEnemyPictures[kind - 1], [&](int f) { return DrawEnemy(kind, f); });
  bonuses.Draw(assets::kBonusPictures, [](int i) { return DrawBonus(i / 8 + 1, i % 8); });
  for (const PackDrawing* pack : {&blocks, &debris, &blasts, &rocks, &bat, &enemies, &bonuses}) set.Pack(*pack);
  set.Png("data/Bubble.png", DrawBall(0));
  set.Png("data/BubbleGlare.png", DrawBall(1));
  set.Png("data/BubbleArmored.png", DrawBall(2));
  set.Png("data/DB.png", DrawDrone());
}

}  // namespace forge::pics
