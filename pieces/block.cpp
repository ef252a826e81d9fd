// Blocks: pictures, hits, points, debris, explosions, reserves and drops.
#include "pieces/block.h"

#include <span>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "engine/engine.h"
#include "pieces/block_grid.h"
#include "pieces/effects.h"
#include "pieces/play_world.h"

namespace {

constexpr int kDebrisReach = 3;      // debris flies 3 field units per second
// Block types from 20 up are tall: their picture is 50 x 100 instead of 40 x 30, and their half
// sizes are 0.8 x 1.6 instead of 0.6 x 0.8.
constexpr uint8_t kFirstTallType = 20;
// Any nonzero cell counts as taken, so a later BringReserves passes over a cell filled by a
// reserve.
constexpr int32_t kReserveGridValue = 7;

struct ColourRow {
  uint8_t type;
  uint8_t a[3], b[3];
};
// Only the types listed here get their own cloud colour (a) and spark colour (b);
// ExplosionColoursOf gives every other type red and yellow.
constexpr ColourRow kExplosionColours[] = {
  {1, {97, 97, 97}, {255, 255, 255}},    {2, {155, 155, 155}, {255, 255, 255}},
  {3, {164, 164, 164}, {190, 209, 183}}, {4, {155, 155, 155}, {43, 61, 114}},
  {5, {4, 74, 144}, {255, 255, 255}},    {6, {94, 233, 218}, {155, 155, 155}},
  {10, {240, 100, 0}, {0, 0, 0}},
};

iColor3 Colour(const float c[3]) { return iColor3{c[0], c[1], c[2]}; }

// Throws Random(3) + 3 pieces. Each takes the first inactive fragment, and a piece finding none is
// not thrown. The picture is entry BlockType + kBlockPictures of the picture sequence.
void ThrowDebris(const TBlock& block) {
  const int pieces = Random(3) + 3;
  const int32_t picture = PictureSequenceTexture(block.BlockType + kBlockPictures);
  for (int n = 0; n < pieces; ++n) {
    for (Fragment& fragment : PlayWorld().Fragments) {
      if (fragment.Active) continue;
      iMeshTextureSet(fragment.Sprite.Mesh, picture);
      LaunchFragment(fragment, block.X, block.Y, kDebrisReach);
      break;
    }
  }
}

// Uses the first inactive explosion, or nothing when all are busy. The first spark angle is
// random, and each following one lies at least 1.2 radians plus a random number of tenths beyond
// the one before, so the sparks spread around the block.
void StartExplosion(const TBlock& block) {
  for (Explosion& explosion : PlayWorld().Explosions) {
    if (explosion.Active) continue;
    explosion.X = block.X;
    explosion.Y = block.Y;
    explosion.Age = 0;
    explosion.Active = true;
    explosion.SparkAngles[0] = Random(60) / 10.0L;
    for (int k = 1; k < kExplosionSparks; ++k)
      explosion.SparkAngles[k] = explosion.SparkAngles[k - 1] + 1.2L + Random(10) / 10.0L;
    const BlockExplosionColours colours = ExplosionColoursOf(block.BlockType);
    iParticleColorSet(explosion.CloudSystem, Colour(colours.A), Colour(colours.A));
    for (int32_t system : explosion.SparkSystems)
      iParticleColorSet(system, Colour(colours.B), Colour(colours.B));
    return;
  }
}

// The block's picture for its type, sized for it, as every opening of the engine makes it.
void MakeSprite(TBlock& block) {
  block.Sprite.CreateBlank(13);
  const bool tall = block.BlockType >= kFirstTallType;
  SetMeshScreenSize(block.Sprite.Mesh, tall ? 50.0f : 40.0f, tall ? 100.0f : 30.0f);
  iMeshTextureSet(block.Sprite.Mesh, PictureSequenceTexture(block.BlockType));
}

// The reserves of a three-hit grid block come into play in the free cells around it.
void BringReserves(const TBlock& block) {
  const TPlayWorld& world = PlayWorld();
  if (block.Index < static_cast<int32_t>(world.MovingBlockCount())) return;  // a moving block has none
  std::vector<TBlock>& blocks = *world.Blocks;
  int next = block.Index + 1;
  const int last = block.Index + kBlockReserves;
  for (const ReserveOffset& offset : kReserveOffsets) {
    if (next > last || next >= static_cast<int>(blocks.size())) return;
    const int32_t row = block.Row + offset.Row, column = block.Column + offset.Column;
    if (row < 1 || row > kGridRows || column < 1 || column > kGridColumns) continue;
    if (world.Grid->At(row, column) != 0) continue;
    TBlock& reserve = blocks[next++];
    reserve.Column = column;
    reserve.Row = row;
    reserve.X = block.X + offset.Column * 1.6L;
    reserve.Y = block.Y - offset.Row * 1.2L;
    reserve.Reposition();
    reserve.Sprite.Show();
    reserve.Alive = true;
    world.Grid->Set(row, column, kReserveGridValue);
  }
}

}  // namespace

