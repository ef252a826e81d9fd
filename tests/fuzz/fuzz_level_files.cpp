// "data\Levels.dat" and "data\Dynamic.dat" as the game reads them when a level starts: the same bytes as
// either file, for the first levels and for the last one the file claims.
#include "play/level_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const int32_t count = LevelCountOf(bytes);
  int32_t grid[kGridRows][kGridColumns];
  for (int32_t level : {1, 2, 3, count}) {
    LevelGridOf(bytes, level, grid);
    for (const MovingBlockSpec& spec : LevelPathsOf(bytes, level)) {
      if (spec.Path.Waypoints.empty() || spec.BlockType < 1 || spec.BlockType > kMaxMovingBlockType) __builtin_trap();
      for (const Waypoint& point : spec.Path.Waypoints)
        if (point.Column < 1 || point.Column > kGridColumns || point.Row < 1 || point.Row > kGridRows ||
            point.DurationMs <= 0)
          __builtin_trap();
    }
  }
  return 0;
}
