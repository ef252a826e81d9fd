// The play fixture with the game's real pictures, quad mesh and sounds, so that the pieces' sprites exist and
// their visibility, pictures and sounds can be checked; a level with one block, three lives and 1000 points.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine_host.h"
#include "play_fixture.h"

namespace piecestest {

inline const EngineMeshView* FindMesh(int mesh) {
  static std::vector<EngineMeshView> meshes;
  meshes = iHostMeshes();
  for (const EngineMeshView& m : meshes)
    if (m.handle == mesh) return &m;
  return nullptr;
}
inline bool MeshVisible(int mesh) {
  const EngineMeshView* m = FindMesh(mesh);
  return m && m->visible;
}
inline int MeshTexture(int mesh) {
  const EngineMeshView* m = FindMesh(mesh);
  return m ? m->texture : -1;
}
// Times a sound has been started.
inline int SoundStarts(int sound) {
  for (const EngineSoundView& s : iHostSounds())
    if (s.handle == sound) return s.starts;
  return -1;
}

// A millisecond tick the test moves by hand.
struct FakeClock : platform::Clock {
  uint32_t ms = 1000;
  uint32_t TickCount() override { return ms; }
  int64_t Counter() override { return int64_t(ms) * 1000; }
  int64_t CounterFrequency() override { return 1000000; }
};

class PiecesTest : public playtest::PlayTest {
protected:
  FakeClock clock;
  void Advance(uint32_t ms) { clock.ms += ms; }
  void TearDown() override {
    platform::SetClock(nullptr);
    Game.ClearBlocks();  // the blocks' sprites go while the engine is still there, not at the program's exit
  }
  void SetUp() override {
    platform::SetClock(&clock);
    PlayTest::SetUp();
    if (Game.Bat.BodySprite.Mesh == 0) {
      // The resources were made where there is no quad mesh: make them again from the game's own folder.
      platform::SetRoot(QUORVANE_GAME_DIR);
      Game.CreateResources();
      platform::SetRoot(root);
    }
    ASSERT_NE(Game.Bat.BodySprite.Mesh, 0) << "the game folder has no data/sprite.x";
    // Sprites remade during the test (Reinit) need the quad in the test's own folder too.
    std::filesystem::copy_file(std::string(QUORVANE_GAME_DIR) + "/data/sprite.x", root + "/data/sprite.x",
                               std::filesystem::copy_options::overwrite_existing);
    playtest::LevelCells level;
    level.Set(1, 1, 1);
    StartLevel({level});
    Game.SetLives(3);
    Game.SetScore(1000);
  }
};

} // namespace piecestest
