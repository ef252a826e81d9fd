// Time of one UpdatePlay with every pool of play full: 20 balls flying, 200 fragments, 20 explosions and a
// level of 400 blocks, on the store-only engine (no window, no drawing). Run by hand:
//   build/bench/bench_update_play [iterations]
// The pools are filled again before every timed frame, outside the timing.
// Then the cost of recording the game for its replay: the recorder's work of one frame (a frame with two key
// events and a pointer move), and the writing of a one-hour replay when the game is over.
#include "build_paths.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/frame_globals.h"
#include "core/game_random.h"
#include "core/saved_files.h"
#include "core/screen_state.h"
#include "engine/engine_host.h"
#include "platform/platform.h"
#include "play/game.h"
#include "levelkit/level_mask.h"
#include "core/replay_store.h"
#include "shell/replay_recorder.h"

namespace {

std::string EnginePath(const char* gamePath) { return platform::ResolvePath(gamePath ? gamePath : ""); }

// The engine's clock moves 13 ms a frame, as in play at 77 frames a second.
double fakeSeconds = 10;
double FakeClock() { return fakeSeconds; }

void WriteFullLevel(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  auto put = [&out](int32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  put(1);
  for (int cell = 0; cell < kLevelCells; ++cell) put((1 + cell % 3) ^ LevelMask);  // types 1 to 3: one block each
}

void FillPools(uint32_t round) {
  for (TBlock& block : Game.Blocks) {
    block.Alive = true;
    block.BlockType = static_cast<uint8_t>(1 + (block.Index % 3));
    Game.SetGrid(block.Row, block.Column, block.BlockType);
  }
  for (int m = 0; m < kBallCount; ++m) {
    TBubble& ball = Game.Balls[m];
    ball.Alive = true;
    ball.Flying = true;
    ball.X = -14 + (m * 1.45L);
    ball.Y = -6 + ((m * 7 + round) % 17);
    ball.Angle = (m * 0.61L) + round * 0.01L;
    ball.Speed = 0.2L;
  }
  for (Fragment& fragment : Game.Fragments) {
    fragment.Active = true;
    fragment.Age = 0.5L;
    fragment.Alpha = 0.5L;
  }
  for (Explosion& explosion : Game.Explosions) {
    explosion.Active = true;
    explosion.Age = 0.05L;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane-bench-update-play";
  std::filesystem::create_directories(folder / "data");
  WriteFullLevel(folder / "data" / "Levels.dat");
  // The quad every sprite is made of: without it the pieces would have no meshes to move.
  const std::filesystem::path quad = std::filesystem::path(QUORVANE_GAME_DIR) / "data" / "sprite.x";
  std::error_code ignored;
  std::filesystem::copy_file(quad, folder / "data" / "sprite.x", std::filesystem::copy_options::overwrite_existing,
                             ignored);
  if (!std::filesystem::exists(quad))
    std::fprintf(stderr, "warning: %s is missing (build the assets first); sprites will be empty\n", quad.c_str());

  platform::UseSimulatedDesktop(true);
  iHostPathResolverSet(EnginePath);
  iHostClockSet(FakeClock);
  i3ImpactOpen(nullptr, 0);
  platform::SetRoot(QUORVANE_GAME_DIR);
  Settings = DefaultSettings();
  SetFixedSeed(true, 1);
  Randomize();
  Game.CreateResources();
  platform::SetRoot(folder.string());
  Game.ClearBlocks();
  Game.SetLevel(0);
  Game.StartLevel();
  Game.LevelIntro = false;
  Game.BatEntering = false;
  SetScreenState(ssPlaying);
  Frames.FrameStep = 1;
  std::printf("blocks %zu, balls %d, fragments %d, explosions %d\n", Game.Blocks.size(), kBallCount, kFragmentCount,
              kExplosionCount);

  std::vector<double> micros;
  micros.reserve(iterations);
  for (int i = 0; i < iterations; ++i) {
    FillPools(static_cast<uint32_t>(i));
    fakeSeconds += 0.013;
    const auto start = std::chrono::steady_clock::now();
    Game.UpdatePlay(Frames.FrameStep);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (Game.LevelComplete || ScreenState != ssPlaying) {  // keep playing the same level
      Game.LevelComplete = false;
      SetScreenState(ssPlaying);
    }
  }
  std::sort(micros.begin(), micros.end());
  double sum = 0;
  for (double m : micros) sum += m;
  std::printf("UpdatePlay over %d frames: mean %.1f us, median %.1f us, 95th %.1f us, max %.1f us\n", iterations,
              sum / iterations, micros[iterations / 2], micros[iterations * 95 / 100], micros.back());

  // Recording: what a frame of play adds, with the timing of UpdatePlay above to compare.
  BeginReplay();
  std::vector<double> recordNanos;
  recordNanos.reserve(iterations);
  uint32_t tick = platform::TickCount();
  for (int i = 0; i < iterations; ++i) {
    const auto start = std::chrono::steady_clock::now();
    iHostKey(Key::Left, i % 2 == 0);
    iHostKey(Key::Space, i % 2 == 0);
    iHostMouseMove(0.5f, (i % 100) / 100.0f);
    NoteReplayFrame(13000, tick += 13);
    EndReplayFrame();
    const auto end = std::chrono::steady_clock::now();
    recordNanos.push_back(std::chrono::duration<double, std::nano>(end - start).count());
  }
  std::sort(recordNanos.begin(), recordNanos.end());
  double recordSum = 0;
  for (double n : recordNanos) recordSum += n;
  std::printf("recording over %d frames: mean %.0f ns, median %.0f ns, 95th %.0f ns, max %.0f ns a frame\n", iterations,
              recordSum / iterations, recordNanos[iterations / 2], recordNanos[iterations * 95 / 100],
              recordNanos.back());

  // A one-hour game at 77 frames a second, a key event every tenth frame, encoded and saved at its end.
  Replay hour;
  hour.settings = Settings;
  for (int f = 0; f < 77 * 3600; ++f) {
    hour.AddFrame(13000, 13);
    if (f % 10 == 0) hour.AddEvent({ReplayEventKind::KeyDown, Key::Left});
  }
  const auto encodeStart = std::chrono::steady_clock::now();
  std::vector<uint8_t> bytes = EncodeReplay(hour);
  const size_t size = bytes.size();
  KeepLastReplay(std::move(bytes), 0, "bench");
  const auto encodeEnd = std::chrono::steady_clock::now();
  std::printf("a one-hour replay (%d frames): %zu bytes, encoded and saved in %.1f ms\n", 77 * 3600, size,
              std::chrono::duration<double, std::milli>(encodeEnd - encodeStart).count());
  i3ImpactClose();
  return 0;
}
