// A game on the store-only engine for the play tests: the engine opened without a window, a simulated
// desktop, a fixed seed, a fixed frame step, and level files the test writes into its own working folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/saved_files.h"
#include "core/scene_globals.h"
#include "engine/engine_host.h"
#include "platform/platform.h"
#include "play/game.h"
#include "levelkit/level_mask.h"
#include "shell/input.h"
#include "shell/routes.h"

namespace playtest {

inline std::string Folder(const std::string& name) {
  std::filesystem::path path = std::filesystem::path(QUORVANE_BINARY_DIR) / "play_test_files" / name;
  std::filesystem::create_directories(path / "data");
  return path.string();
}

inline void Put32(std::ofstream& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const char bytes[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
  out.write(bytes, 4);
}

// One level as cells[row - 1][column - 1].
struct LevelCells {
  int32_t cells[kGridRows][kGridColumns] = {};
  LevelCells& Set(int row, int column, int32_t value) {
    cells[row - 1][column - 1] = value;
    return *this;
  }
};

inline void WriteLevels(const std::string& file, const std::vector<LevelCells>& levels) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  Put32(out, static_cast<int32_t>(levels.size()));
  for (const LevelCells& level : levels)
    for (int r = 0; r < kGridRows; ++r)
      for (int c = 0; c < kGridColumns; ++c) Put32(out, level.cells[r][c] ^ LevelMask);
}

// Raw int32 numbers of a file, for Dynamic.dat fixtures.
inline void WriteNumbers(const std::string& file, const std::vector<int32_t>& numbers) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (int32_t n : numbers) Put32(out, n);
}

// Dynamic.dat with one list per level; each list is the path records without the final -1.
inline void WriteDynamic(const std::string& file, const std::vector<std::vector<int32_t>>& lists) {
  std::vector<int32_t> numbers(lists.size());
  int32_t offset = static_cast<int32_t>(lists.size()) * 4;
  for (size_t i = 0; i < lists.size(); ++i) {
    numbers[i] = offset;
    offset += static_cast<int32_t>(lists[i].size() + 1) * 4;
  }
  for (const auto& list : lists) {
    numbers.insert(numbers.end(), list.begin(), list.end());
    numbers.push_back(-1);
  }
  WriteNumbers(file, numbers);
}

inline std::string EnginePath(const char* gamePath) { return platform::ResolvePath(gamePath ? gamePath : ""); }

// Opens the store-only engine once, creates the game's resources once, and resets the game for each test.
class PlayTest : public ::testing::Test {
protected:
  std::string root;

  void SetUp() override {
    static const bool opened = [] {
      platform::UseSimulatedDesktop(true);
      iHostPathResolverSet(EnginePath);
      i3ImpactOpen(nullptr, 0);
      // The game's own pictures and font, from the working folder the build generated.
      platform::SetRoot(QUORVANE_GAME_DIR);
      Scene.TextFont = iFontCreate("data\\_fontg\\Trebuchet MS.wid", 0);
      Scene.HudFont = Scene.TextFont;
      SetFixedSeed(true, 12345);
      Randomize();
      Game.CreateResources();
      ConnectRoutes();
      return true;
    }();
    (void)opened;
    root = Folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::SetRoot(root);
    std::filesystem::remove(root + "/data/Dynamic.dat");
    // The quad every sprite is made of, so that the pieces get real meshes.
    const std::filesystem::path quad = std::filesystem::path(root) / "data" / "sprite.x";
    if (!std::filesystem::exists(quad))
      std::filesystem::copy_file(std::filesystem::path(QUORVANE_GAME_DIR) / "data" / "sprite.x", quad);
    SetFixedSeed(true, 12345);
    Randomize();
    Frames.Clear();
    Frames.FrameStep = 1;
    Settings = DefaultSettings();
    Pointer.Clear();
    platform::SimulateCursor(platform::DesktopWidth() / 2, platform::DesktopHeight() / 2);
    iHostMouseMove(0.5f, 0.5f);
    Game.ResetGame();
    Game.GameOverPending = false;
    Game.GameOverTimer = kGameOverWait;
    Game.LevelComplete = false;
    for (Fragment& fragment : Game.Fragments) fragment.Active = false;
    for (Explosion& explosion : Game.Explosions) explosion.Active = false;
    for (TBonus& bonus : Game.Bonuses) bonus.Active = false;
    for (TEnemy& enemy : Game.Enemies) enemy.Active = false;
    for (int key : {int(Settings.KeyLeft), int(Settings.KeyRight), int(Settings.KeyFire)}) iHostKey(key, false);
  }

  // Writes the levels and starts level `level` of them (as the frame dispatch would), then lets the level
  // caption and the slide-in run out so that the next UpdatePlay is normal play.
  void StartLevel(const std::vector<LevelCells>& levels, int32_t level = 1, bool skipIntro = true) {
    WriteLevels(root + "/data/Levels.dat", levels);
    Game.ClearBlocks();
    Game.SetLevel(level - 1);
    Game.StartLevel();
    if (!skipIntro) return;
    Game.LevelIntro = false;
    Game.BatEntering = false;
    Game.Bat.MoveDir = 0;
    Game.Bat.MouseDir = 0;
  }

  // The one ball served from the bat's middle.
  TBubble& Ball() { return Game.Balls[0]; }

  // Puts ball 1 in flight at (x, y) with direction a.
  void Fly(long double x, long double y, long double a, int kind = 0) {
    TBubble& ball = Ball();
    ball.Alive = true;
    ball.Flying = true;
    ball.X = x;
    ball.Y = y;
    ball.Angle = a;
    ball.Speed = 0.2L;
    ball.BallKind = kind;
    ball.Stuck = false;
  }

  TBlock* BlockAt(int row, int column) {
    for (TBlock& block : Game.Blocks)
      if (block.Alive && block.Row == row && block.Column == column) return &block;
    return nullptr;
  }

  int ActiveFragments() const {
    int n = 0;
    for (const Fragment& fragment : Game.Fragments) n += fragment.Active;
    return n;
  }
};

}  // namespace playtest