// Types 1 to 3 and 10 are destroyed, scoring 20 per type (type 2 gives 40) or 300 for type 10.
// Types 4 to 9 step down three types, scoring 20 per type they become: type 8 becomes 5 for 100
// points. Types 11 and above keep their type and score nothing.
BlockHitRule BlockHitRuleOf(uint8_t t) {
  if (t >= 1 && t <= 3) return {0, 20 * t, true, true, false};
  if (t >= 4 && t <= 6) return {static_cast<uint8_t>(t - 3), 20 * (t - 3), false, true, false};
  if (t >= 7 && t <= 9) return {static_cast<uint8_t>(t - 3), 20 * (t - 3), false, false, true};
  if (t == 10) return {0, 300, true, true, false};
  return {0, 0, false, false, false};
}

BlockExplosionColours ExplosionColoursOf(uint8_t blockType) {
  for (const ColourRow& row : kExplosionColours)
    if (row.type == blockType)
      return {{row.a[0] / 255.0f, row.a[1] / 255.0f, row.a[2] / 255.0f},
              {row.b[0] / 255.0f, row.b[1] / 255.0f, row.b[2] / 255.0f}};
  return {{1, 0, 0}, {1, 1, 0}};
}

// The four picture arrays are numbered as one sequence starting at 1: numbers past the end of
// BlockTex go on into BlockShardTex, and so on. A number below 1 or beyond all four arrays gives
// 0.
int32_t PictureSequenceTexture(int n) {
  if (n < 1) return 0;
  const TPlayWorld& world = PlayWorld();
  for (std::span<const int32_t> pictures : {world.BlockTex, world.BlockShardTex, world.ExploTex, world.AsteroidTex}) {
    if (n <= static_cast<int>(pictures.size())) return pictures[n - 1];
    n -= static_cast<int>(pictures.size());
  }
  return 0;
}

// The sprite is destroyed once, by whichever TBlock holds it. Moving a block hands the sprite over
// and blanks the source, so a vector of blocks can grow without losing sprites or destroying one
// twice.
TBlock::~TBlock() { Sprite.Destroy(); }

TBlock::TBlock(TBlock&& other) noexcept { *this = std::move(other); }

// The self-move guard keeps the block from destroying the sprite it would then copy from itself.
TBlock& TBlock::operator=(TBlock&& other) noexcept {
  if (this == &other) return *this;
  Sprite.Destroy();
  Sprite = other.Sprite;
  other.Sprite = TMeshSprite{};
  X = other.X;
  Y = other.Y;
  HalfHeight = other.HalfHeight;
  HalfWidth = other.HalfWidth;
  BlockType = other.BlockType;
  Alive = other.Alive;
  Column = other.Column;
  Row = other.Row;
  Index = other.Index;
  return *this;
}

// Sets only the type, the box and the sprite. The position is not set here; Reposition places the
// sprite.
void TBlock::Init(uint8_t blockType) {
  BlockType = blockType;
  const bool tall = blockType >= kFirstTallType;
  HalfHeight = tall ? 1.6L : 0.8L;
  HalfWidth = tall ? 0.8L : 0.6L;
  MakeSprite(*this);
  Alive = true;
}

// Makes a new sprite after an engine restart and places it at the stored X and Y.
void TBlock::Reinit() {
  MakeSprite(*this);
  Reposition();
}

void TBlock::Reposition() { PlaceOnField(Sprite.Mesh, X, Y); }

// Debris is thrown on every hit. A destroyed block scores, hides, frees its grid cell and may drop
// something. A surviving block takes its new type and picture, and only then brings its reserves,
// which are placed from its Index, Row and Column.
void TBlock::Hit() {
  ThrowDebris(*this);
  const BlockHitRule rule = BlockHitRuleOf(BlockType);
  if (rule.Explodes) StartExplosion(*this);
  if (rule.Destroyed) {
    Alive = false;
    const TPlayWorld& world = PlayWorld();
    world.AddScore(rule.Points);
    Sprite.Hide();
    world.Grid->Set(Row, Column, 0);
    // Only types 1 to 3 drop something; a destroyed type 10 does not.
    if (BlockType <= 3) world.DropFromDestroyedBlock(X, Y);
    return;
  }
  if (rule.NewType == 0) return;  // type 11 and above: debris only
  BlockType = rule.NewType;
  PlayWorld().AddScore(rule.Points);
  iMeshTextureReset(Sprite.Mesh);
  iMeshTextureSet(Sprite.Mesh, PictureSequenceTexture(BlockType));
  if (rule.BringsReserves) BringReserves(*this);
}
